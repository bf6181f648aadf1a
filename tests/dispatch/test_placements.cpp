/*
 * Checks what starting and ending a placement write to the tables and which changes they announce.
 * Each slot builds its own TestDatabase, fills it through the rows helpers, calls
 * placements::startWork or placements::endWork on the data module and reads the result back with
 * SQL, so no state passes from one slot to the next. Where announcements matter, a ChangeRecorder
 * is attached after the rows are in place and before the call under test.
 */
#include "db/db_error.h"
#include "dispatch/placements.h"
#include "support/change_recorder.h"
#include "support/customer_rows.h"
#include <QtTest>

// Starting and ending a placement, apart from the windows.
class TestPlacements : public QObject {
    Q_OBJECT

private slots:
    void startWorkAddsARunningPlacementAndPutsTheCaregiverToWork()
    {
        TestDatabase t;
        QVERIFY(t.start());
        rows::addCustomer(t, {});
        rows::addEmployee(t, "H001", "李秀英", "上工");
        rows::addEmployee(t, "H007", "赵兰", "待岗");
        rows::addPlacement(t, "010001", "H001", "2024-03-01 08:00:00");
        // Nothing stops a second caregiver while the first one still works there.
        placements::startWork(t.dm(), "010001", "H007", rows::at("2024-03-04 07:30:00"));
        // Highest number first, so the query stands on the row startWork has just added and the
        // older H001 row comes second.
        Query q(t.db(), "select * from [护工上工明细] order by [编号] desc");
        q.open();
        QCOMPARE(q.recordCount(), 2);
        QCOMPARE(q.text("合同号"), QStringLiteral("010001"));
        QCOMPARE(q.text("状态"), QStringLiteral("上工"));
        QCOMPARE(q.text("护工编号"), QStringLiteral("H007"));
        QCOMPARE(q.text("上工日期"), QStringLiteral("2024-03-04 07:30:00"));
        QVERIFY(q.field("下工日期").isNull());
        QVERIFY(q.field("最近支付工资日期").isNull());
        QCOMPARE(q.field("工资总额").toDouble(), 0.0);
        QCOMPARE(q.field("已支工资").toDouble(), 0.0);
        QCOMPARE(q.text("工资是否结清"), QStringLiteral("未结"));
        QCOMPARE(
            t.scalar("select [状态] from [员工信息] where [编号]='H007'").toString(), QStringLiteral("上工"));
        // The customer row stays as registered.
        QCOMPARE(t.scalar("select [护工编号]||[护理员]||[状态] from [客户信息]").toString(),
            QStringLiteral("H001李秀英上工"));
    }

    // The new placement and the caregiver's state are one unit. If the second write fails, the
    // first has to vanish with it, or H007 would be at work in one table and 待岗 in the other.
    void startWorkIsStoredWholeOrNotAtAll()
    {
        TestDatabase t;
        QVERIFY(t.start());
        rows::addCustomer(t, {});
        rows::addEmployee(t, "H007", "赵兰", "待岗");
        ChangeRecorder notes(t.db());
        // Matches the literal start of the statement, so rewording the update inside startWork
        // would let it pass and the expected DbError would not come.
        t.db().setFailureInjector([](const QString& sql) { return sql.startsWith("update [员工信息]"); });
        QVERIFY_THROWS_EXCEPTION(
            DbError, placements::startWork(t.dm(), "010001", "H007", rows::at("2024-03-04 07:30:00")));
        t.db().setFailureInjector({});
        // Work that was undone must not be announced, or listeners would reload for a change that
        // does not exist.
        QVERIFY(notes.commits.isEmpty());
        QCOMPARE(t.count("护工上工明细"), 0);
        QCOMPARE(t.scalar("select [状态] from [员工信息]").toString(), QStringLiteral("待岗"));
    }

    void endWorkEndsOnePlacementAsTyped()
    {
        TestDatabase t;
        QVERIFY(t.start());
        rows::addCustomer(t, {});
        rows::addEmployee(t, "H001", "李秀英", "上工");
        // Both rows have the same contract and caregiver, so the placement number is the one thing
        // that tells them apart.
        const int first = rows::addPlacement(t, "010001", "H001", "2024-03-01 08:00:00");
        const int second = rows::addPlacement(t, "010001", "H001", "2024-03-02 08:00:00");
        // An end before the start is taken as typed.
        QVERIFY(placements::endWork(t.dm(), second, rows::at("2024-02-28 18:00:00")));
        QCOMPARE(
            t.scalar("select [状态]||[下工日期] from [护工上工明细] where [编号]=:b", { { "b", second } })
                .toString(),
            QStringLiteral("下工2024-02-28 18:00:00"));
        QCOMPARE(t.scalar("select [状态] from [护工上工明细] where [编号]=:b", { { "b", first } }).toString(),
            QStringLiteral("上工"));
        // Ending the last running placement leaves the customer and the caregiver as they were.
        QVERIFY(placements::endWork(t.dm(), first, rows::at("2024-03-10 18:00:00")));
        QCOMPARE(t.scalar("select [状态] from [客户信息]").toString(), QStringLiteral("上工"));
        QCOMPARE(t.scalar("select [状态] from [员工信息]").toString(), QStringLiteral("上工"));
        // An unknown number is answered with false, not with an exception.
        QVERIFY(!placements::endWork(t.dm(), 999, rows::at("2024-03-10 18:00:00")));
    }

    void eachPlacementWriteNotesItsChanges()
    {
        TestDatabase t;
        QVERIFY(t.start());
        rows::addCustomer(t, {});
        rows::addEmployee(t, "H007", "赵兰", "待岗");
        ChangeRecorder notes(t.db());
        placements::startWork(t.dm(), "010001", "H007", rows::at("2024-03-04 07:30:00"));
        // One commit carries both notes. The placement is noted under its contract number, not
        // under its row number.
        const ChangeList started { { Subject::Placement, "010001" }, { Subject::Employee, "H007" } };
        QCOMPARE(notes.commits, QList<ChangeList> { started });
        notes.commits.clear();
        const int placement = t.scalar("select max([编号]) from [护工上工明细]").toInt();
        QVERIFY(placements::endWork(t.dm(), placement, rows::at("2024-03-10 18:00:00")));
        // Ending does not touch the employee row, so there is no employee note. endWork receives
        // just the placement number, so the contract in the note has to come from the stored row.
        const ChangeList ended { { Subject::Placement, "010001" } };
        QCOMPARE(notes.commits, QList<ChangeList> { ended });
        notes.commits.clear();
        QVERIFY(!placements::endWork(t.dm(), 999, rows::at("2024-03-10 18:00:00")));
        QVERIFY(notes.commits.isEmpty());
    }
};

QTEST_MAIN(TestPlacements)
#include "test_placements.moc"
