#pragma once
// The connection to a PostgreSQL server holding the agency's database (libpq, no other layer).
#include "db_error.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct pg_conn;

// An error of the server or of the way to it. engineText() is the server's own text (or libpq's);
// what() the message shown to the operator, which names the server but never the password.
class ServerError : public DbError {
public:
    enum class Kind {
        Statement,
        Unreachable,
        LoginRefused,
        NoDatabase,
        NoAgencySchema,
        ConnectionLost,
        Unencrypted
    };
    ServerError(Kind kind, const QString& message, const QString& engineText, const QString& sqlState = {},
        const QString& statement = {})
        : DbError(message, statement)
        , m_kind(kind)
        , m_serverText(engineText)
        , m_sqlState(sqlState)
    {
    }
    Kind kind() const { return m_kind; }
    // The server's or libpq's text, without the program's explanation.
    const QString& serverText() const { return m_serverText; }
    // The five-character SQLSTATE of a statement's error ("23505" a duplicate key); empty otherwise.
    const QString& sqlState() const { return m_sqlState; }

private:
    Kind m_kind;
    QString m_serverText;
    QString m_sqlState;
};

// The rows of one statement, read whole. Values are the data layer's: integers as qlonglong, amounts
// and other numbers as double, dates as "yyyy-MM-dd" and moments as "yyyy-MM-dd HH:mm:ss" text (the
// forms the embedded file stores), text as QString, NULL as a null QVariant.
struct ServerRows {
    QStringList columns;
    QVector<QVector<QVariant>> rows;
    qint64 affected = 0; // rows an insert, update or delete changed
    int size() const { return int(rows.size()); }
    QVariant value(int row, const QString& column) const;
};

class ServerConnection {
public:
    ServerConnection() = default;
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Connects with a libpq connection string that holds no password (refused when it does); the
    // password is given separately, or, when empty, libpq finds it itself (its password file).
    // Throws ServerError naming the server when it cannot be reached, refuses the login or has no
    // such database.
    void open(const QString& conninfo, const QByteArray& password = {});
    void close();
    bool isOpen() const;
    // "host:port/database" for messages: never the password.
    const QString& serverName() const { return m_name; }
    const QString& conninfo() const { return m_conninfo; }
    // Throws ServerError::NoAgencySchema when the database holds no agency tables.
    void requireAgencySchema();

    // Statements in the program's dialect with named parameters (:name), translated once per text
    // (serverdialect::translate) and always bound, never pasted into the text.
    ServerRows exec(const QString& sql, const QVariantMap& params = {});
    // A statement already in the server's dialect, with positional parameters $1, $2…
    ServerRows execNative(const QString& sql, const QVariantList& params = {});
    // One or more statements of the server's dialect without parameters.
    void execScript(const QString& sql);

    // Savepoint bookkeeping for ServerTransaction: the outermost one is a transaction of its own.
    int beginSavepoint();
    void releaseSavepoint(int id);
    void rollbackSavepoint(int id);
    bool inTransaction() const { return m_depth > 0; }
    // The server process serving this connection (tests end it from another connection).
    int backendPid() const;

    // A parameter value as the text the server reads; false for NULL.
    static bool paramText(const QVariant& v, QByteArray* text);
    // The parts of a connection string; throws ServerError when it cannot be read or holds a password.
    static QHash<QString, QString> parseConninfo(const QString& conninfo);
    static QString serverNameOf(const QHash<QString, QString>& parts);
    // The sslmode a connection with these parts is made with: empty when every host is a local
    // socket (a path, or none given and $PGHOST none or a path), else the mode given (or $PGSSLMODE),
    // "require" when neither gives one. Throws ServerError::Unencrypted naming the server when a
    // mode weaker than require is asked for a server reached over the network.
    static QString sslModeFor(const QHash<QString, QString>& parts);

private:
    ServerRows run(const QString& sql, const QVariantList& params, const QString& shown);
    [[noreturn]] void fail(const QString& serverText, const QString& sqlState, const QString& sql);

    pg_conn* m_conn = nullptr;
    QString m_conninfo;
    QString m_name;
    int m_depth = 0;
    int m_nextSavepoint = 0;
    struct Translation {
        QString sql;
        QStringList params;
    };
    QHash<QString, Translation> m_translations;
};

// Scope guard: everything between construction and commit() is stored together or not at all.
class ServerTransaction {
public:
    explicit ServerTransaction(ServerConnection& c);
    ~ServerTransaction();
    ServerTransaction(const ServerTransaction&) = delete;
    ServerTransaction& operator=(const ServerTransaction&) = delete;
    void commit();
    void rollback();

private:
    ServerConnection& m_conn;
    int m_id;
    bool m_done = false;
};

namespace serverlogin {
// The server password of the program directory: $DISPATCH_DB_PASSWORD when set, else the key file
// (data/dispatch.key) when it exists, refused (with `problem` set) when others than its owner may
// read it; empty when neither is there, and libpq then reads its own password file.
QByteArray password(const QString& programDir, QString* problem);
} // namespace serverlogin
