#include "query.h"
#include "connection.h"
#include "db_error.h"
#include "values.h"
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <sqlcipher/sqlite3.h>

namespace {

struct StmtGuard {
    sqlite3_stmt* st;
    ~StmtGuard() { sqlite3_finalize(st); }
};

QVariant columnValue(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
            sqlite3_column_bytes(st, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
            sqlite3_column_bytes(st, i)));
    default:
        return QVariant();
    }
}

// Lists repeat the same texts (payment methods, operators, places, days) many times; sharing one
// string per distinct text saves an allocation and a conversion for every repeat. A column with
// too many distinct texts stops sharing.
class TextPool {
public:
    QVariant text(sqlite3_stmt* st, int i)
    {
        const char* raw = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const int n = sqlite3_column_bytes(st, i);
        if (m_full)
            return QVariant(QString::fromUtf8(raw, n));
        const QByteArray key = QByteArray::fromRawData(raw, n);
        auto it = m_pool.constFind(key);
        if (it != m_pool.constEnd())
            return *it;
        QVariant v(QString::fromUtf8(raw, n));
        if (m_pool.size() >= kLimit)
            m_full = true;
        else
            m_pool.insert(QByteArray(raw, n), v);
        return v;
    }

private:
    static constexpr int kLimit = 4096;
    QHash<QByteArray, QVariant> m_pool;
    bool m_full = false;
};

QVariant cellValue(sqlite3_stmt* st, int i, TextPool& pool)
{
    if (sqlite3_column_type(st, i) == SQLITE_TEXT)
        return pool.text(st, i);
    return columnValue(st, i);
}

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

void Query::bindAll(sqlite3_stmt* st) const
{
    const int n = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= n; ++i) {
        const char* raw = sqlite3_bind_parameter_name(st, i);
        if (!raw)
            throw DbError(QStringLiteral("unnamed parameter in statement"), m_sql);
        const QString name = QString::fromUtf8(raw + 1);
        auto it = m_params.constFind(name);
        if (it == m_params.constEnd())
            throw DbError(QStringLiteral("no value given for parameter :%1").arg(name), m_sql);
        bindValue(st, i, *it);
    }
}

void Query::setReuseRows(bool on)
{
    m_reuse = on;
    if (!on)
        m_kept = Kept();
}

void Query::open()
{
    close();
    if (m_reuse && m_kept.valid && m_kept.sql == m_sql && m_kept.params == m_params && m_kept.stamp == m_conn.readStamp()) {
        m_columns = std::move(m_kept.columns);
        m_rows = std::move(m_kept.rows);
        m_foldCache = std::move(m_kept.folded);
        m_openStamp = m_kept.stamp;
        m_kept = Kept();
        m_open = true;
        rebuildVisible();
        m_current = m_visible.isEmpty() ? -1 : 0;
        emit reset();
        return;
    }
    m_kept = Kept();
    m_openStamp = m_conn.readStamp();
    sqlite3_stmt* st = m_conn.prepare(m_sql);
    StmtGuard guard { st };
    bindAll(st);
    const int cols = sqlite3_column_count(st);
    QStringList names;
    names.reserve(cols);
    for (int i = 0; i < cols; ++i)
        names.append(QString::fromUtf8(sqlite3_column_name(st, i)));
    QVector<Row> rows;
    std::vector<TextPool> pools(size_t(qMax(cols, 0)));
    for (;;) {
        int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw DbError(m_conn.lastError(), m_sql);
        Row r(cols);
        for (int i = 0; i < cols; ++i)
            r[i] = cellValue(st, i, pools[i]);
        rows.append(std::move(r));
    }
    m_columns = names;
    m_rows = std::move(rows);
    m_open = true;
    rebuildVisible();
    m_current = m_visible.isEmpty() ? -1 : 0;
    emit reset();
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
        m_kept.stamp = m_openStamp;
        m_kept.columns = std::move(m_columns);
        m_kept.rows = std::move(m_rows);
        m_kept.folded = std::move(m_foldCache);
    }
    m_open = false;
    m_rows.clear();
    m_visible.clear();
    m_columns.clear();
    m_pending.clear();
    m_foldCache.clear();
    m_current = -1;
    if (was)
        emit reset();
}

int Query::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Query::value(int row, int column) const
{
    if (row < 0 || row >= m_visible.size() || column < 0 || column >= m_columns.size())
        return {};
    return m_rows[m_visible[row]][column];
}

QVariant Query::value(int row, const QString& column) const
{
    return value(row, fieldIndex(column));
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

const QVector<QString>& Query::foldedColumns(const QStringList& columns) const
{
    const QString key = columns.join(QChar(1));
    auto it = m_foldCache.find(key);
    if (it != m_foldCache.end())
        return *it;
    QVector<int> idx;
    for (const auto& c : columns)
        idx.append(fieldIndex(c));
    QVector<QString> folded;
    folded.reserve(m_rows.size());
    for (const Row& r : m_rows) {
        QString s;
        for (int i : idx) {
            if (i >= 0)
                s += r[i].toString().toCaseFolded();
            s += QChar(1);
        }
        folded.append(s);
    }
    return *m_foldCache.insert(key, folded);
}

namespace {

bool conditionHolds(const FilterCondition& c, const QVariant& v)
{
    const QString cell = v.toString();
    switch (c.op) {
    case FilterCondition::Contains:
        return cell.contains(c.value, Qt::CaseInsensitive);
    case FilterCondition::Equals:
        return cell.compare(c.value, Qt::CaseInsensitive) == 0;
    case FilterCondition::Between:
        return !v.isNull() && cell >= c.value && cell <= c.upper;
    case FilterCondition::Period: {
        // Stored days begin with "yyyy-MM-dd"; anything else is read as a date first.
        const bool dayFirst = cell.size() >= 10 && cell[4] == QLatin1Char('-') && cell[7] == QLatin1Char('-');
        const QString day = dayFirst ? cell.left(10) : values::dateText(values::toDate(v));
        if (v.isNull() || day.isEmpty())
            return false;
        return (c.value.isEmpty() || day >= c.value) && (c.upper.isEmpty() || day <= c.upper);
    }
    }
    return false;
}

int columnIndex(const QStringList& columns, const QString& name)
{
    for (int k = 0; k < columns.size(); ++k)
        if (columns[k].compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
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
    m_visible.clear();
    m_visible.reserve(m_rows.size());
    if (m_filter.isEmpty()) {
        for (int i = 0; i < m_rows.size(); ++i)
            m_visible.append(i);
        return;
    }
    // Clauses made only of "contains" conditions are matched against a case-folded copy of their
    // columns, joined by a separator, kept until the rows change: one search per row and clause.
    struct Fast {
        const QVector<QString>* folded;
        QString needle;
    };
    QVector<Fast> fast;
    QList<QList<std::pair<FilterCondition, int>>> slowClauses;
    for (const auto& clause : m_filter.clauses()) {
        bool allContains = !clause.isEmpty();
        QStringList cols;
        for (const auto& c : clause) {
            if (c.op != FilterCondition::Contains || c.value.contains(QChar(1)) || fieldIndex(c.column) < 0
                || c.value != clause.first().value)
                allContains = false;
            cols.append(c.column);
        }
        if (allContains)
            fast.append({ &foldedColumns(cols), clause.first().value.toCaseFolded() });
        else {
            QList<std::pair<FilterCondition, int>> resolved;
            for (const auto& c : clause)
                resolved.append({ c, fieldIndex(c.column) });
            slowClauses.append(resolved);
        }
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        bool ok = true;
        for (const auto& f : fast)
            if (!(*f.folded)[i].contains(f.needle)) {
                ok = false;
                break;
            }
        for (int k = 0; ok && k < slowClauses.size(); ++k) {
            bool any = false;
            for (const auto& [c, col] : slowClauses[k])
                if (col >= 0 && conditionHolds(c, m_rows[i][col])) {
                    any = true;
                    break;
                }
            ok = any;
        }
        if (ok)
            m_visible.append(i);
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
                uniqueIndexes.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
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
    const QString where = whereForRow(table, m_rows[raw], binds);
    const QString sql = QStringLiteral("delete from %1 where rowid in (select rowid from %1 where %2 limit 1)")
                            .arg(quoteName(table), where);
    sqlite3_stmt* st = m_conn.prepare(sql);
    StmtGuard g { st };
    for (int i = 0; i < binds.size(); ++i)
        bindValue(st, i + 1, binds[i]);
    if (sqlite3_step(st) != SQLITE_DONE)
        throw DbError(m_conn.lastError(), sql);
    m_rows.removeAt(raw);
    m_foldCache.clear();
    // Changes still pending for the deleted row are discarded.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(), [raw](const Pending& p) { return p.rawRow == raw; }),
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
    for (int i = 0; i < m_columns.size(); ++i)
        if (original[i] != now[i] || original[i].isNull() != now[i].isNull()) {
            sets.append(quoteName(m_columns[i]) + QStringLiteral("=?"));
            binds.append(now[i]);
        }
    if (sets.isEmpty())
        return;
    QVariantList whereBinds;
    const QString where = whereForRow(table, original, whereBinds);
    binds += whereBinds;
    const QString sql = QStringLiteral("update %1 set %2 where rowid in (select rowid from %1 where %3 limit 1)")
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
    if (m_cached) {
        bool known = false;
        for (const auto& p : m_pending)
            known = known || p.rawRow == raw;
        if (!known)
            m_pending.append({ raw, m_rows[raw] });
        m_rows[raw][col] = v;
    } else {
        Row now = m_rows[raw];
        now[col] = v;
        writeRow(m_rows[raw], now);
        m_rows[raw] = now;
    }
    m_foldCache.clear();
    emit rowChanged(row);
}

void Query::applyUpdates()
{
    if (m_pending.isEmpty())
        return;
    Transaction t(m_conn);
    for (const auto& p : m_pending)
        writeRow(p.original, m_rows[p.rawRow]);
    t.commit();
    m_pending.clear();
}

void Query::cancelUpdates()
{
    for (const auto& p : m_pending)
        m_rows[p.rawRow] = p.original;
    m_pending.clear();
    m_foldCache.clear();
    emit reset();
}
