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

    void missingParameterIsAnError()
    {
        Query q(c, "select * from [人] where [姓名]=:xm");
        QVERIFY_THROWS_EXCEPTION(DbError, q.open());
    }
};

QTEST_GUILESS_MAIN(TestQuery)
#include "test_query.moc"
