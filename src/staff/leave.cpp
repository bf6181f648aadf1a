#include "leave.h"
#include "db/change.h"
#include "db/data_module.h"
#include "db/values.h"
#include "records/record_rows.h"

namespace leave {

namespace {
void bind(Query& q, const LeaveEntry& e)
{
    records::bindEmployee(q, e);
    q.setParam(QStringLiteral("qjrq"), values::dateParam(e.from));
    q.setParam(QStringLiteral("xjrq"), values::dateParam(e.until));
    q.setParam(QStringLiteral("qjsy"), e.reason.trimmed());
    q.setParam(QStringLiteral("sm"), e.note.trimmed());
}
}

QList<EntryCheck<LeaveEntry>> checks()
{
    return { { QStringLiteral("员工姓名"), QStringLiteral("请选择请假员工！"),
                 [](const LeaveEntry& e) { return blank(e.employeeName); } },
        { QStringLiteral("请假事由"), QStringLiteral("请输入请假事由！"),
            [](const LeaveEntry& e) { return blank(e.reason); } } };
}

QString checkEntry(const LeaveEntry& e)
{
    return firstRefusal(checks(), e).text;
}

int addLeave(TvelmoraDMForm& dm, const LeaveEntry& e, const QString& operatorName, const QDate& today)
{
    Query q(dm.mainADOC,
        QStringLiteral(
            "insert into [员工请假] ([员工编号],[员工姓名],[请假日期],[销假日期],[请假事由],[说明],[操作员],"
            "[操作日期]) values(:ygbh,:ygxm,:qjrq,:xjrq,:qjsy,:sm,:czy,:czrq)"));
    bind(q, e);
    const int number = records::insertStamped(dm.mainADOC, q, operatorName, today);
    dm.mainADOC.note(Subject::Leave, e.employeeNumber);
    return number;
}

void updateLeave(TvelmoraDMForm& dm, const LeaveEntry& e)
{
    Query q(dm.mainADOC,
        QStringLiteral(
            "update [员工请假] set [员工编号]=:ygbh,[员工姓名]=:ygxm,[请假日期]=:qjrq,[销假日期]=:xjrq,"
            "[请假事由]=:qjsy,[说明]=:sm where [编号]=:bh"));
    bind(q, e);
    records::execNumbered(q, e.recordNumber);
    dm.mainADOC.note(Subject::Leave, e.employeeNumber);
}

void deleteLeave(TvelmoraDMForm& dm, int recordNumber)
{
    if (const auto employee = records::deleteRow(dm.mainADOC, QStringLiteral("员工请假"),
            QStringLiteral("编号"), recordNumber, QStringLiteral("员工编号")))
        dm.mainADOC.note(Subject::Leave, *employee);
}

} // namespace leave
