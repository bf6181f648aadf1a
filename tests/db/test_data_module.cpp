/*
 * Each test starts a TestProgram of its own, writes rows through exec() or a Query, and then
 * drives the queries of dm(): parameters first, then open(), then a filter or an edit. Results are
 * checked from two sides, through the query's rows and through count() or scalar() on the tables,
 * because a query can show an edit that is not yet stored. Plans, cache size and error text come
 * from the engine itself. Expected counts rest on the inserts of the same test and on what a new
 * database already holds.
 */
#include "db/db_error.h"
#include "dispatch/TsxgcxForm.h"
#include "support/fixture.h"
#include "ui/grid.h"
#include "ui/main/desk_match.h"
#include <QtTest>
#include <sqlcipher/sqlite3.h>

// The shared queries over a delivered database: filters, the empty key, periods, edits and transactions.
class TestDataModule : public QObject {
    Q_OBJECT

    static void addCustomer(TestProgram& t, const QString& hth, const QString& name,
        const QString& phone = {}, const QString& room = {})
    {
        t.exec(
            "insert into [客户信息] ([合同号],[状态],[姓名],[联系电话],[房间号]) values(:h,'上工',:n,:p,:r)",
            { { "h", hth }, { "n", name }, { "p", phone }, { "r", room } });
    }

private slots:
    void filtersTakeTypedTextLiterally_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("quote") << "O'Bri" << QStringList { "010001" };
        QTest::newRow("double quote") << "\"老\"" << QStringList { "010002" };
        // Read as a LIKE wildcard, 50% would also find the phone 5000 of customer 010007, and a_b
        // in the next row would find the room axb; both must be taken as typed.
        QTest::newRow("percent") << "50%" << QStringList { "010003" };
        QTest::newRow("underscore") << "a_b" << QStringList { "010004" };
        QTest::newRow("star") << "*" << QStringList { "010005" };
        // In a GLOB pattern [1] stands for the character 1 alone, so brackets too have to be
        // matched as typed.
        QTest::newRow("brackets") << "[1]" << QStringList { "010006" };
        QTest::newRow("case") << "o'bRI" << QStringList { "010001" };
        QTest::newRow("blank around") << "  [1] " << QStringList { "010006" };
        QTest::newRow("nothing") << "zzz" << QStringList {};
    }
    void filtersTakeTypedTextLiterally()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        TestProgram t;
        QVERIFY(t.start());
        addCustomer(t, "010001", "O'Brien");
        addCustomer(t, "010002", "\"老\"张");
        addCustomer(t, "010003", "李", "50%off");
        addCustomer(t, "010004", "王", {}, "a_b");
        addCustomer(t, "010005", "赵*");
        addCustomer(t, "010006", "钱", {}, "房[1]");
        addCustomer(t, "010007", "ab", "5000", "axb");
        Query& q = t.dm().ADODS_mainkhxx;
        q.open();
        q.setFilter(deskMatch(typed));
        QStringList got;
        for (int r = 0; r < q.recordCount(); ++r)
            got.append(q.value(r, "合同号").toString());
        QCOMPARE(got, expected);
        // The same condition as a single-column filter.
        q.setFilter(Filter().contains("合同号", "0100").equals("姓名", "ab"));
        QCOMPARE(q.recordCount(), 1);
        q.clearFilter();
        QCOMPARE(q.recordCount(), 7);
    }

    // A detail query with no matching customer still has to give the grid its headings. SQLite
    // knows a statement's result columns once it is prepared, so they are there with no row read.
    void emptyKeyGivesEveryColumnAndNoRow()
    {
        TestProgram t;
        QVERIFY(t.start());
        for (Query* q : { &t.dm().ADOQ_mainsgcx, &t.dm().ADOQ_mainkhjf, &t.dm().ADOQ_mainjcdj,
                 &t.dm().ADOQ_maintsfw, &t.dm().ADOQ_mainkhhl, &t.dm().ADOQ_mainkhqs }) {
            q->close();
            q->setParam("hth", "XXXYYYZZZ");
            q->open();
            DataGrid grid;
            grid.setQuery(q);
            QCOMPARE(grid.model()->rowCount(), 0);
            QVERIFY2(grid.model()->columnCount() >= 6, qPrintable(q->objectName()));
            QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), q->fieldNames().first());
        }
        QCOMPARE(t.dm().ADOQ_mainsgcx.fieldNames().size(), 11);
    }

    // The plan the engine makes for a statement, one step a line.
    static QString plan(TestProgram& t, const QString& sql)
    {
        // In SQLite's plan rows the fourth column, index 3, holds the readable step. Parameters
        // can stay unbound, since the statement is explained and not run.
        Statement st = t.db().statement(QStringLiteral("explain query plan ") + sql);
        QStringList steps;
        while (sqlite3_step(st) == SQLITE_ROW)
            steps.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))));
        return steps.join(QLatin1Char('\n'));
    }

    // Placements and wage lines name their customer and caregiver by keys that are compared without
    // regard to case; the joins look them up through the keys' own indexes.
    void keyJoinsIgnoreCaseAndUseTheKeyIndexes()
    {
        TestProgram t;
        QVERIFY(t.start());
        // The keys are stored as AB0001 and h001, while the placement and the wage line say ab0001
        // and H001. A join that compared case would find neither name.
        t.exec("insert into [客户信息] ([合同号],[状态],[姓名]) values('AB0001','上工','张桂兰')");
        t.exec("insert into [员工信息] ([编号],[状态],[姓名]) values('h001','上工','李秀英')");
        t.exec("insert into [护工上工明细] ([合同号],[状态],[护工编号],[上工日期]) "
               "values('ab0001','上工','H001','2024-03-01 08:00:00')");
        t.exec("insert into [支付工资明细] ([护工上工编号],[护工编号],[合同号],[工资是否领取],[支付金额]) "
               "values(1,'H001','ab0001','否',100)");
        Query& s = t.dm().ADOQ_mainsgcx;
        s.setParam("hth", "ab0001");
        s.open();
        QCOMPARE(s.recordCount(), 1);
        QCOMPARE(s.field("客户姓名").toString(), QStringLiteral("张桂兰"));
        QCOMPARE(s.field("护理员").toString(), QStringLiteral("李秀英"));
        Query& p = t.dm().ADOQ_hgsgqd;
        // Both ends are the same day and the placement starts at 08:00, so the row comes only if
        // the period runs past midnight at the start of its last day.
        p.setParam("time1", "2024-03-01");
        p.setParam("time2", "2024-03-01");
        p.open();
        QCOMPARE(p.recordCount(), 1);
        QCOMPARE(p.field("客户姓名").toString(), QStringLiteral("张桂兰"));
        Query& w = t.dm().ADOQ_zfgzmx;
        w.setParam("sgbh", 1);
        w.open();
        QCOMPARE(w.field("员工姓名").toString(), QStringLiteral("李秀英"));
        Query& z = t.dm().ADOQ_zfgzqd;
        z.setParam("sflq", "否");
        z.open();
        QCOMPARE(z.field("护工姓名").toString(), QStringLiteral("李秀英"));
        Query onOff(t.db(), TsxgcxForm::statement());
        onOff.open();
        QCOMPARE(onOff.recordCount(), 1);
        QCOMPARE(onOff.field("客户姓名").toString(), QStringLiteral("张桂兰"));
        QCOMPARE(onOff.field("护工姓名").toString(), QStringLiteral("李秀英"));
        // No statement makes the engine build an index of its own for the join.
        for (Query* q : { &s, &p, &w, &z, &onOff }) {
            // AUTOMATIC in a plan step marks an index that SQLite builds for one run and then
            // drops. It appears when no stored index suits the join, for instance because the
            // collations differ.
            const QString steps = plan(t, q->sql());
            QVERIFY2(!steps.contains(QLatin1String("AUTOMATIC")), qPrintable(q->objectName() + ": " + steps));
        }
        // The daily reminder reads the customers at work by status and date, not every customer.
        const QString reminder = plan(t, t.dm().ADOQ_khqftx.sql());
        // The plan text is matched literally, so renaming the index or reordering its columns
        // fails here. SQLite prints < for <= as well, so this does not tell whether the given day
        // itself is included; periodsIncludeTheirFirstAndLastDay() checks that.
        QVERIFY2(reminder.contains(QStringLiteral("ix_客户信息_状态_提醒日期 (状态=? AND 提醒日期<?)")),
            qPrintable(reminder));
    }

    // The desk keeps every customer's row itself: reading them leaves the engine's cache small (and
    // its size as it was), where another list of the same rows leaves the pages cached.
    void theDeskListDoesNotFillTheEngineCache()
    {
        TestProgram t;
        QVERIFY(t.start());
        {
            Transaction tx(t.db());
            Query add(t.db(),
                QStringLiteral("insert into [客户信息] ([合同号],[姓名],[备注]) values(:h,'客户',:b)"));
            // 3000 notes of 2000 characters make about 6 million bytes, well over the 3 MiB
            // (3,145,728 bytes) that the cache must stay under after the desk list is read.
            const QString note(2000, QLatin1Char('x'));
            for (int i = 0; i < 3000; ++i) {
                add.setParam(QStringLiteral("h"), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
                add.setParam(QStringLiteral("b"), note);
                add.exec();
            }
            tx.commit();
        }
        const auto cacheUsed = [&t] {
            int now = 0, highest = 0;
            sqlite3_db_status(t.db().handle(), SQLITE_DBSTATUS_CACHE_USED, &now, &highest, 0);
            return now;
        };
        Query& desk = t.dm().ADODS_mainkhxx;
        desk.open();
        QCOMPARE(desk.recordCount(), 3000);
        QVERIFY2(cacheUsed() < 3 * 1024 * 1024, qPrintable(QString::number(cacheUsed())));
        // A negative cache_size counts KiB, so this is 128 MiB. The setting has room for all these
        // rows, so the small figure above does not come from a small cache left set.
        QCOMPARE(t.scalar("pragma cache_size").toInt(), -131072);
        // The same 3000 rows read by the other query do stay cached, which shows that the limit
        // above means something. This has to come second, since its cached pages would spoil the
        // first measurement.
        t.dm().ADODS_khxx.open();
        QCOMPARE(t.dm().ADODS_khxx.recordCount(), 3000);
        QVERIFY2(cacheUsed() > 6 * 1024 * 1024, qPrintable(QString::number(cacheUsed())));
    }

    // The days are written as text, and 2024-03-31 23:59:59 sorts after plain 2024-03-31. A period
    // given as two dates would lose nearly all of its last day if the query compared them without
    // allowing for the time.
    void periodsIncludeTheirFirstAndLastDay()
    {
        TestProgram t;
        QVERIFY(t.start());
        // Date-time column: the first moment of the first day and the last of the last day.
        const QStringList moments { "2024-02-29 23:59:59", "2024-03-01 00:00:00", "2024-03-15 12:00:00",
            "2024-03-31 23:59:59", "2024-04-01 00:00:00" };
        // Receipts are numbered from 1 in order of time, so 2, 3 and 4 fall in March, and 4 is the
        // last second of the 31st.
        int n = 0;
        for (const auto& m : moments)
            t.exec("insert into [客户现金记账] ([合同号],[收款日期],[单号]) values('010001',:t,:d)",
                { { "t", m }, { "d", QString::number(++n) } });
        Query& q = t.dm().ADOQ_khjftj;
        q.setParam("time1", "2024-03-01");
        q.setParam("time2", "2024-03-31");
        q.open();
        QCOMPARE(q.recordCount(), 3);
        // Date column.
        for (const char* d : { "2024-02-29", "2024-03-01", "2024-03-31", "2024-04-01" })
            t.exec("insert into [客户特殊服务] ([合同号],[服务日期]) values('010001',:d)",
                { { "d", QString::fromUtf8(d) } });
        Query& s = t.dm().ADOQ_tsfw;
        s.setParam("time1", "2024-03-01");
        s.setParam("time2", "2024-03-31");
        s.open();
        QCOMPARE(s.recordCount(), 2);
        QCOMPARE(s.value(0, "服务日期").toString(), QStringLiteral("2024-03-01"));
        // The day's receipts: from the day to the same day.
        Query& r = t.dm().ADOQ_maxjfdh;
        r.setParam("time1", "2024-03-31");
        r.setParam("time2", "2024-03-31");
        r.open();
        QCOMPARE(r.field("单号").toString(), QStringLiteral("4"));
        // Reminders: on or before the given day.
        t.exec("insert into [客户信息] ([合同号],[状态],[提醒日期]) values('010001','上工','2024-03-10')");
        // One day past the given date, so left out. The next row is early enough, but its state is
        // 下工 and the zt parameter asks for 上工.
        t.exec("insert into [客户信息] ([合同号],[状态],[提醒日期]) values('010002','上工','2024-03-11')");
        t.exec("insert into [客户信息] ([合同号],[状态],[提醒日期]) values('010003','下工','2024-03-01')");
        Query& k = t.dm().ADOQ_khqftx;
        k.setParam("zt", "上工");
        k.setParam("txrq", "2024-03-10");
        k.open();
        QCOMPARE(k.recordCount(), 1);
        QCOMPARE(k.field("客户姓名").isNull(), true);
    }

    void deleteCurrentAndCachedEdits()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.addOperator("甲", "1");
        t.addOperator("乙", "2");
        Query& ops = t.dm().ADODS_gzry;
        ops.open();
        QCOMPARE(ops.recordCount(), 2);
        Query& p = t.dm().ADOQ_czqx;
        p.setParam("czry", "甲");
        p.open();
        QCOMPARE(p.recordCount(), 40);
        // The change is held in the query until applyUpdates(), so the table still counts no
        // nonzero value just after it.
        p.setValue(3, "操作权限", 1);
        QVERIFY(p.hasPendingUpdates());
        QCOMPARE(t.count("工作人员操作权限", "[操作权限]<>0"), 0);
        p.applyUpdates();
        QCOMPARE(t.count("工作人员操作权限", "[操作权限]<>0 and [操作人员]='甲'"), 1);
        // Counted without naming the operator, so a write that also hit the same function for
        // someone else would give 2.
        QCOMPARE(t.count("工作人员操作权限", "[操作权限]<>0 and [系统功能名称]=:f",
                     { { "f", p.value(3, "系统功能名称") } }),
            1);
        // Deleting the current row of a query without a record number removes exactly that row.
        ops.setCurrentRow(1);
        const QString second = ops.field("操作人员").toString();
        ops.deleteCurrent();
        QCOMPARE(ops.recordCount(), 1);
        QCOMPARE(t.count("操作人员", "[操作人员]=:n", { { "n", second } }), 0);
        // The list showed two operators and one is gone, yet the table still has two: it also
        // holds a row that the list leaves out.
        QCOMPARE(t.count("操作人员"), 2);
        // A filtered query deletes the row the operator sees.
        t.exec("insert into [客户亲属] ([合同号],[姓名]) values('1','a'),('1','b'),('1','c')");
        Query& qs = t.dm().ADOQ_khqs;
        qs.setParam("hth", "1");
        qs.open();
        // One row is shown but three are held, so the delete has to turn the shown position into
        // the right stored row.
        qs.setFilter(Filter().equals("姓名", "c"));
        qs.deleteCurrent();
        QCOMPARE(t.count("客户亲属"), 2);
        QCOMPARE(t.count("客户亲属", "[姓名]='c'"), 0);
    }

    void rolledBackTransactionLeavesNothing()
    {
        TestProgram t;
        QVERIFY(t.start());
        {
            // The guard rolls back when it goes out of scope uncommitted, so the counts are taken
            // after the closing brace.
            Transaction tx(t.db());
            t.exec("insert into [客户信息] ([合同号]) values('010001')");
            t.exec("insert into [护工上工明细] ([合同号]) values('010001')");
            // no commit
        }
        QCOMPARE(t.count("客户信息"), 0);
        QCOMPARE(t.count("护工上工明细"), 0);
        // A failing statement in the middle: the guard rolls the earlier ones back.
        t.db().setFailureInjector([](const QString& sql) { return sql.contains("客户现金记账"); });
        try {
            // tx is declared inside the try block, so unwinding rolls it back before the handler
            // runs.
            Transaction tx(t.db());
            t.exec("insert into [客户信息] ([合同号]) values('010002')");
            t.exec("insert into [客户现金记账] ([合同号]) values('010002')");
            tx.commit();
            QFAIL("the injected failure did not happen");
        } catch (const DbError& e) {
            QVERIFY(e.statement().contains("客户现金记账"));
        }
        t.db().setFailureInjector({});
        QCOMPARE(t.count("客户信息"), 0);
        {
            // This commit succeeds, so the two rollbacks did not leave the connection inside a
            // transaction.
            Transaction tx(t.db());
            t.exec("insert into [客户信息] ([合同号]) values('010003')");
            tx.commit();
        }
        QCOMPARE(t.count("客户信息"), 1);
    }

    void engineErrorsCarryTheEngineText()
    {
        TestProgram t;
        QVERIFY(t.start());
        try {
            t.exec("insert into [不存在] values(1)");
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY(e.engineText().contains("no such table"));
            QVERIFY(!e.engineText().contains(QString::fromUtf8(TestProgram::kKey)));
        }
    }
};

// The form with a GUI application object is needed here, since one of the tests creates a
// DataGrid.
QTEST_MAIN(TestDataModule)
#include "test_data_module.moc"
