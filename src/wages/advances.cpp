/*
 * Stores, changes and deletes wage advances in 员工预支工资. One list of checks serves both the caller
 * who asks beforehand and the guard at the start of each save, so the two give the same refusal.
 * Adding and updating share one binder for their common columns, and a write notes a wage change
 * for the employee on the connection.
 */
#include "advances.h"
#include "db/change.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/values.h"
#include "records/record_rows.h"
#include "status.h"

namespace advances {

namespace {
void bind(Query& q, const AdvanceEntry& e)
{
    records::bindEmployee(q, e);
    q.setParam(QStringLiteral("yzje"), values::moneyParam(e.amount));
    q.setParam(QStringLiteral("sm"), e.note.trimmed());
}
}

MoneyRange amountRange()
{
    return MoneyRange(QStringLiteral("预支金额"), MoneyRange::Sign::NotNegative);
}

QList<EntryCheck<AdvanceEntry>> checks()
{
    return { { QStringLiteral("员工姓名"), QStringLiteral("请选择员工！"),
                 [](const AdvanceEntry& e) { return blank(e.employeeName); } },
        { QStringLiteral("预支金额"), amountRange().refusal(),
            [](const AdvanceEntry& e) { return !amountRange().check(e.amount).isEmpty(); } } };
}

QString checkEntry(const AdvanceEntry& e)
{
    return firstRefusal(checks(), e).text;
}

int addAdvance(TvelmoraDMForm& dm, const AdvanceEntry& e, const QString& operatorName, const QDate& today)
{
    requireChecks(checks(), e);
    Query q(dm.mainADOC,
        QStringLiteral(
            "insert into [员工预支工资] ([员工编号],[员工姓名],[状态],[预支金额],[操作员],[操作日期],[说明]) "
            "values(:ygbh,:ygxm,:zt,:yzje,:czy,:czrq,:sm)"));
    bind(q, e);
    // Bound here and not in bind(), because the update shares that binder and must leave the
    // stored status alone.
    q.setParam(QStringLiteral("zt"), wagestatus::kNew);
    const int number = records::insertStamped(dm.mainADOC, q, operatorName, today);
    dm.mainADOC.note(Subject::Wage, e.employeeNumber);
    return number;
}

void updateAdvance(TvelmoraDMForm& dm, const AdvanceEntry& e)
{
    requireChecks(checks(), e);
    Query q(dm.mainADOC,
        QStringLiteral(
            "update [员工预支工资] set [员工编号]=:ygbh,[员工姓名]=:ygxm,[预支金额]=:yzje,[说明]=:sm "
            "where [编号]=:bh"));
    bind(q, e);
    records::execNumbered(q, e.recordNumber);
    dm.mainADOC.note(Subject::Wage, e.employeeNumber);
}

QString deleteRefusal(const QString& status)
{
    return status == wagestatus::kSettled ? QStringLiteral("已结算的预支记录不允许删除！") : QString();
}

QString deleteAdvance(TvelmoraDMForm& dm, int recordNumber)
{
    Connection& c = dm.mainADOC;
    Transaction tx(c);
    // Read inside the transaction that deletes, so the decision rests on the stored status and not
    // on what a list showed earlier.
    const auto status = records::readColumn(
        c, QStringLiteral("员工预支工资"), QStringLiteral("编号"), recordNumber, QStringLiteral("状态"));
    // A row that is already gone counts as done, not as a refusal.
    if (!status)
        return {};
    if (QString refusal = deleteRefusal(*status); !refusal.isEmpty())
        return refusal;
    // The employee number comes back from the delete itself, since the note needs it once the row
    // is gone.
    if (const auto employee = records::deleteRow(c, QStringLiteral("员工预支工资"), QStringLiteral("编号"),
            recordNumber, QStringLiteral("员工编号")))
        c.note(Subject::Wage, *employee);
    tx.commit();
    return {};
}

} // namespace advances
