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
    c.note(Subject::Placement, contractNumber);
    c.note(Subject::Employee, employeeNumber);
    tx.commit();
}

bool endWork(TvelmoraDMForm& dm, qint64 placementNumber, const QDateTime& end)
{
    Connection& c = dm.mainADOC;
    // The contract number is what the change is noted under.
    Query owner(c, QStringLiteral("select [合同号] from [护工上工明细] where [编号]=:bh"));
    owner.setParam(QStringLiteral("bh"), placementNumber);
    owner.open();
    if (owner.isEmpty())
        return false;
    const QString contract = owner.text(QStringLiteral("合同号"));
    Query q(c, QStringLiteral("update [护工上工明细] set [状态]=:zt,[下工日期]=:xgrq where [编号]=:bh"));
    q.setParam(QStringLiteral("zt"), QStringLiteral("下工"));
    q.setParam(QStringLiteral("xgrq"), values::dateTimeParam(end));
    q.setParam(QStringLiteral("bh"), placementNumber);
    if (q.exec() == 0)
        return false;
    c.note(Subject::Placement, contract);
    return true;
}

} // namespace placements
