#pragma once
// A prepared statement lent by the connection's cache, given back reset when it goes.
#include <QString>

class Connection;
struct sqlite3_stmt;

// Holds a statement of Connection::statement(): bind, step, and let it go out of scope. It goes
// back to the connection's cache reset and with its bindings cleared, so the next run of the same
// text binds it again instead of preparing it. It must not outlive its connection.
class Statement {
public:
    Statement() = default;
    Statement(Statement&& o) noexcept;
    Statement& operator=(Statement&& o) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    sqlite3_stmt* get() const { return m_st; }
    operator sqlite3_stmt*() const { return m_st; }

private:
    friend class Connection;
    Statement(Connection* conn, sqlite3_stmt* st, const QString& sql)
        : m_conn(conn)
        , m_st(st)
        , m_sql(sql)
    {
    }
    void release();

    Connection* m_conn = nullptr;
    sqlite3_stmt* m_st = nullptr;
    QString m_sql;
};
