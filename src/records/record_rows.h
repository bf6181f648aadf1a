#pragma once
#include <QString>
#include <QVariant>
#include <optional>

class Connection;

// One-row writes the operations of several subsystems share: the number the last insert was given
// and the delete of one record by its key.
namespace records {

// The 编号 the engine gave the row the last insert on `c` added.
qint64 insertedNumber(Connection& c);

// Deletes the row of `table` whose `keyColumn` equals `key` and returns what its `readColumn` held
// (the key the change note names), or nothing when there is no such row (nothing written). The
// table and column names are the operation's own, never typed text.
std::optional<QString> deleteRow(Connection& c, const QString& table, const QString& keyColumn,
    const QVariant& key, const QString& readColumn);

} // namespace records
