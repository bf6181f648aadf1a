#pragma once
#include "change.h"
#include "statement.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// The one connection to the encrypted database file.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file with the given key. Throws DbError with the engine's text when the
    // file is missing, is not a database or the key is wrong.
    void open(const QString& path, const QByteArray& key);
    // Creates a new encrypted file (used by deployment only).
    void create(const QString& path, const QByteArray& key);
    void close();
    // Opens the file last opened again, with the same key: after maintenance replaced the file.
    void reopen();
    // Opens (or, with create, makes) another file with the key `other` was opened with: a backup
    // written or checked beside the open database. The key itself never leaves the connections.
    void openWithKeyOf(const Connection& other, const QString& path, bool create = false);
    bool isOpen() const { return m_db != nullptr; }
    const QString& path() const { return m_path; }

    // Runs one or more statements without parameters.
    void execScript(const QString& sql);

    // Prepares a statement; throws DbError on failure. Caller finalises. With `tables` given, the
    // tables the statement reads are added to it.
    sqlite3_stmt* prepare(const QString& sql, QList<QByteArray>* tables = nullptr);
    // The statement for `sql` from the connection's cache of prepared statements: prepared only when
    // the cache holds none of that text free (the least recently used one makes room), otherwise
    // the one prepared before, to be bound again. Throws DbError as prepare() does; with `tables`
    // given, the tables the statement reads are added to it. Statements that change the schema
    // and pragmas are never kept.
    Statement statement(const QString& sql, QList<QByteArray>* tables = nullptr);
    // How many statements the engine compiled for this connection so far (prepare() and the
    // statements the cache had to prepare): benchmarks and tests read it to see that a loop
    // prepares its statement once.
    quint64 prepareCount() const { return m_prepares; }
    sqlite3* handle() const { return m_db; }
    QString lastError() const;
    int changes() const;

    // Changes whenever the data could have changed: on every row written through this connection
    // (even one rolled back), on every open or close and when the data was replaced as a whole.
    // Lets a query keep rows that are still current.
    struct ReadStamp {
        quint64 generation = 0;
        quint64 version = 0;
        bool operator==(const ReadStamp&) const = default;
    };
    ReadStamp readStamp() const;
    // The same for the rows of the given tables only: writes to other tables leave it alone.
    ReadStamp readStamp(const QList<QByteArray>& tables) const;
    // How many rows of the table were written so far, and the row ids written since that count
    // was `since` (a row once for every write, oldest first). Nothing when they are no longer
    // known: too many writes since, or the data was replaced or reopened.
    struct RowWrite {
        qint64 rowid;
        int op; // SQLITE_INSERT, SQLITE_UPDATE or SQLITE_DELETE
    };
    quint64 tableVersion(const QByteArray& table) const;
    std::optional<QVector<RowWrite>> rowsWrittenSince(const QByteArray& table, quint64 since) const;
    // Tells readers that the data changed behind the engine's row reports (a restore, a copy
    // written into the file): every kept row is read again.
    void dataReplaced()
    {
        ++m_generation;
        m_tables.clear();
    }

    // Tests may make a statement fail before it runs, to prove that an operation rolls back.
    using FailureInjector = std::function<bool(const QString& sql)>;
    void setFailureInjector(FailureInjector f) { m_injector = std::move(f); }
    void checkInjectedFailure(const QString& sql) const;

    // Savepoint bookkeeping for Transaction.
    int beginSavepoint();
    void releaseSavepoint(int id);
    void rollbackSavepoint(int id);
    bool inTransaction() const { return m_depth > 0; }

    // Notes what a write changed. Inside a transaction the note waits for the outermost commit
    // (a savepoint hands its notes to the enclosing one, a rollback drops them); outside one it is
    // published at once.
    void note(Subject subject, const QString& key);
    // Receives the notes of every outermost commit, without repeats, after the commit succeeded.
    using ChangeObserver = std::function<void(const ChangeList&)>;
    void setChangeObserver(ChangeObserver o) { m_observer = std::move(o); }
    const ChangeObserver& changeObserver() const { return m_observer; }
    // Publishes what the last outermost commit noted; Transaction calls it once it is done.
    void publishCommitted();

private:
    friend class Statement;
    sqlite3_stmt* compile(const QString& sql, QList<QByteArray>* tables);
    void giveBack(const QString& sql, sqlite3_stmt* st);
    void dropStatements();
    void openImpl(const QString& path, const QByteArray& key, int flags);
    static void rowWritten(void* self, int op, const char* database, const char* table, qint64 rowid);
    static int authorize(
        void* self, int action, const char* a, const char* b, const char* db, const char* trigger);
    // What the engine reported of each table's written rows since the connection was opened.
    struct TableLog {
        quint64 version = 0; // rows written
        quint64 logStart = 0; // version at the first row id kept in `rows`
        QVector<RowWrite> rows;
    };
    static constexpr int kLoggedRows = 20000;
    QHash<QByteArray, TableLog> m_tables;
    QList<QByteArray>* m_readTables = nullptr; // collects tables read while preparing
    QByteArray m_dropping; // the table a drop statement being prepared removes
    sqlite3* m_db = nullptr;
    QString m_path;
    QByteArray m_key;
    FailureInjector m_injector;
    int m_depth = 0;
    int m_nextSavepoint = 0;
    // Why the engine rolled the open transaction back by itself; empty while it has not.
    mutable QString m_abandoned;
    quint64 m_generation = 0;
    quint64 m_prepares = 0;
    // Prepared statements by their text; a lent one is in use by a Statement.
    struct Cached {
        sqlite3_stmt* st = nullptr;
        QList<QByteArray> tables;
        quint64 generation = 0; // the schema generation it was prepared in
        quint64 used = 0;
        bool lent = false;
    };
    static constexpr int kCachedStatements = 128;
    QHash<QString, Cached> m_statements;
    quint64 m_uses = 0;
    QList<ChangeList> m_notes; // one list per open savepoint, innermost last
    ChangeList m_committed;
    ChangeObserver m_observer;
};

// Scope guard: everything between construction and commit() is stored together or not at all.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

private:
    Connection& m_conn;
    int m_id;
    bool m_done = false;
};
