/*
 * Checks which changes a customer operation reports when it commits, with the operations called
 * directly and no window involved. A recorder attached to the test database collects one list of
 * changes per commit, and the tests compare those lists with the subjects and contract number
 * expected. Operations that are rolled back or find no customer must leave the recorder empty.
 */
#include "customers/customer_removal.h"
#include "customers/registration.h"
#include "customers/relatives.h"
#include "db/db_error.h"
#include "support/change_recorder.h"
#include "support/customer_rows.h"
#include "support/yuan.h"
#include <QtTest>

// What registering, modifying and removing a customer note for the lists and the desk.
class TestCustomerChanges : public QObject {
    Q_OBJECT

    static registration::CustomerEntry entry(double paidTotal)
    {
        // A complete entry apart from the contract number, which a registration assigns itself.
        // The amount paid is passed in, since it decides whether a ledger row is written.
        registration::CustomerEntry e;
        e.name = "李秀英";
        e.sex = "女";
        e.phone = "13900000000";
        e.careCategory = "普通护理";
        e.startDate = QDate(2024, 3, 1);
        e.startTime = QTime(8, 0);
        e.caregiverNumber = "H001";
        e.caregiverName = "赵兰";
        e.place = "市一医院";
        e.careFee = yuan(200);
        e.paidDays = 10;
        e.paidTotal = yuan(paidTotal);
        return e;
    }

private slots:
    void eachOperationNotesWhatItWrote_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<ChangeList>("noted");
        const QString k = "010001";
        // The word names the operation and the number after the blank is the amount paid, taken
        // apart again in the test.
        QTest::newRow("register with a payment")
            << "register 2000"
            << ChangeList { { Subject::Customer, k }, { Subject::Placement, k }, { Subject::Ledger, k },
                   { Subject::Relative, k } };
        // With nothing paid there is no ledger row and so no ledger change, while the relatives
        // are noted even when there are none.
        QTest::newRow("register without a payment")
            << "register 0"
            << ChangeList { { Subject::Customer, k }, { Subject::Placement, k }, { Subject::Relative, k } };
        QTest::newRow("modify") << "modify"
                                << ChangeList { { Subject::Customer, k }, { Subject::Relative, k } };
        QTest::newRow("desk notes") << "notes" << ChangeList { { Subject::Customer, k } };
        // The seven kinds of records filed under a customer, and the customer as the eighth.
        QTest::newRow("remove") << "remove"
                                << ChangeList { { Subject::Placement, k }, { Subject::CareRecord, k },
                                       { Subject::Relative, k }, { Subject::SpecialService, k },
                                       { Subject::Ledger, k }, { Subject::Reward, k }, { Subject::Wage, k },
                                       { Subject::Customer, k } };
    }
    void eachOperationNotesWhatItWrote()
    {
        QFETCH(QString, operation);
        QFETCH(ChangeList, noted);
        TestDatabase t;
        QVERIFY(t.start());
        // Registering and modifying store the relatives held in the work table, so it is emptied
        // before either runs.
        relatives::emptyWorkTable(t.dm());
        // A registration needs an empty table to be given 010001; the other operations need that
        // customer to be there already.
        if (!operation.startsWith("register"))
            rows::addCustomer(t, {});
        // Created after the preparations, so that the customer added above is not among the
        // recorded commits.
        ChangeRecorder notes(t.db());
        const QDateTime now(QDate(2024, 3, 1), QTime(9, 0));
        if (operation.startsWith("register")) {
            // For "register 2000" the part after the blank gives 2000.0, for "register 0" it gives
            // 0.
            const auto done = registration::registerCustomer(
                t.dm(), entry(operation.section(' ', 1).toDouble()), "超级用户", now);
            QCOMPARE(done.contractNumber, QStringLiteral("010001"));
        } else if (operation == "modify") {
            // The entry has no number of its own, and without one the update could not find its
            // customer.
            auto e = entry(0);
            e.contractNumber = "010001";
            registration::updateCustomer(t.dm(), e);
        } else if (operation == "notes") {
            // The blanks around the note are dropped before it is stored, as the next check shows.
            QVERIFY(registration::saveNotes(t.dm(), "010001", " 对青霉素过敏 "));
            QCOMPARE(t.scalar("select [备注] from [客户信息]").toString(), QStringLiteral("对青霉素过敏"));
        } else {
            customerremoval::deleteCustomer(t.dm(), "010001");
        }
        // One list inside the outer one means a single commit: the operation's changes come
        // together and not in pieces.
        QCOMPARE(notes.commits, QList<ChangeList> { noted });
    }

    void notesOfACustomerRemovedMeanwhileAreNotStored()
    {
        TestDatabase t;
        QVERIFY(t.start());
        ChangeRecorder notes(t.db());
        // No customer exists in this database, so the update meets no row; that is answered with
        // false and not with an exception.
        QVERIFY(!registration::saveNotes(t.dm(), "010009", "备注"));
        QVERIFY(notes.commits.isEmpty());
    }

    void aRegistrationRolledBackNotesNothing()
    {
        TestDatabase t;
        QVERIFY(t.start());
        relatives::emptyWorkTable(t.dm());
        ChangeRecorder notes(t.db());
        // The ledger insert is reached because 2000 was paid; an entry without payment would pass
        // this injector untouched.
        t.db().setFailureInjector(
            [](const QString& sql) { return sql.startsWith("insert into [客户现金记账]"); });
        QVERIFY_THROWS_EXCEPTION(DbError,
            registration::registerCustomer(t.dm(), entry(2000), "超级用户", QDateTime::currentDateTime()));
        // Cleared so that the second registration gets past its ledger row and fails in the
        // opener's write alone.
        t.db().setFailureInjector({});
        QCOMPARE(t.count("客户信息"), 0);
        QVERIFY(notes.commits.isEmpty());
        // The opener's own write fails after everything else was noted: still nothing.
        QVERIFY_THROWS_EXCEPTION(DbError,
            registration::registerCustomer(t.dm(), entry(2000), "超级用户", QDateTime::currentDateTime(),
                [&t](const QString&) { t.exec("insert into [no such table] values(1)"); }));
        QVERIFY(notes.commits.isEmpty());
    }
};

QTEST_MAIN(TestCustomerChanges)
#include "test_customer_changes.moc"
