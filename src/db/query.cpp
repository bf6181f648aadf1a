// A query's statement: parameters, reading and running it, the rows and current row it holds.
#include "query.h"
#include "connection.h"
#include "db_error.h"
#include "query_parts.h"
#include <QDate>
#include <QDateTime>
#include <sqlcipher/sqlite3.h>

namespace queryparts {

// sqlite3_finalize() accepts null, so a guard that holds no statement needs no test.
StmtGuard::~StmtGuard()
{
    sqlite3_finalize(st);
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
        // SQLITE_TRANSIENT makes SQLite copy the text during the call; `t` is gone at the end of
        // this block, before the statement is stepped.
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

// A semicolon inside the parentheses would be a syntax error, so trailing ones go, blanks between
// them included: "select 1 ; ;" becomes "(select 1)".
QString asSubquery(const QString& sql)
{
    QString s = sql.trimmed();
    while (s.endsWith(QLatin1Char(';')))
        s = s.chopped(1).trimmed();
    return QLatin1Char('(') + s + QLatin1Char(')');
}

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

// Ignores case, as SQL does for column names; of several columns with the same name the first one
// wins.
int columnIndex(const QStringList& columns, const QString& name)
{
    for (int k = 0; k < columns.size(); ++k)
        if (columns[k].compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

// Looks the names up once per read, so the row loop works with indexes. An absent column stays in
// its clause with index -1.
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

} // namespace queryparts

using namespace queryparts;

Query::Query(Connection& conn, const QString& sql, QObject* parent)
    : QObject(parent)
    , m_conn(conn)
    , m_sql(sql)
{
}

// The parameters go with the old statement, while the read filter, the filter and the sort stay in
// force for the new one.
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

// Values set with setParam() win over `extra`. A parameter without a value is an error here
// because SQLite would quietly take it as NULL; values the statement does not use are ignored.
void Query::bindAll(sqlite3_stmt* st, const QHash<QString, QVariant>& extra) const
{
    const int n = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= n; ++i) {
        const char* raw = sqlite3_bind_parameter_name(st, i);
        if (!raw)
            throw DbError(QStringLiteral("unnamed parameter in statement"), m_sql);
        // Skips the prefix character, which SQLite includes in the name, to match the keys
        // setParam() stores without their colon.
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

// Wraps the statement in an outer select that applies the read filter: conditions within a clause
// are joined by "or", the clauses by "and". An empty result means a column cannot be named there,
// and read() then tests the rows itself.
QString Query::filteredStatement(QHash<QString, QVariant>& binds) const
{
    QStringList names;
    {
        // Prepared but not stepped: the column names are known without reading a row.
        Statement st = m_conn.statement(statement());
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
            // columnIndex() found the first match, so a second column of that name can only come
            // after it; the outer select could not tell the two apart.
            if (name.contains(QLatin1Char(']')) || columnIndex(names.mid(i + 1), name) >= 0)
                return {}; // cannot be named in the outer statement
            // Each condition adds two entries to `binds`, which keeps the names distinct: the
            // first gets __f0 and __f1, the next __f2 and __f3.
            const QString v = QStringLiteral("__f%1").arg(binds.size());
            const QString u = QStringLiteral("__f%1").arg(binds.size() + 1);
            binds.insert(v, c.value);
            binds.insert(u, c.upper);
            // The last three texts are filled in by one arg() call, so a column name containing
            // something like "%3" is not itself taken for a placeholder.
            any.append(
                QStringLiteral("dispatch_holds(%1,%2,:%3,:%4)").arg(int(c.op)).arg(quoteName(name), v, u));
        }
        clauses.append(QLatin1Char('(') + any.join(QStringLiteral(" or ")) + QLatin1Char(')'));
    }
    return QStringLiteral("select * from ") + asSubquery(statement()) + QStringLiteral(" where ")
        + clauses.join(QStringLiteral(" and "));
}

QString Query::engineStatement(QHash<QString, QVariant>& binds) const
{
    const QString filtered = m_readFilter.isEmpty() ? QString() : filteredStatement(binds);
    return filtered.isEmpty() ? statement() : filtered;
}

namespace {

// The engine's cache held at a few pages while a long list is read, then set back: the pages
// read pass through the cache instead of staying in it.
class SmallCache {
public:
    // With `on` false the connection stays null, and both the constructor and the destructor do
    // nothing.
    SmallCache(Connection& c, bool on)
        : m_conn(on ? &c : nullptr)
    {
        if (!m_conn)
            return;
        Statement st = c.statement(QStringLiteral("pragma cache_size"));
        m_size = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        // A negative cache_size counts KiB instead of pages, so the limit is 2 MiB whatever the
        // page size.
        c.execScript(QStringLiteral("pragma cache_size=-2048"));
    }
    ~SmallCache()
    {
        // The outcome is ignored because this may run while a DbError from the read is on its way
        // up. A size of 0 means none was learnt, so there is nothing to restore.
        if (m_conn && m_conn->isOpen() && m_size != 0)
            sqlite3_exec(m_conn->handle(),
                QStringLiteral("pragma cache_size=%1").arg(m_size).toUtf8().constData(), nullptr, nullptr,
                nullptr);
    }
    SmallCache(const SmallCache&) = delete;
    SmallCache& operator=(const SmallCache&) = delete;

private:
    Connection* m_conn;
    qint64 m_size = 0;
};

} // namespace

// Reads the rows for open(). When the sort plan applies, statement() has already left out the
// "order by", so the sort at the end is what gives the rows their order.
Query::Result Query::read(bool learnKey)
{
    // Lives until the function is left, so the cache size comes back after a failed read too.
    const SmallCache cache(m_conn, m_smallCache);
    // The engine applies a read filter before it sorts, when each column can be named.
    QHash<QString, QVariant> binds;
    const QString filtered = m_readFilter.isEmpty() ? QString() : filteredStatement(binds);
    // If the engine filters, the rows need no second test and no key is learnt; otherwise the
    // plain statement is read and readRows() applies the filter, if there is one.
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
    Statement st = m_conn.statement(sql, &r.tables);
    // Needs the tables the line above collected, and is taken before the first row is read. open()
    // later compares it with a new stamp to decide whether kept rows still hold.
    r.stamp = m_conn.readStamp(r.tables);
    bindAll(st, extra);
    const int cols = sqlite3_column_count(st);
    r.columns.reserve(cols);
    for (int i = 0; i < cols; ++i)
        r.columns.append(QString::fromUtf8(sqlite3_column_name(st, i)));
    r.store.clear(cols);
    if (learnKey)
        learnRowKey(r);
    const ResolvedClauses readFilter
        = filter ? resolve(m_readFilter.clauses(), r.columns) : ResolvedClauses();
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        // `r` is local, so the rows read before the failure are dropped with it.
        if (rc != SQLITE_ROW)
            throw DbError(m_conn.lastError(), sql);
        // Rows the read filter leaves out are never stored.
        if (!readFilter.isEmpty()
            && !allHold(
                readFilter, [&st](int i) { return statementText(st, i); },
                [&st](int i) { return sqlite3_column_type(st, i) == SQLITE_NULL; }))
            continue;
        // Notes the stored row's number, so `order` begins in the order read; sorting rearranges
        // `order` afterwards.
        r.order.append(r.store.append(st));
    }
    r.store.squeeze();
    return r;
}

// Takes up kept rows if the statement, parameters, read filter and table stamp all match, patches
// them if only the stamp differs, and reads everything otherwise. If the read throws, the query
// stays closed.
void Query::open()
{
    // With reuse on, this moves the rows of an open query into m_kept, so reopening goes through
    // the same test as opening after a close.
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
    // Rows that were not taken up are freed before the full read, so old and new rows are not held
    // together.
    m_kept = Kept();
    if (!taken)
        m_res = read(m_reuse);
    m_open = true;
    m_narrowing = Narrowing();
    rebuildVisible();
    // With no visible row the current row is -1 and eof() holds at once. Listeners learn of the
    // new position from reset(), as currentChanged() is not emitted here.
    m_current = m_visible.isEmpty() ? -1 : 0;
    emit reset();
}

// Runs m_sql itself, not the planned form open() reads, and steps to the end because a statement
// may also return rows; those are discarded.
int Query::exec()
{
    close();
    Statement st = m_conn.statement(m_sql);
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
    // Rows with pending edits are not kept, since they hold values the tables do not have.
    if (m_reuse && m_open && m_pending.isEmpty()) {
        m_kept.valid = true;
        m_kept.sql = m_sql;
        m_kept.params = m_params;
        m_kept.readFilter = m_readFilter;
        m_kept.result = std::move(m_res);
    }
    m_open = false;
    // Gives m_res a defined empty state after the move above. The filter and the sort are left
    // alone and apply again at the next open().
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

// A visible row leads through m_visible to a place in `order`, and from there to the stored row:
// with m_visible {2, 5} and order[5] = 7, row 1 reads stored row 7. Outside the rows or columns
// the result is an invalid QVariant.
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

// A cell outside the result counts as null, in line with the invalid value value() gives for it.
bool Query::isNull(int row, int column) const
{
    if (row < 0 || row >= m_visible.size() || column < 0 || column >= m_res.columns.size())
        return true;
    return m_res.store.isNull(m_res.order[m_visible[row]], column);
}

void Query::setCurrentRow(int row)
{
    // A row out of range leaves the current one as it is, or gives -1 when no row is visible.
    int r = (row >= 0 && row < m_visible.size()) ? row : (m_visible.isEmpty() ? -1 : m_current);
    if (r == m_current)
        return;
    m_current = r;
    emit currentChanged(r);
}

// Emits even when the row stays the same, unlike setCurrentRow().
bool Query::first()
{
    m_current = m_visible.isEmpty() ? -1 : 0;
    emit currentChanged(m_current);
    return m_current == 0;
}

// open() already makes row 0 current, so a loop uses that row before its first call here.
bool Query::next()
{
    if (m_current < 0)
        return false;
    ++m_current;
    if (m_current >= m_visible.size()) {
        // Stops one past the last row, where eof() holds, and does so without a signal. With 3
        // rows the position becomes 3 and further calls leave it there.
        m_current = int(m_visible.size());
        return false;
    }
    emit currentChanged(m_current);
    return true;
}

// An unknown name throws, where value() would return an invalid QVariant; a closed query has no
// columns, so there every name throws. Past the last row a known name gives an invalid QVariant.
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
