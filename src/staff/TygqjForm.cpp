/*
 * Sets up the list window for employee leave and connects its commands to the leave editor and the
 * delete routine. The constructor fills one description with conditions, columns, tools and
 * callbacks, and the base class builds the window from it. Add, modify and remove then work on the
 * shared ADOQ_ygqj query that feeds the list.
 */
#include "TygqjForm.h"
#include "TygqjreportForm.h"
#include "TygqjsForm.h"
#include "app/app.h"
#include "leave.h"
#include "ui/list_frame.h"
#include "ui/modal.h"

TygqjForm::TygqjForm(App& app, TygqjsForm& editor)
    : PeriodListWindow(app.modal(), QStringLiteral("TygqjForm"), QStringLiteral("员工请假"))
    , m_app(app)
    , m_editor(editor)
{
    ListDescription d;
    d.conditions = {
        ListCondition::ownPeriod(QStringLiteral("请假日期：")),
        ListCondition::contains(
            QStringLiteral("name"), QStringLiteral("员工姓名："), { QStringLiteral("员工姓名") }, { 0, 5 })
            .width(100),
    };
    d.search = ListButton { QStringLiteral("query"), QStringLiteral("查询"), { 0, 6 }, [this] { query(); } };
    d.columnStretches = { { 7, 1 } };
    d.tools = ListTool::records(
        QStringLiteral("请假"), [this] { add(); }, [this] { modify(); }, [this] { remove(); });
    d.columns = { { QStringLiteral("员工编号"), 80 }, { QStringLiteral("员工姓名"), 80 },
        { QStringLiteral("请假日期"), 80 }, { QStringLiteral("销假日期"), 80 },
        { QStringLiteral("请假事由"), 120 }, { QStringLiteral("说明"), 200 },
        { QStringLiteral("操作员"), 80 }, { QStringLiteral("操作日期"), 80 } };
    d.exportName = QStringLiteral("员工请假");
    // The report callback runs when a report is wanted, so it takes the opened period and the
    // print time at that moment, not at construction.
    d.report = [this] {
        return TygqjreportForm::layout(
            frame()->openedFrom(), frame()->openedTo(), QDateTime::currentDateTime());
    };
    d.activate = [this] { modify(); };
    // This has to come last: the description is moved into build, and settings made on it
    // afterwards would not reach the window.
    build(app.dm().ADOQ_ygqj, app.messages(), std::move(d), QSize(1000, 560), app.changes(),
        { Subject::Leave });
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
    // The row is deleted by its 编号, which is not among the displayed columns, so the list's query
    // must go on selecting it.
    frame()->removeCurrent(QStringLiteral("确定删除该请假记录吗？"),
        [this](const Query& q) { leave::deleteLeave(m_app.dm(), q.field(QStringLiteral("编号")).toInt()); });
}
