/*
 * Computes what a stay has cost, lists it in the work table and finally books the balance and
 * closes the customer. customerStart() supplies the start that computeSettlement() measures from,
 * and fillChargeLines() turns the resulting figures into lines. settle() does not recompute
 * anything: it takes the totals from the request, checks their ranges and writes them. Its ledger
 * row, customer update and placement update share one transaction, so the order inside matters
 * only up to the status test, which has to precede the writes.
 */
#include "settlement.h"
#include "customers/status.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/values.h"
#include "dispatch/status.h"
#include "records/cash_ledger.h"
#include "records/numbering.h"

namespace settlement {
namespace {

// A sum of whole fen, taken in SQL as integers: exact however many rows it adds.
Money fenSumOf(Connection& c, const QString& sql, const QString& contractNumber)
{
    Query q(c, sql);
    q.setParam(QStringLiteral("hth"), contractNumber);
    q.open();
    return q.isEmpty() ? Money() : values::moneyOfFen(q.field(0)); // a sum over no rows is null: 0
}

} // namespace

Duration durationBetween(const QDateTime& start, const QDateTime& end)
{
    // The distance is split into whole days and leftover whole hours; minutes are dropped. For
    // 862200 seconds: 9 days, then 239 whole hours less 9 × 24 = 216 leaves 23 hours.
    const qint64 secs = qAbs(start.secsTo(end));
    Duration d;
    d.days = secs / 86400;
    d.hours = secs / 3600 - d.days * 24;
    return d;
}

QDateTime customerStart(TvelmoraDMForm& dm, const QString& contractNumber)
{
    Query q(dm.mainADOC, QStringLiteral("select [上工日期] from [客户信息] where [合同号]=:hth"));
    q.setParam(QStringLiteral("hth"), contractNumber);
    q.open();
    // Stays invalid for an unknown contract, and the cut to the minute is then skipped. The cut
    // can decide a day: from 08:00:40 to 08:00:00 the next day is 0 whole days, from 08:00:00 it
    // is 1.
    QDateTime start = q.isEmpty() ? QDateTime() : values::toDateTime(q.field(0));
    // Counted from the minute, as the desk does.
    if (start.isValid())
        start.setTime(QTime(start.time().hour(), start.time().minute()));
    return start;
}

SettlementFigures computeSettlement(TvelmoraDMForm& dm, const QString& contractNumber, Money dailyCareFee,
    Money dailyManagementFee, const QDateTime& start, const QDateTime& end)
{
    SettlementFigures f;
    f.used = durationBetween(start, end);
    // Only whole days are charged. A stay of 9 days 23 hours at 200 a day costs 1800; the 23 hours
    // appear in the text of the care line but add nothing here.
    f.careCharge = dailyCareFee * f.used.days;
    f.managementFee = dailyManagementFee * f.used.days;
    // Each row is rounded to whole fen before the sum, so the total equals the sum of the rounded
    // rows.
    f.specialServices = fenSumOf(dm.mainADOC,
        QStringLiteral("select sum(cast(round([金额]*100) as bigint)) as [金额] from [客户特殊服务] "
                       "where [合同号]=:hth"),
        contractNumber);
    f.paid = fenSumOf(dm.mainADOC,
        QStringLiteral("select sum(cast(round([实收金额]*100) as bigint)) as [实收金额] from [客户现金记账] "
                       "where [合同号]=:hth"),
        contractNumber);
    return f;
}

QString Balance::caption() const
{
    return arrears ? QStringLiteral("欠款金额：") : QStringLiteral("退款金额：");
}

Balance balanceOf(Money totalCharges, Money paid)
{
    Balance b;
    // Equal sums are not arrears, so a settled-up account shows the refund caption with an amount
    // of 0.
    b.arrears = totalCharges > paid;
    // The smaller is taken from the larger, which keeps the amount from going negative; the
    // direction is held by the flag alone.
    b.amount = b.arrears ? totalCharges - paid : paid - totalCharges;
    return b;
}

QString careLineText(const QDateTime& start, const Duration& used)
{
    return QStringLiteral("自%1上工，共用时：%2天%3小时")
        .arg(start.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
        .arg(used.days)
        .arg(used.hours);
}

void clearChargeLines(TvelmoraDMForm& dm)
{
    Query(dm.mainADOC, QStringLiteral("delete from [临时缴费明细]")).exec();
}

void fillChargeLines(TvelmoraDMForm& dm, const QString& contractNumber, const QDateTime& start,
    const SettlementFigures& figures)
{
    Connection& c = dm.mainADOC;
    Transaction tx(c);
    // The delete runs on the same connection inside this transaction, so the old lines disappear
    // only together with the arrival of the new ones.
    clearChargeLines(dm);
    Query ins(c,
        QStringLiteral("insert into [临时缴费明细] ([序号],[项目],[金额],[说明]) values(:xh,:xm,:je,:sm)"));
    // A service stored without an amount keeps its null.
    auto add
        = [&ins](int line, const QVariant& item, const std::optional<Money>& amount, const QVariant& note) {
              ins.setParam(QStringLiteral("xh"), line);
              ins.setParam(QStringLiteral("xm"), item);
              ins.setParam(QStringLiteral("je"), amount ? values::moneyParam(*amount) : QVariant());
              ins.setParam(QStringLiteral("sm"), note);
              ins.exec();
          };
    add(1, QStringLiteral("护理费"), figures.careCharge, careLineText(start, figures.used));

    Query& services = dm.ADOQ_khtsfw;
    services.close();
    services.setParam(QStringLiteral("hth"), contractNumber);
    services.open();
    // The column positions are looked up once, ahead of the loop over the rows.
    const int item = services.fieldIndex(QStringLiteral("服务项目"));
    const int amount = services.fieldIndex(QStringLiteral("金额"));
    const int note = services.fieldIndex(QStringLiteral("说明"));
    for (int r = 0; r < services.recordCount(); ++r) {
        const QVariant stored = services.value(r, amount);
        add(r + 2, services.value(r, item),
            stored.isNull() ? std::nullopt : std::optional(values::moneyOf(stored)), services.value(r, note));
    }
    services.close();
    tx.commit();
}

MoneyRange overtimeRange()
{
    return MoneyRange(QStringLiteral("加时费"), MoneyRange::Sign::NotNegative);
}

MoneyRange extraManagementRange()
{
    return MoneyRange(QStringLiteral("加管费"), MoneyRange::Sign::NotNegative);
}

QString checkFigures(const SettlementRequest& rq)
{
    using Sign = MoneyRange::Sign;
    // The order of this table decides which message the user sees when several figures are out of
    // range, because the first failure is returned.
    const std::pair<MoneyRange, Money> figures[] = {
        { overtimeRange(), rq.overtime },
        { extraManagementRange(), rq.extraManagementFee },
        { MoneyRange(QStringLiteral("费用总额"), Sign::NotNegative), rq.totalCharges },
        { MoneyRange(QStringLiteral("管理费"), Sign::NotNegative), rq.managementFee },
        { MoneyRange(QStringLiteral("共缴金额"), Sign::Either), rq.paid },
        { MoneyRange(QStringLiteral("日护理费"), Sign::NotNegative), rq.dailyCareFee },
    };
    for (const auto& [range, amount] : figures)
        if (QString bad = range.check(amount); !bad.isEmpty())
            return bad;
    // Zero is allowed here, unlike in a renewal, because a customer may be settled within the
    // first day.
    const CountRange days(QStringLiteral("天数"), 0, kLargestDayCount);
    if (QString bad = days.check(rq.days); !bad.isEmpty())
        return bad;
    // The balance booked and the wage share left must be amounts too.
    if (!(rq.totalCharges - rq.paid).inRange())
        return MoneyRange(QStringLiteral("退款金额"), Sign::Either).refusal();
    return {};
}

SettlementResult settle(TvelmoraDMForm& dm, const SettlementRequest& rq)
{
    // Done before the transaction starts, so a bad figure is refused without touching the
    // database.
    if (const QString bad = checkFigures(rq); !bad.isEmpty())
        throw OperationRefused(bad);
    Connection& c = dm.mainADOC;
    Transaction tx(c);

    // A customer is settled once: a second settlement would book the balance twice.
    Query status(c, QStringLiteral("select [状态] from [客户信息] where [合同号]=:hth"));
    status.setParam(QStringLiteral("hth"), rq.contractNumber);
    status.open();
    if (status.isEmpty())
        throw OperationRefused(QStringLiteral("找不到合同号为“%1”的客户！").arg(rq.contractNumber));
    if (status.text(QStringLiteral("状态")) == customerstatus::kSettled)
        throw OperationRefused(QStringLiteral("客户已下工，不能再进行此项操作！"));

    SettlementResult result;
    result.receiptNumber = numbering::nextReceiptNumber(dm, rq.now.date());
    // The sign carries the direction. Charges of 3000 against 3500 paid give -500, a refund; the
    // ledger then adds up to 3500 - 500 = 3000, the charges themselves.
    result.ledgerAmount = rq.totalCharges - rq.paid;

    cashledger::Receipt receipt;
    receipt.contractNumber = rq.contractNumber;
    receipt.customerName = rq.customerName;
    receipt.receivedAt = rq.now;
    receipt.receiptNumber = result.receiptNumber;
    receipt.lastPaidUp = rq.paidUpDate;
    receipt.dailyFee = rq.dailyCareFee;
    // A settlement buys no further days; the row only evens out the account.
    receipt.days = 0;
    receipt.due = result.ledgerAmount;
    receipt.received = result.ledgerAmount;
    receipt.method = rq.paymentMethod;
    receipt.receivedBy = rq.operatorName;
    receipt.note = rq.note; // no next paid-up day: the account is closed
    cashledger::book(c, receipt);

    // A stay of 0 whole days is stored as 1. The narrowing to int relies on the upper limit tested
    // by checkFigures().
    result.storedDays = rq.days == 0 ? 1 : int(rq.days);
    const Money managementShare = rq.managementFee + rq.extraManagementFee;
    Query customer(c,
        QStringLiteral("update [客户信息] set "
                       "[缴费总额]=:jfze,[缴费天数]=:jfts,[护理费用总额]=:hlfy,[管理费用总额]=:glfy,"
                       "[护工工资总额]=:hggz,[下工日期]=:xgrq,[状态]=:zt where [合同号]=:hth"));
    // The paid total is set to the charges, not increased by the balance: once the balance is
    // booked, the two are the same sum.
    customer.setParam(QStringLiteral("jfze"), values::moneyParam(rq.totalCharges));
    customer.setParam(QStringLiteral("jfts"), result.storedDays);
    customer.setParam(QStringLiteral("hlfy"), values::moneyParam(rq.totalCharges));
    customer.setParam(QStringLiteral("glfy"), values::moneyParam(managementShare));
    // The caregiver's share is what remains after both management fees: 3000 in charges with 300
    // and 50 in fees leaves 2650.
    customer.setParam(QStringLiteral("hggz"), values::moneyParam(rq.totalCharges - managementShare));
    customer.setParam(QStringLiteral("xgrq"), values::dateTimeParam(rq.settledAt));
    customer.setParam(QStringLiteral("zt"), customerstatus::kSettled);
    customer.setParam(QStringLiteral("hth"), rq.contractNumber);
    customer.exec();

    // Only placements without an end are closed, so a caregiver replaced earlier keeps the end
    // date already recorded.
    Query placements(c,
        QStringLiteral("update [护工上工明细] set [下工日期]=:xgrq,[状态]=:zt where [合同号]=:hth and "
                       "[下工日期] is null"));
    placements.setParam(QStringLiteral("xgrq"), values::dateTimeParam(rq.settledAt));
    placements.setParam(QStringLiteral("zt"), placementstatus::kEnded);
    placements.setParam(QStringLiteral("hth"), rq.contractNumber);
    placements.exec();
    // Three subjects are noted because the settlement changes the ledger, the customer and the
    // placements.
    c.note(Subject::Ledger, rq.contractNumber);
    c.note(Subject::Customer, rq.contractNumber);
    c.note(Subject::Placement, rq.contractNumber);

    tx.commit();
    return result;
}

} // namespace settlement
