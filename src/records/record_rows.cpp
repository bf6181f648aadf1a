/*
 * Runs small one-row statements on the caller's connection and hands back the row number or column
 * value that belongs to them. Table and column names are built into the SQL text, while keys
 * travel as bound parameters.
 */
#include "record_rows.h"
#include "db/query.h"
#include "db/values.h"

namespace records {

qint64 insertedNumber(Connection& c)
{
    // SQLite keeps this number per connection, so ask on the one that inserted, before another
    // insert there replaces it.
    Query id(c, QStringLiteral("select last_insert_rowid()"));
    id.open();
    return id.value(0, 0).toLongLong();
}

int insertStamped(Connection& c, Query& insert, const QString& operatorName, const QDate& today)
{
    insert.setParam(QStringLiteral("czy"), operatorName);
    insert.setParam(QStringLiteral("czrq"), values::dateText(today));
    insert.exec();
    return int(insertedNumber(c));
}

void execNumbered(Query& statement, int recordNumber)
{
    statement.setParam(QStringLiteral("bh"), recordNumber);
    statement.exec();
}

std::optional<QString> readColumn(
    Connection& c, const QString& table, const QString& keyColumn, const QVariant& key, const QString& column)
{
    Query read(c, QStringLiteral("select [%1] from [%2] where [%3]=:key").arg(column, table, keyColumn));
    read.setParam(QStringLiteral("key"), key);
    read.open();
    if (read.isEmpty())
        return std::nullopt;
    return read.value(0, 0).toString();
}

std::optional<QString> deleteRow(Connection& c, const QString& table, const QString& keyColumn,
    const QVariant& key, const QString& heldColumn)
{
    // Read and delete share a transaction, so the returned value belongs to the deleted row.
    Transaction tx(c);
    const std::optional<QString> held = readColumn(c, table, keyColumn, key, heldColumn);
    // Returns before the delete and without a commit.
    if (!held)
        return std::nullopt;
    Query del(c, QStringLiteral("delete from [%1] where [%2]=:key").arg(table, keyColumn));
    del.setParam(QStringLiteral("key"), key);
    del.exec();
    tx.commit();
    return held;
}

} // namespace records
