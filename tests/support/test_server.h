#pragma once
// A database of its own on the test server named by DISPATCH_TEST_SERVER, dropped at the end.
#include "db/server_connection.h"
#include <QString>

// Skips the test (cleanly, as passed) when no test server is given.
#define SKIP_WITHOUT_TEST_SERVER()                                                                           \
    do {                                                                                                     \
        if (TestServer::adminConninfo().isEmpty())                                                           \
            QSKIP("DISPATCH_TEST_SERVER is not set: no database server to test against");                    \
    } while (false)

class TestServer {
public:
    // $DISPATCH_TEST_SERVER: a role that may create databases.
    static QString adminConninfo();
    // The connection string with one keyword set (or replaced).
    static QString withKeyword(const QString& conninfo, const QString& keyword, const QString& value);

    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Creates an empty database and connects to it. False (with a test warning) when it cannot.
    bool start();
    // The same, then the agency's schema and delivered rows created on it as `init --server` does,
    // the super user signing in with `adminPassword`.
    bool startAgency(const QString& adminPassword);
    const QString& conninfo() const { return m_conninfo; }
    const QString& databaseName() const { return m_name; }
    ServerConnection& db() { return m_db; }
    // A connection as the administrator to the server's maintenance database.
    ServerConnection& admin() { return m_admin; }

private:
    QString m_name;
    QString m_conninfo;
    ServerConnection m_admin;
    ServerConnection m_db;
};
