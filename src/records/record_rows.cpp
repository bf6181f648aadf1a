#include "record_rows.h"
#include "db/query.h"

namespace records {

qint64 insertedNumber(Connection& c)
{
    Query id(c, QStringLiteral("select last_insert_rowid()"));
    id.open();
    return id.value(0, 0).toLongLong();
}

std::optional<QString> deleteRow(Connection& c, const QString& table, const QString& keyColumn,
    const QVariant& key, const QString& readColumn)
{
    Transaction tx(c);
    Query read(c, QStringLiteral("select [%1] from [%2] where [%3]=:key").arg(readColumn, table, keyColumn));
    read.setParam(QStringLiteral("key"), key);
    read.open();
    if (read.isEmpty())
        return std::nullopt;
    const QString held = read.value(0, 0).toString();
    Query del(c, QStringLiteral("delete from [%1] where [%2]=:key").arg(table, keyColumn));
    del.setParam(QStringLiteral("key"), key);
    del.exec();
    tx.commit();
    return held;
}

} // namespace records
