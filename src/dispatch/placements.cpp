#include "placements.h"
#include "db/data_module.h"
#include "db/values.h"

namespace placements {

void startWork(
    TvelmoraDMForm& dm, const QString& contractNumber, const QString& employeeNumber, const QDateTime& start)
{
    Connection& c = dm.mainADOC;
    Transaction tx(c);
    Query ins(c,
        QStringLiteral(
            "insert into [护工上工明细] ([合同号],[状态],[护工编号],[上工日期],[下工日期],[工资总额],"
            "[最近支付工资日期],[已支工资],[工资是否结清]) "
            "values(:hth,:zt,:hgbh,:sgrq,:xgrq,:gzze,:zjzf,:yzgz,:sfjq)"));
    ins.setParam(QStringLiteral("hth"), contractNumber);
    ins.setParam(QStringLiteral("zt"), QStringLiteral("上工"));
    ins.setParam(QStringLiteral("hgbh"), employeeNumber);
    ins.setParam(QStringLiteral("sgrq"), values::dateTimeParam(start));
    ins.setParam(QStringLiteral("xgrq"), QVariant());
    ins.setParam(QStringLiteral("gzze"), 0.0);
    ins.setParam(QStringLiteral("zjzf"), QVariant());
    ins.setParam(QStringLiteral("yzgz"), 0.0);
    ins.setParam(QStringLiteral("sfjq"), QStringLiteral("未结"));
    ins.exec();

    Query status(c, QStringLiteral("update [员工信息] set [状态]=:zt where [编号]=:bh"));
    status.setParam(QStringLiteral("zt"), QStringLiteral("上工"));
    status.setParam(QStringLiteral("bh"), employeeNumber);
    status.exec();
    tx.commit();
}

bool endWork(TvelmoraDMForm& dm, qint64 placementNumber, const QDateTime& end)
{
    Query q(dm.mainADOC,
        QStringLiteral("update [护工上工明细] set [状态]=:zt,[下工日期]=:xgrq where [编号]=:bh"));
    q.setParam(QStringLiteral("zt"), QStringLiteral("下工"));
    q.setParam(QStringLiteral("xgrq"), values::dateTimeParam(end));
    q.setParam(QStringLiteral("bh"), placementNumber);
    return q.exec() > 0;
}

} // namespace placements
