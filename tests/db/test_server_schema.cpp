/*
 * Checks the agency's schema on a live PostgreSQL server, mostly by holding it against a file
 * database built in the same test. Two catalogue readers bring both sides into one shape, a sorted
 * map from table to ordered columns, so they can be compared directly. exec takes the file's own
 * dialect, with bracketed names and last_insert_rowid(), while execNative takes PostgreSQL's, as
 * the catalogue queries need. The tests build their own servers and share no rows, and they start
 * with the skip macro so that nothing is opened where no test server is set up.
 */
#include "admin/deploy.h"
#include "auth/passwords.h"
#include "auth/permissions.h"
#include "db/schema.h"
#include "db/server_schema.h"
#include "support/test_database.h"
#include "support/test_server.h"
#include <QtTest>

// The schema `dispatch-admin init --server` makes: the file's tables and columns, the delivered rows,
// the version, and a database that already holds tables left alone.
class TestServerSchema : public QObject {
    Q_OBJECT

    // Table → its columns in order, read from the file's own catalogue.
    static QMap<QString, QStringList> fileCatalogue(TestDatabase& f)
    {
        QMap<QString, QStringList> out;
        // Names starting with sqlite belong to SQLite's own bookkeeping, such as sqlite_sequence,
        // and have no counterpart on the server.
        Query tables(f.db(),
            QStringLiteral("select [name] from sqlite_master where type='table' and "
                           "[name] not like 'sqlite%' order by [name]"));
        tables.open();
        for (int r = 0; r < tables.recordCount(); ++r) {
            const QString t = tables.value(r, 0).toString();
            // A limit of 0 still yields the column list, so an empty table reports its fields too,
            // in the order they were declared.
            Query cols(f.db(), QStringLiteral("select * from [%1] limit 0").arg(t));
            cols.open();
            out[t] = cols.fieldNames();
        }
        return out;
    }

    // The same map for the server, built from the current schema alone. It also fills types, which
    // must not be null, with entries keyed "table.column".
    static QMap<QString, QStringList> serverCatalogue(ServerConnection& c, QHash<QString, QString>* types)
    {
        QMap<QString, QStringList> out;
        const auto r = c.execNative(QStringLiteral(
            "select table_name, column_name, format_type(a.atttypid, a.atttypmod) from "
            "information_schema.columns "
            "join pg_attribute a on a.attrelid = format('%I.%I', table_schema, table_name)::regclass "
            "and a.attname = column_name where table_schema = current_schema() order by table_name, "
            "ordinal_position"));
        // Rows arrive by ordinal position within a table, so appending them keeps the column order
        // that the comparison relies on.
        for (const auto& row : r.rows) {
            out[row[0].toString()].append(row[1].toString());
            types->insert(row[0].toString() + QLatin1Char('.') + row[1].toString(), row[2].toString());
        }
        return out;
    }

private slots:
    void theServerHoldsTheFilesTablesColumnsAndRows()
    {
        SKIP_WITHOUT_TEST_SERVER();
        TestServer s;
        QVERIFY(s.startAgency(TestDatabase::kAdminPassword));
        TestDatabase file;
        QVERIFY(file.start());
        QHash<QString, QString> types;
        const auto onFile = fileCatalogue(file);
        const auto onServer = serverCatalogue(s.db(), &types);
        // Comparing the table names first catches a table that exists on the server alone; the
        // loop below walks the file's tables and would miss it.
        QCOMPARE(onServer.keys(), onFile.keys());
        for (auto it = onFile.begin(); it != onFile.end(); ++it)
            QCOMPARE(onServer.value(it.key()), it.value());
        // 48 tables in all. A table added to both sides passes the comparison above but fails here
        // until this sum is raised with it.
        QCOMPARE(onFile.size(), 10 + 17 + 20 + 1);
        // The stored types: amounts exact, dates and moments typed, the text keys without case.
        QCOMPARE(types.value("客户现金记账.实收金额"), QStringLiteral("numeric(14,2)"));
        // The precision of 0 means whole seconds are stored, without fractions.
        QCOMPARE(types.value("客户现金记账.收款日期"), QStringLiteral("timestamp(0) without time zone"));
        QCOMPARE(types.value("客户现金记账.下次缴费日期"), QStringLiteral("date"));
        QCOMPARE(types.value("客户信息.合同号"), QStringLiteral("citext"));
        QCOMPARE(types.value("客户信息.姓名"), QStringLiteral("text"));
        QCOMPARE(types.value("商品信息.库存数量"), QStringLiteral("double precision"));
        // Every table holds as many rows as in a delivered file.
        for (auto it = onFile.begin(); it != onFile.end(); ++it)
            QCOMPARE(
                s.db().exec(QStringLiteral("select count(*) from [%1]").arg(it.key())).rows[0][0].toInt(),
                file.count(it.key()));
        // Both sides must carry the version this program was built with, each read by its own
        // storedVersion.
        QCOMPARE(serverschema::storedVersion(s.db()), schema::kVersion);
        QCOMPARE(schema::storedVersion(file.db()), schema::kVersion);
        // There is no result to compare: the line passes by not throwing, since an exception
        // leaving a test function fails the test.
        s.db().requireAgencySchema();
    }

    void keysAreUniqueWithoutCaseAndRecordNumbersCount()
    {
        SKIP_WITHOUT_TEST_SERVER();
        TestServer s;
        QVERIFY(s.startAgency(TestDatabase::kAdminPassword));
        auto& c = s.db();
        // This key and the next differ in nothing but case, so a case-sensitive unique index would
        // accept both.
        c.exec(QStringLiteral("insert into [员工信息] ([编号],[姓名]) values('ab01','甲')"));
        try {
            c.exec(QStringLiteral("insert into [员工信息] ([编号],[姓名]) values('AB01','乙')"));
            QFAIL("a key differing only in case was stored twice");
        } catch (const ServerError& e) {
            // 23505 is PostgreSQL's code for a unique violation. Checking it keeps an insert that
            // failed for another reason, such as a wrong column name, from passing as a duplicate.
            QCOMPARE(e.sqlState(), QStringLiteral("23505"));
        }
        // Both relatives share one contract number, which is allowed here; the record number is
        // what tells them apart.
        c.exec(QStringLiteral("insert into [客户亲属] ([合同号],[姓名]) values('010001','甲')"));
        // Must follow its insert directly, before another insert moves the last number on. If this
        // row got 1, the next one has to get 2, which shows that the server numbers rows when 编号
        // is left out.
        const qint64 first = c.exec(QStringLiteral("select last_insert_rowid()")).rows[0][0].toLongLong();
        c.exec(QStringLiteral("insert into [客户亲属] ([合同号],[姓名]) values('010001','乙')"));
        QCOMPARE(
            c.exec(QStringLiteral("select [编号] from [客户亲属] where [姓名]='乙'")).rows[0][0].toLongLong(),
            first + 1);
    }

    void theSuperUserSignsInWithTheInitialPassword()
    {
        SKIP_WITHOUT_TEST_SERVER();
        TestServer s;
        QVERIFY(s.startAgency(TestDatabase::kAdminPassword));
        // The sign-in's own statement and password check, over the row the server holds.
        const auto r = s.db().exec(QStringLiteral("select * from [操作人员] where [操作人员]=:czry"),
            { { "czry", superUserName() } });
        QCOMPARE(r.size(), 1);
        const QString stored = r.value(0, QStringLiteral("操作密码")).toString();
        // The stored text must not be the password itself, so it can be checked through verify but
        // not by comparing strings.
        QVERIFY(stored != TestDatabase::kAdminPassword);
        QVERIFY(passwords::verify(stored, TestDatabase::kAdminPassword));
        // One extra character at the end must fail, which rules out a check that compares just the
        // beginning.
        QVERIFY(!passwords::verify(stored, TestDatabase::kAdminPassword + QLatin1Char('x')));
        // A fresh agency holds one row per entry of the permission catalogue. The cast gives both
        // sides the same type, which QCOMPARE requires.
        QCOMPARE(s.db().exec(QStringLiteral("select count(*) from [操作权限集合表]")).rows[0][0].toInt(),
            int(permissionCatalogue().size()));
    }

    // The agency's own role, without any right beyond owning its database, signs in with its password
    // (given, or from libpq's password file) and creates the schema; a wrong password is refused.
    void aRoleWithoutSuperuserRightsSignsInWithItsPasswordAndInits()
    {
        SKIP_WITHOUT_TEST_SERVER();
        // Declared before the guard and the test server because locals are destroyed in reverse
        // order: the guard keeps a reference to this connection and still needs it open when it
        // drops the role.
        ServerConnection roles;
        roles.open(TestServer::adminConninfo());
        // Dropped after the test's database, which it owns.
        struct DropRole {
            ServerConnection& c;
            QString name;
            ~DropRole()
            {
                // A destructor that lets an exception out ends the whole test program, so a role
                // that can't be dropped becomes a warning.
                try {
                    c.execScript(QStringLiteral("drop role if exists %1").arg(name));
                } catch (const std::exception& e) {
                    qWarning("test role %s not dropped: %s", qPrintable(name), e.what());
                }
            }
        };
        // Roles belong to the whole server and not to one database, so the process number keeps
        // two test runs at the same time from using one name.
        const DropRole role { roles,
            QStringLiteral("dispatch_desk_%1").arg(QCoreApplication::applicationPid()) };
        TestServer s;
        QVERIFY(s.start());
        // The leading drop clears a role left by an earlier process that had the same number.
        // Ownership of the database is the one thing that lets this role create the schema, as the
        // other rights are switched off explicitly.
        roles.execScript(QStringLiteral("drop role if exists %1; create role %1 login password 'Right-Pw-1' "
                                        "nosuperuser nocreatedb nocreaterole; alter database %2 owner to %1")
                             .arg(role.name, s.databaseName()));
        // The same server and database as s, with just the user replaced.
        const QString desk = TestServer::withKeyword(s.conninfo(), QStringLiteral("user"), role.name);
        ServerConnection c;
        try {
            // The wrong password goes first. A server that accepts it does not check passwords for
            // this role, and the rest of the test would prove nothing, so it is skipped there.
            c.open(desk, "Wrong-Pw-2");
            QSKIP("the test server lets this role in without checking its password");
        } catch (const ServerError& e) {
            const QString msg = QString::fromUtf8(e.what());
            QCOMPARE(e.kind(), ServerError::Kind::LoginRefused);
            // The message has to name the refused role so the user knows which login to correct,
            // and must not repeat the password that was tried.
            QVERIFY2(msg.contains(QStringLiteral("拒绝了登录")) && msg.contains(role.name), qPrintable(msg));
            QVERIFY2(!msg.contains(QLatin1String("Wrong-Pw-2")), qPrintable(msg));
        }
        QString error;
        // Two different passwords: the first signs the role in to the server, the second becomes
        // the one of the program's own super user.
        QVERIFY2(
            deploy::initServer(desk, "Right-Pw-1", TestDatabase::kAdminPassword, &error), qPrintable(error));
        // libpq's password file, readable by its owner only, serves when no password is given.
        QTemporaryDir d;
        const QString passfile = d.filePath(QStringLiteral("pgpass"));
        QFile f(passfile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The fields are host, port, database, user and password; a star matches any value, so the
        // line applies to this role wherever the server runs.
        f.write(QStringLiteral("*:*:*:%1:Right-Pw-1\n").arg(role.name).toUtf8());
        f.close();
        // On Unix, libpq ignores a password file that group or others can access, and the
        // connection would then fail for lack of a password.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Set just around the open, so that connections made afterwards in this process do not
        // pick up the file.
        qputenv("PGPASSFILE", passfile.toLocal8Bit());
        c.open(desk);
        qunsetenv("PGPASSFILE");
        c.requireAgencySchema();
        QCOMPARE(c.exec(QStringLiteral("select count(*) from [操作人员]")).rows[0][0].toInt(), 1);
        // Confirms that the session really is the restricted role. The boolean arrives from
        // execNative as the integer 0.
        QCOMPARE(c.execNative(QStringLiteral("select rolsuper from pg_roles where rolname = current_user"))
                     .rows[0][0],
            QVariant(qlonglong(0)));
        // Ends the role's session before the database, and then the role itself, are dropped.
        c.close();
    }

    void aDatabaseWithoutTheVersionIsUpgradedAndANewerOneRefused()
    {
        SKIP_WITHOUT_TEST_SERVER();
        TestServer s;
        QVERIFY(s.startAgency(TestDatabase::kAdminPassword));
        auto& c = s.db();
        // Without its version table a database counts as version 0, which is how one made before
        // versions were stored looks.
        c.exec(QStringLiteral("drop table [%1]").arg(schema::versionTable()));
        QCOMPARE(serverschema::storedVersion(c), 0);
        serverschema::upgrade(c);
        // The second call finds the current version and must change nothing; the count below would
        // be 2 if it added another version row.
        serverschema::upgrade(c);
        QCOMPARE(serverschema::storedVersion(c), schema::kVersion);
        QCOMPARE(c.exec(QStringLiteral("select count(*) from [%1]").arg(schema::versionTable()))
                     .rows[0][0]
                     .toInt(),
            1);
        // One above the program's version stands for a database already upgraded by a newer
        // program.
        c.exec(QStringLiteral("update [%1] set [版本]=:v").arg(schema::versionTable()),
            { { "v", schema::kVersion + 1 } });
        QVERIFY_THROWS_EXCEPTION(DbError, serverschema::upgrade(c));
        // The refusal must not leave a transaction open on the connection, and the newer version
        // number must survive it.
        QVERIFY(!c.inTransaction());
        QCOMPARE(serverschema::storedVersion(c), schema::kVersion + 1);
    }

    void aDatabaseThatHoldsTablesIsLeftAlone()
    {
        SKIP_WITHOUT_TEST_SERVER();
        TestServer s;
        QVERIFY(s.startAgency(TestDatabase::kAdminPassword));
        // A mark in the existing data: if init ran over this database, the name would be replaced
        // and the last check would fail.
        s.db().exec(QStringLiteral("update [用户信息] set [用户名称]='已在用'"));
        QString error;
        QVERIFY(!deploy::initServer(s.conninfo(), {}, QStringLiteral("another"), &error));
        QVERIFY2(error.contains(QStringLiteral("不是空的")), qPrintable(error));
        QCOMPARE(s.db().exec(QStringLiteral("select count(*) from [操作人员]")).rows[0][0].toInt(), 1);
        QCOMPARE(s.db().exec(QStringLiteral("select [用户名称] from [用户信息]")).rows[0][0].toString(),
            QStringLiteral("已在用"));
        // Any table of another program counts as well, and a failed init leaves nothing behind.
        TestServer other;
        // start, unlike startAgency, gives a database without the agency's tables, so the foreign
        // table is the sole reason for the refusal.
        QVERIFY(other.start());
        other.db().execScript(QStringLiteral("create table someone_elses (x integer)"));
        QVERIFY(!deploy::initServer(other.conninfo(), {}, QStringLiteral("another"), &error));
        // The one table left is someone_elses; a higher count would mean that init created tables
        // before it gave up.
        QCOMPARE(other.db()
                     .execNative(QStringLiteral("select count(*) from pg_tables where schemaname = "
                                                "current_schema()"))
                     .rows[0][0]
                     .toInt(),
            1);
    }
};

// Needs no windows, so it runs with a QCoreApplication and no display.
QTEST_GUILESS_MAIN(TestServerSchema)
#include "test_server_schema.moc"
