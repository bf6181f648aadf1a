#include "db/connection.h"
#include "db/db_error.h"
#include "db/query.h"
#include <QTemporaryDir>
#include <QtTest>
#include <sqlcipher/sqlite3.h>

Q_DECLARE_METATYPE(Filter)

// The query layer over a small table of its own: binding, kinds of cells, kept rows read again by
// table and row, filters while reading and while typing.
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
        c.execScript("create table [人] ([编号] INTEGER PRIMARY KEY AUTOINCREMENT, [姓名] TEXT, [备注] TEXT, "
                     "[金额] REAL, [日期] TEXT)");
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

    // Every cell of every row, as a grid would read them.
    static QList<QVariantList> cells(const Query& q)
    {
        QList<QVariantList> out;
        for (int r = 0; r < q.recordCount(); ++r) {
            QVariantList row;
            for (int c = 0; c < q.columnCount(); ++c)
                row.append(q.value(r, c));
            out.append(row);
        }
        return out;
    }

    void fill(int n)
    {
        Transaction t(c);
        Query ins(c, "insert into [人] ([姓名],[备注],[金额]) values(:xm,:bz,:je)");
        for (int i = 0; i < n; ++i) {
            ins.setParam("xm", QStringLiteral("n%1").arg((i * 37) % n, 3, 10, QLatin1Char('0')));
            ins.setParam("bz", i % 5 ? QVariant(QStringLiteral("备%1").arg(i)) : QVariant());
            ins.setParam("je", i * 1.5);
            ins.exec();
        }
        t.commit();
    }

    void cellsKeepTheirKinds()
    {
        c.execScript("insert into [人] ([姓名],[备注],[金额],[日期]) values('', null, 2.5, x'00ff')");
        Query q(c, "select [编号],[姓名],[备注],[金额],[日期] from [人]");
        q.open();
        QCOMPARE(q.value(0, 0).typeId(), QMetaType::LongLong);
        QVERIFY(!q.value(0, 1).isNull()); // an empty text is not null
        QCOMPARE(q.value(0, 1).toString(), QString());
        QVERIFY(q.value(0, 2).isNull());
        QVERIFY(q.isNull(0, 2));
        QCOMPARE(q.value(0, 3).typeId(), QMetaType::Double);
        QCOMPARE(q.value(0, 4).toByteArray(), QByteArray("\x00\xff", 2));
        QCOMPARE(q.textAt(0, 3), QStringLiteral("2.5"));
    }

    void keptRowsFollowOnlyTheTablesRead()
    {
        fill(20);
        c.execScript("create table [事] ([编号] INTEGER PRIMARY KEY, [名] TEXT)");
        Query q(c, "select * from [人] order by [姓名]");
        q.setReuseRows(true);
        q.open();
        QCOMPARE(q.lastRead(), Query::LastRead::Full);
        q.close();
        c.execScript("insert into [事] ([名]) values('x')");
        q.open();
        QCOMPARE(q.lastRead(), Query::LastRead::Kept);
        q.close();
        c.execScript("update [人] set [备注]='改' where [编号]=3");
        q.open();
        QCOMPARE(q.lastRead(), Query::LastRead::Patched);
        // Data replaced behind the engine's reports is read again.
        q.close();
        c.dataReplaced();
        q.open();
        QCOMPARE(q.lastRead(), Query::LastRead::Full);
    }

    // The log of written rows forgets its oldest half when full: a list read just before it filled
    // is still brought up to date by the few rows written since.
    void keptRowsFollowWritesAcrossAFullLog()
    {
        {
            Transaction t(c);
            Query ins(c, "insert into [人] ([姓名]) values(:xm)");
            for (int i = 0; i < 19999; ++i) {
                ins.setParam("xm", QStringLiteral("n%1").arg(i));
                ins.exec();
            }
            t.commit();
        }
        Query q(c, "select * from [人] order by [姓名]");
        q.setReuseRows(true);
        q.open();
        q.close();
        for (int id : { 3, 4, 5 })
            c.execScript(QStringLiteral("update [人] set [备注]='改' where [编号]=%1").arg(id));
        q.open();
        QCOMPARE(q.lastRead(), Query::LastRead::Patched);
        QCOMPARE(q.totalCount(), 19999);
        q.close();
        // A reader further behind than the log reaches reads everything.
        {
            Transaction t(c);
            Query upd(c, "update [人] set [备注]='再改' where [编号]=7");
            for (int i = 0; i < 30000; ++i)
                upd.exec();
            t.commit();
        }
        q.open();
        QCOMPARE(q.lastRead(), Query::LastRead::Full);
        q.setFilter(Filter().contains("备注", "改"));
        QCOMPARE(q.recordCount(), 4);
    }

    void changedRowsAreReadAgainAndPutInTheirPlace_data()
    {
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<bool>("patched");
        QTest::newRow("in place") << QStringList { "update [人] set [备注]='新' where [编号]=7" } << true;
        QTest::newRow("moved by its sort key") << QStringList { "update [人] set [姓名]='a' where [编号]=30",
            "update [人] set [姓名]='z' where [编号]=2" }
                                               << true;
        QTest::newRow("inserted amid and at the end")
            << QStringList { "insert into [人] ([姓名]) values('n0105')",
                   "insert into [人] ([姓名]) values('zz')", "insert into [人] ([姓名]) values('')" }
            << true;
        QTest::newRow("deleted") << QStringList { "delete from [人] where [编号] in (1, 40)" } << true;
        QTest::newRow("changed twice, then deleted")
            << QStringList { "update [人] set [姓名]='m' where [编号]=5",
                   "update [人] set [姓名]='b' where [编号]=5", "delete from [人] where [编号]=5" }
            << true;
        QTest::newRow("all deleted at once") << QStringList { "delete from [人]" } << true;
        QTest::newRow("many changed") << QStringList { "update [人] set [备注]=[备注]||'x'" } << true;
        // The engine reports the new key only: the list is read again.
        QTest::newRow("key changed") << QStringList { "update [人] set [编号]=999 where [编号]=9" } << false;
    }
    void changedRowsAreReadAgainAndPutInTheirPlace()
    {
        QFETCH(QStringList, writes);
        QFETCH(bool, patched);
        fill(60);
        const QString sql = "select * from [人] order by [姓名]";
        Query q(c, sql);
        q.setReuseRows(true);
        q.open();
        q.setFilter(Filter().contains("姓名", "n0"));
        q.close();
        for (const auto& w : writes)
            c.execScript(w);
        // A write rolled back is reported too: the rows read again are the stored ones.
        {
            Transaction t(c);
            c.execScript("update [人] set [姓名]='回滚' where [编号]=11");
        }
        q.open();
        QCOMPARE(q.lastRead() == Query::LastRead::Patched, patched);
        Query fresh(c, sql);
        fresh.open();
        // The filter kept over the reopen searches the rows read again too.
        fresh.setFilter(Filter().contains("姓名", "n0"));
        QCOMPARE(cells(q), cells(fresh));
        q.clearFilter();
        fresh.clearFilter();
        QCOMPARE(cells(q), cells(fresh));

        // The same over a table told apart by a unique text column instead of its row id.
        c.execScript("create table [客] ([号] TEXT, [姓名] TEXT, [备注] TEXT, [金额] REAL, [日期] TEXT);"
                     "create unique index [ix_客_号] on [客] ([号] collate nocase);"
                     "insert into [客] select 'k'||[编号], [姓名], [备注], [金额], [日期] from [人]");
        const QString byText = "select * from [客] order by [姓名]";
        Query k(c, byText);
        k.setReuseRows(true);
        k.open();
        k.close();
        c.execScript("update [客] set [备注]='新' where [号]='k7'");
        k.open();
        // (No row to change when every row was deleted above.)
        QCOMPARE(k.lastRead(), k.totalCount() ? Query::LastRead::Patched : Query::LastRead::Kept);
        k.close();
        for (QString w : writes) {
            w.replace("[人]", "[客]")
                .replace("[编号]=999", "[号]='k999'")
                .replace("[编号]", "cast(substr([号],2) as integer)");
            w.replace("([姓名]) values(", "([号],[姓名]) values('new'||random(),");
            c.execScript(w);
        }
        k.open();
        Query freshK(c, byText);
        freshK.open();
        QCOMPARE(cells(k), cells(freshK));
    }

    void readFilterKeepsWhatTheFilterShows_data()
    {
        QTest::addColumn<Filter>("filter");
        QTest::newRow("equals, other case") << Filter().equals("姓名", "ab");
        QTest::newRow("contains, other case") << Filter().contains("备注", "X");
        QTest::newRow("quote") << Filter().contains("姓名", "o'b");
        QTest::newRow("percent") << Filter().contains("备注", "50%");
        QTest::newRow("underscore") << Filter().equals("姓名", "a_b");
        QTest::newRow("star") << Filter().contains("姓名", "*");
        QTest::newRow("empty text") << Filter().contains("备注", "");
        QTest::newRow("empty equals") << Filter().equals("备注", "");
        QTest::newRow("number as text") << Filter().contains("金额", "2.5");
        QTest::newRow("between, nulls left out") << Filter().between("日期", "2024-01-01", "2024-01-31");
        QTest::newRow("no such column") << Filter().equals("无", "x");
        QTest::newRow("three clauses")
            << Filter().equals("备注", "x").contains("姓名", "A").between("日期", "2024-01-01", "2024-12-31");
        QTest::newRow("any of columns") << Filter().anyContains({ "姓名", "备注" }, "b");
    }
    void readFilterKeepsWhatTheFilterShows()
    {
        QFETCH(Filter, filter);
        c.execScript("insert into [人] ([姓名],[备注],[金额],[日期]) values"
                     "('AB', 'x', 1, '2024-01-01'), ('ab', 'X', 2.5, '2024-01-31 23:59:59'), ('o''Brien', "
                     "'50%', 3, null),"
                     "('a_b', '', 12.5, '2024-02-01'), ('axb', null, null, '2023-12-31'), ('*', '5000', 0, "
                     "'2024-06-01'),"
                     "('甲', 'xb', -2.5, '')");
        // The engine applies the filter; with a column named twice the reader applies it.
        for (const QString sql :
            { "select * from [人] order by [编号]", "select *, [备注] from [人] order by [编号]" }) {
            Query all(c, sql);
            all.open();
            all.setFilter(filter);
            Query read(c, sql);
            read.setReadFilter(filter);
            read.open();
            QCOMPARE(read.totalCount(), all.recordCount());
            QCOMPARE(cells(read), cells(all));
        }
    }

    void aLongerTextSearchesTheLastMatchesWithTheSameResult()
    {
        fill(200);
        c.execScript("update [人] set [备注]='N01AB' where [编号]%7=0");
        Query q(c, "select * from [人] order by [姓名]");
        q.open();
        const QStringList typed { "n", "n0", "n01", "n012", "n01", "1", "", "N01a", "n01ab", "zz", "zzz" };
        for (const auto& t : typed) {
            const Filter f = Filter().anyContains({ "姓名", "备注" }, t);
            q.setFilter(f);
            Query fresh(c, q.sql());
            fresh.open();
            fresh.setFilter(f);
            QCOMPARE(cells(q), cells(fresh));
        }
    }

    // A statement the engine would sort in a temporary tree is read unsorted and sorted on the
    // stored cells: the rows come in exactly the engine's order (equal keys in the order read, nulls
    // first, numbers before texts, bytes compared), with a read filter too. The engine's own order
    // is read through "order by (column)", which is sorted the same way but left to the engine.
    void rowsSortedHereComeInTheEnginesOrder_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("engine");
        QTest::newRow("ties and nulls") << "select * from [混] order by [甲]"
                                        << "select * from [混] order by ([甲])";
        QTest::newRow("descending") << "select * from [混] order by [甲] desc"
                                    << "select * from [混] order by ([甲]) desc";
        QTest::newRow("numbers, texts and blobs") << "select * from [混] order by [乙]"
                                                  << "select * from [混] order by ([乙])";
        QTest::newRow("shown under another name")
            << "select [甲] as [名],[丙] from [混] where [丙]>=3 order by [甲]"
            << "select [甲] as [名],[丙] from [混] where [丙]>=3 order by ([甲])";
        QTest::newRow("a column named as the order")
            << "select [丙] as [甲],[甲] as [丁] from [混] order by [甲]"
            << "select [丙] as [甲],[甲] as [丁] from [混] order by ([甲])";
        QTest::newRow("case-blind column") << "select * from [混] order by [戊]"
                                           << "select * from [混] order by ([戊])";
        QTest::newRow("indexed column") << "select * from [混] order by [丙]"
                                        << "select * from [混] order by ([丙])";
    }
    void rowsSortedHereComeInTheEnginesOrder()
    {
        QFETCH(QString, sql);
        QFETCH(QString, engine);
        c.execScript("create table [混] ([甲] TEXT, [乙], [丙] INTEGER, [戊] TEXT COLLATE NOCASE);"
                     "create index [ix_混_丙] on [混] ([丙])");
        {
            Transaction t(c);
            Query ins(c, "insert into [混] values(:a,:b,:c,:e)");
            const QVariantList mixed { 3, 2.5, QStringLiteral("10"), QStringLiteral("9"), QVariant(),
                QByteArray("\x01b"), QStringLiteral("张"), QStringLiteral("a"), -1,
                Q_INT64_C(9007199254740993), Q_INT64_C(9007199254740992), QByteArray("ab\0", 3),
                QByteArray("ab") };
            // Texts alike in their first 16 bytes, and one that is exactly those bytes.
            const QStringList keys { "b", "a", "", "王", "B", "ab", "a", "0123456789abcdefY",
                "0123456789abcdef", "0123456789abcdefX", "护理员王芳芳甲乙丙", "护理员王芳芳甲乙" };
            for (int i = 0; i < 240; ++i) {
                ins.setParam("a", i % 11 == 0 ? QVariant() : QVariant(keys[i % keys.size()]));
                ins.setParam("b", mixed[i % mixed.size()]);
                ins.setParam("c", i % 13);
                ins.setParam("e", keys[(i * 5) % keys.size()]);
                ins.exec();
            }
            t.commit();
        }
        for (const Filter& read : { Filter(), Filter().contains("甲", "a") }) {
            Query q(c, sql), e(c, engine);
            q.setReadFilter(read);
            e.setReadFilter(read);
            q.open();
            e.open();
            QCOMPARE(q.recordCount(), e.recordCount());
            QCOMPARE(cells(q), cells(e));
        }
    }

    // A statement run again is bound again, not prepared again, whichever query runs it; a second
    // copy is made only while the first is in use, and the cache holds a bounded number.
    void statementsArePreparedOncePerText()
    {
        const QString insert = "insert into [人] ([姓名]) values(:xm)";
        Query ins(c, insert);
        const quint64 before = c.prepareCount();
        for (int i = 0; i < 50; ++i) {
            ins.setParam("xm", QString::number(i));
            QCOMPARE(ins.exec(), 1);
        }
        Query other(c, insert);
        other.setParam("xm", "末");
        QCOMPARE(other.exec(), 1);
        Query count(c, "select count(*) from [人] where [姓名]<>:xm");
        for (const char* name : { "0", "末" }) {
            count.setParam("xm", name);
            count.open();
            QCOMPARE(count.value(0, 0).toInt(), 50);
        }
        QCOMPARE(c.prepareCount() - before, quint64(2));

        const QString names = "select [姓名] from [人] order by [编号]";
        auto textOf = [](sqlite3_stmt* st) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        };
        {
            Statement a = c.statement(names);
            QCOMPARE(sqlite3_step(a), SQLITE_ROW);
            Statement b = c.statement(names); // `a` is in use: a copy of its own, from the first row
            QVERIFY(a.get() != b.get());
            QCOMPARE(sqlite3_step(b), SQLITE_ROW);
            QCOMPARE(textOf(b), QStringLiteral("0"));
            QCOMPARE(sqlite3_step(a), SQLITE_ROW);
            QCOMPARE(textOf(a), QStringLiteral("1"));
        }
        const quint64 afterCopies = c.prepareCount();
        {
            Statement a = c.statement(names); // given back reset: from the first row again
            QCOMPARE(sqlite3_step(a), SQLITE_ROW);
            QCOMPARE(textOf(a), QStringLiteral("0"));
        }
        QCOMPARE(c.prepareCount(), afterCopies);
        // Nothing is left running: the file can be compacted.
        c.execScript("vacuum");

        for (int i = 0; i < 300; ++i)
            Query(c, QStringLiteral("select %1").arg(i)).open();
        const quint64 filled = c.prepareCount();
        Query(c, "select 299").open();
        QCOMPARE(c.prepareCount(), filled);
        Query(c, "select 0").open(); // the least recently used ones made room
        QCOMPARE(c.prepareCount(), filled + 1);
    }

    // A kept statement sees the table as it is now, fails each time with the engine's text, is
    // still checked by a test's failure injector, and goes with the file it was prepared for.
    void keptStatementsFollowTheSchemaAndTheConnection()
    {
        Query all(c, "select * from [人]");
        all.open();
        QCOMPARE(all.columnCount(), 5);
        c.execScript("alter table [人] add column [电话] TEXT");
        all.open();
        QCOMPARE(all.columnCount(), 6);

        Query dup(c, "insert into [人] ([编号],[姓名]) values(1,'甲')");
        QCOMPARE(dup.exec(), 1);
        for (int i = 0; i < 2; ++i) {
            try {
                dup.exec();
                QFAIL("a second row 1 was stored");
            } catch (const DbError& e) {
                QVERIFY2(e.engineText().contains("UNIQUE constraint failed"), qPrintable(e.engineText()));
            }
        }

        Query ins(c, "insert into [人] ([姓名]) values('乙')");
        QCOMPARE(ins.exec(), 1);
        c.setFailureInjector([](const QString& sql) { return sql.startsWith("insert"); });
        QVERIFY_THROWS_EXCEPTION(DbError, ins.exec());
        c.setFailureInjector({});

        Statement lent = c.statement("select count(*) from [人]");
        QCOMPARE(sqlite3_step(lent), SQLITE_ROW);
        c.close();
        c.open(dir.filePath("q.db"), "k");
        lent = Statement(); // given back after the file was closed: finalised
        QCOMPARE(ins.exec(), 1);
        all.open();
        QCOMPARE(all.recordCount(), 3);
    }

    void missingParameterIsAnError()
    {
        Query q(c, "select * from [人] where [姓名]=:xm");
        QVERIFY_THROWS_EXCEPTION(DbError, q.open());
    }
    // The operator's sort over the rows held: kept through filters and a reopen, the current record
    // staying current, rows written since put in their sorted place.
    void operatorSortHoldsThroughFilterAndReopen()
    {
        Query ins(c, "insert into [人] ([姓名],[金额],[日期]) values(:xm,:je,:rq)");
        const QList<std::tuple<QString, double, QString>> rows { { "张三", 30, "2024-03-02" },
            { "李四", 4.5, "2024-03-01" }, { "王五", 100, "2024-03-02" }, { "陈六", 30, "2024-02-28" } };
        for (const auto& [xm, je, rq] : rows) {
            ins.setParam("xm", xm);
            ins.setParam("je", je);
            ins.setParam("rq", rq);
            ins.exec();
        }
        Query q(c, "select * from [人]");
        q.setReuseRows(true);
        q.open();
        auto names = [&q] {
            QStringList out;
            for (int r = 0; r < q.recordCount(); ++r)
                out.append(q.value(r, "姓名").toString());
            return out;
        };
        q.setCurrentRow(1); // 李四
        QSignalSpy reordered(&q, &Query::reordered);
        q.setSort("金额", true);
        QCOMPARE(names(), (QStringList { "王五", "张三", "陈六", "李四" }));
        QCOMPARE(q.field("姓名").toString(), QStringLiteral("李四"));
        QCOMPARE(reordered.size(), 1);
        q.setSort("日期", true);
        QCOMPARE(names(), (QStringList { "张三", "王五", "李四", "陈六" }));
        q.setFilter(Filter().contains("日期", "2024-03"));
        QCOMPARE(names(), (QStringList { "张三", "王五", "李四" }));
        q.setSort("姓名", false);
        QCOMPARE(names(), (QStringList { "李四", "王五", "张三" }));
        q.clearFilter();
        q.close();
        // Rows written since are read again by key and put in their sorted place.
        ins.setParam("xm", "白八");
        ins.setParam("je", 1);
        ins.setParam("rq", "2024-01-01");
        ins.exec();
        Query(c, "update [人] set [姓名]='阿九' where [姓名]='王五'").exec();
        q.open();
        QCOMPARE(q.lastRead(), Query::LastRead::Patched);
        QCOMPARE(names(), (QStringList { "阿九", "白八", "陈六", "李四", "张三" }));
        q.close();
        Query(c, "update [人] set [姓名]='赵十' where [姓名]='白八'").exec();
        Query(c, "delete from [人] where [姓名]='陈六'").exec();
        q.refreshKept();
        q.open();
        QCOMPARE(q.lastRead(), Query::LastRead::Kept);
        QCOMPARE(names(), (QStringList { "阿九", "李四", "张三", "赵十" }));
        q.setSort("金额", true);
        QCOMPARE(names(), (QStringList { "阿九", "张三", "李四", "赵十" }));
        // A delete takes the row out of the sorted list; the next row becomes current.
        q.setCurrentRow(2);
        q.deleteCurrent();
        QCOMPARE(names(), (QStringList { "阿九", "张三", "赵十" }));
        QCOMPARE(q.field("姓名").toString(), QStringLiteral("赵十"));
        q.clearSort();
        QCOMPARE(names(), (QStringList { "张三", "阿九", "赵十" }));
        // Sorting never reads the table again: the rows held are sorted, even with the table emptied.
        Query(c, "delete from [人]").exec();
        q.setSort("姓名", true);
        QCOMPARE(names(), (QStringList { "赵十", "张三", "阿九" }));
        // A sort by a column the result does not have leaves the statement's order.
        q.setSort("无此列", false);
        QCOMPARE(names().first(), QStringLiteral("张三"));
    }
};

QTEST_GUILESS_MAIN(TestQuery)
#include "test_query.moc"
