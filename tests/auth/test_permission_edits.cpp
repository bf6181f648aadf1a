/*
 * Works the held permission ticks straight on the query ADOQ_czqx, with no form involved. Each
 * test adds an operator, opens the query for that name and toggles rows: a toggle shows in the
 * query at once, the table changes only on write(), and drop() puts the shown values back. That is
 * why the first test reads values both from the query and by a select of its own.
 */
#include "auth/operators.h"
#include "auth/permission_edits.h"
#include "db/db_error.h"
#include "support/change_recorder.h"
#include "support/test_database.h"
#include <QtTest>

// The permission window's held ticks, without the window.
class TestPermissionEdits : public QObject {
    Q_OBJECT

    static int rowOf(const Query& q, const QString& function)
    {
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.value(r, QStringLiteral("系统功能名称")).toString() == function)
                return r;
        return -1;
    }

private slots:
    void ticksAreHeldUntilWrittenOrDropped()
    {
        TestDatabase t;
        QVERIFY(t.start());
        operators::add(t.dm(), "王五", "1");
        Query& q = t.dm().ADOQ_czqx;
        q.setParam("czry", "王五");
        q.open();
        const int backup = rowOf(q, "数据备份");
        const int archive = rowOf(q, "客户档案");
        QVERIFY(backup >= 0 && archive >= 0);
        const QString stored
            = "select [操作权限] from [工作人员操作权限] where [操作人员]='王五' and [系统功能名称]=:f";
        // Attached after the set-up, so the commits counted below come from the write() calls.
        ChangeRecorder rec(t.db());

        QVERIFY(!permissionedits::pending(t.dm()));
        permissionedits::write(t.dm()); // nothing held: nothing written, nothing noted
        QVERIFY(rec.commits.isEmpty());
        permissionedits::toggle(t.dm(), backup);
        permissionedits::toggle(t.dm(), archive);
        permissionedits::toggle(t.dm(), archive); // back as it was
        // Rows run from 0, so recordCount() is one past the last; the call has to be ignored.
        permissionedits::toggle(t.dm(), q.recordCount()); // no such row
        QVERIFY(permissionedits::pending(t.dm()));
        QCOMPARE(q.value(backup, "操作权限").toInt(), 1);
        // Still 0 in the table while the query already shows 1.
        QCOMPARE(t.scalar(stored, { { "f", "数据备份" } }).toInt(), 0);

        permissionedits::write(t.dm());
        QVERIFY(!permissionedits::pending(t.dm()));
        QCOMPARE(t.scalar(stored, { { "f", "数据备份" } }).toInt(), 1);
        QCOMPARE(t.scalar(stored, { { "f", "客户档案" } }).toInt(), 0);
        QCOMPARE(rec.commits.size(), 1);
        QVERIFY(touches(rec.commits[0], Subject::Operator, "王五"));

        permissionedits::toggle(t.dm(), backup);
        QCOMPARE(q.value(backup, "操作权限").toInt(), 0);
        permissionedits::drop(t.dm());
        QVERIFY(!permissionedits::pending(t.dm()));
        // Back to 1, the value last written: write() made it the new base that drop() returns to.
        QCOMPARE(q.value(backup, "操作权限").toInt(), 1);
        QCOMPARE(t.scalar(stored, { { "f", "数据备份" } }).toInt(), 1);
        q.close();
    }

    void aFailedWriteKeepsTheTicks()
    {
        TestDatabase t;
        QVERIFY(t.start());
        operators::add(t.dm(), "王五", "1");
        Query& q = t.dm().ADOQ_czqx;
        q.setParam("czry", "王五");
        q.open();
        permissionedits::toggle(t.dm(), 0);
        // Matches by lower-case prefix, so the statement write() sends must begin with "update" to
        // fail here.
        t.db().setFailureInjector([](const QString& sql) { return sql.startsWith("update"); });
        QVERIFY_THROWS_EXCEPTION(DbError, permissionedits::write(t.dm()));
        t.db().setFailureInjector({});
        QVERIFY(permissionedits::pending(t.dm()));
        // Nothing is toggled again; the tick kept from the failed call is what gets stored.
        permissionedits::write(t.dm());
        QCOMPARE(t.count("工作人员操作权限", "[操作人员]='王五' and [操作权限]<>0"), 1);
        q.close();
    }
};

// Gives a core application without a GUI, which is enough as long as no test here makes a widget.
QTEST_GUILESS_MAIN(TestPermissionEdits)
#include "test_permission_edits.moc"
