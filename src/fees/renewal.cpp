/*
 * Validates a renewal and carries it out in one transaction. The stored figures are read first, a
 * receipt is numbered and booked, and the customer row is then written from the figures read at
 * the start plus the new payment. The range functions serve both check() and refusalText(), so the
 * limit tested and the limit reported come from one place. renew() runs check() itself and turns a
 * refusal into an exception before the transaction begins.
 */
#include "renewal.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/values.h"
#include "records/cash_ledger.h"
#include "records/numbering.h"

namespace renewal {

CountRange daysRange()
{
    return CountRange(QStringLiteral("缴费天数"), 1, kLargestDayCount);
}

MoneyRange amountRange()
{
    return MoneyRange(QStringLiteral("缴费总额"), MoneyRange::Sign::Positive);
}

MoneyRange dailyFeeRange()
{
    return MoneyRange(QStringLiteral("日护理费"), MoneyRange::Sign::NotNegative);
}

Refusal check(const RenewalRequest& r)
{
    if (r.customerName.trimmed().isEmpty())
        return Refusal::NoCustomer;
    // Zero is tested before the range, which starts at 1 and would refuse it too: 0 days gives
    // NoDays, -3 days gives BadDays. The amount below follows the same pattern.
    if (r.days == 0)
        return Refusal::NoDays;
    if (!daysRange().check(r.days).isEmpty())
        return Refusal::BadDays;
    if (r.amount.isZero())
        return Refusal::NoAmount;
    if (!amountRange().check(r.amount).isEmpty())
        return Refusal::BadAmount;
    if (!dailyFeeRange().check(r.dailyCareFee).isEmpty())
        return Refusal::BadDailyFee;
    return Refusal::None;
}

QString refusalText(Refusal r)
{
    switch (r) {
    case Refusal::NoCustomer:
        return QStringLiteral("请选择缴费客户！");
    case Refusal::NoDays:
        return QStringLiteral("请输入缴费天数！");
    case Refusal::NoAmount:
        return QStringLiteral("请输入缴费总额！");
    case Refusal::BadDays:
        return daysRange().refusal();
    case Refusal::BadAmount:
        return amountRange().refusal();
    case Refusal::BadDailyFee:
        return dailyFeeRange().refusal();
    case Refusal::None:
        break;
    }
    return {};
}

RenewalResult renew(TvelmoraDMForm& dm, const RenewalRequest& rq)
{
    if (const Refusal r = check(rq); r != Refusal::None)
        throw OperationRefused(refusalText(r));
    const QString contract = rq.contractNumber.trimmed();
    Connection& c = dm.mainADOC;
    Transaction tx(c);

    Query& customer = dm.ADOQ_khxxhth;
    customer.close();
    customer.setParam(QStringLiteral("hth"), contract);
    customer.open();
    if (customer.isEmpty()) {
        customer.close();
        throw OperationRefused(QStringLiteral("找不到合同号为“%1”的客户！").arg(contract));
    }
    // The figures are copied out before the shared query is closed; everything later works on
    // these copies.
    const int storedDays = customer.field(QStringLiteral("缴费天数")).toInt();
    const Money storedTotal = values::moneyOf(customer.field(QStringLiteral("缴费总额")));
    QDate storedPaidUp = values::toDate(customer.field(QStringLiteral("提醒日期")));
    customer.close();
    // The new total is tested as well, since two amounts that are each in range can add up to one
    // that is not.
    if (!(storedTotal + rq.amount).inRange())
        throw OperationRefused(amountRange().refusal());
    // Widened to 64 bits so the sum cannot overflow before it is compared; the plain int addition
    // further down relies on this test.
    if (qint64(storedDays) + rq.days > kLargestDayCount)
        throw OperationRefused(daysRange().refusal());
    // Without a stored day the count starts at the day in the request, and failing that at the day
    // of payment: paid on 2024-03-01 for 30 days gives 2024-03-31.
    if (!storedPaidUp.isValid())
        storedPaidUp = rq.lastPaidUp.isValid() ? rq.lastPaidUp : rq.now.date();

    RenewalResult result;
    result.receiptNumber = numbering::nextReceiptNumber(dm, rq.now.date());
    cashledger::Receipt receipt;
    receipt.contractNumber = contract;
    receipt.customerName = rq.customerName.trimmed();
    receipt.receivedAt = rq.now;
    receipt.receiptNumber = result.receiptNumber;
    receipt.lastPaidUp = rq.lastPaidUp;
    receipt.dailyFee = rq.dailyCareFee;
    receipt.days = rq.days;
    receipt.due = suggestedAmount(rq.dailyCareFee, rq.days);
    receipt.received = rq.amount;
    receipt.method = rq.paymentMethod.trimmed();
    receipt.receivedBy = rq.operatorName;
    // Counted from the day in the request and left empty without one, whereas the customer row
    // moves on from storedPaidUp.
    receipt.nextPaidUp = rq.lastPaidUp.isValid() ? rq.lastPaidUp.addDays(rq.days) : QDate();
    receipt.note = rq.note.trimmed();
    cashledger::book(c, receipt);

    result.paidDays = storedDays + rq.days;
    result.paidTotal = storedTotal + rq.amount;
    result.paidUpDate = storedPaidUp.addDays(rq.days);
    Query update(c,
        QStringLiteral(
            "update [客户信息] set [缴费天数]=:jfts,[缴费总额]=:jfze,[提醒日期]=:txrq where [合同号]=:hth"));
    update.setParam(QStringLiteral("jfts"), result.paidDays);
    update.setParam(QStringLiteral("jfze"), values::moneyParam(result.paidTotal));
    update.setParam(QStringLiteral("txrq"), values::dateParam(result.paidUpDate));
    update.setParam(QStringLiteral("hth"), contract);
    update.exec();
    c.note(Subject::Ledger, contract);
    c.note(Subject::Customer, contract);

    tx.commit();
    return result;
}

} // namespace renewal
