// Writing rows held back to the base table: deleting the current row, edits at once or cached.
#include "connection.h"
#include "db_error.h"
#include "query.h"
#include "query_parts.h"
#include <QRegularExpression>
#include <algorithm>
#include <sqlcipher/sqlite3.h>

using namespace queryparts;

// Turns changes to rows held in memory into delete and update statements on the table named in the
// query's text. deleteCurrent and writeRow both take the table from baseTable and the condition
// from whereForRow, then run a statement limited to one row. setValue either writes at once or
// changes the store and notes the row's earlier values in m_pending, which applyUpdates writes
// through writeRow and cancelUpdates puts back. Pending entries name rows by position in
// m_res.order, so removing a row must renumber them.
QString Query::baseTable() const
{
    // The first group takes a bracketed name, which may hold spaces; the second takes a bare one.
    // "from [Order Items] o" gives Order Items, "from orders;" gives orders.
    static const QRegularExpression re(QStringLiteral(R"(\bfrom\s+(?:\[([^\]]+)\]|([^\s,;()]+)))"),
        QRegularExpression::CaseInsensitiveOption);
    auto m = re.match(m_sql);
    if (!m.hasMatch())
        return {};
    return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
}

QString Query::whereForRow(const QString& table, const Row& original, QVariantList& binds) const
{
    // Identify the row by the table's primary key or a unique column when the result carries one,
    // otherwise by every column of the result that belongs to the table.
    QStringList tableCols;
    QString pk;
    {
        sqlite3_stmt* st = m_conn.prepare(QStringLiteral("pragma table_info(%1)").arg(quoteName(table)));
        StmtGuard gst { st };
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            tableCols.append(name);
            if (sqlite3_column_int(st, 5) > 0)
                pk = name;
        }
    }
    if (tableCols.isEmpty())
        throw DbError(QStringLiteral("no such table: %1").arg(table), m_sql);
    QStringList keys;
    if (!pk.isEmpty() && fieldIndex(pk) >= 0)
        keys.append(pk);
    if (keys.isEmpty()) {
        sqlite3_stmt* st = m_conn.prepare(QStringLiteral("pragma index_list(%1)").arg(quoteName(table)));
        StmtGuard gst { st };
        QStringList uniqueIndexes;
        // Column 2 of index_list is the unique flag. The first unique index whose columns are all
        // in the result supplies the keys.
        while (sqlite3_step(st) == SQLITE_ROW)
            if (sqlite3_column_int(st, 2))
                uniqueIndexes.append(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
        for (const auto& ix : uniqueIndexes) {
            sqlite3_stmt* s2 = m_conn.prepare(QStringLiteral("pragma index_info(%1)").arg(quoteName(ix)));
            StmtGuard gs2 { s2 };
            QStringList cols;
            while (sqlite3_step(s2) == SQLITE_ROW)
                cols.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s2, 2))));
            bool all = !cols.isEmpty();
            for (const auto& c : cols)
                all = all && fieldIndex(c) >= 0;
            if (all) {
                keys = cols;
                break;
            }
        }
    }
    if (keys.isEmpty())
        for (const auto& c : tableCols)
            if (fieldIndex(c) >= 0)
                keys.append(c);
    if (keys.isEmpty())
        throw DbError(QStringLiteral("cannot identify the row in %1").arg(table), m_sql);
    QStringList parts;
    for (const auto& k : keys) {
        // "is" also matches null with null, where "=" would find no row.
        parts.append(quoteName(k) + QStringLiteral(" is ?"));
        binds.append(original[fieldIndex(k)]);
    }
    return parts.join(QStringLiteral(" and "));
}

void Query::deleteCurrent()
{
    if (!m_open || eof())
        return;
    const QString table = baseTable();
    // m_current indexes m_visible, which holds positions in m_res.order, which in turn holds row
    // numbers in the store.
    const int raw = m_visible[m_current];
    QVariantList binds;
    const QString where = whereForRow(table, m_res.store.row(m_res.order[raw]), binds);
    // The inner select with limit 1 keeps the delete to one row even when several rows match the
    // condition.
    const QString sql
        = QStringLiteral("delete from %1 where rowid in (select rowid from %1 where %2 limit 1)")
              .arg(quoteName(table), where);
    Statement st = m_conn.statement(sql);
    for (int i = 0; i < binds.size(); ++i)
        bindValue(st, i + 1, binds[i]);
    // A failed delete throws here, before any of the lists below change.
    if (sqlite3_step(st) != SQLITE_DONE)
        throw DbError(m_conn.lastError(), sql);
    // The stored row stays until the rows are read again; it is no longer listed.
    const int stored = m_res.order[raw];
    m_res.order.removeAt(raw);
    m_res.sorted.removeOne(stored);
    touched();
    // Changes still pending for the deleted row are discarded.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                        [raw](const Pending& p) { return p.rawRow == raw; }),
        m_pending.end());
    // Positions after the removed one move down: with raw 3 deleted, a pending row at 5 is now at
    // 4.
    for (auto& p : m_pending)
        if (p.rawRow > raw)
            --p.rawRow;
    const int keep = m_current;
    rebuildVisible();
    // Keeping the index makes the following row current. If index 4 of 5 rows was deleted, 4
    // remain and the index becomes 3.
    m_current = m_visible.isEmpty() ? -1 : qMin(keep, int(m_visible.size()) - 1);
    emit reset();
}

void Query::writeRow(const Row& original, const Row& now)
{
    const QString table = baseTable();
    QStringList sets;
    QVariantList binds;
    // Nullness is compared as well, so a change between null and a value that compares equal to it
    // is still written.
    for (int i = 0; i < m_res.columns.size(); ++i)
        if (original[i] != now[i] || original[i].isNull() != now[i].isNull()) {
            sets.append(quoteName(m_res.columns[i]) + QStringLiteral("=?"));
            binds.append(now[i]);
        }
    if (sets.isEmpty())
        return;
    QVariantList whereBinds;
    const QString where = whereForRow(table, original, whereBinds);
    // Binds follow the order of the question marks: with two changed columns and one key,
    // parameters 1 and 2 are new values and 3 is the key's old value.
    binds += whereBinds;
    const QString sql
        = QStringLiteral("update %1 set %2 where rowid in (select rowid from %1 where %3 limit 1)")
              .arg(quoteName(table), sets.join(QLatin1Char(',')), where);
    Statement st = m_conn.statement(sql);
    for (int i = 0; i < binds.size(); ++i)
        bindValue(st, i + 1, binds[i]);
    if (sqlite3_step(st) != SQLITE_DONE)
        throw DbError(m_conn.lastError(), sql);
}

void Query::setValue(int row, const QString& column, const QVariant& v)
{
    if (row < 0 || row >= m_visible.size())
        return;
    const int col = fieldIndex(column);
    if (col < 0)
        throw DbError(QStringLiteral("field %1 not found").arg(column), m_sql);
    const int raw = m_visible[row];
    const int stored = m_res.order[raw];
    if (m_cached) {
        bool known = false;
        for (const auto& p : m_pending)
            known = known || p.rawRow == raw;
        // Only the first edit of a row saves its values; later edits must not replace them, as
        // they identify the row in the table and are what a cancel restores.
        if (!known)
            m_pending.append({ raw, m_res.store.row(stored) });
        m_res.store.set(stored, col, v);
    } else {
        Row now = m_res.store.row(stored);
        now[col] = v;
        // Written before the store is changed, so a failed write throws and leaves the held row as
        // it was.
        writeRow(m_res.store.row(stored), now);
        m_res.store.set(stored, col, v);
    }
    touched();
    m_res.sortedColumn = -1; // sorted again, with the value changed, when the rows are next listed
    emit rowChanged(row);
}

void Query::applyUpdates()
{
    if (m_pending.isEmpty())
        return;
    Transaction t(m_conn);
    for (const auto& p : m_pending)
        writeRow(p.original, m_res.store.row(m_res.order[p.rawRow]));
    // If writeRow throws, the commit is not reached and m_pending keeps its entries.
    t.commit();
    m_pending.clear();
}

void Query::cancelUpdates()
{
    for (const auto& p : m_pending)
        for (int c = 0; c < p.original.size(); ++c)
            m_res.store.set(m_res.order[p.rawRow], c, p.original[c]);
    m_pending.clear();
    touched();
    // No column counts as sorted now, so sequence() sorts again by the restored values.
    m_res.sortedColumn = -1;
    emit reset();
}
