#include "query.h"
#include "connection.h"
#include "db_error.h"
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <numeric>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <sqlcipher/sqlite3.h>

namespace {

struct StmtGuard {
    sqlite3_stmt* st;
    ~StmtGuard() { sqlite3_finalize(st); }
};

void bindValue(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (v.isNull() || !v.isValid()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        sqlite3_bind_int64(st, i, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, i, v.toDouble());
        return;
    case QMetaType::QDate: {
        const QByteArray t = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        const QByteArray t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

QString quoteName(const QString& n)
{
    return QLatin1Char('[') + n + QLatin1Char(']');
}

} // namespace

Query::Query(Connection& conn, const QString& sql, QObject* parent)
    : QObject(parent)
    , m_conn(conn)
    , m_sql(sql)
{
}

void Query::setSql(const QString& sql)
{
    if (m_open)
        close();
    m_sql = sql;
    m_params.clear();
}

void Query::setParam(const QString& name, const QVariant& value)
{
    m_params.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

void Query::bindAll(sqlite3_stmt* st, const QHash<QString, QVariant>& extra) const
{
    const int n = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= n; ++i) {
        const char* raw = sqlite3_bind_parameter_name(st, i);
        if (!raw)
            throw DbError(QStringLiteral("unnamed parameter in statement"), m_sql);
        const QString name = QString::fromUtf8(raw + 1);
        auto it = m_params.constFind(name);
        if (it == m_params.constEnd()) {
            it = extra.constFind(name);
            if (it == extra.constEnd())
                throw DbError(QStringLiteral("no value given for parameter :%1").arg(name), m_sql);
        }
        bindValue(st, i, *it);
    }
}

void Query::setReuseRows(bool on)
{
    m_reuse = on;
    if (!on)
        m_kept = Kept();
}

namespace {

// The statement as a subquery: without a closing semicolon.
QString asSubquery(const QString& sql)
{
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.chopped(1).trimmed();
    return QLatin1Char('(') + s + QLatin1Char(')');
}

// The column that tells the table's rows apart: its integer primary key (the engine's row id) or
// else a column with a unique index of its own. `rowid` tells which.
QString rowKey(Connection& conn, const QByteArray& table, const QStringList& columns, bool& rowid)
{
    const QString t = quoteName(QString::fromUtf8(table));
    auto carried = [&columns](const QString& c) { return columns.count(c) == 1; };
    {
        sqlite3_stmt* st = conn.prepare(QStringLiteral("pragma table_info(%1)").arg(t));
        StmtGuard g { st };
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
        StmtGuard g { st };
        while (sqlite3_step(st) == SQLITE_ROW)
            if (sqlite3_column_int(st, 2))
                unique.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
    }
    for (const auto& ix : unique) {
        sqlite3_stmt* st = conn.prepare(QStringLiteral("pragma index_info(%1)").arg(quoteName(ix)));
        StmtGuard g { st };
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

// The text a cell of the statement's current row gives as a QVariant's text.
QString statementText(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i)).toString();
    case SQLITE_TEXT:
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    case SQLITE_BLOB:
        return QString::fromUtf8(
            static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    default:
        return QString();
    }
}

bool conditionHolds(const FilterCondition& c, const QVariant& v)
{
    return conditionHolds(c, v.isNull(), v.toString());
}

int columnIndex(const QStringList& columns, const QString& name)
{
    for (int k = 0; k < columns.size(); ++k)
        if (columns[k].compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

// Clauses of conditions with their columns looked up once; a cell is read through `cell`.
using ResolvedClauses = QList<QList<std::pair<FilterCondition, int>>>;

ResolvedClauses resolve(const QList<QList<FilterCondition>>& clauses, const QStringList& columns)
{
    ResolvedClauses out;
    for (const auto& clause : clauses) {
        QList<std::pair<FilterCondition, int>> r;
        for (const auto& c : clause)
            r.append({ c, columnIndex(columns, c.column) });
        out.append(r);
    }
    return out;
}

template <typename CellText, typename CellNull>
bool allHold(const ResolvedClauses& clauses, CellText text, CellNull null)
{
    for (const auto& clause : clauses) {
        bool any = false;
        for (const auto& [c, col] : clause)
            if (col >= 0 && conditionHolds(c, null(col), text(col))) {
                any = true;
                break;
            }
        if (!any)
            return false;
    }
    return true;
}

} // namespace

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
        sqlite3_stmt* st = m_conn.prepare(unsorted);
        StmtGuard g { st };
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

QString Query::filteredStatement(QHash<QString, QVariant>& binds) const
{
    QStringList names;
    {
        sqlite3_stmt* st = m_conn.prepare(statement());
        StmtGuard guard { st };
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            names.append(QString::fromUtf8(sqlite3_column_name(st, i)));
    }
    QStringList clauses;
    for (const auto& clause : m_readFilter.clauses()) {
        QStringList any;
        for (const auto& c : clause) {
            const int i = columnIndex(names, c.column);
            if (i < 0) {
                any.append(QStringLiteral("0")); // no such column: the condition never holds
                continue;
            }
            const QString& name = names[i];
            if (name.contains(QLatin1Char(']')) || columnIndex(names.mid(i + 1), name) >= 0)
                return {}; // cannot be named in the outer statement
            const QString v = QStringLiteral("__f%1").arg(binds.size());
            const QString u = QStringLiteral("__f%1").arg(binds.size() + 1);
            binds.insert(v, c.value);
            binds.insert(u, c.upper);
            any.append(
                QStringLiteral("dispatch_holds(%1,%2,:%3,:%4)").arg(int(c.op)).arg(quoteName(name), v, u));
        }
        clauses.append(QLatin1Char('(') + any.join(QStringLiteral(" or ")) + QLatin1Char(')'));
    }
    return QStringLiteral("select * from ") + asSubquery(statement()) + QStringLiteral(" where ")
        + clauses.join(QStringLiteral(" and "));
}

Query::Result Query::read(bool learnKey)
{
    // The engine applies a read filter before it sorts, when each column can be named.
    QHash<QString, QVariant> binds;
    const QString filtered = m_readFilter.isEmpty() ? QString() : filteredStatement(binds);
    Result r = filtered.isEmpty() ? readRows(statement(), {}, learnKey, !m_readFilter.isEmpty())
                                  : readRows(filtered, binds, false, false);
    // The rows of a statement the engine would sort in a temporary tree are sorted here, on their
    // stored cells; rows of equal keys stay in the order read, as in the engine's tree.
    if (const SortPlan& plan = sortPlan(); plan.apply)
        r.store.sortRows(r.order, plan.column, plan.descending);
    return r;
}

Query::Result Query::readRows(
    const QString& sql, const QHash<QString, QVariant>& extra, bool learnKey, bool filter)
{
    Result r;
    sqlite3_stmt* st = m_conn.prepare(sql, &r.tables);
    StmtGuard guard { st };
    r.stamp = m_conn.readStamp(r.tables);
    bindAll(st, extra);
    const int cols = sqlite3_column_count(st);
    r.columns.reserve(cols);
    for (int i = 0; i < cols; ++i)
        r.columns.append(QString::fromUtf8(sqlite3_column_name(st, i)));
    r.store.clear(cols);
    if (learnKey && r.tables.size() == 1) {
        const QString key = rowKey(m_conn, r.tables.first(), r.columns, r.keyIsRowid);
        if (!key.isEmpty()) {
            r.keyColumn = int(r.columns.indexOf(key));
            r.keyVersion = m_conn.tableVersion(r.tables.first());
        }
    }
    const ResolvedClauses readFilter
        = filter ? resolve(m_readFilter.clauses(), r.columns) : ResolvedClauses();
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw DbError(m_conn.lastError(), sql);
        // Rows the read filter leaves out are never stored.
        if (!readFilter.isEmpty()
            && !allHold(
                readFilter, [st](int i) { return statementText(st, i); },
                [st](int i) { return sqlite3_column_type(st, i) == SQLITE_NULL; }))
            continue;
        r.order.append(r.store.append(st));
    }
    r.store.squeeze();
    return r;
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
    const QString keyName = quoteName(r.columns[r.keyColumn]);
    const QString tableName = quoteName(QString::fromUtf8(table));
    const int keyCol = r.keyColumn;
    auto keyOf = [&r, keyCol](int stored) { return r.store.value(stored, keyCol); };
    auto text = [](sqlite3_stmt* st, int i) {
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    // The stored row of each row id.
    if (r.byKey.isEmpty()) {
        r.byKey.reserve(r.order.size());
        if (r.keyIsRowid) {
            for (int s : std::as_const(r.order))
                r.byKey.insert(keyOf(s).toLongLong(), s);
        } else {
            // Text keys are matched on their stored UTF-8 bytes, without making a string of each;
            // keys of other kinds by the text of their value.
            bool allText = true;
            for (int s : std::as_const(r.order))
                allText = allText && r.store.kind(s, keyCol) == RowStore::Text;
            sqlite3_stmt* st
                = m_conn.prepare(QStringLiteral("select rowid,%1 from %2").arg(keyName, tableName));
            StmtGuard guard { st };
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
                    if (const auto it = held.constFind(text(st, 1));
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
    }
    // An update reported for a row never held nor inserted changed its row id: the row under the
    // old one is not known.
    for (const auto& w : *written)
        if (w.op == SQLITE_UPDATE && !r.byKey.contains(w.rowid) && !inserted.contains(w.rowid))
            return false;
    auto marks = [](const QString& prefix, qsizetype n) {
        QStringList m;
        for (qsizetype i = 0; i < n; ++i)
            m.append(QStringLiteral(":%1%2").arg(prefix).arg(i));
        return QLatin1Char('(') + m.join(QLatin1Char(',')) + QLatin1Char(')');
    };
    // The key of each changed row still stored, and the row as the statement gives it now.
    QHash<QString, qint64> rowidOfKey;
    QVector<std::pair<int, qint64>> fresh; // stored row, row id
    const QString from
        = QStringLiteral("select * from ") + asSubquery(m_sql) + QStringLiteral(" where ") + keyName;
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
            sqlite3_stmt* st = m_conn.prepare(
                QStringLiteral("select rowid,%1 from %2 where rowid in ").arg(keyName, tableName)
                + marks("__id", n));
            StmtGuard guard { st };
            bindAll(st, ids);
            while (sqlite3_step(st) == SQLITE_ROW) {
                if (sqlite3_column_type(st, 1) == SQLITE_NULL)
                    return false; // a row without a key cannot be read by it
                keyBinds.insert(QStringLiteral("__key%1").arg(keyBinds.size()), text(st, 1));
                rowidOfKey.insert(text(st, 1), sqlite3_column_int64(st, 0));
            }
        }
        if (keyBinds.isEmpty())
            continue;
        sqlite3_stmt* st = m_conn.prepare(from + QStringLiteral(" in ") + marks("__key", keyBinds.size()));
        StmtGuard guard { st };
        if (sqlite3_column_count(st) != r.columns.size())
            return false;
        bindAll(st, keyBinds);
        for (;;) {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                throw DbError(m_conn.lastError(), m_sql);
            const auto id = rowidOfKey.constFind(text(st, keyCol));
            if (id == rowidOfKey.constEnd())
                return false; // the key does not name the row it was read for
            fresh.append({ r.store.append(st), *id });
        }
    }
    // Where each changed row stood.
    QHash<qint64, int> oldPlace;
    for (qint64 k : std::as_const(keys)) {
        const auto it = r.byKey.constFind(k);
        if (it == r.byKey.constEnd())
            continue;
        const qsizetype at = r.order.indexOf(*it);
        if (at >= 0) {
            oldPlace.insert(k, int(at));
            r.order.removeAt(at);
        }
        r.byKey.erase(it);
    }
    // The engine tells which of two rows comes first in the statement's order.
    sqlite3_stmt* cmp = m_conn.prepare(from + QStringLiteral(" in (:__a,:__b)"));
    StmtGuard cmpGuard { cmp };
    auto before = [&](const QVariant& a, const QVariant& b) {
        sqlite3_reset(cmp);
        bindAll(cmp, { { QStringLiteral("__a"), a }, { QStringLiteral("__b"), b } });
        if (sqlite3_step(cmp) != SQLITE_ROW)
            throw DbError(m_conn.lastError(), m_sql);
        return text(cmp, keyCol) == a.toString();
    };
    for (const auto& [s, rowid] : std::as_const(fresh)) {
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
    }
    r.stamp = m_conn.readStamp(r.tables);
    r.keyVersion = m_conn.tableVersion(table);
    return true;
}

void Query::open()
{
    close();
    m_lastRead = LastRead::Full;
    bool taken = false;
    if (m_reuse && m_kept.valid && m_kept.sql == m_sql && m_kept.params == m_params
        && m_kept.readFilter == m_readFilter) {
        if (m_kept.result.stamp == m_conn.readStamp(m_kept.result.tables)) {
            taken = true;
            m_lastRead = LastRead::Kept;
        } else if (patchKept()) {
            taken = true;
            m_lastRead = LastRead::Patched;
        }
    }
    if (taken)
        m_res = std::move(m_kept.result);
    m_kept = Kept();
    if (!taken)
        m_res = read(m_reuse);
    m_open = true;
    m_narrowing = Narrowing();
    rebuildVisible();
    m_current = m_visible.isEmpty() ? -1 : 0;
    emit reset();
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

int Query::exec()
{
    close();
    sqlite3_stmt* st = m_conn.prepare(m_sql);
    StmtGuard guard { st };
    bindAll(st);
    for (;;) {
        int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw DbError(m_conn.lastError(), m_sql);
    }
    return m_conn.changes();
}

void Query::close()
{
#ifndef NDEBUG
    // Edits waiting for applyUpdates() would be lost without a trace: a caller must write them or
    // give them up with cancelUpdates() before the rows go.
    if (!m_pending.isEmpty())
        qFatal("Query::close() would drop %d unwritten cached edit(s) of \"%s\"", int(m_pending.size()),
            qUtf8Printable(m_sql));
#endif
    const bool was = m_open;
    if (m_reuse && m_open && m_pending.isEmpty()) {
        m_kept.valid = true;
        m_kept.sql = m_sql;
        m_kept.params = m_params;
        m_kept.readFilter = m_readFilter;
        m_kept.result = std::move(m_res);
    }
    m_open = false;
    m_res = Result();
    m_visible.clear();
    m_pending.clear();
    m_narrowing = Narrowing();
    m_current = -1;
    if (was)
        emit reset();
}

int Query::fieldIndex(const QString& name) const
{
    return columnIndex(m_res.columns, name);
}

QVariant Query::value(int row, int column) const
{
    if (row < 0 || row >= m_visible.size() || column < 0 || column >= m_res.columns.size())
        return {};
    return m_res.store.value(m_res.order[m_visible[row]], column);
}

QVariant Query::value(int row, const QString& column) const
{
    return value(row, fieldIndex(column));
}

QString Query::textAt(int row, int column) const
{
    if (row < 0 || row >= m_visible.size() || column < 0 || column >= m_res.columns.size())
        return {};
    return m_res.store.text(m_res.order[m_visible[row]], column);
}

bool Query::isNull(int row, int column) const
{
    if (row < 0 || row >= m_visible.size() || column < 0 || column >= m_res.columns.size())
        return true;
    return m_res.store.isNull(m_res.order[m_visible[row]], column);
}

void Query::setCurrentRow(int row)
{
    int r = (row >= 0 && row < m_visible.size()) ? row : (m_visible.isEmpty() ? -1 : m_current);
    if (r == m_current)
        return;
    m_current = r;
    emit currentChanged(r);
}

bool Query::first()
{
    m_current = m_visible.isEmpty() ? -1 : 0;
    emit currentChanged(m_current);
    return m_current == 0;
}

bool Query::next()
{
    if (m_current < 0)
        return false;
    ++m_current;
    if (m_current >= m_visible.size()) {
        m_current = int(m_visible.size());
        return false;
    }
    emit currentChanged(m_current);
    return true;
}

QVariant Query::field(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("field %1 not found").arg(name), m_sql);
    return value(m_current, i);
}

QVariant Query::field(int column) const
{
    return value(m_current, column);
}

const Query::Folded& Query::folded(const QStringList& columns) const
{
    const QString key = columns.join(QChar(1));
    auto it = m_res.folded.find(key);
    if (it == m_res.folded.end()) {
        it = m_res.folded.insert(key, Folded());
        it->start.append(0);
    }
    if (it->start.size() <= m_res.store.rowCount())
        extendFolded(*it, columns);
    return *it;
}

void Query::extendFolded(Folded& f, const QStringList& columns) const
{
    QVector<int> idx;
    for (const auto& c : columns)
        idx.append(fieldIndex(c));
    const int rows = m_res.store.rowCount();
    f.start.reserve(rows + 1);
    QString row;
    for (int s = int(f.start.size()) - 1; s < rows; ++s) {
        row.clear();
        for (int i : idx) {
            if (i >= 0)
                row += m_res.store.text(s, i);
            row += QChar(1);
        }
        f.text += row.toCaseFolded();
        f.start.append(f.text.size());
    }
    f.text.squeeze();
}

void Query::touched()
{
    m_res.folded.clear();
    m_narrowing = Narrowing();
}

namespace {

// The first `c` in [from, end), or end; eight characters compared at a time where the processor
// allows it.
const char16_t* findChar(const char16_t* from, const char16_t* end, char16_t c)
{
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi16(short(c));
    for (; end - from >= 8; from += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        if (const int m = _mm_movemask_epi8(_mm_cmpeq_epi16(chunk, wanted)))
            return from + (__builtin_ctz(unsigned(m)) >> 1);
    }
#endif
    for (; from < end; ++from)
        if (*from == c)
            return from;
    return end;
}

// Where the needle (not empty) first starts in [from, end), or end. Places where both its first
// and its last character stand are looked for eight at a time; only those are compared whole.
const char16_t* findText(const char16_t* from, const char16_t* end, QStringView needle)
{
    const qsizetype n = needle.size();
    if (end - from < n)
        return end;
    const char16_t* want = needle.utf16();
    const char16_t* last = end - n + 1; // past the last place the needle can start
    auto middleHolds = [want, n](const char16_t* at) {
        for (qsizetype k = 1; k < n - 1; ++k)
            if (at[k] != want[k])
                return false;
        return true;
    };
    if (n == 1) {
        from = findChar(from, last, want[0]);
        return from == last ? end : from;
    }
#ifdef __SSE2__
    const __m128i first = _mm_set1_epi16(short(want[0]));
    const __m128i final = _mm_set1_epi16(short(want[n - 1]));
    for (; last - from >= 8; from += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 1));
        auto m = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, final))));
        while (m) {
            const int bit = __builtin_ctz(m);
            if (middleHolds(from + (bit >> 1)))
                return from + (bit >> 1);
            m &= ~(3u << bit); // a character sets two bits of the mask
        }
    }
#endif
    for (; from < last; ++from)
        if (from[0] == want[0] && from[n - 1] == want[n - 1] && middleHolds(from))
            return from;
    return end;
}

bool holdsText(QStringView text, QStringView needle)
{
    const char16_t* end = text.utf16() + text.size();
    return needle.isEmpty() || findText(text.utf16(), end, needle) != end;
}

} // namespace

bool Query::matches(const Filter& f, const QStringList& columns, const Row& row)
{
    for (const auto& clause : f.clauses()) {
        bool any = false;
        for (const auto& c : clause) {
            const int i = columnIndex(columns, c.column);
            if (i >= 0 && conditionHolds(c, row[i])) {
                any = true;
                break;
            }
        }
        if (!any)
            return false;
    }
    return true;
}

void Query::rebuildVisible()
{
    QVector<int> previous = std::exchange(m_visible, {});
    const int n = int(m_res.order.size());
    if (m_filter.isEmpty()) {
        m_visible.resize(n);
        std::iota(m_visible.begin(), m_visible.end(), 0);
        m_narrowing = Narrowing();
        return;
    }
    // Clauses made only of "contains" conditions with one text are searched in a case-folded copy
    // of their columns, kept until the rows change.
    struct Fast {
        QString key;
        const Folded* folded;
        QString needle;
    };
    QVector<Fast> fast;
    QList<QList<FilterCondition>> slowClauses;
    for (const auto& clause : m_filter.clauses()) {
        bool allContains = !clause.isEmpty();
        QStringList cols;
        for (const auto& c : clause) {
            if (c.op != FilterCondition::Contains || c.value.contains(QChar(1)) || fieldIndex(c.column) < 0
                || c.value != clause.first().value)
                allContains = false;
            cols.append(c.column);
        }
        if (!allContains)
            slowClauses.append(clause);
        else if (!clause.first().value.isEmpty()) // an empty text is in every row
            fast.append({ cols.join(QChar(1)), &folded(cols), clause.first().value.toCaseFolded() });
    }
    const ResolvedClauses slow = resolve(slowClauses, m_res.columns);
    const RowStore& store = m_res.store;
    auto slowHolds = [&](int stored) {
        return slow.isEmpty()
            || allHold(
                slow, [&](int i) { return store.text(stored, i); },
                [&](int i) { return store.isNull(stored, i); });
    };

    // A text typed on from the last one can only match rows the last one matched.
    // (When most rows matched, one pass over the folded copies is quicker than a search per row.)
    bool narrow = m_narrowing.valid && slow.isEmpty() && fast.size() == m_narrowing.clauses.size()
        && previous.size() < n / 4;
    for (int i = 0; narrow && i < fast.size(); ++i)
        narrow = fast[i].key == m_narrowing.clauses[i].first
            && fast[i].needle.contains(m_narrowing.clauses[i].second);
    auto rowText = [](const Folded& f, int stored) {
        return QStringView(f.text).sliced(f.start[stored], f.start[stored + 1] - f.start[stored]);
    };
    if (narrow) {
        m_visible.reserve(previous.size());
        for (const int raw : std::as_const(previous)) {
            const int s = m_res.order[raw];
            bool ok = true;
            for (int i = 0; ok && i < fast.size(); ++i)
                ok = holdsText(rowText(*fast[i].folded, s), fast[i].needle);
            if (ok)
                m_visible.append(raw);
        }
    } else {
        // One pass over each folded copy marks the stored rows holding the text; a row holding it
        // is left at once for the next row.
        std::vector<quint8> hits(fast.isEmpty() ? 0 : size_t(store.rowCount()), 0);
        for (int i = 0; i < fast.size(); ++i) {
            const Folded& f = *fast[i].folded;
            const char16_t* base = reinterpret_cast<const char16_t*>(f.text.constData());
            const char16_t* end = base + f.text.size();
            int s = 0;
            for (const char16_t* p = base; (p = findText(p, end, fast[i].needle)) != end;) {
                const qsizetype at = p - base;
                while (f.start[s + 1] <= at)
                    ++s;
                if (hits[size_t(s)] == i)
                    hits[size_t(s)] = quint8(i + 1);
                p = base + f.start[s + 1];
            }
        }
        m_visible.reserve(n);
        const quint8 all = quint8(fast.size());
        for (int raw = 0; raw < n; ++raw) {
            const int s = m_res.order[raw];
            if ((all == 0 || hits[size_t(s)] == all) && slowHolds(s))
                m_visible.append(raw);
        }
    }
    m_narrowing = Narrowing();
    if (slow.isEmpty() && !fast.isEmpty()) {
        m_narrowing.valid = true;
        for (const auto& c : std::as_const(fast))
            m_narrowing.clauses.append({ c.key, c.needle });
    }
}

void Query::setFilter(const Filter& f)
{
    m_filter = f;
    if (!m_open)
        return;
    rebuildVisible();
    m_current = m_visible.isEmpty() ? -1 : 0;
    emit reset();
}

QString Query::baseTable() const
{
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
        StmtGuard g { st };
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
        StmtGuard g { st };
        QStringList uniqueIndexes;
        while (sqlite3_step(st) == SQLITE_ROW)
            if (sqlite3_column_int(st, 2))
                uniqueIndexes.append(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
        for (const auto& ix : uniqueIndexes) {
            sqlite3_stmt* s2 = m_conn.prepare(QStringLiteral("pragma index_info(%1)").arg(quoteName(ix)));
            StmtGuard g2 { s2 };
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
    const int raw = m_visible[m_current];
    QVariantList binds;
    const QString where = whereForRow(table, m_res.store.row(m_res.order[raw]), binds);
    const QString sql
        = QStringLiteral("delete from %1 where rowid in (select rowid from %1 where %2 limit 1)")
              .arg(quoteName(table), where);
    sqlite3_stmt* st = m_conn.prepare(sql);
    StmtGuard g { st };
    for (int i = 0; i < binds.size(); ++i)
        bindValue(st, i + 1, binds[i]);
    if (sqlite3_step(st) != SQLITE_DONE)
        throw DbError(m_conn.lastError(), sql);
    // The stored row stays until the rows are read again; it is no longer listed.
    m_res.order.removeAt(raw);
    touched();
    // Changes still pending for the deleted row are discarded.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                        [raw](const Pending& p) { return p.rawRow == raw; }),
        m_pending.end());
    for (auto& p : m_pending)
        if (p.rawRow > raw)
            --p.rawRow;
    const int keep = m_current;
    rebuildVisible();
    m_current = m_visible.isEmpty() ? -1 : qMin(keep, int(m_visible.size()) - 1);
    emit reset();
}

void Query::writeRow(const Row& original, const Row& now)
{
    const QString table = baseTable();
    QStringList sets;
    QVariantList binds;
    for (int i = 0; i < m_res.columns.size(); ++i)
        if (original[i] != now[i] || original[i].isNull() != now[i].isNull()) {
            sets.append(quoteName(m_res.columns[i]) + QStringLiteral("=?"));
            binds.append(now[i]);
        }
    if (sets.isEmpty())
        return;
    QVariantList whereBinds;
    const QString where = whereForRow(table, original, whereBinds);
    binds += whereBinds;
    const QString sql
        = QStringLiteral("update %1 set %2 where rowid in (select rowid from %1 where %3 limit 1)")
              .arg(quoteName(table), sets.join(QLatin1Char(',')), where);
    sqlite3_stmt* st = m_conn.prepare(sql);
    StmtGuard g { st };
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
        if (!known)
            m_pending.append({ raw, m_res.store.row(stored) });
        m_res.store.set(stored, col, v);
    } else {
        Row now = m_res.store.row(stored);
        now[col] = v;
        writeRow(m_res.store.row(stored), now);
        m_res.store.set(stored, col, v);
    }
    touched();
    emit rowChanged(row);
}

void Query::applyUpdates()
{
    if (m_pending.isEmpty())
        return;
    Transaction t(m_conn);
    for (const auto& p : m_pending)
        writeRow(p.original, m_res.store.row(m_res.order[p.rawRow]));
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
    emit reset();
}
