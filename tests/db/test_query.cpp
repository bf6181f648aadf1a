#include "db/connection.h"
#include "db/db_error.h"
#include "db/query.h"
#include <QTemporaryDir>
#include <QtTest>

// The query layer over a small table of its own: binding, filters taken literally, deletes, cached edits.
class TestQuery : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    Connection c;

private slots:
    void init()
    {
        c.close();
        QFile::remove(dir.filePath("q.db"));
        c.create(dir.filePath("q.db"), "k");
        c.execScript("create table [人] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [姓名] TEXT, [备注] TEXT, [金额] REAL, [日期] TEXT)");
    }

    void bindsNamedParametersOfEachKind()
    {
        Query ins(c, "insert into [人] ([姓名],[备注],[金额],[日期]) values(:xm,:bz,:je,:rq)");
        ins.setParam("xm", QStringLiteral("张三"));
        ins.setParam("bz", QVariant());
        ins.setParam("je", 12.5);
        ins.setParam("rq", QDate(2024, 3, 1));
        QCOMPARE(ins.exec(), 1);
        Query q(c, "select * from [人] where [姓名]=:xm");
        q.setParam("xm", QStringLiteral("张三"));
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QVERIFY(q.field("备注").isNull());
        QCOMPARE(q.field("金额").toDouble(), 12.5);
        QCOMPARE(q.field(4).toString(), QStringLiteral("2024-03-01"));
        QCOMPARE(q.fieldNames().first(), QStringLiteral("编号"));
    }

    void keptRowsAreDroppedAfterAnyWrite()
    {
        Query ins(c, "insert into [人] ([姓名]) values(:xm)");
        ins.setParam("xm", "甲");
        ins.exec();
        Query q(c, "select * from [人] order by [编号]");
        q.setReuseRows(true);
        q.open();
        q.setFilter(Filter().contains("姓名", "甲"));
        QCOMPARE(q.recordCount(), 1);
        q.close();
        q.open();
        QCOMPARE(q.recordCount(), 1);
        // A write by another statement.
        ins.setParam("xm", "甲乙");
        ins.exec();
        q.close();
        q.open();
        QCOMPARE(q.recordCount(), 2);
        // A write rolled back still drops the kept rows (they are read again and are right).
        q.close();
        {
            Transaction t(c);
            ins.setParam("xm", "甲丙");
            ins.exec();
        }
        q.open();
        QCOMPARE(q.recordCount(), 2);
        // A delete through the query itself.
        q.setCurrentRow(0);
        q.deleteCurrent();
        q.close();
        q.open();
        QCOMPARE(q.recordCount(), 1);
        // Other parameters or statement, or a reopened connection, read again.
        q.close();
        const QString path = c.path();
        c.close();
        c.open(path, "k");
        c.execScript("update [人] set [姓名]='甲丁'");
        q.open();
        QCOMPARE(q.field("姓名").toString(), QStringLiteral("甲丁"));
    }

    void missingParameterIsAnError()
    {
        Query q(c, "select * from [人] where [姓名]=:xm");
        QVERIFY_THROWS_EXCEPTION(DbError, q.open());
    }
};

QTEST_GUILESS_MAIN(TestQuery)
#include "test_query.moc"
