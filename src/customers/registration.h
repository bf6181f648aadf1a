#pragma once
#include "db/money.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <functional>

class TvelmoraDMForm;

// Registering a customer (customer row, first placement, first payment, relatives) and saving the
// editable part of an existing customer, each as one transaction.
namespace registration {

// The values of the customer editor, as typed (texts are trimmed when stored).
struct CustomerEntry {
    QString contractNumber; // the customer's key when modifying; replaced by a new one when registering
    QString name;
    QString sex; // "男" or "女"
    int age = 0;
    QString phone;
    QString careCategory; // 用工类别
    QDate startDate;
    QTime startTime;
    QString caregiverNumber; // 护工编号
    QString caregiverName; // 护理员
    QString place; // 护理地点
    QString ward; // 科室
    QString room; // 房间号
    Money careFee; // 日护理费
    Money managementFee; // 日管理费
    int paidDays = 0; // 缴费天数
    Money paidTotal; // 缴费总额, the amount received now
    QString selfCare; // 自理情况
    QString weight; // 体重
    QString specialNeeds; // 特殊要求
    QString illness; // 病情
    QString abnormalSigns; // 异常表现
    QString note; // 说明
    QString mediaChannel; // 媒介渠道
    bool meals = false; // 是否管饭
    QString paymentMethod; // 收款方式 of the first payment
};

// The day up to which the customer has paid: the start day plus the paid days.
QDate paidUpTo(const QDate& startDate, int paidDays);
// The amount suggested for the paid days: the daily care fee times the days.
Money suggestedTotal(Money careFee, int paidDays);
// "yyyy-MM-dd HH:mm:ss" of the start, as stored in 上工日期.
QString startText(const QDate& date, const QTime& time);

// A message for a start date or time that is no real date or time; empty when both are.
QString checkStart(const QDate& date, const QTime& time);

// The figures of the editor, in the order they are checked: 护理费 and 管理费 0 or more, and when
// registering 缴费天数 up to a hundred years and 缴费总额 0 or more (0 takes no money; a saved customer
// keeps its stored paid days and total). The first outside its range, None when all are allowed;
// registering and saving both check them before anything is written.
enum class Figure { None, CareFee, ManagementFee, PaidDays, PaidTotal };
Figure badFigure(const CustomerEntry& entry, bool registering);
QString figureRefusal(Figure f); // "护理费应在0.00至999999999999.99之间！", …

struct Registered {
    QString contractNumber;
    QString receiptNumber; // empty when no money was taken
};

// A further write of the opener that belongs to the registration (a consultation becoming "上工"),
// given the new contract number; it is stored together with the customer or not at all.
using AlsoStore = std::function<void(const QString& contractNumber)>;

// Registers the customer with status "上工" under the next contract number, its first placement,
// the first payment when the amount received is not 0, and the work table's relatives.
// Throws OperationRefused (bad start, a figure out of range, numbers exhausted) before anything is
// written, and DbError
// when a statement fails; then nothing is stored.
Registered registerCustomer(TvelmoraDMForm& dm, const CustomerEntry& entry, const QString& operatorName,
    const QDateTime& now, const AlsoStore& alsoStore = {});

// Saves the editable columns of the customer and replaces its relatives with the work table's.
// Start, paid days, paid total, caregiver and status stay as they are.
void updateCustomer(TvelmoraDMForm& dm, const CustomerEntry& entry);
// Stores the desk's notes (备注, trimmed) of a customer. False when the customer is gone (nothing
// stored, nothing noted).
bool saveNotes(TvelmoraDMForm& dm, const QString& contractNumber, const QString& notes);

} // namespace registration
