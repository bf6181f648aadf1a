#pragma once
#include <QString>
#include <QVariant>
#include <optional>

class Connection;
class Query;
class QDate;

// One-row writes the operations of several subsystems share: the number the last insert was given
// and the delete of one record by its key.
namespace records {

// The 编号 the engine gave the row the last insert on `c` added.
qint64 insertedNumber(Connection& c);
// Runs an insert whose :czy and :czrq (操作员, 操作日期) take the operator and the day; returns the
// new row's 编号.
int insertStamped(Connection& c, Query& insert, const QString& operatorName, const QDate& today);

// Runs an update or delete "… where [编号]=:bh" for that record number.
void execNumbered(Query& statement, int recordNumber);
// What the `column` of the row of `table` whose `keyColumn` equals `key` holds; nothing when there
// is no such row.
std::optional<QString> readColumn(Connection& c, const QString& table, const QString& keyColumn,
    const QVariant& key, const QString& column);
// Deletes the row of `table` whose `keyColumn` equals `key` and returns what its `heldColumn` held
// (the key the change note names), or nothing when there is no such row (nothing written). The
// table and column names are the operation's own, never typed text.
std::optional<QString> deleteRow(Connection& c, const QString& table, const QString& keyColumn,
    const QVariant& key, const QString& heldColumn);

} // namespace records
