#include "advances.h"
#include "db/change.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/values.h"
#include "status.h"

namespace advances {

namespace {
void bind(Query& q, const AdvanceEntry& e)
{
    q.setParam(QStringLiteral("ygbh"), e.employeeNumber);
    q.setParam(QStringLiteral("ygxm"), e.employeeName.trimmed());
    q.setParam(QStringLiteral("yzje"), values::moneyParam(e.amount));
    q.setParam(QStringLiteral("sm"), e.note.trimmed());
}
}

MoneyRange amountRange()
{
    return MoneyRange(QStringLiteral("预支金额"), MoneyRange::Sign::NotNegative);
}

QString checkEntry(const AdvanceEntry& e)
{
    if (e.employeeName.trimmed().isEmpty())
        return QStringLiteral("请选择员工！");
    return amountRange().check(e.amount);
}

namespace {
void requireAllowed(const AdvanceEntry& e)
{
    if (const QString bad = checkEntry(e); !bad.isEmpty())
        throw OperationRefused(bad);
}
}

int addAdvance(TvelmoraDMForm& dm, const AdvanceEntry& e, const QString& operatorName, const QDate& today)
{
    requireAllowed(e);
    Query q(dm.mainADOC,
        QStringLiteral(
            "insert into [员工预支工资] ([员工编号],[员工姓名],[状态],[预支金额],[操作员],[操作日期],[说明]) "
            "values(:ygbh,:ygxm,:zt,:yzje,:czy,:czrq,:sm)"));
    bind(q, e);
    q.setParam(QStringLiteral("zt"), wagestatus::kNew);
    q.setParam(QStringLiteral("czy"), operatorName);
    q.setParam(QStringLiteral("czrq"), values::dateText(today));
    q.exec();
    Query id(dm.mainADOC, QStringLiteral("select last_insert_rowid()"));
    id.open();
    dm.mainADOC.note(Subject::Wage, e.employeeNumber);
    return id.value(0, 0).toInt();
}

void updateAdvance(TvelmoraDMForm& dm, const AdvanceEntry& e)
{
    requireAllowed(e);
    Query q(dm.mainADOC,
        QStringLiteral(
            "update [员工预支工资] set [员工编号]=:ygbh,[员工姓名]=:ygxm,[预支金额]=:yzje,[说明]=:sm "
            "where [编号]=:bh"));
    bind(q, e);
    q.setParam(QStringLiteral("bh"), e.recordNumber);
    q.exec();
    dm.mainADOC.note(Subject::Wage, e.employeeNumber);
}

} // namespace advances
