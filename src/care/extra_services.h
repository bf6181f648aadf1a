#pragma once
#include "db/entry_check.h"
#include "db/money.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Connection;
class TvelmoraDMForm;

// The special services of the customers (客户特殊服务): recorded, changed and removed one row at a
// time. Every write notes Subject::SpecialService with the contract numbers it touched.
namespace specialservices {

// What the editor writes: the same for a new row and a changed one.
struct Service {
    QString contract; // 合同号
    QString caregiverNumber; // 护工编号
    QString caregiverName; // 护理员
    QDate date; // 服务日期
    QString customer; // 客户
    QString item; // 服务项目
    Money amount; // 金额
    QString note; // 说明
    int number = 0; // 编号 of a row being changed (the writes take it apart)
};

// A catalogue item's default amount and description (特殊费用信息).
struct Item {
    Money price;
    QString note;
};

// The item names of the catalogue in the order of their codes.
QStringList itemNames(TvelmoraDMForm& dm);
// The catalogue row of an item by its name; none when the catalogue no longer has it.
std::optional<Item> findItem(TvelmoraDMForm& dm, const QString& name);

// The refusal for an invalid or empty service date.
QString badDateText();
// 金额: 0 or more.
MoneyRange amountRange();
// What the editor checks before a save, in order: "请选择服务客户！" (客户), "请选择服务项目！"
// (服务项目), "请选择护理员！" (护理员), badDateText() (服务日期), the amount's refusal (金额).
QList<EntryCheck<Service>> checks();

// Inserts a new row: status "新增", the operator and the day of creation, no payment date and an
// empty payment number. Texts are stored trimmed, the amount rounded to the fen. Returns 编号.
// Throws OperationRefused (nothing written) when the service date is not a valid date or the
// amount is out of range.
int add(Connection& c, const Service& s, const QString& operatorName, const QDate& today);
// Rewrites the editable columns of a row; status, operator and day of creation stay. Throws
// OperationRefused on an invalid date, an amount out of range or when the row no longer exists.
void update(Connection& c, int number, const Service& s);
// Removes a row by its number; nothing happens when it no longer exists.
void remove(Connection& c, int number);

} // namespace specialservices
