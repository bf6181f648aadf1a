/*
 * Builds report documents from small layouts and tables and checks them on three levels: the text
 * of a page, the place of its items and rules in millimetres, and the PDF written from it.
 * numbers() and numbersLayout() supply a predictable table and its three columns, which several
 * cases then alter; the payments fixture serves where a query is needed. A slot ending in _data
 * lists the rows that the slot of the same name fetches one at a time. The cases do not depend on
 * each other, but the one with failing writes lowers a process-wide limit and must restore it
 * before it judges the outcome.
 */
#include "db/filter.h"
#include "print/report_document.h"
#include "print_fixture.h"
#include "support/reference.h"
#include <QPrinter>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

// Report layouts laid out to pages: the reference pages of a sample report, paging, the empty
// report, totals, cell formats and PDF output.
class TestReport : public QObject {
    Q_OBJECT

    using Style = ReportDocument::Style;

    // The leading :: is needed because this member hides the free function of the same name.
    // __FILE__ has to be expanded here, so that the path handed on is the one of this source.
    static void compareWithReference(const ReportDocument& doc, const QString& name)
    {
        ::compareWithReference(doc, QStringLiteral(__FILE__), name);
    }

    static int count(const ReportDocument::Page& p, Style s)
    {
        return int(
            std::count_if(p.items.begin(), p.items.end(), [s](const auto& it) { return it.style == s; }));
    }

    // Row i holds i + 1 and a tenth of that, so row 3 is { 3, 0.3 }. The running number lets a
    // test notice lost or repeated rows, and the tenths bring in the rounding noise of binary
    // fractions.
    static ReportTable numbers(int rows)
    {
        ReportTable t;
        t.fields = { "n", "amount" };
        for (int i = 0; i < rows; ++i)
            t.rows.append({ i + 1, 0.1 * (i + 1) });
        return t;
    }

    // The third column names the field "none", which numbers() does not supply. It still yields a
    // cell in each row, so a page holds three cells per row; tests that want text there add the
    // field themselves.
    static ReportLayout numbersLayout()
    {
        ReportLayout l;
        l.title = "编号表";
        l.columns = { { "编号", "n", 30, Qt::AlignLeft, ReportFormat::Integer },
            ReportColumn("金额", "amount", 30, Qt::AlignRight, ReportFormat::Money).summed("合计："),
            { "备注", "none", 40 } };
        return l;
    }

private slots:
    void samplePagesMatchReference()
    {
        // Half of the 50 payments match the filter, hence the 25 rows below. The same query object
        // is then printed without its filter, so the second reference also shows that the document
        // follows the query's present state.
        PaymentsFixture db(50);
        auto q = db.open();
        q->setFilter(Filter().equals("收款方式", "现金")); // the report prints what the list shows
        ReportDocument doc(paymentsLayout(), *q);
        QCOMPARE(doc.rowCount(), 25);
        compareWithReference(doc, "payments_cash.txt");

        q->clearFilter();
        compareWithReference(ReportDocument(paymentsLayout(), *q), "payments_all.txt");
    }

    void pagesRepeatTheHeaderAndEndWithTheSummary_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // First page: 41 rows under the title; later pages: 44 (the foot line takes the rest).
        QTest::newRow("empty") << 0 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("first page full, summary fits") << 40 << 1;
        QTest::newRow("summary pushed to a page of its own") << 41 << 2;
        QTest::newRow("second page") << 42 << 2;
        // 41 rows fill page one, 44 fill page two, and the last one opens page three.
        QTest::newRow("three pages") << 41 + 44 + 1 << 3;
        // After the first 41 rows 959 are left: 21 full pages take 924 and the remaining 35 share
        // the last page with the summary, so 1 + 21 + 1 = 23.
        QTest::newRow("many") << 1000 << 23;
    }
    void pagesRepeatTheHeaderAndEndWithTheSummary()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        const ReportDocument doc(numbersLayout(), numbers(rows));
        QCOMPARE(doc.pageCount(), pages);
        // Carried across the pages on purpose: it is the number the next row must show, whichever
        // page that row lands on.
        int next = 1;
        for (int i = 0; i < doc.pageCount(); ++i) {
            const auto page = doc.page(i);
            QCOMPARE(doc.pageLines(i).last(), QString("第 %1 页 / 共 %2 页").arg(i + 1).arg(pages));
            QCOMPARE(count(page, Style::Title), i == 0 ? 1 : 0);
            QCOMPARE(count(page, Style::Heading), 3);
            QCOMPARE(count(page, Style::Summary), i == pages - 1 ? 3 : 0);
            for (const auto& it : page.items) {
                // A4 is 297 mm high and 10 mm of margin stay free at the top and bottom. The 1e-9
                // absorbs floating-point error for items that lie exactly on the margin.
                QVERIFY2(it.rectMm.top() >= 10 - 1e-9 && it.rectMm.bottom() <= 297 - 10 + 1e-9,
                    qPrintable(it.text));
                // The first column starts at the 10 mm margin and is 30 mm wide, so a left edge
                // below 20 picks its cells and skips those of the other two columns.
                if (it.style == Style::Cell && it.rectMm.left() < 20) // rows in order, none lost or doubled
                    QCOMPARE(it.text, QString::number(next++));
            }
            // The grid closes every row: one rule above each band line of the table, one below the last.
            const int tableLines = 1 + count(page, Style::Cell) / 3 + (i == pages - 1 ? 1 : 0);
            // The added 4 are the upright rules that bound three columns. An empty report has a
            // heading and a summary, so 2 table lines give 3 level rules, and 3 + 4 = 7 in total.
            QCOMPARE(page.rulesMm.size(), (tableLines + 1) + 4);
        }
        QCOMPARE(next, rows + 1);
    }

    void emptyReportPrintsTitleHeadingsAndSummary()
    {
        // No payments at all: the page count must still be 1, the record count 0 and the sums
        // 0.00, while columns without a total show dashes.
        PaymentsFixture db(0);
        auto q = db.open();
        const ReportDocument doc(paymentsLayout(), *q);
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.pageLines(0),
            QStringList(
                { "客户缴费统计报表", "统计日期：2024-03-01 至 2024-03-31 | 打印时间：2024-04-01 08:05",
                    "缴费单号 | 收款日期 | 客户姓名 | 日费用 | 缴费天数 | 应收金额 | 实收金额 | 收款方式 | "
                    "收款人 | 说明",
                    "记录：0 | -------- | -------- | -------- | 0 | 0.00 | 0.00 | -------- | -------- | "
                    "--------",
                    "第 1 页 / 共 1 页" }));
        // A query that was never opened prints the same.
        Query closed(db.conn, "select * from [缴费]");
        // Comparing the dumps covers every page at once, so an unopened query has to behave as one
        // with no rows and not fail.
        QCOMPARE(ReportDocument(paymentsLayout(), closed).textDump(), doc.textDump());
    }

    void totalsCoverAllRowsAndFollowTheFormat()
    {
        ReportLayout l = numbersLayout();
        l.columns[2].dashes = "----";
        // Without a count column the record count gets a line of its own below the totals, and the
        // first column falls back to dashes.
        l.countColumn = -1;
        l.countLabel = "记录数：";
        // The middle part is empty and is left out when the line is read back, so only two parts
        // are joined by the bar.
        l.summaryLines = { { "金额合计：见上", {}, "制表：王明" } };
        const ReportDocument doc(l, numbers(50)); // 0.1 + 0.2 + … + 5.0, a sum with rounding noise
        // The sum is 0.1 times 1275, the sum of 1 to 50. QCOMPARE compares doubles with a relative
        // tolerance, so the rounding noise of the additions does not matter here.
        QCOMPARE(doc.total(1), 127.5);
        QCOMPARE(doc.total(0), 0.0); // no total asked for
        const QStringList last = doc.pageLines(doc.pageCount() - 1);
        // The very last line is the page foot. Starting four from the end and taking three
        // therefore gives the totals, the count and the free summary line.
        QCOMPARE(last.mid(last.size() - 4, 3),
            QStringList({ "-------- | 合计：127.50 | ----", "记录数：50", "金额合计：见上 | 制表：王明" }));
        // Amounts that add up to a fraction of a fen still show two decimals.
        ReportTable t { { "n", "amount" }, { { 1, 0.1 }, { 2, 0.2 } } };
        // In binary, 0.1 + 0.2 comes out slightly above 0.3, and the format has to hide that.
        QVERIFY(ReportDocument(numbersLayout(), t).pageTexts(0).contains("合计：0.30"));
    }

    void cellsAreWrittenInTheirFormat_data()
    {
        QTest::addColumn<QVariant>("value");
        // The enum travels as an int and is cast back in the test slot.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QVariant() << int(ReportFormat::Money) << "";
        QTest::newRow("money") << QVariant(80.5) << int(ReportFormat::Money) << "80.50";
        // A small negative amount rounds to zero and must lose its sign as well: "-0.00" would be
        // wrong.
        QTest::newRow("money rounds to the fen") << QVariant(-0.004) << int(ReportFormat::Money) << "0.00";
        QTest::newRow("money negative") << QVariant(-1234.5) << int(ReportFormat::Money) << "-1234.50";
        QTest::newRow("money large") << QVariant(12345678.9) << int(ReportFormat::Money) << "12345678.90";
        QTest::newRow("money from text") << QVariant("12") << int(ReportFormat::Money) << "12.00";
        QTest::newRow("integer rounds") << QVariant(2.6) << int(ReportFormat::Integer) << "3";
        QTest::newRow("number") << QVariant(2.5) << int(ReportFormat::Number) << "2.5";
        QTest::newRow("date of a date-time")
            << QVariant("2024-03-01 08:30:00") << int(ReportFormat::Date) << "2024-03-01";
        QTest::newRow("date-time") << QVariant("2024-03-01 08:30:15") << int(ReportFormat::DateTime)
                                   << "2024-03-01 08:30";
        // Text that cannot be read as a date is printed as it stands, so odd data stays visible on
        // paper.
        QTest::newRow("not a date stays") << QVariant("未知") << int(ReportFormat::Date) << "未知";
        QTest::newRow("text keeps zeros") << QVariant("010001") << int(ReportFormat::Text) << "010001";
    }
    void cellsAreWrittenInTheirFormat()
    {
        QFETCH(QVariant, value);
        QFETCH(int, format);
        QFETCH(QString, text);
        QCOMPARE(reporttext::cell(value, ReportFormat(format)), text);
    }

    void runTimeTexts()
    {
        // The 42 seconds are there to be dropped: the short form ends at the minute, and the long
        // form is expected to show 00 in their place.
        const QDateTime now(QDate(2024, 1, 31), QTime(9, 5, 42));
        QCOMPARE(reporttext::printTime(now), "打印时间：2024-01-31 09:05");
        QCOMPARE(reporttext::printTime(now, true), "打印时间：2024-01-31 09:05:00");
        QCOMPARE(reporttext::period("统计日期：", QDate(2024, 1, 1), QDate(2024, 1, 31)),
            "统计日期：2024-01-01 至 2024-01-31");
        // A period without bounds is left out; one bound alone says which.
        QCOMPARE(reporttext::period("上工日期：", QDate(), QDate()), "");
        QCOMPARE(reporttext::period("上工日期：", QDate(2024, 1, 1), QDate()), "上工日期：2024-01-01 起");
        QCOMPARE(reporttext::period("上工日期：", "", "2024-01-31"), "上工日期：至 2024-01-31");
    }

    // Each line of a cell within its box, and the lines together the whole text.
    static void verifyWithinBox(
        const ReportDocument& doc, const ReportDocument::Item& it, const QString& whole)
    {
        // An item that fits on one line leaves its list of lines empty, so its text is then the
        // one line to measure.
        const QStringList lines = it.lines.isEmpty() ? QStringList { it.text } : it.lines;
        for (const QString& line : lines)
            QVERIFY2(doc.textWidthMm(it.style, line) <= it.rectMm.width() + 1e-9, qPrintable(line));
        // Wrapping may drop a line feed from the text but nothing else. A blank at a break stays
        // at the end of its line, which is why the parts are joined without a separator.
        QCOMPARE(lines.join(QString()), QString(whole).remove('\n'));
    }

    void longTextsWrapInTheirCellAndTheRowGrows()
    {
        ReportLayout l = numbersLayout();
        const QString address = "郑州市管城回族区花园路与东风路交叉口东北角省人民医院 12 号楼";
        const QString note = "first line\nsecond, a much longer line in plain letters";
        ReportTable t { { "n", "amount", "none" }, {} };
        // Even rows get the note with its line feed, odd rows the address, so both a forced break
        // and a break for width occur on the pages.
        for (int i = 0; i < 60; ++i)
            t.rows.append({ i + 1, 1.0, i % 2 ? address : note });
        const ReportDocument doc(l, t);
        int rows = 0;
        for (int i = 0; i < doc.pageCount(); ++i) {
            const auto page = doc.page(i);
            // The foot is looked up in a loop of its own, because the cells are compared with it
            // and its place among the items is not relied on. The sheet height is the start value.
            double footTop = 297;
            for (const auto& it : page.items)
                if (it.text.startsWith("第 "))
                    footTop = it.rectMm.top();
            for (const auto& it : page.items) {
                // The third column begins at 10 + 30 + 30 = 70 mm and the second at 40, so the
                // limit of 60 leaves only the wrapped column.
                if (it.style != Style::Cell || it.rectMm.left() < 60)
                    continue;
                // rows counts the cells across the pages, so its parity matches that of the table
                // row as long as the cells come in table order.
                const QString whole = rows % 2 ? address : note;
                verifyWithinBox(doc, it, whole);
                QVERIFY(it.lines.size() > 1);
                QVERIFY(it.rectMm.height() > l.rowHeightMm); // the band grows with its tallest cell
                QVERIFY2(it.rectMm.bottom() <= footTop + 1e-9, qPrintable(doc.pageFooter(i)));
                ++rows;
            }
        }
        QCOMPARE(rows, 60); // none lost to the taller rows: they took more pages
        // The same number of one-line rows serves as the yardstick: 60 of them need two pages.
        QVERIFY(doc.pageCount() > ReportDocument(l, numbers(60)).pageCount());
    }

    void linesBreakBetweenWords_data()
    {
        // The cell is as wide as `fits`: the old break would fall right after it.
        QTest::addColumn<QString>("text");
        // This is a prefix of the text, used just to measure a width. In the first row the cell
        // has room up to "15", yet the whole of 1502 has to move to the next line.
        QTest::addColumn<QString>("fits");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("room number") << "阳光花园12号楼3单元1502"
                                     << "阳光花园12号楼3单元15"
                                     << QStringList { "阳光花园12号楼3单元", "1502" };
        // A number also keeps the unit behind it: there is room up to "3单", but the break goes in
        // front of the 3.
        QTest::newRow("unit after its number")
            << "阳光花园12号楼3单元1502"
            << "阳光花园12号楼3单" << QStringList { "阳光花园12号楼", "3单元1502" };
        QTest::newRow("number before its unit")
            << "金水路阳光花园12号楼"
            << "金水路阳光花园12" << QStringList { "金水路阳光花园", "12号楼" };
        QTest::newRow("after a blank") << "市一医院 外科 12床"
                                       << "市一医院 外科 1" << QStringList { "市一医院 外科 ", "12床" };
        // A comma may not open a line, so the character before it is taken down along with it.
        QTest::newRow("closing mark stays") << "含护理用品，续费"
                                            << "含护理用品" << QStringList { "含护理用", "品，续费" };
        QTest::newRow("date and time") << "2024-03-01 09:00"
                                       << "2024-03-01 09:" << QStringList { "2024-03-01 ", "09:00" };
        // With no better place to break, a run of digits is split where the cell is full;
        // otherwise it would stick out of its box.
        QTest::newRow("a number wider than the cell") << "13912345678"
                                                      << "139123" << QStringList { "139123", "45678" };
    }

    void linesBreakBetweenWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, fits);
        QFETCH(QStringList, lines);
        ReportLayout l;
        l.columns = { { "地点", "t", 1 } };
        ReportTable t;
        t.fields = { "t" };
        t.rows.append({ QVariant(text) });
        // The first document exists only to measure with the font of the cell style; its column
        // width of 1 has no effect on the result. The real width is set afterwards and a second
        // document is laid out with it.
        const double room = ReportDocument(l, t).textWidthMm(Style::Cell, fits);
        // 1 mm of padding on each side plus 0.01 mm to spare, so that rounding cannot push the
        // fitting prefix itself onto two lines.
        l.columns[0].widthMm = room + 2.01; // the cell's padding on both sides
        const ReportDocument doc(l, t);
        for (const auto& it : doc.page(0).items)
            if (it.style == Style::Cell)
                QCOMPARE(it.lines, lines);
    }

    void wideSummaryCellsTakeTheDashesBesideThem()
    {
        ReportLayout l;
        l.title = "汇总";
        l.columns = { { "编号", "n", 14, Qt::AlignLeft, ReportFormat::Integer }, { "状态", "s", 10 },
            { "天数", "d", 10 },
            ReportColumn("金额", "amount", 28, Qt::AlignRight, ReportFormat::Money).summed("缴费汇总："),
            { "备注", "none", 30 } };
        ReportTable t { { "n", "amount" }, {} };
        // 3000 times 12809 is 38427000, and the last row's 12990 brings it to 38439990. With its
        // label in front, the total is too wide for its 28 mm column.
        for (int i = 0; i < 3001; ++i)
            t.rows.append({ i + 1, i < 3000 ? 12809.0 : 12990.0 });
        const ReportDocument doc(l, t);
        const auto page = doc.page(doc.pageCount() - 1);
        QVector<ReportDocument::Item> summary;
        for (const auto& it : page.items)
            if (it.style == Style::Summary)
                summary.append(it);
        // The foot is last and the summary comes just before it. Five columns show up as three
        // cells here, because two cells of dashes gave way to their wide neighbours.
        QCOMPARE(doc.pageLines(doc.pageCount() - 1).at(doc.pageLines(doc.pageCount() - 1).size() - 2),
            "记录数：3001 | 缴费汇总：38439990.00 | --------");
        for (const auto& it : summary) {
            verifyWithinBox(doc, it, it.text);
            // An empty list means one line: the wide cells must take room beside them and not
            // wrap.
            QVERIFY(it.lines.isEmpty());
            for (const auto& other : summary)
                QVERIFY(&it == &other || !it.rectMm.intersects(other.rectMm));
        }
        // The total stays under its own column, and no rule crosses the joined cells.
        QCOMPARE(summary[1].rectMm.right(), 10 + 14 + 10 + 10 + 28 - 1.0);
        // A rule with equal x values is upright. Those reaching into the summary band are probed 1
        // mm below its top, and each box is narrowed by 0.5 mm per side so that a rule along its
        // edge does not count.
        const double summaryTop = summary[0].rectMm.top();
        for (const QLineF& rule : page.rulesMm)
            if (rule.x1() == rule.x2() && rule.y2() > summaryTop)
                QVERIFY(!summary[0].rectMm.adjusted(0.5, 0, -0.5, 0).contains(rule.x1(), summaryTop + 1)
                    && !summary[1].rectMm.adjusted(0.5, 0, -0.5, 0).contains(rule.x1(), summaryTop + 1));
    }

    void pdfHasThePagesAndEmbedsTheChineseFont()
    {
        QTemporaryDir dir;
        const ReportDocument doc(numbersLayout(), numbers(100));
        const QString path = dir.filePath("报表.pdf");
        QString error;
        QVERIFY2(doc.writePdf(path, &error), qPrintable(error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF-"));
        // The character after the name is part of the search, because a plain "/Type /Page" would
        // also match the "/Type /Pages" node of the page tree. The four forms cover the ways a
        // writer may separate it from what follows.
        QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/")
                + pdf.count("/Type /Page "),
            qsizetype(doc.pageCount()));
        QVERIFY(pdf.contains("NotoSansCJK"));
        QVERIFY(pdf.contains("/FontFile"));
        // No temporary file may stay behind, hidden ones included. This has to be checked before
        // range.pdf is written to the same folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "报表.pdf" });

        // A printer's page range prints only those pages.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("range.pdf"));
        printer.setPageLayout(doc.pageLayout());
        printer.setPrintRange(QPrinter::PageRange);
        // 100 rows make three pages (41, 44 and 15 rows), so page 2 is a real middle page and the
        // output must hold a single page.
        printer.setFromTo(2, 2);
        QVERIFY(doc.print(printer));
        QFile r(dir.filePath("range.pdf"));
        QVERIFY(r.open(QIODevice::ReadOnly));
        QCOMPARE(r.readAll().count("/Type /Page\n"), pdf.count("/Type /Page\n") / doc.pageCount());
    }

    void pdfReadsAsTheTextPrinted()
    {
        // Characters whose glyphs the font shares with a radical (户 ⼾, 日 ⽇, 至 ⾄, 金 ⾦, 页 ⻚), in the
        // bold and the regular face, wrapped and not.
        ReportLayout l = numbersLayout();
        l.title = "客户日至户表";
        l.titleLines = { { "统计日期：2024-01-01 至 2024-01-31", {}, "打印时间：2024-01-31 09:05" } };
        l.columns.last().heading = "客户备注";
        ReportTable t = numbers(60);
        // Once the table has the field "none", the layout's third column finds the long text added
        // to each row, and it wraps in the 40 mm column.
        t.fields.append("none");
        for (auto& row : t.rows)
            row.append("客户于本日至门户缴清金额，长期住院护理至出院日为止");
        const ReportDocument doc(l, t);
        // Makes sure that the text comparison also crosses a page break.
        QVERIFY(doc.pageCount() > 1);
        comparePdfText(doc, "radicals");
    }

    void pdfThatCannotBeWrittenLeavesNothing()
    {
        {
            // Writes failing as on a full disk (a file size limit stands in for it) name the reason.
            QTemporaryDir full;
            // By default this signal ends the process when a file grows past the limit. Ignored,
            // it lets the write fail with EFBIG, an error the code under test can report.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit saved {};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
            rlimit small = saved;
            // Only the soft limit is lowered, so an ordinary user may raise it again. 4096 bytes
            // are far too few for a PDF with an embedded font.
            small.rlim_cur = 4096;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            QString error;
            // The result is kept and checked after the limit and the handler are back. A failing
            // check returns at once and would otherwise leave later tests unable to write larger
            // files.
            const bool written
                = ReportDocument(numbersLayout(), numbers(100)).writePdf(full.filePath("r.pdf"), &error);
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
            QVERIFY(!written);
            QVERIFY2(error.contains(qt_error_string(EFBIG)), qPrintable(error));
            QVERIFY(QDir(full.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        }
        QTemporaryDir dir;
        // A plain file used as if it were a folder makes the path impossible to open for any user,
        // whereas removed write permission would not stop root.
        QFile blocker(dir.filePath("notadir"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString error;
        QVERIFY(!ReportDocument(numbersLayout(), numbers(3)).writePdf(dir.filePath("notadir/r.pdf"), &error));
        QVERIFY(error.startsWith("无法写入文件："));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList { "notadir" });
    }
};

// This form sets up a GUI application where the module is linked in, which measuring text and
// printing need. The .moc file is included below because a class with Q_OBJECT is defined in a
// .cpp file.
QTEST_MAIN(TestReport)
#include "test_report.moc"
