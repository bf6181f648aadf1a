#include "db/connection.h"
#include "db/query.h"
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

// The cells a query holds, as read from the engine and as edited: every kind comes back as it
// was stored, whether it fits a cell or lies in the shared buffer, and texts stored once for
// several rows stay apart when one row is edited.
class TestRowStore : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    Connection c;

private slots:
    void initTestCase()
    {
        c.create(dir.filePath("r.db"), "k");
        c.execScript("create table [t] ([n] INTEGER PRIMARY KEY, [v])");
    }
    void init() { c.execScript("delete from [t]"); }

    void cellsComeBackAsStored()
    {
        const qint64 big = qint64(std::numeric_limits<qint32>::max()) + 1;
        const QString long1 = QString(200, QChar(0x738b)); // 600 bytes: a length of two bytes
        QVariantList values { QVariant(), qint64(0), qint64(std::numeric_limits<qint32>::min()),
            qint64(std::numeric_limits<qint32>::max()), big, -big - 1, std::numeric_limits<qint64>::min(),
            12.5, -0.25, QString(), QStringLiteral("王"), long1 };
        Query ins(c, "insert into [t] ([n],[v]) values(:n,:v)");
        for (int i = 0; i < values.size(); ++i) {
            ins.setParam("n", i);
            ins.setParam("v", values[i]);
            ins.exec();
        }
        c.execScript("insert into [t] values(12, x'000162')");
        values.append(QByteArray("\0\1b", 3));
        Query q(c, "select [v] from [t] order by [n]");
        q.open();
        QCOMPARE(q.recordCount(), values.size());
        for (int i = 0; i < values.size(); ++i) {
            QCOMPARE(q.isNull(i, 0), values[i].isNull() && values[i].typeId() != QMetaType::QString);
            if (values[i].typeId() == QMetaType::QString)
                QCOMPARE(q.textAt(i, 0), values[i].toString());
            else
                QCOMPARE(q.value(i, 0), values[i].isNull() ? QVariant() : values[i]);
        }
        // The engine's order of the same cells: null, numbers by value, texts, blobs.
        Query sorted(c, "select [n] from [t] order by [v]");
        sorted.open();
        QVector<int> got;
        for (int i = 0; i < sorted.recordCount(); ++i)
            got.append(sorted.value(i, 0).toInt());
        QCOMPARE(got, (QVector<int> { 0, 6, 5, 2, 8, 1, 7, 3, 4, 9, 10, 11, 12 }));
    }

    void repeatedTextsStayApartWhenEdited()
    {
        // Many rows of a few texts, then rows of texts all different: both read back whole.
        c.execScript("begin");
        Query ins(c, "insert into [t] ([n],[v]) values(:n,:v)");
        const QStringList few { "在岗", "下工", "待岗" };
        for (int i = 0; i < 6000; ++i) {
            ins.setParam("n", i);
            ins.setParam("v", i < 5000 ? few[i % 3] : QStringLiteral("客户%1").arg(i));
            ins.exec();
        }
        c.execScript("commit");
        Query q(c, "select [v] from [t] order by [n]");
        q.setCachedUpdates(true);
        q.open();
        for (int i = 0; i < 6000; i += 7)
            QCOMPARE(q.textAt(i, 0), i < 5000 ? few[i % 3] : QStringLiteral("客户%1").arg(i));
        q.setValue(3, "v", QStringLiteral("离职"));
        QCOMPARE(q.textAt(3, 0), QStringLiteral("离职"));
        QCOMPARE(q.textAt(0, 0), QStringLiteral("在岗"));
        QCOMPARE(q.textAt(6, 0), QStringLiteral("在岗"));
        q.cancelUpdates();
        QCOMPARE(q.textAt(3, 0), QStringLiteral("在岗"));
        q.setFilter([] {
            Filter f;
            f.anyContains({ QStringLiteral("v") }, QStringLiteral("下"));
            return f;
        }());
        QCOMPARE(q.recordCount(), 1667);
    }
};

QTEST_GUILESS_MAIN(TestRowStore)
#include "test_row_store.moc"
