/*
 * Moves a small agency from an encrypted file database to an empty server database and back, and
 * checks what is refused on the way. fill() prepares the file, migrateTo() runs the move and
 * collects its report, line() picks single lines from that report, and rows() reads a table for
 * comparison. The failing cases break one thing at a time: a row changed between copying and
 * checking, a target already in use, or a value the server's column cannot hold. After a failed
 * check or conversion the target must be empty again.
 */
#include "admin/migrate.h"
#include "db/deployment.h"
#include "db/query.h"
#include "db/schema.h"
#include "db/server_schema.h"
#include "maint/restore.h"
#include "support/test_database.h"
#include "support/test_server.h"
#include <QTextStream>
#include <QtTest>

// `dispatch-admin migrate`: a file moved to an empty server database and back, the check of counts
// and money sums that keeps nothing on a difference, and the targets and values that are refused.
class TestServerMigrate : public QObject {
    Q_OBJECT

    // A small agency: a customer with amounts, moments and an empty date text, payments of which the
    // last was deleted (its number is not given out again), a text that would break a pasted statement.
    static void fill(TestDatabase& f)
    {
        // SQLite stores these dates as plain text, so the empty reminder date is accepted here and
        // only becomes a question when it meets a real date column.
        f.exec(QStringLiteral(
            "insert into [客户信息] ([合同号],[姓名],[上工日期],[日护理费],[缴费总额],[提醒日期],[说明]) "
            "values('010001','张三','2026-01-05 08:30:00',380,699.3,'','x''); drop table [客户信息]; --')"));
        for (const char* amount : { "100.1", "200.2", "0.3" })
            f.exec(
                QStringLiteral("insert into [客户现金记账] ([合同号],[收款日期],[实收金额],[下次缴费日期]) "
                               "values('010001','2026-01-05 09:00:00',%1,'2026-02-04')")
                    .arg(QString::fromLatin1(amount)));
        // Leaves payments 1 and 2, together 300.30, while the file's counter stays at 3. Numbering
        // that continued from the largest remaining number would give out 3 a second time.
        f.exec(QStringLiteral("delete from [客户现金记账] where [编号]=3"));
    }

    // Reads a table in the order of its row ids and the columns in the order of the schema, so
    // that two databases can be compared value by value.
    static QList<QVariantList> rows(Connection& c, const schema::Table& t)
    {
        Query q(c, QStringLiteral("select * from [%1] order by rowid").arg(t.name));
        q.open();
        QList<QVariantList> out;
        for (int r = 0; r < q.recordCount(); ++r) {
            QVariantList row;
            for (int i = 0; i < t.columns.size(); ++i) {
                QVariant v = q.value(r, i);
                // An empty date text is a null date on the server.
                const bool dated
                    = t.columns[i].kind == schema::Kind::Date || t.columns[i].kind == schema::Kind::DateTime;
                // Applied to both sides of the comparison: the original holds an empty text where
                // the copy that went through the server holds null, and the two must count as
                // equal.
                if (dated && v.toString().isEmpty())
                    v = QVariant();
                row.append(v);
            }
            out.append(row);
        }
        return out;
    }

    // The check's line of a table's count or money column, split into its words.
    static QStringList line(const QString& output, const QString& table, const QString& item)
    {
        // A line of interest has exactly five words: table, item, the file's value, the server's
        // value and the verdict. If none matches, the empty list makes the caller's comparison
        // fail.
        for (const QString& l : output.split(QLatin1Char('\n'))) {
            const QStringList words = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.size() == 5 && words[0] == table && words[1] == item)
                return words;
        }
        return {};
    }

    // Runs the move with the test file and server. The optional hook is called with the server
    // connection after the rows are copied and before they are checked, which lets a test create a
    // difference.
    static bool migrateTo(TestDatabase& f, TestServer& s, QString* output, QString* error,
        const migrate::BeforeCheck& hook = {})
    {
        QTextStream out(output);
        return migrate::toServer(f.dir(), TestDatabase::kKey, s.conninfo(), {}, out, error, hook);
    }

private slots:
    // The server is changed and then restored between the two directions, so the steps depend on
    // their order: check the copy, use up one more number, remove that row, move back, compare.
    void aFileGoesToTheServerAndBackWithEveryRow()
    {
        SKIP_WITHOUT_TEST_SERVER();
        TestDatabase f;
        QVERIFY(f.start());
        fill(f);
        TestServer s;
        QVERIFY(s.start());
        QString output, error;
        QVERIFY2(migrateTo(f, s, &output, &error), qPrintable(error + output));
        QCOMPARE(line(output, QStringLiteral("客户现金记账"), QStringLiteral("实收金额")),
            QStringList({ "客户现金记账", "实收金额", "300.30", "300.30", "相同" }));
        // fill() adds nothing to this table. Its 8 rows are part of a newly started test database,
        // so tables filled from the beginning are moved as well.
        QCOMPARE(line(output, QStringLiteral("民族"), QStringLiteral("行数")),
            QStringList({ "民族", "行数", "8", "8", "相同" }));
        QVERIFY(!output.contains(QStringLiteral("不同")));
        auto& c = s.db();
        // Amounts exact to the fen, an empty date null, moments typed, the hostile text as it was.
        QCOMPARE(
            c.execNative(QStringLiteral("select string_agg(\"实收金额\"::text, ' ' order by \"编号\") from "
                                        "\"客户现金记账\""))
                .rows[0][0],
            QVariant(QStringLiteral("100.10 200.20")));
        // The comparisons are made by the server itself, with a typed timestamp and a null test.
        // Reading the values back as text would not show whether the columns hold real moments and
        // nulls.
        const auto customer
            = c.execNative(QStringLiteral("select \"提醒日期\" is null, \"上工日期\" = timestamp '2026-01-05 "
                                          "08:30:00', \"说明\", \"缴费总额\"::text "
                                          "from \"客户信息\""));
        // The server's truth values arrive as the whole number 1.
        QCOMPARE(customer.rows[0][0], QVariant(qlonglong(1)));
        QCOMPARE(customer.rows[0][1], QVariant(qlonglong(1)));
        QCOMPARE(customer.rows[0][2], QVariant(QStringLiteral("x'); drop table [客户信息]; --")));
        QCOMPARE(customer.rows[0][3], QVariant(QStringLiteral("699.30")));
        // The next payment is number 4: the deleted third is not given out again.
        c.exec(QStringLiteral("insert into [客户现金记账] ([合同号]) values('010002')"));
        QCOMPARE(c.exec(QStringLiteral("select max([编号]) from [客户现金记账]")).rows[0][0],
            QVariant(qlonglong(4)));
        // Removes the extra payment so that the server holds the same rows as the file again, as
        // the comparison of all tables below needs. The number 4 stays used up, which the sequence
        // check at the end relies on.
        c.exec(QStringLiteral("delete from [客户现金记账] where [编号]=4"));
        QCOMPARE(serverschema::storedVersion(c), schema::kVersion);

        QTemporaryDir d;
        const QString back = d.filePath(QStringLiteral("back.kvb"));
        QTextStream out(&output);
        QVERIFY2(
            migrate::fromServer(s.conninfo(), {}, back, TestDatabase::kKey, out, &error), qPrintable(error));
        // The exported file holds the whole agency, so neither the group nor others may read it.
        QVERIFY((QFileInfo(back).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) == 0);
        // A backup as the embedded engine writes one: restore takes it.
        QCOMPARE(maint::checkBackup(f.db(), back), QString());
        Connection copy;
        copy.open(back, TestDatabase::kKey);
        // Goes through every table of the schema, so a table added there later is compared without
        // a change here.
        for (const auto& t : schema::tables())
            QCOMPARE(rows(copy, t), rows(f.db(), t));
        QCOMPARE(schema::storedVersion(copy), schema::kVersion);
        // The file's numbering also goes on after the server's last number (4, deleted there).
        Query next(copy, QStringLiteral("select seq from sqlite_sequence where name='客户现金记账'"));
        next.open();
        QCOMPARE(next.value(0, 0).toLongLong(), 4);
        // An existing file is never overwritten.
        QVERIFY(!migrate::fromServer(s.conninfo(), {}, back, TestDatabase::kKey, out, &error));
        QVERIFY2(error.contains(QStringLiteral("已存在")), qPrintable(error));
    }

    void aDifferenceFoundByTheCheckKeepsNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("differs");
        // The smallest possible change, one fen, leaves the number of rows alone. Only the sum can
        // reveal it: 300.30 against 300.31.
        QTest::newRow("an amount changed")
            << QStringLiteral(
                   "update \"客户现金记账\" set \"实收金额\" = \"实收金额\" + 0.01 where \"编号\" = 1")
            << QStringList({ "客户现金记账", "实收金额", "300.30", "300.31", "不同" });
        // The opposite case: one of 8 rows disappears, and the count has to show 7.
        QTest::newRow("a row gone") << QStringLiteral(
            "delete from \"民族\" where \"编号\" = (select min(\"编号\") from \"民族\")")
                                    << QStringList({ "民族", "行数", "8", "7", "不同" });
    }

    void aDifferenceFoundByTheCheckKeepsNothing()
    {
        SKIP_WITHOUT_TEST_SERVER();
        QFETCH(QString, change);
        QFETCH(QStringList, differs);
        TestDatabase f;
        QVERIFY(f.start());
        fill(f);
        TestServer s;
        QVERIFY(s.start());
        QString output, error;
        // The change runs after the copy, so the copying itself succeeds and only the check can
        // stop the move.
        QVERIFY(!migrateTo(f, s, &output, &error, [&](ServerConnection& c) { c.execScript(change); }));
        QVERIFY2(error.contains(QStringLiteral("核对发现不同")), qPrintable(error));
        QCOMPARE(line(output, differs[0], differs[1]), differs);
        // The word appears once in the whole report, so the one altered table is blamed and no
        // other line is drawn in.
        QCOMPARE(output.count(QStringLiteral("不同")), 1);
        // The tables and rows had already been created when the check failed. They must all be
        // gone, or a second attempt would be refused because the target is not empty.
        QVERIFY(serverschema::isEmpty(s.db()));
    }

    void aTargetThatIsNotEmptyIsRefused()
    {
        SKIP_WITHOUT_TEST_SERVER();
        TestDatabase f;
        QVERIFY(f.start());
        TestServer s;
        QVERIFY(s.start());
        // One unrelated table is enough to make the target count as used, whatever its name.
        s.db().execScript(
            QStringLiteral("create table \"别的\" (x integer); insert into \"别的\" values (1)"));
        QString output, error;
        QVERIFY(!migrateTo(f, s, &output, &error));
        QVERIFY2(error.contains(QStringLiteral("不是空的")) && error.contains(s.databaseName()),
            qPrintable(error));
        // Still only the one foreign table: the refusal came without leaving any of the agency's
        // tables behind.
        QCOMPARE(s.db()
                     .execNative(
                         QStringLiteral("select count(*) from pg_tables where schemaname = current_schema()"))
                     .rows[0][0],
            QVariant(qlonglong(1)));
    }

    // What the file holds but the server's column cannot take faithfully stops the move, named.
    void aValueThatCannotBeConvertedStopsTheMove_data()
    {
        // The values are SQL literals that are pasted into an update, so texts carry their own
        // quotes, while numbers and the blob stand bare. SQLite accepts them whatever type the
        // column declares, which is how such values can get into a real file.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        // February 2026 has 28 days, so this looks like a date but is none.
        QTest::newRow("no such day") << QStringLiteral("提醒日期") << QStringLiteral("'2026-02-30'");
        // A date column would drop the 10:00, so the value is refused rather than shortened.
        QTest::newRow("a time in a date")
            << QStringLiteral("提醒日期") << QStringLiteral("'2026-02-03 10:00:00'");
        QTest::newRow("no such hour")
            << QStringLiteral("上工日期") << QStringLiteral("'2026-01-05 25:00:00'");
        QTest::newRow("words for an amount") << QStringLiteral("日护理费") << QStringLiteral("'三百'");
        QTest::newRow("an amount too large") << QStringLiteral("缴费总额") << QStringLiteral("1e15");
        // Rounding 3.5 to a whole number would alter the value, so it counts as not convertible.
        QTest::newRow("a fraction of a count") << QStringLiteral("年龄") << QStringLiteral("3.5");
        QTest::newRow("bytes") << QStringLiteral("姓名") << QStringLiteral("x'00ff'");
    }

    void aValueThatCannotBeConvertedStopsTheMove()
    {
        SKIP_WITHOUT_TEST_SERVER();
        QFETCH(QString, column);
        QFETCH(QString, value);
        TestDatabase f;
        QVERIFY(f.start());
        fill(f);
        // The first customer stays valid and the second gets the bad value. The error therefore
        // has to point to row 2 and its contract number, not just to the table.
        f.exec(QStringLiteral("insert into [客户信息] ([合同号],[姓名]) values('010002','李四')"));
        f.exec(QStringLiteral("update [客户信息] set [%1]=%2 where [合同号]='010002'").arg(column, value));
        TestServer s;
        QVERIFY(s.start());
        QString output, error;
        QVERIFY(!migrateTo(f, s, &output, &error));
        for (const QString& part :
            { QStringLiteral("客户信息"), QStringLiteral("第 2 行（合同号 010002）"), column })
            QVERIFY2(error.contains(part), qPrintable(error));
        // Nothing may remain of the rows that could be converted, such as the first customer.
        QVERIFY(serverschema::isEmpty(s.db()));
    }
};

QTEST_GUILESS_MAIN(TestServerMigrate)
#include "test_server_migrate.moc"
