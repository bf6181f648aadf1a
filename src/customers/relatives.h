#pragma once
#include <QDateTime>
#include <QString>

class TvelmoraDMForm;

// A customer's relatives are edited on a copy in the work table 临时客户亲属 (shown through
// dm.ADODS_tmpkhqs) and replace the stored ones in 客户亲属 only when the customer is saved.
namespace relatives {

struct Relative {
    QString name; // 姓名
    QString relation; // 关系
    QString phone; // 联系电话
    QString idNumber; // 身份证号
    QString employer; // 工作单位
    QString address; // 住址
    QString remark; // 备注

    // Every value with leading and trailing blanks removed.
    Relative trimmed() const;
};

// Empties the work table and reopens ADODS_tmpkhqs on it.
void emptyWorkTable(TvelmoraDMForm& dm);
// Replaces the work table's rows with copies of the customer's stored relatives, in their order.
void loadIntoWorkTable(TvelmoraDMForm& dm, const QString& contractNumber, const QDateTime& now);

// Row numbers below are places in the work table's natural order, the order ADODS_tmpkhqs reads it
// in (Query::statementRow() of a row the grid lists, whatever its sort).
// Each change reopens ADODS_tmpkhqs with the changed row (or its successor) as current row.
Relative workRow(TvelmoraDMForm& dm, int row);
void appendToWorkTable(TvelmoraDMForm& dm, const Relative& r, const QDateTime& now);
void changeInWorkTable(TvelmoraDMForm& dm, int row, const Relative& r, const QDateTime& now);
void removeFromWorkTable(TvelmoraDMForm& dm, int row);

// Writes the work table's rows under the contract number, in work-table order. With replaceStored
// the customer's stored relatives are deleted first. Runs inside the caller's transaction.
void writeBack(TvelmoraDMForm& dm, const QString& contractNumber, bool replaceStored);

} // namespace relatives
