#include "db/filter.h"
#include "print/grid_report.h"
#include "print/report_document.h"
#include "print_fixture.h"
#include "ui/grid.h"
#include <QtTest>

// The report of a list that has no layout of its own, made from its grid: the columns as shown,
// each as wide as its texts, long texts wrapping, the amounts summed, the page turned when wide.
class TestGridReport : public QObject {
    Q_OBJECT

    // The cells of the first row of page 1, by column.
    static QList<ReportDocument::Item> firstRow(const ReportDocument& doc)
    {
        QList<ReportDocument::Item> cells;
        int line = -1;
        for (const auto& it : doc.page(0).items)
            if (it.style == ReportDocument::Style::Cell && (line < 0 || it.line == line)) {
                line = it.line;
                cells.append(it);
            }
        return cells;
    }

private slots:
    void columnsFitTheirTextsAndLongTextsWrap_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QStringList>("extra"); // further date-time columns shown
        QTest::addColumn<bool>("landscape");
        QTest::newRow("upright") << "select * from [缴费] order by [编号]" << QStringList {} << false;
        QTest::newRow("turned")
            << "select *, [收款日期] as [日期一], [收款日期] as [日期二], [收款日期] as [日期三],"
               " [收款日期] as [日期四] from [缴费] order by [编号]"
            << QStringList { "日期一", "日期二", "日期三", "日期四" } << true;
    }

    void columnsFitTheirTextsAndLongTextsWrap()
    {
        QFETCH(QString, select);
        QFETCH(QStringList, extra);
        QFETCH(bool, landscape);
        PaymentsFixture db(40);
        Query q(db.conn, select);
        q.open();
        q.setFilter(Filter().equals("收款方式", "现金")); // the rows the grid shows
        DataGrid grid;
        QList<GridColumn> columns { { "缴费单号", 70 }, { "收款日期", 90 }, { "客户", 60 }, { "日费用", 50 },
            { "缴费天数", 50 }, { "应收金额", 60, GridColumn::Money }, { "实收金额", 60, GridColumn::Money },
            { "收款方式", 60 }, { "收款人", 50 }, { "说明", 60 } };
        for (const QString& f : extra)
            columns.append({ f, 90 });
        grid.setQuery(&q);
        grid.setColumns(columns);
        const ReportLayout l = gridreport::layout(grid, "缴费清单");
        QCOMPARE(l.landscape, landscape);
        QCOMPARE(l.columns.size(), columns.size());
        double width = 0;
        for (const ReportColumn& c : l.columns)
            width += c.widthMm;
        QCOMPARE(qRound(width), qRound(l.pageWidthMm() - l.leftMarginMm - l.rightMarginMm));

        const ReportDocument doc(l, q);
        QCOMPARE(doc.rowCount(), 20);
        QCOMPARE(doc.pageLayout().orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // Receipt numbers, date-times (to the minute), amounts and names on one line.
        const QList<ReportDocument::Item> cells = firstRow(doc);
        QCOMPARE(cells.size(), columns.size());
        QCOMPARE(cells[0].text, QStringLiteral("2403010001"));
        QCOMPARE(cells[1].text, QStringLiteral("2024-03-01 09:30"));
        QCOMPARE(cells[5].text, QStringLiteral("241.50"));
        QCOMPARE(cells[5].alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(cells[4].alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight); // a count
        for (int c = 0; c < cells.size(); ++c)
            if (c != 9)
                QVERIFY2(cells[c].lines.isEmpty(), qPrintable(cells[c].text));
        // The note wraps, in two lines at most.
        QCOMPARE(cells[9].text, QStringLiteral("续费，含护理用品及夜间加班费用说明"));
        QVERIFY(cells[9].lines.size() <= 2);
        // Only the amounts are summed, over the rows shown.
        double paid = 0;
        for (int r = 0; r < q.recordCount(); ++r)
            paid += q.value(r, "实收金额").toDouble();
        QCOMPARE(doc.total(6), paid);
        QVERIFY(l.columns[6].total && l.columns[5].total && !l.columns[4].total && !l.columns[3].total);
        // Or the fields the window's totals line sums.
        const ReportLayout days = gridreport::layout(grid, "缴费清单", {}, QStringList { "缴费天数" });
        QVERIFY(days.columns[4].total && !days.columns[5].total && !days.columns[6].total);
        QCOMPARE(days.columns[4].format, ReportFormat::Integer);
    }
};

QTEST_MAIN(TestGridReport)
#include "test_grid_report.moc"
