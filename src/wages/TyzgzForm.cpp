/*
 * Lists wage advances and routes the add, change and delete commands. The constructor only
 * describes conditions, columns, tools and report, and hands that description to the base window,
 * which runs it over the advance query. Adding and changing go to the shared editor dialog, while
 * deleting is done from here through the advances functions. Commands on an existing advance work
 * on the current row of that query.
 */
#include "TyzgzForm.h"
#include "TyzgzreportForm.h"
#include "TyzgzsForm.h"
#include "advances.h"
#include "app/app.h"
#include "status.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include "ui/modal.h"

TyzgzForm::TyzgzForm(App& app, TyzgzsForm& editor)
    : PeriodListWindow(app.modal(), QStringLiteral("TyzgzForm"), QStringLiteral("预支工资"))
    , m_app(app)
    , m_editor(editor)
{
    ListDescription d;
    d.conditions = {
        ListCondition::ownPeriod(QStringLiteral("预支日期：")),
        ListCondition::contains(
            QStringLiteral("name"), QStringLiteral("员工姓名："), { QStringLiteral("员工姓名") }, { 0, 5 })
            .width(90),
        ListCondition::choice(QStringLiteral("status"), QStringLiteral("状态："), QStringLiteral("状态"),
            { QStringLiteral("所有状态"), wagestatus::kNew, wagestatus::kSettled }, { 0, 7 }),
    };
    d.search = ListButton { QStringLiteral("query"), QStringLiteral("查询"), { 0, 8 }, [this] { query(); } };
    d.columnStretches = { { 9, 1 } };
    d.tools = ListTool::records(
        QStringLiteral("预支"), [this] { add(); }, [this] { modify(); }, [this] { remove(); });
    d.columns = { { QStringLiteral("员工编号"), 90 }, { QStringLiteral("员工姓名"), 90 },
        { QStringLiteral("状态"), 70 }, { QStringLiteral("预支金额"), 90, GridColumn::Money },
        { QStringLiteral("操作员"), 90 }, { QStringLiteral("操作日期"), 90 },
        { QStringLiteral("说明"), 280 } };
    d.exportName = QStringLiteral("预支工资");
    // Evaluated when a report is asked for, so the period and the print time are those of that
    // moment, not of construction.
    d.report = [this] {
        return TyzgzreportForm::layout(
            frame()->openedFrom(), frame()->openedTo(), QDateTime::currentDateTime());
    };
    d.activate = [this] { modify(); };
    // The description is moved away here, so it has to be complete before this call.
    build(app.dm().ADOQ_ygyzgz, app.messages(), std::move(d), QSize(1000, 560), app.changes(),
        { Subject::Wage });
}

void TyzgzForm::add()
{
    m_editor.openForAdd();
}

void TyzgzForm::modify()
{
    if (!frame()->hasCurrentRow())
        return;
    const Query& q = m_app.dm().ADOQ_ygyzgz;
    // The status is taken from the list row, and a settled advance stops here before the editor is
    // filled.
    if (q.text(QStringLiteral("状态")) == wagestatus::kSettled) {
        m_app.messages().warning(QStringLiteral("已结算的服务记录不允许修改！"), this);
        return;
    }
    m_editor.openForModify(q);
}

void TyzgzForm::remove()
{
    if (!frame()->hasCurrentRow()
        || m_app.messages().refused(
            advances::deleteRefusal(m_app.dm().ADOQ_ygyzgz.text(QStringLiteral("状态"))), nullptr, this))
        return;
    // The callback fills this by reference. It stays empty when the callback does not run or the
    // deletion meets no objection.
    QString refusal;
    frame()->removeCurrent(QStringLiteral("确定删除该预支记录吗？"), [&](const Query& q) {
        refusal = advances::deleteAdvance(m_app.dm(), q.field(QStringLiteral("编号")).toInt());
    });
    m_app.messages().refused(refusal, nullptr, this);
}
