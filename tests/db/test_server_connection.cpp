/*
 * Exercises the server connection from reading its connection string to surviving its loss, using
 * Qt Test and PostgreSQL. Tests that need live data first skip themselves when no test server is
 * configured, then start their own TestServer and work through its db() connection, so tables
 * named alike do not meet. Transactions are scope objects: the tests open them in nested blocks
 * and check that whatever was not committed is gone when the block ends. The rules for encryption,
 * passwords and server names are checked without a server. Those tests change environment
 * variables of the whole process, so each clears or restores what it touched.
 */
#include "db/deployment.h"
#include "db/server_connection.h"
#include "support/test_server.h"
#include <QtTest>

// The connection to a database server: values, bound parameters, savepoints, the engine's errors and
// the messages of a server that cannot be used.
class TestServerConnection : public QObject {
    Q_OBJECT
private slots:
    // One full row and one empty row go in through named parameters and are read back to fix the
    // type each column kind arrives as. Whole numbers come back as qlonglong, numeric and double
    // precision as double, and dates and timestamps as ISO text, so callers can treat them like
    // the values of the file database.
    void valuesComeBackAsTheDataLayersAndParametersAreBound()
    {
        SKIP_WITHOUT_TEST_SERVER();
        TestServer s;
        QVERIFY(s.start());
        auto& c = s.db();
        c.execScript(QStringLiteral(
            "create table \"行\" (\"编号\" bigint, \"金额\" numeric(14,2), \"日期\" date, "
            "\"时间\" timestamp(0), \"名称\" text, \"是否\" integer, \"数量\" double precision)"));
        // A text that would end the statement if it were pasted in is stored as it is.
        const QString hostile = QStringLiteral("x'); drop table \"行\"; --");
        // The number is 2^53 + 1, the first whole number a double cannot hold. If it passed
        // through a double anywhere on the way it would come back as 9007199254740992 and the
        // comparison below would fail. The bool is bound to an integer column and has to arrive
        // there as 1.
        c.exec(QStringLiteral("insert into [行] values(:bh,:je,:rq,:sj,:mc,:sf,:sl)"),
            { { "bh", qlonglong(9007199254740993LL) }, { "je", 699.3 }, { "rq", QDate(2026, 2, 28) },
                { "sj", QDateTime(QDate(2026, 3, 1), QTime(8, 5, 9)) }, { "mc", hostile }, { "sf", true },
                { "sl", 2.5 } });
        // An invalid QVariant is bound as null, and the six columns left out are null as well. The
        // "nulls last" in the select then fixes this row at index 1, behind the full one.
        c.exec(QStringLiteral("insert into [行] ([编号]) values(:bh)"), { { "bh", QVariant() } });
        const auto r = c.exec(QStringLiteral("select * from [行] order by [编号] nulls last"));
        QCOMPARE(r.size(), 2);
        QCOMPARE(r.columns, QStringList({ "编号", "金额", "日期", "时间", "名称", "是否", "数量" }));
        QCOMPARE(r.rows[0][0], QVariant(qlonglong(9007199254740993LL)));
        QCOMPARE(r.rows[0][1], QVariant(699.3));
        QCOMPARE(r.rows[0][2], QVariant(QStringLiteral("2026-02-28")));
        QCOMPARE(r.rows[0][3], QVariant(QStringLiteral("2026-03-01 08:05:09")));
        QCOMPARE(r.rows[0][4], QVariant(hostile));
        QCOMPARE(r.rows[0][5], QVariant(qlonglong(1)));
        QCOMPARE(r.rows[0][6], QVariant(2.5));
        for (const auto& v : r.rows[1].mid(1))
            QVERIFY(v.isNull());
        // A name used twice is one parameter; a missing one is refused before anything runs.
        QCOMPARE(c.exec(QStringLiteral("select count(*) from [行] where [编号]=:b or [编号]+1=:b+1"),
                      { { "b", qlonglong(9007199254740993LL) } })
                     .rows[0][0],
            QVariant(qlonglong(1)));
        // No value is given for :absent. The expected type is the general DbError, as this is a
        // mistake in the call and not an answer from the server.
        QVERIFY_THROWS_EXCEPTION(DbError, c.exec(QStringLiteral("select * from [行] where [编号]=:absent")));
    }

    // A ServerTransaction opened while another is active behaves as a savepoint inside it. Leaving
    // the scope without commit() undoes the work of that level, and committing an inner one only
    // hands its rows to the outer one, which still decides whether they are stored.
    void savepointsKeepOrDropTheirRows()
    {
        SKIP_WITHOUT_TEST_SERVER();
        TestServer s;
        QVERIFY(s.start());
        auto& c = s.db();
        c.execScript(QStringLiteral("create table t (n integer)"));
        // Uses execNative, which takes the server's own SQL, so the count does not depend on the
        // translation that exec() applies.
        auto count
            = [&] { return c.execNative(QStringLiteral("select count(*) from t")).rows[0][0].toInt(); };
        {
            ServerTransaction outer(c);
            c.exec(QStringLiteral("insert into t values(1)"));
            {
                ServerTransaction inner(c);
                c.exec(QStringLiteral("insert into t values(2)"));
            } // not committed: only its own row goes
            {
                ServerTransaction inner(c);
                c.exec(QStringLiteral("insert into t values(3)"));
                inner.commit();
            }
            outer.commit();
        }
        // Rows 1 and 3 are left: 2 went with the uncommitted inner scope, 3 was committed in its
        // own scope and then with the outer one.
        QCOMPARE(count(), 2);
        QVERIFY(!c.inTransaction());
        {
            // Both objects share one block here, and C++ destroys them in reverse order, so inner
            // ends before outer. Keep the declaration order: a savepoint has to be finished before
            // the transaction around it.
            ServerTransaction outer(c);
            c.exec(QStringLiteral("insert into t values(4)"));
            ServerTransaction inner(c);
            c.exec(QStringLiteral("insert into t values(5)"));
            inner.commit();
        } // the outer one not committed: its savepoint's rows go with it
        QCOMPARE(count(), 2);
        // A statement failing inside a savepoint spoils only that savepoint: the server's transaction
        // goes on once it is rolled back, and the outer rows are stored.
        {
            ServerTransaction outer(c);
            c.exec(QStringLiteral("insert into t values(7)"));
            // The try block has to enclose the inner transaction. Unwinding destroys inner, and so
            // rolls back to its savepoint, before the handler runs. Without that rollback
            // PostgreSQL would refuse the insert of 9, because a failed statement blocks its
            // transaction until it is rolled back.
            try {
                ServerTransaction inner(c);
                c.exec(QStringLiteral("insert into t values(8)"));
                c.exec(QStringLiteral("insert into no_such_table values(1)"));
                inner.commit();
            } catch (const ServerError& e) {
                // 42P01 is PostgreSQL's code for a table that does not exist, so the error comes
                // from the intended statement and not from the insert before it.
                QCOMPARE(e.sqlState(), QStringLiteral("42P01"));
            }
            c.exec(QStringLiteral("insert into t values(9)"));
            outer.commit();
        }
        // 1 and 3 were there from the first block, 7 and 9 belong to the outer transaction, and 8
        // fell with the savepoint. The list shows which rows survived, which a bare count would
        // not.
        QCOMPARE(c.execNative(QStringLiteral("select string_agg(n::text, ',' order by n) from t")).rows[0][0],
            QVariant(QStringLiteral("1,3,7,9")));
        // Takes the table back to rows 1 and 3, so that the count of 2 after the next block shows
        // that 6 was not kept.
        c.execScript(QStringLiteral("delete from t where n > 3"));
        // A failed statement carries the server's text and code, and the transaction keeps nothing.
        try {
            // The insert of 6 is valid by itself. It must still vanish, because the second insert
            // throws before commit() and tx is destroyed by the unwinding.
            ServerTransaction tx(c);
            c.exec(QStringLiteral("insert into t values(6)"));
            c.exec(QStringLiteral("insert into t values('not a number')"));
            tx.commit();
            QFAIL("a wrong value was accepted");
        } catch (const ServerError& e) {
            QCOMPARE(e.kind(), ServerError::Kind::Statement);
            // 22P02 is the code for text that cannot be read as the column's type. The server
            // quotes the rejected text in its message, which is why engineText() can be searched
            // for it.
            QCOMPARE(e.sqlState(), QStringLiteral("22P02"));
            QVERIFY2(e.engineText().contains(QLatin1String("not a number")), qPrintable(e.engineText()));
        }
        QCOMPARE(count(), 2);
        QVERIFY(!c.inTransaction());
    }

    // Kills the server process behind an open transaction and checks what the user is told, what
    // state the connection object is left in and what the database holds afterwards.
    void aDroppedConnectionInATransactionKeepsNothing()
    {
        SKIP_WITHOUT_TEST_SERVER();
        TestServer s;
        QVERIFY(s.start());
        auto& c = s.db();
        c.execScript(QStringLiteral("create table t (n integer)"));
        try {
            ServerTransaction tx(c);
            c.exec(QStringLiteral("insert into t values(1)"));
            // The order goes out over the separate admin connection, since c is the one to be cut.
            // The second argument makes the server wait up to 10000 ms for the process to end, so
            // the next insert meets a connection that is really gone and does not race with the
            // shutdown.
            s.admin().execNative(
                QStringLiteral("select pg_terminate_backend($1, 10000)"), { c.backendPid() });
            // This is where the loss is noticed. The exception leaves while tx is still open, so
            // tx is destroyed with no server left to receive a rollback, and it must cope with
            // that without throwing.
            c.exec(QStringLiteral("insert into t values(2)"));
            tx.commit();
            QFAIL("the statement after the connection was dropped succeeded");
        } catch (const ServerError& e) {
            QCOMPARE(e.kind(), ServerError::Kind::ConnectionLost);
            // The message has to name the server and state that no data was saved, so that the
            // user knows the whole entry must be made again.
            const QString msg = QString::fromUtf8(e.what());
            QVERIFY2(msg.contains(QStringLiteral("连接已断开")) && msg.contains(c.serverName())
                    && msg.contains(QStringLiteral("没有保存任何数据")),
                qPrintable(msg));
        }
        QVERIFY(!c.inTransaction());
        QVERIFY(!c.isOpen());
        // The lost connection can no longer be asked, so a second one looks at the table. It finds
        // 0 rows: even the insert that had succeeded was never committed.
        ServerConnection again;
        again.open(s.conninfo());
        QCOMPARE(again.execNative(QStringLiteral("select count(*) from t")).rows[0][0].toInt(), 0);
    }

    void aServerThatCannotBeUsedIsNamedWithoutThePassword_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("value");
        // The error kind travels through the data table as an int and is cast the same way for the
        // comparison.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("says");
        // libpq takes a host that begins with a slash as the folder of a local socket, so this
        // case fails without any network or name lookup.
        QTest::newRow("no server at the socket")
            << "host"
            << "/nonexistent-dispatch-socket" << int(ServerError::Kind::Unreachable)
            << "无法连接数据库服务器";
        QTest::newRow("unknown role")
            << "user"
            << "nobody_dispatch" << int(ServerError::Kind::LoginRefused) << "拒绝了登录";
        QTest::newRow("no such database")
            << "dbname"
            << "no_such_dispatch_db" << int(ServerError::Kind::NoDatabase) << "没有这个数据库";
    }
    // Starts from the admin connection string that otherwise works and sets one keyword wrongly,
    // so each failure has a single cause and should give exactly one error kind.
    void aServerThatCannotBeUsedIsNamedWithoutThePassword()
    {
        SKIP_WITHOUT_TEST_SERVER();
        QFETCH(QString, keyword);
        QFETCH(QString, value);
        QFETCH(int, kind);
        QFETCH(QString, says);
        const QString info = TestServer::withKeyword(TestServer::adminConninfo(), keyword, value);
        ServerConnection c;
        try {
            // The password is handed over beside the connection string, because parseConninfo
            // refuses one inside it. Its unusual text makes it easy to find if it ever leaked into
            // the message.
            c.open(info, "Secret-Pw-123");
            QFAIL("connected");
        } catch (const ServerError& e) {
            const QString msg = QString::fromUtf8(e.what());
            QCOMPARE(int(e.kind()), kind);
            QVERIFY2(msg.contains(says), qPrintable(msg));
            // Takes the part of the server's name before the first slash, for example
            // "db.local:6432" out of "db.local:6432/agency", so the check does not depend on how
            // the message words the database name.
            QVERIFY2(
                msg.contains(
                    ServerConnection::serverNameOf(ServerConnection::parseConninfo(info)).section('/', 0, 0)),
                qPrintable(msg));
            QVERIFY2(!msg.contains(QLatin1String("Secret-Pw-123")), qPrintable(msg));
        }
    }

    // A server reached over the network is reached encrypted: require by default, a weaker mode
    // refused before any connection is tried; a local socket needs no encryption.
    void theNetworkIsOnlyCrossedEncrypted_data()
    {
        QTest::addColumn<QString>("conninfo");
        QTest::addColumn<QString>("pghost");
        QTest::addColumn<QString>("pgsslmode");
        QTest::addColumn<QString>("mode"); // "" none needed, "refused"
        // sslmode=disable is accepted here, since a socket folder never leaves the machine. The
        // same setting with a host name is refused further down.
        QTest::newRow("a socket folder") << "host=/run/pg dbname=a sslmode=disable"
                                         << ""
                                         << ""
                                         << "";
        // With neither a host nor PGHOST, libpq falls back to its local socket, so no mode is
        // demanded.
        QTest::newRow("no host at all") << "dbname=a"
                                        << ""
                                        << ""
                                        << "";
        QTest::newRow("no mode given") << "host=db.local dbname=a"
                                       << ""
                                       << ""
                                       << "require";
        // Unlike a socket folder, the name localhost is reached through TCP, so it is held to the
        // same rule as a remote host.
        QTest::newRow("localhost is the network") << "host=localhost dbname=a"
                                                  << ""
                                                  << ""
                                                  << "require";
        QTest::newRow("an address") << "hostaddr=10.0.0.5 dbname=a"
                                    << ""
                                    << ""
                                    << "require";
        // libpq tries the hosts of a list in turn. One network host among them is enough to need
        // encryption, as the connection may end up there.
        QTest::newRow("a socket then a host") << "host=/run/pg,db.local dbname=a"
                                              << ""
                                              << ""
                                              << "require";
        QTest::newRow("verify-full") << "host=db.local sslmode=verify-full sslrootcert=/etc/ca.pem"
                                     << ""
                                     << ""
                                     << "verify-full";
        QTest::newRow("verify-ca") << "host=db.local sslmode=verify-ca"
                                   << ""
                                   << ""
                                   << "verify-ca";
        // With prefer libpq goes on without encryption if the server offers none, and with allow
        // it tries unencrypted first. Neither guarantees an encrypted connection, so both are
        // refused like disable.
        QTest::newRow("prefer") << "host=db.local sslmode=prefer"
                                << ""
                                << ""
                                << "refused";
        QTest::newRow("allow") << "host=db.local sslmode=allow"
                               << ""
                               << ""
                               << "refused";
        QTest::newRow("disable") << "host=db.local sslmode=disable"
                                 << ""
                                 << ""
                                 << "refused";
        QTest::newRow("the host from PGHOST") << "dbname=a"
                                              << "db.local"
                                              << ""
                                              << "require";
        QTest::newRow("a weak PGSSLMODE") << "host=db.local"
                                          << ""
                                          << "disable"
                                          << "refused";
        QTest::newRow("a strong PGSSLMODE") << "host=db.local"
                                            << ""
                                            << "verify-full"
                                            << "verify-full";
        // The connection string wins over the environment, as in libpq itself, so the weak
        // variable does no harm here.
        QTest::newRow("the string's mode over PGSSLMODE") << "host=db.local sslmode=verify-ca"
                                                          << ""
                                                          << "disable"
                                                          << "verify-ca";
    }
    // Turns both outcomes of sslModeFor() into one text, the mode or "refused", so that a single
    // column can hold the expectation.
    void theNetworkIsOnlyCrossedEncrypted()
    {
        QFETCH(QString, conninfo);
        QFETCH(QString, pghost);
        QFETCH(QString, pgsslmode);
        QFETCH(QString, mode);
        // qgetenv gives an empty array for an unset variable as well as for an empty one. Whether
        // it was set is therefore kept separately, so that the restoring below can tell the two
        // apart.
        const QByteArray oldHost = qgetenv("PGHOST"), oldMode = qgetenv("PGSSLMODE");
        const bool hadHost = qEnvironmentVariableIsSet("PGHOST"),
                   hadMode = qEnvironmentVariableIsSet("PGSSLMODE");
        auto set = [](const char* name, const QString& v) {
            // An empty column means that the variable is not set at all, not that it is set to
            // nothing.
            if (v.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, v.toUtf8());
        };
        set("PGHOST", pghost);
        set("PGSSLMODE", pgsslmode);
        const auto parts = ServerConnection::parseConninfo(conninfo);
        QString got;
        try {
            got = ServerConnection::sslModeFor(parts);
        } catch (const ServerError& e) {
            got = QStringLiteral("refused");
            // Each row that expects a refusal uses the host db.local, so the message can be
            // searched for that name.
            const QString msg = QString::fromUtf8(e.what());
            QCOMPARE(e.kind(), ServerError::Kind::Unencrypted);
            QVERIFY2(msg.contains(QStringLiteral("db.local")) && msg.contains(QStringLiteral("必须加密")),
                qPrintable(msg));
            // open() refuses it the same way, before it tries to connect.
            ServerConnection c;
            try {
                c.open(conninfo);
                QFAIL("an unencrypted connection was tried");
            } catch (const ServerError& o) {
                QCOMPARE(o.kind(), ServerError::Kind::Unencrypted);
            }
        }
        // The variables are put back before the last comparison, because a failing QCOMPARE
        // returns at once and would leave the changed values to the tests that follow.
        hadHost ? qputenv("PGHOST", oldHost) : qunsetenv("PGHOST");
        hadMode ? qputenv("PGSSLMODE", oldMode) : qunsetenv("PGSSLMODE");
        QCOMPARE(got, mode);
    }

    // Walks through the sources of the password in one folder: nothing at all, the key file alone,
    // the variable on top of the file, and a key file that others may read. The steps build on
    // each other, so their order matters.
    void thePasswordComesFromTheVariableOrAnOwnerOnlyKeyFile()
    {
        QTemporaryDir d;
        const QString dir = d.path() + QLatin1Char('/');
        // A variable inherited from the shell would win over the file and spoil the first two
        // checks.
        qunsetenv("DISPATCH_DB_PASSWORD");
        QString problem;
        // Neither: libpq reads its own password file.
        QCOMPARE(serverlogin::password(dir, &problem), QByteArray());
        QVERIFY(problem.isEmpty());
        QString error;
        QVERIFY(deployment::writeKeyFile(dir, "from-the-file", &error));
        QCOMPARE(serverlogin::password(dir, &problem), QByteArray("from-the-file"));
        // The key file is still in place, so this shows that the variable takes precedence over
        // it.
        qputenv("DISPATCH_DB_PASSWORD", "from-the-variable");
        QCOMPARE(serverlogin::password(dir, &problem), QByteArray("from-the-variable"));
        // Removed again, since otherwise it would hide the refusal of the key file tested next.
        qunsetenv("DISPATCH_DB_PASSWORD");
        // The owner can still read the file. Only the added read rights for group and others make
        // it unacceptable: the password comes back empty and the problem names the path without
        // giving away the content.
        QFile::setPermissions(deployment::keyFilePath(dir),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                | QFileDevice::ReadOther);
        QCOMPARE(serverlogin::password(dir, &problem), QByteArray());
        QVERIFY2(problem.contains(deployment::keyFilePath(dir))
                && !problem.contains(QLatin1String("from-the-file")),
            qPrintable(problem));
    }

    void aPasswordInTheConnectionStringAndADatabaseWithoutTheAgencyAreRefused()
    {
        // This check and the next one only parse text, so they stand before the skip and run on
        // machines without a test server too.
        QVERIFY_THROWS_EXCEPTION(
            ServerError, ServerConnection::parseConninfo(QStringLiteral("host=db.local password=abc")));
        QCOMPARE(ServerConnection::serverNameOf(ServerConnection::parseConninfo(
                     QStringLiteral("host=db.local port=6432 dbname=agency"))),
            QStringLiteral("db.local:6432/agency"));
        SKIP_WITHOUT_TEST_SERVER();
        TestServer s;
        QVERIFY(s.start());
        try {
            // start() gives an empty database without the agency's tables, so a working login
            // alone must not be enough to pass.
            s.db().requireAgencySchema();
            QFAIL("an empty database was taken for the agency's");
        } catch (const ServerError& e) {
            QCOMPARE(e.kind(), ServerError::Kind::NoAgencySchema);
            QVERIFY(QString::fromUtf8(e.what()).contains(s.db().serverName()));
        }
    }
};

// Runs without a GUI application object, so no display is needed. The .moc include below has to
// stay, because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestServerConnection)
#include "test_server_connection.moc"
