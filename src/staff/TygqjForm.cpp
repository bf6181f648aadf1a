#include "TygqjForm.h"
#include "TygqjreportForm.h"
#include "TygqjsForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "leave.h"
#include "ui/change_watch.h"
#include "ui/fields.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QVBoxLayout>

TygqjForm::TygqjForm(App& app, TygqjsForm& editor)
    : m_app(app)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("TygqjForm"));
    setWindowTitle(QStringLiteral("员工请假"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    ListDescription d;
    d.conditions = {
        // The period is the query's own; it filters nothing in memory.
        ListCondition::period(QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("请假日期："),
            QString(), { 0, 1, 3 }),
        ListCondition::contains(
            QStringLiteral("name"), QStringLiteral("员工姓名："), { QStringLiteral("员工姓名") }, { 0, 5 })
            .width(100),
    };
    d.search = ListButton { QStringLiteral("query"), QStringLiteral("查询"), { 0, 6 }, [this] { query(); } };
    d.columnStretches = { { 7, 1 } };
    d.tools = {
        ListTool { QStringLiteral("add"), QStringLiteral("请假"), QStyle::SP_FileDialogNewFolder,
            [this] { add(); } },
        ListTool { QStringLiteral("modify"), QStringLiteral("修改"), QStyle::SP_FileDialogContentsView,
            [this] { modify(); } },
        ListTool {
            QStringLiteral("delete"), QStringLiteral("删除"), QStyle::SP_TrashIcon, [this] { remove(); } },
        ListTool::print(),
        ListTool::exportList(),
        ListTool::close(),
    };
    d.columns = { { QStringLiteral("员工编号"), 80 }, { QStringLiteral("员工姓名"), 80 },
        { QStringLiteral("请假日期"), 80 }, { QStringLiteral("销假日期"), 80 },
        { QStringLiteral("请假事由"), 120 }, { QStringLiteral("说明"), 200 },
        { QStringLiteral("操作员"), 80 }, { QStringLiteral("操作日期"), 80 } };
    d.exportName = QStringLiteral("员工请假");
    d.report = [this] {
        return TygqjreportForm::layout(
            m_frame->openedFrom(), m_frame->openedTo(), QDateTime::currentDateTime());
    };
    m_frame = new ListFrame(*this, app.dm().ADOQ_ygqj, app.messages(), std::move(d));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_frame->addTo(*lay);
    resize(1000, 560);
    connect(m_frame->grid(), &DataGrid::rowActivated, this, [this](int) { modify(); });
    new ChangeWatch(app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
        if (touches(changes, Subject::Leave) && m_frame->openPeriod())
            grid()->applyLayout();
    });
}

DataGrid* TygqjForm::grid() const
{
    return m_frame->grid();
}

void TygqjForm::openFromMain()
{
    m_frame->clear();
    m_frame->setThisMonth();
    m_frame->clearConditions();
    if (!m_frame->openPeriod())
        return;
    grid()->applyLayout();
    m_app.modal().run(*this);
}

void TygqjForm::query()
{
    if (!m_frame->searchPeriod())
        return;
    grid()->applyLayout();
}

void TygqjForm::add()
{
    m_editor.openForAdd();
}

void TygqjForm::modify()
{
    m_editor.openForModify(m_app.dm().ADOQ_ygqj);
}

void TygqjForm::remove()
{
    Query& q = m_app.dm().ADOQ_ygqj;
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    if (!m_app.messages().question(QStringLiteral("确定删除该请假记录吗？"), {}, this))
        return;
    const int number = q.field(QStringLiteral("编号")).toInt();
    m_app.messages().written([&] { leave::deleteLeave(m_app.dm(), number); }, this);
}

TQorinPreview* TygqjForm::print()
{
    return m_frame->print();
}
