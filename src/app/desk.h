#pragma once
#include "customers/status.h"
#include <QString>
#include <functional>

class Query;
class QWidget;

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

// The customer desk of the main window as the subsystems' commands use it (App::desk()): the chosen
// customer, the rows of its tabs and what its buttons open. The main window's desk implements it.
class Desk {
public:
    enum Tab { Placements, Payments, Rewards, Services, Care, Relatives, Notes };

    // The chosen customer; empty contract number when none is chosen.
    virtual const ChosenCustomer& chosen() const = 0;
    // The chosen customer's name as the summary shows it.
    virtual QString chosenName() const = 0;
    // The query behind a tab's grid, on the chosen customer.
    virtual Query& detailQuery(Tab tab) const = 0;
    // What a desk command (its button, a double-click) does once its check and the customer
    // requirement passed.
    virtual void setCommandAction(const QString& id, std::function<void()> action) = 0;
    // Chooses the current row of the desk's customer list (ADODS_mainkhxx), as "确定" does.
    virtual void chooseCustomer() = 0;
    // The desk itself, the parent of its messages.
    virtual QWidget* widget() = 0;

protected:
    ~Desk() = default;
};
