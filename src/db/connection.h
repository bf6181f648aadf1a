#pragma once
#include "change.h"
#include <QString>
#include <QVariant>
#include <functional>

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

    // Prepares a statement; throws DbError on failure. Caller finalises.
    sqlite3_stmt* prepare(const QString& sql);
    sqlite3* handle() const { return m_db; }
    QString lastError() const;
    int changes() const;

    // Changes whenever the data could have changed: on every write through this connection (even
    // one rolled back) and on every open or close. Lets a query keep rows that are still current.
    struct ReadStamp {
        quint64 generation = 0;
        qint64 changes = -1;
        bool operator==(const ReadStamp&) const = default;
    };
    ReadStamp readStamp() const;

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
    // Publishes what the last outermost commit noted; Transaction calls it once it is done.
    void publishCommitted();

private:
    void openImpl(const QString& path, const QByteArray& key, int flags);
    sqlite3* m_db = nullptr;
    QString m_path;
    QByteArray m_key;
    FailureInjector m_injector;
    int m_depth = 0;
    int m_nextSavepoint = 0;
    quint64 m_generation = 0;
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
