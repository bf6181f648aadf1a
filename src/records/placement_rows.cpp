/*
 * Adds one placement row in its starting state through a single insert with named parameters. Both
 * amounts start at zero and the wage status starts as open, so nothing counts as earned or paid
 * yet.
 */
#include "placement_rows.h"
#include "db/query.h"
#include "db/values.h"
#include "dispatch/status.h"

namespace placementrows {

void insertRunning(
    Connection& c, const QString& contractNumber, const QString& employeeNumber, const QDateTime& start)
{
    Query ins(c,
        QStringLiteral(
            "insert into [护工上工明细] ([合同号],[状态],[护工编号],[上工日期],[下工日期],[工资总额],"
            "[最近支付工资日期],[已支工资],[工资是否结清]) "
            "values(:hth,:zt,:hgbh,:sgrq,:xgrq,:gzze,:zjzf,:yzgz,:sfjq)"));
    ins.setParam(QStringLiteral("hth"), contractNumber);
    ins.setParam(QStringLiteral("zt"), placementstatus::kAtWork);
    ins.setParam(QStringLiteral("hgbh"), employeeNumber);
    ins.setParam(QStringLiteral("sgrq"), values::dateTimeParam(start));
    // An empty QVariant stands for no end date; the last wage payment below is bound the same way.
    ins.setParam(QStringLiteral("xgrq"), QVariant());
    ins.setParam(QStringLiteral("gzze"), 0.0);
    ins.setParam(QStringLiteral("zjzf"), QVariant());
    ins.setParam(QStringLiteral("yzgz"), 0.0);
    ins.setParam(QStringLiteral("sfjq"), placementstatus::kWageOpen);
    ins.exec();
}

} // namespace placementrows
