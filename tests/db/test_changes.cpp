/*
 * Checks when notes made on a Connection come out of ChangeHub::changed, with transactions nested,
 * rolled back or failing to commit. The hub is attached once to the single connection, and a
 * lambda collects each list it sends in published. init() recreates the database and clears that
 * list before every test. Several tests rely on their inner braces: a Transaction that leaves its
 * scope uncommitted is rolled back there.
 */
#include "db/change_hub.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/query.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Changes noted on the connection reach the hub once, after the outermost commit, and never after
// a rollback.
class TestChanges : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    Connection c;
    ChangeHub hub;
    // One element per signal, so comparing it checks the number of signals as well as their
    // contents.
    QList<ChangeList> published;

    void write(const QString& name)
    {
        Query q(c, "insert into [人] ([姓名]) values(:xm)");
        q.setParam("xm", name);
        q.exec();
    }

private slots:
    void initTestCase()
    {
        // Done once, although init() closes and recreates the database: the attachment belongs to
        // the Connection object, not to the file.
        hub.attach(c);
        connect(&hub, &ChangeHub::changed, this, [this](const ChangeList& l) { published.append(l); });
    }
    void init()
    {
        // The connection is still open from the previous test, and some platforms do not let an
        // open file be removed.
        c.close();
        QFile::remove(dir.filePath("c.db"));
        c.create(dir.filePath("c.db"), "k");
        c.execScript("create table [人] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [姓名] TEXT)");
        published.clear();
    }

    void aNoteOutsideATransactionIsPublishedAtOnce()
    {
        write("甲");
        c.note(Subject::Customer, "010001");
        QCOMPARE(published, (QList<ChangeList> { { { Subject::Customer, "010001" } } }));
    }

    void theOutermostCommitPublishesEveryNoteOnceWithoutRepeats()
    {
        {
            Transaction outer(c);
            write("甲");
            c.note(Subject::Customer, "010001");
            {
                Transaction inner(c);
                write("乙");
                c.note(Subject::Ledger, "010001");
                c.note(Subject::Customer, "010001");
                inner.commit();
            }
            QVERIFY(published.isEmpty()); // the inner commit is not the end of the transaction
            c.note(Subject::Placement, "010002");
            outer.commit();
        }
        // Notes keep the order in which they were first made. The second Customer note, from the
        // inner transaction, is the repeat that is dropped.
        const ChangeList expected { { Subject::Customer, "010001" }, { Subject::Ledger, "010001" },
            { Subject::Placement, "010002" } };
        QCOMPARE(published, (QList<ChangeList> { expected }));
    }

    void aRolledBackSavepointDropsOnlyItsOwnNotes()
    {
        {
            Transaction outer(c);
            c.note(Subject::Customer, "010001");
            {
                Transaction inner(c);
                c.note(Subject::Ledger, "010001");
            } // not committed: rolled back
            outer.commit();
        }
        QCOMPARE(published, (QList<ChangeList> { { { Subject::Customer, "010001" } } }));
    }

    void aRolledBackTransactionPublishesNothingNowOrLater()
    {
        {
            Transaction t(c);
            write("甲");
            c.note(Subject::Customer, "010001");
            t.rollback();
        }
        {
            // A second, committed transaction shows that the dropped note was not merely held back
            // until the next commit.
            Transaction t(c);
            c.note(Subject::Ledger, "010002");
            t.commit();
        }
        QCOMPARE(published, (QList<ChangeList> { { { Subject::Ledger, "010002" } } }));
    }

    void aFailingCommitPublishesNothing()
    {
        // Fails the statement that starts with "release", so the commit itself breaks after the
        // note was accepted.
        c.setFailureInjector([](const QString& sql) { return sql.startsWith("release"); });
        try {
            Transaction t(c);
            c.note(Subject::Customer, "010001");
            t.commit();
            QFAIL("committed");
        } catch (const DbError&) {
        }
        c.setFailureInjector({});
        // A failed commit must also end the transaction, or the connection would stay inside it.
        QVERIFY(!c.inTransaction());
        QVERIFY(published.isEmpty());
    }

    void touchesMatchesSubjectAndKey()
    {
        const ChangeList l { { Subject::Customer, "010001" }, { Subject::Ledger, "010002" } };
        QVERIFY(touches(l, Subject::Customer));
        QVERIFY(touches(l, Subject::Customer, "010001"));
        // Subject and key must match in the same entry: 010002 is in the list, but under Ledger.
        QVERIFY(!touches(l, Subject::Customer, "010002"));
        QVERIFY(!touches(l, Subject::Placement));
    }
};

QTEST_GUILESS_MAIN(TestChanges)
#include "test_changes.moc"
