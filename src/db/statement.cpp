// The connection's cache of prepared statements and the Statement that lends one out.
#include "statement.h"
#include "connection.h"
#include "db_error.h"
#include <sqlcipher/sqlite3.h>
#include <utility>

Statement::Statement(Statement&& o) noexcept
    : m_conn(std::exchange(o.m_conn, nullptr))
    , m_st(std::exchange(o.m_st, nullptr))
    , m_sql(std::move(o.m_sql))
{
}

Statement& Statement::operator=(Statement&& o) noexcept
{
    if (this != &o) {
        release();
        m_conn = std::exchange(o.m_conn, nullptr);
        m_st = std::exchange(o.m_st, nullptr);
        m_sql = std::move(o.m_sql);
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

void Statement::release()
{
    if (m_st)
        m_conn->giveBack(m_sql, m_st);
    m_st = nullptr;
    m_conn = nullptr;
}

namespace {

// A pragma may work out its rows when it is prepared (a table's columns, say): never kept.
bool keepable(const QString& sql)
{
    const QStringView s = QStringView(sql).trimmed();
    return !s.startsWith(u"pragma", Qt::CaseInsensitive) && !s.startsWith(u"explain", Qt::CaseInsensitive);
}

} // namespace

Statement Connection::statement(const QString& sql, QList<QByteArray>* tables)
{
    if (!m_db)
        throw DbError(lastError(), sql);
    checkInjectedFailure(sql);
    auto it = m_statements.find(sql);
    if (it != m_statements.end() && !it->lent) {
        if (it->generation == m_generation) {
            it->lent = true;
            it->used = ++m_uses;
            if (tables)
                for (const auto& t : std::as_const(it->tables))
                    if (!tables->contains(t))
                        tables->append(t);
            return Statement(this, it->st, sql);
        }
        // Prepared before the schema or the data was replaced: prepared again below.
        sqlite3_finalize(it->st);
        m_statements.erase(it);
        it = m_statements.end();
    }
    const quint64 generation = m_generation;
    QList<QByteArray> read;
    sqlite3_stmt* st = compile(sql, &read);
    if (tables)
        for (const auto& t : std::as_const(read))
            if (!tables->contains(t))
                tables->append(t);
    // The same text already lent (a statement read while another of its text runs) gets a copy of
    // its own, finalised when given back; so does a statement that changed the schema generation,
    // whose next run must be seen by the engine's authoriser again, and a pragma.
    if (it == m_statements.end() && m_generation == generation && keepable(sql)) {
        if (m_statements.size() >= kCachedStatements) {
            auto oldest = m_statements.end();
            for (auto c = m_statements.begin(); c != m_statements.end(); ++c)
                if (!c->lent && (oldest == m_statements.end() || c->used < oldest->used))
                    oldest = c;
            if (oldest != m_statements.end()) {
                sqlite3_finalize(oldest->st);
                m_statements.erase(oldest);
            }
        }
        m_statements.insert(sql, Cached { st, read, m_generation, ++m_uses, true });
    }
    return Statement(this, st, sql);
}

void Connection::giveBack(const QString& sql, sqlite3_stmt* st)
{
    const auto it = m_statements.find(sql);
    if (it != m_statements.end() && it->st == st) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        it->lent = false;
        return;
    }
    // A copy of its own, or lent before the connection was closed.
    sqlite3_finalize(st);
}

void Connection::dropStatements()
{
    // A statement still lent is finalised when given back: the engine closes the file then.
    for (const Cached& c : std::as_const(m_statements))
        if (!c.lent)
            sqlite3_finalize(c.st);
    m_statements.clear();
}
