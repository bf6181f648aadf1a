#pragma once
#include "db/money.h"
#include <QDate>
#include <QDateTime>
#include <QString>

class Connection;

// The cash ledger 客户现金记账: every payment of a customer, and the balance of the settlement, is
// one receipt in it.
namespace cashledger {

struct Receipt {
    QString contractNumber;
    QString customerName;
    QDateTime receivedAt;
    QString receiptNumber;
    QDate lastPaidUp; // invalid: stored as null
    Money dailyFee;
    int days = 0;
    Money due; // 应收金额
    Money received; // 实收金额; negative when money is paid back
    QString method;
    QString receivedBy;
    QDate nextPaidUp; // invalid: stored as null
    QString note;
};

// Throws DbError.
void book(Connection& c, const Receipt& r);

} // namespace cashledger
