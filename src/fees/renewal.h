#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

class TvelmoraDMForm;

// Fee renewal: a further payment for a further number of days, one receipt in the cash ledger, and
// the customer's paid days, paid total and paid-up day moved on.
namespace renewal {

// The amount the window suggests for the days typed.
inline double suggestedAmount(double dailyCareFee, int days)
{
    return dailyCareFee * days;
}

struct RenewalRequest {
    QString contractNumber;
    QString customerName;
    QDate lastPaidUp; // "上次缴费：" as shown
    double dailyCareFee = 0;
    int days = 0;
    double amount = 0; // received, as typed
    QString paymentMethod;
    QString operatorName;
    QString note;
    QDateTime now; // moment of payment; dates the receipt
};

// The first check that stops a renewal before anything is written.
enum class Refusal { None, NoCustomer, NoDays, NoAmount };
Refusal check(const RenewalRequest& request);
QString refusalText(Refusal r); // "请选择缴费客户！", "请输入缴费天数！", "请输入缴费总额！"

// The customer's figures after the renewal.
struct RenewalResult {
    QString receiptNumber;
    int paidDays = 0;
    double paidTotal = 0;
    QDate paidUpDate;
};

// Writes the ledger row and moves the customer on, both or neither. The paid-up day moves from the
// stored 提醒日期, not from today. Throws OperationRefused (a refusal of check(), a customer no longer
// on the books, receipt numbering) and DbError.
RenewalResult renew(TvelmoraDMForm& dm, const RenewalRequest& request);

} // namespace renewal
