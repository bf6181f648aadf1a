#include "TyzgzForm.h"
#include "TyzgzreportForm.h"
#include "TyzgzsForm.h"
#include "advances.h"
#include "app/app.h"
#include "db/db_error.h"
#include "status.h"
#include "ui/change_watch.h"
#include "ui/fields.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QVBoxLayout>

TyzgzForm::TyzgzForm(App& app, TyzgzsForm& editor)
    : m_app(app)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("TyzgzForm"));
    setWindowTitle(QStringLiteral("预支工资"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    ListDescription d;
    d.conditions = {
        // The period is the query's own; it filters nothing in memory.
        ListCondition::period(QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("预支日期："),
            QString(), { 0, 1, 3 }),
        ListCondition::contains(
            QStringLiteral("name"), QStringLiteral("员工姓名："), { QStringLiteral("员工姓名") }, { 0, 5 })
            .width(90),
        ListCondition::choice(QStringLiteral("status"), QStringLiteral("状态："), QStringLiteral("状态"),
            { QStringLiteral("所有状态"), wagestatus::kNew, wagestatus::kSettled }, { 0, 7 }),
    };
    d.search = ListButton { QStringLiteral("query"), QStringLiteral("查询"), { 0, 8 }, [this] { query(); } };
    d.columnStretches = { { 9, 1 } };
    d.tools = {
        ListTool { QStringLiteral("add"), QStringLiteral("预支"), QStyle::SP_FileDialogNewFolder,
            [this] { add(); } },
        ListTool { QStringLiteral("modify"), QStringLiteral("修改"), QStyle::SP_FileDialogContentsView,
            [this] { modify(); } },
        ListTool {
            QStringLiteral("delete"), QStringLiteral("删除"), QStyle::SP_TrashIcon, [this] { remove(); } },
        ListTool::print(),
        ListTool::exportList(),
        ListTool::close(),
    };
    d.columns = { { QStringLiteral("员工编号"), 90 }, { QStringLiteral("员工姓名"), 90 },
        { QStringLiteral("状态"), 70 }, { QStringLiteral("预支金额"), 90, GridColumn::Money },
        { QStringLiteral("操作员"), 90 }, { QStringLiteral("操作日期"), 90 },
        { QStringLiteral("说明"), 280 } };
    d.exportName = QStringLiteral("预支工资");
    d.report = [this] {
        return TyzgzreportForm::layout(
            m_frame->openedFrom(), m_frame->openedTo(), QDateTime::currentDateTime());
    };
    m_frame = new ListFrame(*this, app.dm().ADOQ_ygyzgz, app.messages(), std::move(d));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_frame->addTo(*lay);
    resize(1000, 560);
    connect(m_frame->grid(), &DataGrid::rowActivated, this, [this](int) { modify(); });
    new ChangeWatch(app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
        if (touches(changes, Subject::Wage) && m_frame->openPeriod())
            grid()->applyLayout();
    });
}

DataGrid* TyzgzForm::grid() const
{
    return m_frame->grid();
}

bool TyzgzForm::hasRow() const
{
    const Query& q = m_app.dm().ADOQ_ygyzgz;
    return q.isOpen() && !q.isEmpty() && !q.eof();
}

void TyzgzForm::openFromMain()
{
    m_frame->clear();
    m_frame->setThisMonth();
    m_frame->clearConditions();
    if (!m_frame->openPeriod())
        return;
    grid()->applyLayout();
    m_app.modal().run(*this);
}

void TyzgzForm::query()
{
    if (!m_frame->searchPeriod())
        return;
    grid()->applyLayout();
}

void TyzgzForm::add()
{
    m_editor.openForAdd();
}

void TyzgzForm::modify()
{
    if (!hasRow())
        return;
    const Query& q = m_app.dm().ADOQ_ygyzgz;
    if (q.text(QStringLiteral("状态")) == wagestatus::kSettled) {
        m_app.messages().warning(QStringLiteral("已结算的服务记录不允许修改！"), this);
        return;
    }
    m_editor.openForModify(q);
}

void TyzgzForm::remove()
{
    if (!hasRow())
        return;
    Query& q = m_app.dm().ADOQ_ygyzgz;
    if (m_app.messages().refused(advances::deleteRefusal(q.text(QStringLiteral("状态"))), nullptr, this))
        return;
    if (!m_app.messages().question(QStringLiteral("确定删除该预支记录吗？"), {}, this))
        return;
    const int number = q.field(QStringLiteral("编号")).toInt();
    QString refusal;
    if (m_app.messages().written([&] { refusal = advances::deleteAdvance(m_app.dm(), number); }, this))
        m_app.messages().refused(refusal, nullptr, this);
}

TQorinPreview* TyzgzForm::print()
{
    return m_frame->print();
}
