// Bringing a database file of an earlier layout up to the one this program writes.
#include "connection.h"
#include "query.h"
#include "schema.h"
#include <sqlcipher/sqlite3.h>

namespace schema {
namespace {

// The engine cannot change a column's collation in place: the table is made again under its
// current definition, its rows copied with their record numbers, its indexes made again (they
// then order by the new collation) and its next record number kept.
void rebuild(Connection& c, const Table& tb)
{
    const QString name = tb.name;
    const QString fresh = name + QStringLiteral("__upgrade");
    Query seq(c, QStringLiteral("select [seq] from [sqlite_sequence] where [name]=:n"));
    seq.setParam(QStringLiteral("n"), name);
    seq.open();
    const QVariant next = seq.isEmpty() ? QVariant() : seq.value(0, 0);
    seq.close();
    Query indexes(c,
        QStringLiteral("select [sql] from [sqlite_master] where [type]='index' and [tbl_name]=:n and [sql] "
                       "is not null"));
    indexes.setParam(QStringLiteral("n"), name);
    indexes.open();
    QStringList indexSql;
    for (int r = 0; r < indexes.recordCount(); ++r)
        indexSql.append(indexes.value(r, 0).toString());
    indexes.close();

    QStringList defs, cols;
    for (const auto& col : tb.columns) {
        defs.append(columnDefinition(tb, col));
        cols.append(QLatin1Char('[') + col.name + QLatin1Char(']'));
    }
    const QString list = cols.join(QLatin1Char(','));
    c.execScript(QStringLiteral("create table [%1] (%2)").arg(fresh, defs.join(QStringLiteral(", "))));
    c.execScript(QStringLiteral("insert into [%1] (%2) select %2 from [%3]").arg(fresh, list, name));
    c.execScript(QStringLiteral("drop table [%1]").arg(name));
    c.execScript(QStringLiteral("alter table [%1] rename to [%2]").arg(fresh, name));
    for (const QString& sql : indexSql)
        c.execScript(sql);
    if (next.isValid()) {
        // Numbers given once are never given again, even those of rows deleted since.
        Query keep(c, QStringLiteral("update [sqlite_sequence] set [seq]=max([seq],:s) where [name]=:n"));
        keep.setParam(QStringLiteral("s"), next);
        keep.setParam(QStringLiteral("n"), name);
        keep.exec();
    }
}

} // namespace

int version(Connection& c)
{
    Statement st = c.statement(QStringLiteral("pragma user_version"));
    return sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
}

void upgrade(Connection& c)
{
    const int from = version(c);
    if (from >= kVersion)
        return;
    Transaction tx(c);
    // 1: the columns naming a customer's contract or an employee's number compare without regard
    // to case, as the keys they name; the indexes for reading.
    if (from < 1) {
        for (const Table& tb : tables())
            if (!tb.caselessColumns.isEmpty())
                rebuild(c, tb);
        c.execScript(readingIndexes());
    }
    c.execScript(QStringLiteral("pragma user_version=%1").arg(kVersion));
    tx.commit();
}

} // namespace schema
