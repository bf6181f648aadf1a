#pragma once
#include "db/money.h"
#include <QDate>
#include <QDateTime>
#include <QString>

class TvelmoraDMForm;

// Fee renewal: a further payment for a further number of days, one receipt in the cash ledger, and
// the customer's paid days, paid total and paid-up day moved on.
namespace renewal {

// The amount the window suggests for the days typed.
inline Money suggestedAmount(Money dailyCareFee, int days)
{
    return dailyCareFee * days;
}

struct RenewalRequest {
    QString contractNumber;
    QString customerName;
    QDate lastPaidUp; // "上次缴费：" as shown
    Money dailyCareFee;
    int days = 0;
    Money amount; // received, as typed
    QString paymentMethod;
    QString operatorName;
    QString note;
    QDateTime now; // moment of payment; dates the receipt
};

// What the typed figures may be: 缴费天数 from 1 day, 缴费总额 more than 0, 日护理费 0 or more.
CountRange daysRange();
MoneyRange amountRange();
MoneyRange dailyFeeRange();

// The first check that stops a renewal before anything is written.
enum class Refusal { None, NoCustomer, NoDays, NoAmount, BadDays, BadAmount, BadDailyFee };
Refusal check(const RenewalRequest& request);
// "请选择缴费客户！", "请输入缴费天数！", "请输入缴费总额！", or the range of the field refused.
QString refusalText(Refusal r);

// The customer's figures after the renewal.
struct RenewalResult {
    QString receiptNumber;
    int paidDays = 0;
    Money paidTotal;
    QDate paidUpDate;
};

// Writes the ledger row and moves the customer on, both or neither. The paid-up day moves from the
// stored 提醒日期, not from today. Throws OperationRefused (a refusal of check(), a customer no longer
// on the books, a paid total beyond the largest amount, receipt numbering) and DbError.
RenewalResult renew(TvelmoraDMForm& dm, const RenewalRequest& request);

} // namespace renewal
