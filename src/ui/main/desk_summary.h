#pragma once
#include "customers/status.h"
#include <QString>
#include <QVariant>
#include <functional>

// What the desk remembers about the chosen customer, for the windows that work on it.
struct ChosenCustomer {
    QString contract; // 合同号; empty when no customer is chosen
    QString status; // 状态
    QString caregiverNumber; // 护工编号
    QString caregiverName; // 护理员
    QString startOfWork; // 上工日期 as "yyyy-MM-dd HH:mm:00"; empty when not set
    double careFee = 0; // 日护理费
    double managementFee = 0; // 日管理费

    bool isChosen() const { return !contract.isEmpty(); }
    bool isActive() const { return status == customerstatus::kAtWork; }
};

// The texts of the desk's summary, formatted for display.
struct DeskSummary {
    QString contract, name, sexAge, status;
    QString phone, specialNeeds, start, end;
    QString illness;
    QString caregiver, place;
    QString careFee, managementFee, paidDays, paidTotal;
    QString remarks, reminder;
    bool statusActive = false; // drawn in blue; red otherwise
};

// Reads one column of the customer row (`客户信息`) by name.
using CustomerField = std::function<QVariant(const QString&)>;

DeskSummary deskSummary(const CustomerField& field);
ChosenCustomer chosenCustomer(const CustomerField& field);
