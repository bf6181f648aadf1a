/*
 * Guards and records wage payments for a placement. A caller reads the stored limits once, may
 * test an amount against them, and hands the same limits to pay(), which repeats the checks and
 * derives the new cumulative sums from them. pay() then updates the placement and the customer and
 * adds the payment row in one transaction. Setting the wage total of a placement is a separate
 * single statement, and that total later acts as one of the limits.
 */
#include "wage_payment.h"
#include "db/change.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/values.h"
#include "status.h"

namespace wagepayment {

QString usedTimeText(const QDateTime& start, const QDateTime& end)
{
    // Both counts are taken as absolute values, so swapped moments give the same text. From 1
    // March 08:00 to 3 March 13:00 there are 2 days and 53 hours; 53 - 2 * 24 leaves 5, shown as
    // "2天5小时".
    const qint64 days = qAbs(values::dayCount(start, end));
    const qint64 hours = qAbs(values::hourCount(start, end)) - days * 24;
    return QString::number(days) + QStringLiteral("天") + QString::number(hours) + QStringLiteral("小时");
}

QString checkSetWageTotal(const QString& status, const QString& wageState)
{
    // Being at work is tested first, so a placement that is both at work and paid up gets the
    // message about work.
    if (status == wagestatus::kAtWork)
        return QStringLiteral("该护工还未下工，不能设置本单工资！");
    if (wageState == wagestatus::kPaidUp)
        return QStringLiteral("该护工工资已结清，不能设置本单工资！");
    return {};
}

QString checkPaymentAllowed(const QString& wageState)
{
    if (wageState == wagestatus::kPaidUp)
        return QStringLiteral("该护工工资已结清，不能再支付工资！");
    return {};
}

MoneyRange wageTotalRange()
{
    return MoneyRange(QStringLiteral("实发工资"), MoneyRange::Sign::NotNegative);
}

MoneyRange amountRange()
{
    return MoneyRange(QStringLiteral("支付金额"), MoneyRange::Sign::NotNegative);
}

CountRange daysRange(const QString& caption)
{
    return CountRange(caption, 0, kLargestDayCount);
}

void setWageTotal(TvelmoraDMForm& dm, int placement, const QString& contract, Money total)
{
    if (const QString bad = wageTotalRange().check(total); !bad.isEmpty())
        throw OperationRefused(bad);
    Query q(dm.mainADOC, QStringLiteral("update [护工上工明细] set [工资总额]=:gzze where [编号]=:bh"));
    q.setParam(QStringLiteral("gzze"), values::moneyParam(total));
    q.setParam(QStringLiteral("bh"), placement);
    q.exec();
    dm.mainADOC.note(Subject::Wage, contract);
}

PaymentLimits readLimits(TvelmoraDMForm& dm, const QString& contract, int placement)
{
    // A missing customer or placement leaves its fields at zero. For the two wage totals zero
    // lifts the limit, but for the fee total it does not.
    PaymentLimits l;
    // The statements of the shared queries, on queries of their own: a list window may hold those open.
    Query customer(dm.mainADOC, QStringLiteral("select * from [客户信息] where [合同号]=:hth"));
    customer.setParam(QStringLiteral("hth"), contract);
    customer.open();
    if (!customer.isEmpty()) {
        l.feeTotal = values::moneyOf(customer.field(QStringLiteral("缴费总额")));
        l.customerWageTotal = values::moneyOf(customer.field(QStringLiteral("护工工资总额")));
        l.customerPaid = values::moneyOf(customer.field(QStringLiteral("已支工资总额")));
    }
    Query row(dm.mainADOC, QStringLiteral("select * from [护工上工明细] where [编号]=:bh"));
    row.setParam(QStringLiteral("bh"), placement);
    row.open();
    if (!row.isEmpty()) {
        l.placementPaid = values::moneyOf(row.field(QStringLiteral("已支工资")));
        l.placementTotal = values::moneyOf(row.field(QStringLiteral("工资总额")));
    }
    return l;
}

QString checkAmount(const PaymentLimits& l, Money amount)
{
    if (QString bad = amountRange().check(amount); !bad.isEmpty())
        return bad;
    // Compares the sum after this payment, not the amount alone. With a wage total of 5000 and
    // 3000 already paid, 2000 passes because it lands exactly on the limit, while 2001 is refused.
    if (!l.customerWageTotal.isZero() && amount + l.customerPaid > l.customerWageTotal)
        return QStringLiteral("支付的工资总额超过了护工工资总额，不能进行支付！");
    // Has no exemption for zero, unlike its neighbours: when no fee has been recorded, any amount
    // above 0 is refused.
    if (amount + l.customerPaid > l.feeTotal)
        return QStringLiteral("支付的工资总额超过了客户缴费总额，不能进行支付！");
    if (!l.placementTotal.isZero() && amount + l.placementPaid > l.placementTotal)
        return QStringLiteral("支付的工资总额超过了本单工资总额，不能进行支付！");
    return {};
}

void pay(TvelmoraDMForm& dm, const PaymentRequest& r, const PaymentLimits& limits)
{
    // All three checks are evaluated before the loop starts, and the first refusal in this order
    // is the one thrown, so a bad amount hides a bad day count.
    for (const QString& bad :
        { checkAmount(limits, r.amount), daysRange(QStringLiteral("上工天数")).check(r.days),
            daysRange(QStringLiteral("实际天数")).check(r.actualDays) })
        if (!bad.isEmpty())
            throw OperationRefused(bad);
    Connection& c = dm.mainADOC;
    Transaction t(c);
    Query placement(c,
        QStringLiteral(
            "update [护工上工明细] set [最近支付工资日期]=:zjzf,[已支工资]=:yzgz,[工资是否结清]=:sfjq "
            "where [编号]=:bh"));
    // The end of the paid period is stored as the latest payment date, not the moment at which the
    // payment is entered.
    placement.setParam(QStringLiteral("zjzf"), values::dateTimeParam(r.end));
    // The column holds a running total and is overwritten, so the earlier payments must be
    // included: 1500 paid before plus 500 now stores 2000.
    placement.setParam(QStringLiteral("yzgz"), values::moneyParam(r.amount + limits.placementPaid));
    // Only the final box makes the placement paid up; reaching the wage total does not. Once it is
    // paid up, checkPaymentAllowed() refuses further payments.
    placement.setParam(QStringLiteral("sfjq"), r.final ? wagestatus::kPaidUp : wagestatus::kPartlyPaid);
    placement.setParam(QStringLiteral("bh"), r.placement);
    placement.exec();
    Query customer(c, QStringLiteral("update [客户信息] set [已支工资总额]=:gzze where [合同号]=:hth"));
    customer.setParam(QStringLiteral("gzze"), values::moneyParam(r.amount + limits.customerPaid));
    customer.setParam(QStringLiteral("hth"), r.contract);
    customer.exec();
    Query payment(c,
        QStringLiteral(
            "insert into [支付工资明细] ([合同号],[护工编号],[上工日期],[下工日期],[上工天数],[实际天数],"
            "[支付金额],[支付人],[工资是否领取],[护工上工编号]) "
            "values(:hth,:hgbh,:sgrq,:xgrq,:sgts,:sjts,:zfje,:zfr,:sflq,:sgbh)"));
    payment.setParam(QStringLiteral("hth"), r.contract);
    payment.setParam(QStringLiteral("hgbh"), r.caregiver);
    payment.setParam(QStringLiteral("sgrq"), values::dateTimeParam(r.start));
    payment.setParam(QStringLiteral("xgrq"), values::dateTimeParam(r.end));
    payment.setParam(QStringLiteral("sgts"), r.days);
    payment.setParam(QStringLiteral("sjts"), r.actualDays);
    payment.setParam(QStringLiteral("zfje"), values::moneyParam(r.amount));
    payment.setParam(QStringLiteral("zfr"), r.operatorName);
    // A payment starts as uncollected; collection::collect() later turns this into 已领取 by the
    // row's number.
    payment.setParam(QStringLiteral("sflq"), wagestatus::kNotCollected);
    payment.setParam(QStringLiteral("sgbh"), r.placement);
    payment.exec();
    c.note(Subject::Wage, r.contract);
    c.note(Subject::Customer, r.contract);
    t.commit();
}

} // namespace wagepayment
