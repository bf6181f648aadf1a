#pragma once
#include "db/money.h"
#include <QDate>
#include <QDateTime>
#include <QString>

class TvelmoraDMForm;

// Settling a customer's account when the service ends: what the days used and the special services
// cost, what was paid in advance, and the one write that books the balance and ends the customer.
namespace settlement {

// Whole days and the remaining whole hours between two moments, from their distance (an end before
// the start counts like the same distance after it).
struct Duration {
    qint64 days = 0;
    qint64 hours = 0;
};
Duration durationBetween(const QDateTime& start, const QDateTime& end);

// The figures shown in the settlement window; overtime and the extra management fee are typed there.
struct SettlementFigures {
    Duration used;
    // Whole days times a daily fee: exact, nothing divides, so nothing is rounded.
    Money careCharge; // days × daily care fee
    Money managementFee; // days × daily management fee
    Money specialServices; // all of the customer's special services, settled or not
    Money paid; // sum of the customer's ledger rows, exact over any number of rows

    Money totalCharges(Money overtime = {}) const { return careCharge + overtime + specialServices; }
};

// The start a settlement counts from, whichever window opens it: the customer's 上工日期 to the
// minute, not the start of a later placement (a replacement caregiver does not restart the count).
// Invalid when the customer is not on the books. Throws DbError.
QDateTime customerStart(TvelmoraDMForm& dm, const QString& contractNumber);

// Reads the special services and the payments of the customer and charges the days used.
SettlementFigures computeSettlement(TvelmoraDMForm& dm, const QString& contractNumber, Money dailyCareFee,
    Money dailyManagementFee, const QDateTime& start, const QDateTime& end);

// What is still owed or given back: the distance between total charges and paid, judged to the fen.
struct Balance {
    Money amount; // never negative
    bool arrears = false; // the customer owes more than was paid
    QString caption() const; // "欠款金额：" or "退款金额："
};
Balance balanceOf(Money totalCharges, Money paid);

// "自2024-03-01 08:00上工，共用时：9天23小时"
QString careLineText(const QDateTime& start, const Duration& used);

// Refills the work table 临时缴费明细: the care charge, then one line per special service in the
// order they were entered. Throws DbError; on failure the table keeps its previous lines.
void fillChargeLines(TvelmoraDMForm& dm, const QString& contractNumber, const QDateTime& start,
    const SettlementFigures& figures);

// Empties the work table 临时缴费明细 (the window opened without a customer). Throws DbError.
void clearChargeLines(TvelmoraDMForm& dm);

// Everything the save needs, as the window holds it.
struct SettlementRequest {
    QString contractNumber;
    QString customerName;
    QDate paidUpDate; // 提醒日期 before settling; goes to the ledger row as the last paid-up day
    Money dailyCareFee;
    qint64 days = 0; // as last computed; a stay shorter than a day is stored as one day
    Money overtime; // "加时费：", typed; part of the total charges
    Money totalCharges; // "费用总额：", overtime included
    Money paid; // "共缴金额："
    Money managementFee; // "管理费："
    Money extraManagementFee; // "加管费："
    QString paymentMethod;
    QString operatorName;
    QString note;
    QDateTime settledAt; // the settlement time in the window: end of the customer and its placements
    QDateTime now; // when the money is booked; dates the receipt
};

// The typed and computed figures a settlement takes: 加时费, 加管费, 费用总额, 管理费 and the daily
// care fee 0 or more; 共缴金额 either way (refunds are booked negative); the days up to a hundred years.
MoneyRange overtimeRange();
MoneyRange extraManagementRange();
// The first figure of the request outside its range; empty when all are allowed.
QString checkFigures(const SettlementRequest& request);

struct SettlementResult {
    QString receiptNumber;
    Money ledgerAmount; // positive: collected now; negative: paid back
    int storedDays = 0;
};

// Books the balance as one ledger row, writes the final totals, sets the customer to "下工" and
// ends every placement still open, all in one transaction. Throws OperationRefused when a figure
// is out of range (checkFigures), when the customer is not on the books or has been settled already (nothing
// written), OperationRefused from receipt numbering, and DbError; on any failure nothing of the settlement is
// stored.
SettlementResult settle(TvelmoraDMForm& dm, const SettlementRequest& request);

} // namespace settlement
