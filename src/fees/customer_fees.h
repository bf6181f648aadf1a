#pragma once
#include "db/money.h"
#include <QDate>
#include <QString>

struct PickedCustomer;

// Renewing and settling a given customer, as the on/off-work query reaches them (App::fees()).
class CustomerFees {
public:
    virtual ~CustomerFees() = default;
    // "续交费用" for the customer of a placement at work.
    virtual void renewAtWork(const QString& customerName, const QString& contractNumber, const QString& place,
        Money dailyCareFee, const QDate& paidUpDate)
        = 0;
    // "客户结算" for the customer of a placement at work, from the customer's start.
    virtual void settleAtWork(const PickedCustomer& customer) = 0;
};
