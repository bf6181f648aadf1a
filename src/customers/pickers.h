#pragma once
#include "db/money.h"
#include <QDate>
#include <QDateTime>
#include <QString>

class Query;

// The customer picker and the employee picker are opened by an editor in the editor's own mode;
// a pick hands the chosen record to the editor through one of the targets below.

enum class CustomerPickMode { None, FeeRenewal = 1, SpecialService = 2, CareRecord = 3, Settlement = 4 };

enum class EmployeePickMode {
    None,
    Leave = 1,
    RewardPenalty = 2,
    CustomerEditor = 3,
    SpecialService = 4,
    StartWork = 5,
    WageAdvance = 6
};

// What a customer pick hands over: the customer's values the openers put into their fields or keep.
// Fee renewal uses name, contract number, place, daily care fee and paid-up day; the special-service
// and care-record editors name and contract number; settlement all of them.
struct PickedCustomer {
    QString name; // 姓名
    QString contractNumber; // 合同号
    QString place; // 护理地点 科室 房间号, separated by single spaces
    Money dailyCareFee; // 日护理费
    Money dailyManagementFee; // 日管理费
    QDateTime start; // 上工日期, seconds dropped
    QDate paidUpDate; // 提醒日期
    QString status; // 状态

    // Reads the current row of a query over 客户信息.
    static PickedCustomer fromCurrentRow(const Query& q);
};

// "护理地点", "科室" and "房间号" as the place text of the fee and settlement windows.
QString placeText(const QString& place, const QString& department, const QString& room);

class CustomerPickTarget {
public:
    virtual ~CustomerPickTarget() = default;
    // Called once when the operator picks a customer at work; the picker then closes.
    virtual void customerPicked(const PickedCustomer& customer) = 0;
};

class EmployeePickTarget {
public:
    virtual ~EmployeePickTarget() = default;
    // Called once with the employee's 姓名 and 编号 when the operator picks one; the picker then closes.
    virtual void employeePicked(const QString& name, const QString& number) = 0;
};

// The picker's caption for a mode: "选择护理员" where a caregiver is chosen, "选择员工" otherwise.
QString employeePickerCaption(EmployeePickMode mode);

// The customer picker and the employee picker as the other subsystems' editors reach them (App::pickers()).
class Pickers {
public:
    virtual ~Pickers() = default;
    virtual void pickCustomer(CustomerPickMode mode, CustomerPickTarget& target) = 0;
    virtual void pickEmployee(EmployeePickMode mode, EmployeePickTarget& target) = 0;
};
