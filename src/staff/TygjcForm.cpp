#include "TygjcForm.h"
#include "TygjcreportForm.h"
#include "TygjcsForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "rewards.h"
#include "ui/change_watch.h"
#include "ui/fields.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QVBoxLayout>

namespace {
const QString kAllTypes = QStringLiteral("所有类型");
const QString kAllStates = QStringLiteral("所有状态");
}

TygjcForm::TygjcForm(App& app, TygjcsForm& editor)
    : m_app(app)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("TygjcForm"));
    setWindowTitle(QStringLiteral("员工奖惩"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    ListDescription d;
    d.conditions = {
        // The period is the query's own; it filters nothing in memory.
        ListCondition::period(QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("奖惩日期："),
            QString(), { 0, 1, 3 }),
        ListCondition::contains(
            QStringLiteral("name"), QStringLiteral("员工姓名："), { QStringLiteral("员工姓名") }, { 0, 5 })
            .width(90),
        ListCondition::choice(QStringLiteral("type"), QStringLiteral("奖惩类型："),
            QStringLiteral("奖惩类型"), { kAllTypes }, { 0, 7 })
            .atLeast(90),
        ListCondition::choice(QStringLiteral("status"), QStringLiteral("状态："), QStringLiteral("状态"),
            { kAllStates, rewards::kNew, rewards::kSettled }, { 0, 9 }),
    };
    d.search = ListButton { QStringLiteral("query"), QStringLiteral("查询"), { 0, 10 }, [this] { query(); } };
    d.columnStretches = { { 11, 1 } };
    d.tools = {
        ListTool { QStringLiteral("add"), QStringLiteral("奖惩"), QStyle::SP_FileDialogNewFolder,
            [this] { add(); } },
        ListTool { QStringLiteral("modify"), QStringLiteral("修改"), QStyle::SP_FileDialogContentsView,
            [this] { modify(); } },
        ListTool {
            QStringLiteral("delete"), QStringLiteral("删除"), QStyle::SP_TrashIcon, [this] { remove(); } },
        ListTool::print(),
        ListTool::exportList(),
        ListTool::close(),
    };
    d.columns = { { QStringLiteral("日期"), 80 }, { QStringLiteral("员工编号"), 80 },
        { QStringLiteral("员工姓名"), 80 }, { QStringLiteral("状态"), 70 },
        { QStringLiteral("奖惩类型"), 80 }, { QStringLiteral("奖惩原因"), 120 },
        { QStringLiteral("金额"), 80, GridColumn::Money }, { QStringLiteral("说明"), 180 },
        { QStringLiteral("操作员"), 80 }, { QStringLiteral("操作日期"), 80 } };
    d.exportName = QStringLiteral("员工奖惩");
    d.report = [this] {
        return TygjcreportForm::layout(
            m_frame->openedFrom(), m_frame->openedTo(), QDateTime::currentDateTime());
    };
    m_frame = new ListFrame(*this, app.dm().ADOQ_ygjc, app.messages(), std::move(d));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_frame->addTo(*lay);
    resize(1050, 560);
    connect(m_frame->grid(), &DataGrid::rowActivated, this, [this](int) { modify(); });
    for (const char* name : { "type", "status" })
        connect(m_frame->field<LookupCombo>(QString::fromLatin1(name)), &QComboBox::activated, this,
            [this](int) { applyChoices(); });
    new ChangeWatch(app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
        if (touches(changes, Subject::Reward) && m_frame->openPeriod())
            grid()->applyLayout();
    });
}

DataGrid* TygjcForm::grid() const
{
    return m_frame->grid();
}

void TygjcForm::openFromMain()
{
    try {
        m_frame->field<LookupCombo>(QStringLiteral("type"))
            ->fillFrom(
                m_app.dm(), QStringLiteral("select [内容] from [奖惩类型] order by [编号]"), kAllTypes);
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    m_frame->clear();
    m_frame->setThisMonth();
    m_app.dm().ADOQ_ygjc.clearFilter();
    if (!m_frame->openPeriod())
        return;
    grid()->applyLayout();
    m_app.modal().run(*this);
}

void TygjcForm::query()
{
    if (!m_frame->openPeriod())
        return;
    m_app.dm().ADOQ_ygjc.setFilter(m_frame->filter());
    grid()->applyLayout();
}

void TygjcForm::applyChoices()
{
    Query& q = m_app.dm().ADOQ_ygjc;
    if (!q.isOpen())
        return;
    Filter f;
    auto* type = m_frame->field<LookupCombo>(QStringLiteral("type"));
    auto* status = m_frame->field<LookupCombo>(QStringLiteral("status"));
    if (type->currentIndex() > 0)
        f.equals(QStringLiteral("奖惩类型"), type->currentText());
    if (status->currentIndex() > 0)
        f.equals(QStringLiteral("状态"), status->currentText());
    q.setFilter(f);
    grid()->applyLayout();
}

void TygjcForm::add()
{
    m_editor.openForAdd(QString(), QString(), QString());
}

void TygjcForm::modify()
{
    m_editor.openForModify(m_app.dm().ADOQ_ygjc);
}

void TygjcForm::remove()
{
    Query& q = m_app.dm().ADOQ_ygjc;
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    if (!m_app.messages().question(QStringLiteral("确定删除该奖惩记录吗？"), {}, this))
        return;
    const int number = q.field(QStringLiteral("编号")).toInt();
    m_app.messages().written([&] { rewards::deleteReward(m_app.dm(), number); }, this);
}

TQorinPreview* TygjcForm::print()
{
    return m_frame->print();
}
