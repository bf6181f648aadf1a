#include "rewards.h"
#include "db/change.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/values.h"
#include "records/record_rows.h"

namespace rewards {

namespace {
void bind(Query& q, const RewardEntry& e)
{
    q.setParam(QStringLiteral("rq"), values::dateParam(e.date));
    records::bindEmployee(q, e);
    q.setParam(QStringLiteral("jclx"), e.type.trimmed());
    q.setParam(QStringLiteral("jcyy"), e.reason.trimmed());
    q.setParam(QStringLiteral("je"), values::moneyParam(e.amount));
    q.setParam(QStringLiteral("sm"), e.note.trimmed());
}
}

QList<EntryCheck<RewardEntry>> checks()
{
    return { { QStringLiteral("员工姓名"), QStringLiteral("请选择奖惩员工！"),
                 [](const RewardEntry& e) { return blank(e.employeeName); } },
        { QStringLiteral("奖惩类型"), QStringLiteral("请选择奖惩类型！"),
            [](const RewardEntry& e) { return blank(e.type); } },
        { QStringLiteral("奖惩原因"), QStringLiteral("请输入奖惩原因！"),
            [](const RewardEntry& e) { return blank(e.reason); } },
        { QStringLiteral("金额"), amountRange().refusal(),
            [](const RewardEntry& e) { return !amountRange().check(e.amount).isEmpty(); } } };
}

QString checkEntry(const RewardEntry& e)
{
    return firstRefusal(checks(), e).text;
}

MoneyRange amountRange()
{
    return MoneyRange(QStringLiteral("金额"), MoneyRange::Sign::Either);
}

int addReward(TvelmoraDMForm& dm, const RewardEntry& e, const QString& operatorName, const QDate& today)
{
    requireChecks(checks(), e);
    Query q(dm.mainADOC,
        QStringLiteral(
            "insert into [员工奖惩] ([日期],[员工编号],[员工姓名],[状态],[奖惩类型],[奖惩原因],[金额],[说明],"
            "[操作员],[操作日期],[合同号]) values(:rq,:ygbh,:ygxm,:zt,:jclx,:jcyy,:je,:sm,:czy,:czrq,:hth)"));
    bind(q, e);
    q.setParam(QStringLiteral("zt"), kNew);
    q.setParam(QStringLiteral("hth"), e.contractNumber);
    const int number = records::insertStamped(dm.mainADOC, q, operatorName, today);
    dm.mainADOC.note(Subject::Reward, e.contractNumber);
    return number;
}

void updateReward(TvelmoraDMForm& dm, const RewardEntry& e)
{
    requireChecks(checks(), e);
    Query q(dm.mainADOC,
        QStringLiteral("update [员工奖惩] set [日期]=:rq,[员工编号]=:ygbh,[员工姓名]=:ygxm,[奖惩类型]=:jclx,"
                       "[奖惩原因]=:jcyy,[金额]=:je,[说明]=:sm where [编号]=:bh"));
    bind(q, e);
    records::execNumbered(q, e.recordNumber);
    // The desk lists a contract's entries: tell it whichever contract the row belongs to.
    dm.mainADOC.note(Subject::Reward,
        records::readColumn(dm.mainADOC, QStringLiteral("员工奖惩"), QStringLiteral("编号"), e.recordNumber,
            QStringLiteral("合同号"))
            .value_or(QString()));
}

void deleteReward(TvelmoraDMForm& dm, int recordNumber)
{
    if (const auto contract = records::deleteRow(dm.mainADOC, QStringLiteral("员工奖惩"),
            QStringLiteral("编号"), recordNumber, QStringLiteral("合同号")))
        dm.mainADOC.note(Subject::Reward, *contract);
}

} // namespace rewards
