#pragma once
#include "app/desk.h"
#include <QString>
#include <QVariant>
#include <functional>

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
