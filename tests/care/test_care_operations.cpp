/*
 * Runs the special-service and care-note functions straight against a test database, with no
 * window involved, and checks the stored rows with SQL. The write tests go through add, update and
 * remove, while a ChangeRecorder on the same database collects the changes announced by the
 * commits. The recorder counts commits made after it is constructed, so the place where a test
 * creates it matters. Other tests read back: the price catalogue by name, and the named period
 * queries through their time1 and time2 parameters. Test functions start their own TestDatabase,
 * so they do not depend on each other's rows.
 */
#include "care/care_records.h"
#include "care/extra_services.h"
#include "db/db_error.h"
#include "support/change_recorder.h"
#include "support/test_database.h"
#include "support/yuan.h"
#include <QtTest>

// Writing special services and care notes, and the period queries of their statistics.
class TestCareOperations : public QObject {
    Q_OBJECT

    static specialservices::Service service(const QString& contract = QStringLiteral("010001"))
    {
        // The names, item and note carry outer blanks so that the add test can prove trimming. The
        // amount is 0.1 + 0.2, which in binary floating point is slightly more than 0.3, so that
        // it can prove rounding.
        return { contract, QStringLiteral("H001"), QStringLiteral(" 李秀英 "), QDate(2024, 3, 5),
            QStringLiteral(" 张桂兰 "), QStringLiteral(" 洗头 "), yuan(0.1 + 0.2),
            QStringLiteral("  含吹干 ") };
    }

private slots:
    void newServiceIsStoredTrimmedWithItsBookkeeping()
    {
        TestDatabase t;
        QVERIFY(t.start());
        ChangeRecorder changes(t.db());
        const int n = specialservices::add(t.db(), service(), QStringLiteral("王明"), QDate(2024, 3, 6));
        QVERIFY(n > 0);
        const QVariantMap key { { "bh", n } };
        // The column name is pasted into the SQL because a name cannot be bound; the row number
        // stays a bound parameter.
        auto col = [&](const char* c) {
            return t.scalar(
                QStringLiteral("select [%1] from [客户特殊服务] where [编号]=:bh").arg(QString::fromUtf8(c)),
                key);
        };
        QCOMPARE(col("合同号").toString(), QStringLiteral("010001"));
        QCOMPARE(col("护工编号").toString(), QStringLiteral("H001"));
        QCOMPARE(col("护理员").toString(), QStringLiteral("李秀英"));
        QCOMPARE(col("客户").toString(), QStringLiteral("张桂兰"));
        QCOMPARE(col("服务项目").toString(), QStringLiteral("洗头"));
        QCOMPARE(col("说明").toString(), QStringLiteral("含吹干"));
        QCOMPARE(col("服务日期").toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(col("状态").toString(), QStringLiteral("新增"));
        QCOMPARE(col("操作员").toString(), QStringLiteral("王明"));
        QCOMPARE(col("操作日期").toString(), QStringLiteral("2024-03-06"));
        QVERIFY(col("缴款日期").isNull());
        // QCOMPARE treats a null and an empty QString as equal, so this isNull check is what
        // proves that an empty string was stored and not NULL.
        QVERIFY(!col("缴款单号").isNull());
        QCOMPARE(col("缴款单号").toString(), QString());
        // 0.1 + 0.2 is written as 0.3, so it equals 0.3 in the file and in sums.
        QCOMPARE(t.count("客户特殊服务", "[金额]=0.3"), 1);
        // One add makes one commit with one change, keyed by the contract number.
        QCOMPARE(changes.commits, QList<ChangeList>({ { { Subject::SpecialService, "010001" } } }));
    }

    void modifyLeavesStatusOperatorAndPaymentColumns()
    {
        TestDatabase t;
        QVERIFY(t.start());
        const int n = specialservices::add(t.db(), service(), QStringLiteral("王明"), QDate(2024, 3, 6));
        // A status other than 新增 shows that update leaves the column alone; if it were reset, the
        // count below would be 0.
        t.exec("update [客户特殊服务] set [状态]='已结算'");
        ChangeRecorder changes(t.db());
        specialservices::Service moved = service(QStringLiteral("010002"));
        moved.amount = yuan(88.8);
        moved.item = QStringLiteral("陪诊");
        moved.customer = QStringLiteral("王建国");
        specialservices::update(t.db(), n, moved);
        QCOMPARE(
            t.count("客户特殊服务",
                "[合同号]='010002' and [客户]='王建国' and [服务项目]='陪诊' and [金额]=88.8 and "
                "[状态]='已结算' "
                "and [操作员]='王明' and [操作日期]='2024-03-06' and [缴款日期] is null and [缴款单号]=''"),
            1);
        // Both customers' lists changed.
        QCOMPARE(changes.commits.size(), 2);
        // The contract the row left comes first, then the one it joined. Reporting just 010002
        // would leave the list of 010001 out of date.
        QCOMPARE(changes.commits[0].first().key, QStringLiteral("010001"));
        QCOMPARE(changes.commits[1].first().key, QStringLiteral("010002"));
        specialservices::remove(t.db(), n);
        QCOMPARE(t.count("客户特殊服务"), 0);
        // Updating a removed row must throw OperationRefused. QFAIL is reached if the call returns
        // normally, and an exception of another type is not caught here.
        try {
            specialservices::update(t.db(), n, moved);
            QFAIL("a removed row was updated");
        } catch (const OperationRefused&) {
        }
    }

    void badDatesWriteNothing_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::newRow("empty") << QDate();
        // February 2024 ends on the 29th, so this QDate is invalid, like the empty one.
        QTest::newRow("malformed") << QDate(2024, 2, 30);
    }
    void badDatesWriteNothing()
    {
        QFETCH(QDate, date);
        TestDatabase t;
        QVERIFY(t.start());
        specialservices::Service s = service();
        s.date = date;
        QVERIFY_THROWS_EXCEPTION(
            OperationRefused, specialservices::add(t.db(), s, "王明", QDate(2024, 3, 6)));
        carerecords::Record r { "010001", date, "张桂兰", "平稳", "按时服药" };
        QVERIFY_THROWS_EXCEPTION(OperationRefused, carerecords::add(t.db(), r));
        QCOMPARE(t.count("客户特殊服务"), 0);
        QCOMPARE(t.count("客户护理"), 0);
        // A good row is not changed by a bad modify either.
        r.date = QDate(2024, 3, 1);
        const int n = carerecords::add(t.db(), r);
        r.date = date;
        // The new health text would show up in the row if update wrote it before refusing the
        // date.
        r.health = "changed";
        QVERIFY_THROWS_EXCEPTION(OperationRefused, carerecords::update(t.db(), n, r));
        QCOMPARE(t.count("客户护理", "[健康情况]='平稳' and [日期]='2024-03-01'"), 1);
    }

    void catalogueItemsByCodeAndByName()
    {
        TestDatabase t;
        QVERIFY(t.start());
        // The catalogue is emptied so that the list below holds just these three items. Code 02 is
        // inserted before 01, so the expected order proves sorting by code and not by insertion.
        t.exec("delete from [特殊费用信息]");
        t.exec("insert into [特殊费用信息] ([编码],[项目],[价格],[说明]) values('02','陪诊',80,'半天'),"
               "('01','洗头',15.5,'含吹干'),('03','O''Brien %_*',1,'')");
        QCOMPARE(specialservices::itemNames(t.dm()), QStringList({ "洗头", "陪诊", "O'Brien %_*" }));
        const auto wash = specialservices::findItem(t.dm(), "洗头");
        QVERIFY(wash);
        QCOMPARE(wash->price, 15.5);
        QCOMPARE(wash->note, QStringLiteral("含吹干"));
        QVERIFY(specialservices::findItem(t.dm(), "O'Brien %_*"));
        // The lookup needs the whole name: a prefix finds nothing, and % is not a wildcard, or it
        // would match an item here.
        QVERIFY(!specialservices::findItem(t.dm(), "O'Brien"));
        QVERIFY(!specialservices::findItem(t.dm(), "%"));
    }

    void careNotesKeepLineBreaksAndMayMove()
    {
        TestDatabase t;
        QVERIFY(t.start());
        ChangeRecorder changes(t.db());
        // The break between the two lines must survive, while the blanks and breaks around the
        // text are trimmed.
        const int n = carerecords::add(t.db(),
            { "010001", QDate(2024, 3, 5), " 张桂兰 ", "  血压平稳 ", "\n 早餐后服药\n午睡两小时 \n" });
        QCOMPARE(t.scalar("select [护理及用药情况] from [客户护理]").toString(),
            QStringLiteral("早餐后服药\n午睡两小时"));
        QCOMPARE(t.scalar("select [健康情况] from [客户护理]").toString(), QStringLiteral("血压平稳"));
        carerecords::update(t.db(), n, { "010002", QDate(2024, 3, 6), "王建国", "发热", "物理降温" });
        QCOMPARE(t.count("客户护理", "[合同号]='010002' and [客户]='王建国' and [日期]='2024-03-06'"), 1);
        // One commit comes from add and two from update, which reports the old contract and then
        // the new one.
        QCOMPARE(changes.commits.size(), 3);
        QCOMPARE(changes.commits[1].first(), (Change { Subject::CareRecord, "010001" }));
        QCOMPARE(changes.commits[2].first(), (Change { Subject::CareRecord, "010002" }));
        carerecords::remove(t.db(), n);
        QCOMPARE(t.count("客户护理"), 0);
    }

    // Both end days are included whatever time of day the column holds.
    void periodsIncludeTheirFirstAndLastDay_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("insert");
        // The date text is also stored in a text column, which later identifies the rows that the
        // query returned.
        QTest::newRow("ADOQ_tsfw") << "ADOQ_tsfw"
                                   << "insert into [客户特殊服务] ([合同号],[服务日期],[金额],[说明]) "
                                      "values('010001',:d,1,:d)";
        QTest::newRow("ADOQ_khhlqk")
            << "ADOQ_khhlqk"
            << "insert into [客户护理] ([合同号],[日期],[健康情况]) values('010001',:d,:d)";
    }
    void periodsIncludeTheirFirstAndLastDay()
    {
        QFETCH(QString, query);
        QFETCH(QString, insert);
        TestDatabase t;
        QVERIFY(t.start());
        // Of these nine values four lie outside March and five inside. As plain text 2024-03-31
        // 23:59:59 sorts after 2024-03-31, so a simple upper bound would lose it.
        for (const char* d :
            { "2024-02-29 23:59:59", "2024-02-29", "2024-03-01", "2024-03-01 00:00:00", "2024-03-15 12:00:00",
                "2024-03-31", "2024-03-31 23:59:59", "2024-04-01", "2024-04-01 00:00:00" })
            t.exec(insert, { { "d", QString::fromUtf8(d) } });
        Query* q = t.dm().byName(query);
        QVERIFY(q);
        q->setParam("time1", "2024-03-01");
        q->setParam("time2", "2024-03-31");
        q->open();
        const QString shown = query == "ADOQ_tsfw" ? "说明" : "健康情况";
        QStringList got;
        for (int r = 0; r < q->recordCount(); ++r)
            got.append(q->value(r, shown).toString());
        // Sorting makes the comparison independent of the order in which the query returns its
        // rows.
        got.sort();
        QCOMPARE(got,
            QStringList({ "2024-03-01", "2024-03-01 00:00:00", "2024-03-15 12:00:00", "2024-03-31",
                "2024-03-31 23:59:59" }));
        // One day: the first of a month on its own.
        q->close();
        // time1 still holds 2024-03-01, so the period is a single day. The two matches are that
        // date with and without 00:00:00.
        q->setParam("time2", "2024-03-01");
        q->open();
        QCOMPARE(q->recordCount(), 2);
        q->close();
    }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included below for the
// meta-object code to be built.
QTEST_MAIN(TestCareOperations)
#include "test_care_operations.moc"
