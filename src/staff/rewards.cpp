#include "rewards.h"
#include "db/change.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/values.h"

namespace rewards {

namespace {
void bind(Query& q, const RewardEntry& e)
{
    q.setParam(QStringLiteral("rq"), values::dateParam(e.date));
    q.setParam(QStringLiteral("ygbh"), e.employeeNumber);
    q.setParam(QStringLiteral("ygxm"), e.employeeName.trimmed());
    q.setParam(QStringLiteral("jclx"), e.type.trimmed());
    q.setParam(QStringLiteral("jcyy"), e.reason.trimmed());
    q.setParam(QStringLiteral("je"), values::moneyParam(e.amount));
    q.setParam(QStringLiteral("sm"), e.note.trimmed());
}
}

QString checkEntry(const RewardEntry& e)
{
    if (e.employeeName.trimmed().isEmpty())
        return QStringLiteral("请选择奖惩员工！");
    if (e.type.trimmed().isEmpty())
        return QStringLiteral("请选择奖惩类型！");
    if (e.reason.trimmed().isEmpty())
        return QStringLiteral("请输入奖惩原因！");
    return amountRange().check(e.amount);
}

MoneyRange amountRange()
{
    return MoneyRange(QStringLiteral("金额"), MoneyRange::Sign::Either);
}

namespace {
void requireAllowed(const RewardEntry& e)
{
    if (const QString bad = checkEntry(e); !bad.isEmpty())
        throw OperationRefused(bad);
}
}

int addReward(TvelmoraDMForm& dm, const RewardEntry& e, const QString& operatorName, const QDate& today)
{
    requireAllowed(e);
    Query q(dm.mainADOC,
        QStringLiteral(
            "insert into [员工奖惩] ([日期],[员工编号],[员工姓名],[状态],[奖惩类型],[奖惩原因],[金额],[说明],"
            "[操作员],[操作日期],[合同号]) values(:rq,:ygbh,:ygxm,:zt,:jclx,:jcyy,:je,:sm,:czy,:czrq,:hth)"));
    bind(q, e);
    q.setParam(QStringLiteral("zt"), kNew);
    q.setParam(QStringLiteral("czy"), operatorName);
    q.setParam(QStringLiteral("czrq"), values::dateText(today));
    q.setParam(QStringLiteral("hth"), e.contractNumber);
    q.exec();
    Query id(dm.mainADOC, QStringLiteral("select last_insert_rowid()"));
    id.open();
    const int number = id.value(0, 0).toInt();
    dm.mainADOC.note(Subject::Reward, e.contractNumber);
    return number;
}

void updateReward(TvelmoraDMForm& dm, const RewardEntry& e)
{
    requireAllowed(e);
    Query q(dm.mainADOC,
        QStringLiteral("update [员工奖惩] set [日期]=:rq,[员工编号]=:ygbh,[员工姓名]=:ygxm,[奖惩类型]=:jclx,"
                       "[奖惩原因]=:jcyy,[金额]=:je,[说明]=:sm where [编号]=:bh"));
    bind(q, e);
    q.setParam(QStringLiteral("bh"), e.recordNumber);
    q.exec();
    // The desk lists a contract's entries: tell it whichever contract the row belongs to.
    Query hth(dm.mainADOC, QStringLiteral("select [合同号] from [员工奖惩] where [编号]=:bh"));
    hth.setParam(QStringLiteral("bh"), e.recordNumber);
    hth.open();
    dm.mainADOC.note(Subject::Reward, hth.isEmpty() ? QString() : hth.value(0, 0).toString());
}

} // namespace rewards
