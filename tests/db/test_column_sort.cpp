/*
 * Sorts small in-memory columns and compares the row numbers that come back. Each data row gives
 * cells, direction and SortKind; sorted() loads the cells into a RowStore and calls
 * sortedByColumn(), and the expected list names rows by the position in which they were appended.
 * A second test sorts 60000 generated texts through ColumnOrder and checks neighbours with
 * compare(). The last test checks which kind columnKind() picks for a column.
 */
#include "db/column_sort.h"
#include <QtTest>

// Lets SortKind travel as a test column. It has to stand at global scope, ahead of its first use
// in addColumn.
Q_DECLARE_METATYPE(SortKind)

// The operator's sort of one column, by kind: each case lists the cells in the statement's order
// and the rows (by that order) as the sort must give them.
class TestColumnSort : public QObject {
    Q_OBJECT

    static QVector<int> sorted(const QVariantList& cells, bool descending, SortKind kind)
    {
        RowStore store;
        store.clear(2);
        QVector<int> rows;
        // The second column holds the cell's position and takes no part in the sort, which is told
        // to use column 0. The expected lists rely on append() numbering the rows from 0 after
        // clear().
        for (int i = 0; i < cells.size(); ++i)
            rows.append(store.append(QVector<QVariant> { cells[i], i }));
        return sortedByColumn(store, rows, 0, descending, kind);
    }

private slots:
    void sortsByKind_data()
    {
        QTest::addColumn<QVariantList>("cells");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<SortKind>("kind");
        QTest::addColumn<QVector<int>>("expected");
        const QVariant null;
        // As text, 100.5 would come before 20 and 9. By value the order is -3.25, 9, 20, 100.5,
        // which is rows 2, 1, 3, 0.
        QTest::newRow("amounts by value, not text") << QVariantList { 100.5, 9.0, -3.25, 20.0 } << false
                                                    << SortKind::Auto << QVector<int> { 2, 1, 3, 0 };
        QTest::newRow("amounts descending") << QVariantList { 100.5, 9.0, -3.25, 20.0 } << true
                                            << SortKind::Auto << QVector<int> { 0, 3, 1, 2 };
        QTest::newRow("numbers written as texts") << QVariantList { "12", "9", "100", "0" } << false
                                                  << SortKind::Auto << QVector<int> { 3, 1, 0, 2 };
        // As text, 2024-9-30 would follow 2024-10-01, because 9 sorts after 1.
        QTest::newRow("dates, unpadded too")
            << QVariantList { "2024-10-01", "2024-9-30", "2023-12-31", "2024-02-01" } << false
            << SortKind::Auto << QVector<int> { 2, 3, 1, 0 };
        // A date without a time counts as the start of its day, so row 2 comes before 9:30 on the
        // same date.
        QTest::newRow("date-times within a day") << QVariantList { "2024-03-01 14:05:00",
            "2024-03-01 9:30:00", "2024-03-01", "2024-02-29 23:59:59" }
                                                 << false << SortKind::Auto << QVector<int> { 3, 2, 1, 0 };
        // The surnames read Chen, Li, Wang, Zhang, Zhao, which gives rows 3, 1, 2, 0, 4.
        QTest::newRow("Chinese texts by pinyin") << QVariantList { "张三", "李四", "王五", "陈六", "赵七" }
                                                 << false << SortKind::Auto << QVector<int> { 3, 1, 2, 0, 4 };
        QTest::newRow("Chinese texts descending") << QVariantList { "张三", "李四", "王五", "陈六", "赵七" }
                                                  << true << SortKind::Auto << QVector<int> { 4, 0, 2, 1, 3 };
        QTest::newRow("numbers in texts by value") << QVariantList { "第10组", "第2组", "第1组" } << false
                                                   << SortKind::Auto << QVector<int> { 2, 1, 0 };
        QTest::newRow("letters regardless of case")
            << QVariantList { "b", "A", "c" } << false << SortKind::Auto << QVector<int> { 1, 0, 2 };
        // Null, empty text and a single blank count as equal, so rows 1, 3 and 4 keep their listed
        // order.
        QTest::newRow("empty cells first ascending") << QVariantList { 5, null, 3, QString(), " " } << false
                                                     << SortKind::Auto << QVector<int> { 1, 3, 4, 2, 0 };
        QTest::newRow("empty cells last descending") << QVariantList { 5, null, 3, QString(), " " } << true
                                                     << SortKind::Auto << QVector<int> { 0, 2, 1, 3, 4 };
        QTest::newRow("equal cells keep their order ascending") << QVariantList { "乙", "甲", "乙", "甲",
            "乙" } << false << SortKind::Auto << QVector<int> { 1, 3, 0, 2, 4 };
        // Descending is not the ascending result reversed: that would give 4, 2, 0, 3, 1, with
        // equal cells turned round.
        QTest::newRow("equal cells keep their order descending")
            << QVariantList { 2, 1, 2, 1, 2 } << true << SortKind::Auto << QVector<int> { 0, 2, 4, 1, 3 };
        QTest::newRow("a text among numbers after them")
            << QVariantList { 10, "无", 2 } << false << SortKind::Auto << QVector<int> { 2, 0, 1 };
        // Although number parsers often accept "nan", it must not be treated as a value here,
        // since it compares with nothing.
        QTest::newRow("signed and padded numbers, not a number last") << QVariantList { " 12", "-1.5", "+3",
            "nan" } << false << SortKind::Number << QVector<int> { 1, 2, 0, 3 };
        // The comma is read as a thousands separator, so the values are 1000, 20 and 3.5.
        QTest::newRow("money column forced to numbers")
            << QVariantList { "1,000", "20", 3.5 } << false << SortKind::Number << QVector<int> { 2, 1, 0 };
    }

    void sortsByKind()
    {
        QFETCH(QVariantList, cells);
        QFETCH(bool, descending);
        QFETCH(SortKind, kind);
        QFETCH(QVector<int>, expected);
        QCOMPARE(sorted(cells, descending, kind), expected);
    }

    // A long column (sorted on several threads) comes out in the order compare() gives, which
    // keeps the rows written later in their place: each row not after the next, equal cells in the
    // order listed.
    void aLongColumnAgreesWithTheOneByOneOrder_data()
    {
        QTest::addColumn<bool>("descending");
        QTest::newRow("ascending") << false;
        QTest::newRow("descending") << true;
    }
    void aLongColumnAgreesWithTheOneByOneOrder()
    {
        QFETCH(bool, descending);
        // Four picks from 13 parts give at most 28561 different texts, fewer than the 60000 rows,
        // so equal cells are certain to occur and the check on their order has work to do.
        const QStringList parts { "王", "李", "张", "刘", "陈", "杨", "a", "B", "1", "10", "芳", "娜", "" };
        RowStore store;
        store.clear(1);
        QVector<int> rows;
        quint32 seed = 7;
        for (int i = 0; i < 60000; ++i) {
            QString text;
            for (int k = 0; k < 4; ++k) {
                // A generator with a fixed seed gives the same texts in every run, so a failure
                // can be repeated. The upper bits are used because the low bits of such a
                // generator repeat after short cycles.
                seed = seed * 1103515245u + 12345u;
                text += parts[int((seed >> 16) % quint32(parts.size()))];
            }
            rows.append(store.append(QVector<QVariant> { text }));
        }
        const ColumnOrder order(store, 0, SortKind::Text);
        const QVector<int> sorted = order.sorted(rows, descending);
        QCOMPARE(sorted.size(), rows.size());
        for (qsizetype i = 1; i < sorted.size(); ++i) {
            // compare() gives the ascending order whatever the direction of the sort, so the
            // expected sign is turned round for descending.
            const int c = order.compare(sorted[i - 1], sorted[i]);
            QVERIFY2(descending ? c >= 0 : c <= 0, qPrintable(QString::number(i)));
            // The strict comparison also catches a row listed twice in succession, which would
            // compare equal to itself.
            if (c == 0)
                QVERIFY(sorted[i - 1] < sorted[i]);
        }
    }

    void findsTheColumnsKind()
    {
        RowStore s;
        s.clear(3);
        QVector<int> rows;
        rows.append(s.append(QVector<QVariant> { 1.5, "2024-01-02", "张" }));
        rows.append(s.append(QVector<QVariant> { QVariant(), "2024-01-02 08:00:00", "3" }));
        // The null cell does not count against the numbers in column 0. In column 2 a single text
        // is enough to make the column Text, although the other cell reads as a number.
        QCOMPARE(columnKind(s, rows, 0), SortKind::Number);
        QCOMPARE(columnKind(s, rows, 1), SortKind::Date);
        QCOMPARE(columnKind(s, rows, 2), SortKind::Text);
    }
};

QTEST_APPLESS_MAIN(TestColumnSort)
#include "test_column_sort.moc"
