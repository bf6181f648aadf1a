// Sorting on the client the rows of a statement the engine would sort in a temporary tree.
#include "connection.h"
#include "db_error.h"
#include "query.h"
#include "query_parts.h"
#include <QRegularExpression>
#include <sqlcipher/sqlite3.h>

using namespace queryparts;

namespace {

// What the engine plans for a statement, a line per step (parameters left unbound).
QStringList planOf(Connection& conn, const QString& sql)
{
    QStringList steps;
    sqlite3_stmt* st = conn.prepare(QStringLiteral("explain query plan ") + sql);
    StmtGuard g { st };
    while (sqlite3_step(st) == SQLITE_ROW)
        steps.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))));
    return steps;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0; // the engine's names ignore ASCII case
}

} // namespace

const Query::SortPlan& Query::sortPlan() const
{
    SortPlan& p = m_sortPlan;
    const quint64 generation = m_conn.readStamp().generation;
    if (p.sql == m_sql && p.generation == generation)
        return p;
    p = SortPlan();
    p.sql = m_sql;
    p.generation = generation;
    // Only a plain "order by [column]" (or asc/desc) closing the statement.
    static const QRegularExpression tail(
        QStringLiteral(
            R"(\s+order\s+by\s+(?:\[([^\]]+)\]|([A-Za-z_][A-Za-z0-9_]*))(?:\s+(asc|desc))?\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = tail.match(m_sql);
    static const QRegularExpression compound(
        QStringLiteral(R"(\b(union|intersect|except)\b)"), QRegularExpression::CaseInsensitiveOption);
    if (!m.hasMatch() || m_sql.contains(compound) || !m_conn.handle())
        return p;
    const QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    const QString unsorted = m_sql.left(m.capturedStart());
    try {
        // Worth it only where the engine sorts in a temporary tree, and safe only where it reads the
        // rows the same way without the order by (so rows of equal keys come in the same order:
        // the engine's tree keeps them in the order read).
        QStringList sorted = planOf(m_conn, m_sql);
        const qsizetype sorts = sorted.removeAll(QStringLiteral("USE TEMP B-TREE FOR ORDER BY"));
        if (sorts != 1 || sorted != planOf(m_conn, unsorted))
            return p;
        Statement st = m_conn.statement(unsorted);
        // The column as the engine resolves it: a result column of that name, else the one result
        // column read from a table column of that name, compared in that column's collation.
        int column = -1, fromTable = -1, fromTables = 0;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            if (column < 0 && sameName(QString::fromUtf8(sqlite3_column_name(st, i)), name))
                column = i;
            const char* origin = sqlite3_column_origin_name(st, i);
            if (origin && sameName(QString::fromUtf8(origin), name)) {
                fromTable = i;
                ++fromTables;
            }
        }
        if (column < 0 && fromTables == 1)
            column = fromTable;
        const char* table = column >= 0 ? sqlite3_column_table_name(st, column) : nullptr;
        const char* origin = column >= 0 ? sqlite3_column_origin_name(st, column) : nullptr;
        const char* collation = nullptr;
        if (!table || !origin
            || sqlite3_table_column_metadata(m_conn.handle(), sqlite3_column_database_name(st, column), table,
                   origin, nullptr, &collation, nullptr, nullptr, nullptr)
                != SQLITE_OK
            || !collation || qstricmp(collation, "BINARY") != 0)
            return p;
        p.apply = true;
        p.unsorted = unsorted;
        p.column = column;
        p.descending = m.captured(3).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
    } catch (const DbError&) {
        p.apply = false; // the statement's own errors show when it is read
    }
    return p;
}
