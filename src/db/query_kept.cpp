// Rows kept while a query is closed, brought up to date by reading again the rows written since.
#include "connection.h"
#include "db_error.h"
#include "query.h"
#include "query_parts.h"
#include <QSet>
#include <algorithm>
#include <sqlcipher/sqlite3.h>

using namespace queryparts;

void Query::setReuseRows(bool on)
{
    m_reuse = on;
    if (!on)
        m_kept = Kept();
}

namespace {

// The column that tells the table's rows apart: its integer primary key (the engine's row id) or
// else a column with a unique index of its own. `rowid` tells which.
QString rowKey(Connection& conn, const QByteArray& table, const QStringList& columns, bool& rowid)
{
    const QString t = quoteName(QString::fromUtf8(table));
    auto carried = [&columns](const QString& c) { return columns.count(c) == 1; };
    {
        sqlite3_stmt* st = conn.prepare(QStringLiteral("pragma table_info(%1)").arg(t));
        StmtGuard gst { st };
        QString key;
        int keys = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            if (sqlite3_column_int(st, 5) > 0) {
                ++keys;
                const QString type
                    = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
                if (type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                    key = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            }
        if (keys == 1 && !key.isEmpty() && carried(key)) {
            rowid = true;
            return key;
        }
    }
    QStringList unique;
    {
        sqlite3_stmt* st = conn.prepare(QStringLiteral("pragma index_list(%1)").arg(t));
        StmtGuard gst { st };
        while (sqlite3_step(st) == SQLITE_ROW)
            if (sqlite3_column_int(st, 2))
                unique.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
    }
    for (const auto& ix : unique) {
        sqlite3_stmt* st = conn.prepare(QStringLiteral("pragma index_info(%1)").arg(quoteName(ix)));
        StmtGuard gst { st };
        QStringList cols;
        while (sqlite3_step(st) == SQLITE_ROW)
            cols.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
        if (cols.size() == 1 && carried(cols.first())) {
            rowid = false;
            return cols.first();
        }
    }
    return {};
}

} // namespace

void Query::learnRowKey(Result& r) const
{
    if (r.tables.size() != 1)
        return;
    const QString key = rowKey(m_conn, r.tables.first(), r.columns, r.keyIsRowid);
    if (!key.isEmpty()) {
        r.keyColumn = int(r.columns.indexOf(key));
        r.keyVersion = m_conn.tableVersion(r.tables.first());
    }
}

namespace {

QString cellText(sqlite3_stmt* st, int i)
{
    return QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
}

// "(:p0,:p1,…)" with n parameters.
QString marks(const QString& prefix, qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m.append(QStringLiteral(":%1%2").arg(prefix).arg(i));
    return QLatin1Char('(') + m.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

QString Query::keyedSelect(const Result& r) const
{
    return QStringLiteral("select * from ") + asSubquery(m_sql) + QStringLiteral(" where ")
        + quoteName(r.columns[r.keyColumn]);
}

bool Query::patchKept()
{
    Result& r = m_kept.result;
    if (!m_readFilter.isEmpty() || r.keyColumn < 0 || r.tables.size() != 1
        || r.stamp.generation != m_conn.readStamp().generation)
        return false;
    const QByteArray table = r.tables.first();
    const auto written = m_conn.rowsWrittenSince(table, r.keyVersion);
    if (!written)
        return false;
    QVector<qint64> keys;
    QSet<qint64> inserted;
    for (const auto& w : *written) {
        keys.append(w.rowid);
        if (w.op == SQLITE_INSERT)
            inserted.insert(w.rowid);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // Beyond a few thousand rows reading everything is as quick; the rows replaced stay stored
    // until then, so many replacements also end in a full read.
    if (keys.size() > kPatchedRows
        || r.store.rowCount() + keys.size() > r.order.size() + r.order.size() / 4 + 1000)
        return false;
    if (r.byKey.isEmpty() && !mapRowIds(r))
        return false;
    // An update reported for a row never held nor inserted changed its row id: the row under the
    // old one is not known.
    for (const auto& w : *written)
        if (w.op == SQLITE_UPDATE && !r.byKey.contains(w.rowid) && !inserted.contains(w.rowid))
            return false;
    QVector<std::pair<int, qint64>> fresh;
    if (!readChanged(r, keys, fresh))
        return false;
    placeChanged(r, keys, fresh);
    r.stamp = m_conn.readStamp(r.tables);
    r.keyVersion = m_conn.tableVersion(table);
    return true;
}

bool Query::mapRowIds(Result& r)
{
    const int keyCol = r.keyColumn;
    r.byKey.reserve(r.order.size());
    if (r.keyIsRowid) {
        for (int s : std::as_const(r.order))
            r.byKey.insert(r.store.value(s, keyCol).toLongLong(), s);
    } else {
        // Text keys are matched on their stored UTF-8 bytes, without making a string of each;
        // keys of other kinds by the text of their value.
        bool allText = true;
        for (int s : std::as_const(r.order))
            allText = allText && r.store.kind(s, keyCol) == RowStore::Text;
        Statement st = m_conn.statement(
            QStringLiteral("select rowid,%1 from %2")
                .arg(quoteName(r.columns[keyCol]), quoteName(QString::fromUtf8(r.tables.first()))));
        if (allText) {
            QHash<QByteArrayView, int> held;
            held.reserve(r.order.size());
            for (int s : std::as_const(r.order))
                held.insert(r.store.bytes(s, keyCol), s);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                if (const auto it = held.constFind(QByteArrayView(k, sqlite3_column_bytes(st, 1)));
                    k && it != held.constEnd())
                    r.byKey.insert(sqlite3_column_int64(st, 0), *it);
            }
        } else {
            QHash<QString, int> held;
            held.reserve(r.order.size());
            for (int s : std::as_const(r.order))
                held.insert(r.store.text(s, keyCol), s);
            while (sqlite3_step(st) == SQLITE_ROW)
                if (const auto it = held.constFind(cellText(st, 1));
                    sqlite3_column_type(st, 1) != SQLITE_NULL && it != held.constEnd())
                    r.byKey.insert(sqlite3_column_int64(st, 0), *it);
        }
    }
    // Rows without a key of their own cannot be found again: such a list is always read whole.
    if (r.byKey.size() != r.order.size()) {
        r.keyColumn = -1;
        r.byKey.clear();
        return false;
    }
    return true;
}

bool Query::readChanged(Result& r, const QVector<qint64>& keys, QVector<std::pair<int, qint64>>& fresh)
{
    const int keyCol = r.keyColumn;
    const QString keyName = quoteName(r.columns[keyCol]);
    const QString tableName = quoteName(QString::fromUtf8(r.tables.first()));
    const QString from = keyedSelect(r);
    // The key of each changed row still stored, and the row as the statement gives it now.
    QHash<QString, qint64> rowidOfKey;
    for (qsizetype done = 0; done < keys.size(); done += kKeysPerStatement) {
        const qsizetype n = qMin<qsizetype>(kKeysPerStatement, keys.size() - done);
        QHash<QString, QVariant> ids;
        for (qsizetype i = 0; i < n; ++i)
            ids.insert(QStringLiteral("__id%1").arg(i), keys[done + i]);
        QHash<QString, QVariant> keyBinds;
        if (r.keyIsRowid) {
            for (qsizetype i = 0; i < n; ++i) {
                keyBinds.insert(QStringLiteral("__key%1").arg(i), keys[done + i]);
                rowidOfKey.insert(QString::number(keys[done + i]), keys[done + i]);
            }
        } else {
            Statement st = m_conn.statement(
                QStringLiteral("select rowid,%1 from %2 where rowid in ").arg(keyName, tableName)
                + marks("__id", n));
            bindAll(st, ids);
            while (sqlite3_step(st) == SQLITE_ROW) {
                if (sqlite3_column_type(st, 1) == SQLITE_NULL)
                    return false; // a row without a key cannot be read by it
                keyBinds.insert(QStringLiteral("__key%1").arg(keyBinds.size()), cellText(st, 1));
                rowidOfKey.insert(cellText(st, 1), sqlite3_column_int64(st, 0));
            }
        }
        if (keyBinds.isEmpty())
            continue;
        Statement st = m_conn.statement(from + QStringLiteral(" in ") + marks("__key", keyBinds.size()));
        if (sqlite3_column_count(st) != r.columns.size())
            return false;
        bindAll(st, keyBinds);
        for (;;) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                throw DbError(m_conn.lastError(), m_sql);
            const auto id = rowidOfKey.constFind(cellText(st, keyCol));
            if (id == rowidOfKey.constEnd())
                return false; // the key does not name the row it was read for
            fresh.append({ r.store.append(st), *id });
        }
    }
    return true;
}

void Query::placeChanged(Result& r, const QVector<qint64>& keys, const QVector<std::pair<int, qint64>>& fresh)
{
    const int keyCol = r.keyColumn;
    auto keyOf = [&r, keyCol](int stored) { return r.store.value(stored, keyCol); };
    // Where each changed row stood.
    QHash<qint64, int> oldPlace;
    QVector<int> removed, added;
    for (qint64 k : keys) {
        const auto it = r.byKey.constFind(k);
        if (it == r.byKey.constEnd())
            continue;
        const qsizetype at = r.order.indexOf(*it);
        if (at >= 0) {
            oldPlace.insert(k, int(at));
            r.order.removeAt(at);
            removed.append(*it);
        }
        r.byKey.erase(it);
    }
    // The engine tells which of two rows comes first in the statement's order.
    Statement cmp = m_conn.statement(keyedSelect(r) + QStringLiteral(" in (:__a,:__b)"));
    auto before = [&](const QVariant& a, const QVariant& b) {
        sqlite3_reset(cmp);
        bindAll(cmp, { { QStringLiteral("__a"), a }, { QStringLiteral("__b"), b } });
        if (sqlite3_step(cmp) != SQLITE_ROW)
            throw DbError(m_conn.lastError(), m_sql);
        return cellText(cmp, keyCol) == a.toString();
    };
    for (const auto& [s, rowid] : fresh) {
        const QVariant k = keyOf(s);
        const int n = int(r.order.size());
        int at = -1;
        // A row changed in place usually keeps its place.
        if (const auto old = oldPlace.constFind(rowid); old != oldPlace.constEnd()) {
            const int p = qMin(*old, n);
            if ((p == 0 || before(keyOf(r.order[p - 1]), k)) && (p == n || before(k, keyOf(r.order[p]))))
                at = p;
        }
        if (at < 0) {
            int lo = 0, hi = n;
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (before(keyOf(r.order[mid]), k))
                    lo = mid + 1;
                else
                    hi = mid;
            }
            at = lo;
        }
        r.order.insert(at, s);
        r.byKey.insert(rowid, s);
        added.append(s);
    }
    resortChanged(r, removed, added);
}

void Query::refreshKept()
{
    if (m_open || !m_reuse || !m_kept.valid || m_kept.sql != m_sql || m_kept.params != m_params
        || m_kept.readFilter != m_readFilter)
        return;
    if (m_kept.result.stamp == m_conn.readStamp(m_kept.result.tables) || patchKept())
        return;
    m_kept.result = read(true);
}
