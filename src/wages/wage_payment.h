#pragma once
#include "db/money.h"
#include <QDateTime>
#include <QString>

class TvelmoraDMForm;

// Wage payment per placement: the wage total of a placement and the payments recorded against it.
namespace wagepayment {

// "X天Y小时": whole days between the two moments and the whole hours left over.
QString usedTimeText(const QDateTime& start, const QDateTime& end);

// The refusal of "设置本单工资" for a placement in `status` with wage state `wageState`; empty when
// the wage total may be set.
QString checkSetWageTotal(const QString& status, const QString& wageState);
// The refusal of "支付本次工资"; empty when a payment may be recorded.
QString checkPaymentAllowed(const QString& wageState);

// 实发工资 of "设置本单工资": 0 or more (0: no limit).
MoneyRange wageTotalRange();
// "update [护工上工明细] set [工资总额]=…": one statement, published as a wage change of the contract.
// Throws OperationRefused for a total out of range (nothing written).
void setWageTotal(TvelmoraDMForm& dm, int placement, const QString& contract, Money total);

// What the limits of a payment are judged against, as stored.
struct PaymentLimits {
    Money feeTotal; // 客户信息.缴费总额 (F)
    Money customerWageTotal; // 客户信息.护工工资总额 (W); 0: no limit
    Money customerPaid; // 客户信息.已支工资总额 (P)
    Money placementPaid; // 护工上工明细.已支工资 (S)
    Money placementTotal; // 护工上工明细.工资总额 (T); 0: no limit
};
// Reads the customer by contract and the placement by number; absent rows count as 0.
PaymentLimits readLimits(TvelmoraDMForm& dm, const QString& contract, int placement);
// 支付金额: 0 or more; 上工天数 and 实际天数: 0 up to a hundred years.
MoneyRange amountRange();
CountRange daysRange(const QString& caption);
// The refusal of an amount: its range, then the limits (exact, a sum exactly at its limit allowed);
// empty when allowed.
QString checkAmount(const PaymentLimits& limits, Money amount);

struct PaymentRequest {
    int placement = 0; // 护工上工明细.编号
    QString contract; // 合同号
    QString caregiver; // 护工编号
    QDateTime start; // start of the paid period
    QDateTime end; // end of the paid period
    int days = 0; // 上工天数
    int actualDays = 0; // 实际天数
    Money amount; // 支付金额
    bool final = false; // "工资已结清"
    QString operatorName; // 支付人
};

// Writes the placement, the customer's paid total and the payment row in one transaction, the
// cumulative sums from `limits` (as read for the checks). Throws OperationRefused (nothing written)
// when checkAmount() refuses the amount or a day count is out of range, DbError and leaves all
// three as before when a statement fails.
void pay(TvelmoraDMForm& dm, const PaymentRequest& r, const PaymentLimits& limits);

} // namespace wagepayment
