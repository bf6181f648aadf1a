/*
 * Runs the grid over real queries and checks widths, sorting, current row, painted pixels and
 * accessibility. Apart from moneyText and layoutAndCurrentRow, the tests put a LiteralGrid over a
 * select of literals, so the rows to expect stand in the test itself. Grid and query are watched
 * together: a click or a sort goes in through the grid, and the outcome is read from the query's
 * current record and row order. Tests that click, grab the picture or compare with the viewport
 * first show the grid and wait until it is exposed.
 */
#include "support/fixture.h"
#include "ui/grid.h"
#include "ui/look.h"
#include <QAccessible>
#include <QAccessibleInterface>
#include <QHeaderView>
#include <QtTest>

namespace {

// A grid over literal rows: the measured column 值, then the last column 尾.
struct LiteralGrid {
    // Stands before grid so that it is built first and destroyed last; the grid is given a pointer
    // to it.
    Query q;
    DataGrid grid;
    LiteralGrid(
        Connection& db, const QString& select, const QList<GridColumn>& cols, const QVariantMap& params = {})
        : q(db, select)
    {
        // Named parameters such as :v have to be bound before open() runs the select. A select
        // without parameters passes an empty map and skips the loop.
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        grid.setQuery(&q);
        // The columns come after open(), when the rows are already there to be measured for the
        // widths.
        grid.setColumns(cols);
    }
    // Asks by field name because the view numbers its columns as the query numbers its fields, not
    // in the order of the GridColumn list.
    int width(const QString& field) const { return grid.columnWidth(q.fieldIndex(field)); }
};

// Columns of pixels in `r` holding text (darker than the ground).
QPair<QRect, int> inkOf(const QImage& img, const QRect& r)
{
    // Starts as a null rectangle and grows by union with each dark pixel, so it ends as the
    // bounding box of the text. With no dark pixel it stays null and the count is 0.
    QRect ink;
    int pixels = 0;
    // The outer pixel rows and the last pixel column are left out, so a border drawn there is not
    // taken for text. For a cell from y 0 to 39 the rows 1 to 38 are read.
    for (int y = r.top() + 1; y < r.bottom(); ++y)
        for (int x = r.left(); x < r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                ink |= QRect(x, y, 1, 1);
                ++pixels;
            }
    return { ink, pixels };
}

} // namespace

// The common grid: column layout kept across reopening, columns wide enough for what they show,
// the current row following the selection, the cell painting.
class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void layoutAndCurrentRow()
    {
        TestProgram t;
        QVERIFY(t.start());
        for (const char* n : { "甲", "乙", "丙" })
            t.exec("insert into [客户亲属] ([合同号],[姓名],[住址]) values('1',:n,'地址')",
                { { "n", QString::fromUtf8(n) } });
        Query& q = t.dm().ADOQ_mainkhqs;
        // The same value as the 合同号 of the three rows inserted above.
        q.setParam("hth", "1");
        q.open();
        DataGrid grid;
        grid.setQuery(&q);
        // Just these two fields are to be seen, in this order. The other fields of the query, such
        // as 编号 and 合同号, keep their column in the view and are hidden, which is why they are
        // looked up by fieldIndex below.
        grid.setColumns({ { "住址", 120 }, { "姓名", 80 } });
        QCOMPARE(grid.visibleFields(), (QStringList { "住址", "姓名" }));
        QCOMPARE(grid.columnWidth(q.fieldIndex("住址")), 120);
        QVERIFY(grid.isColumnHidden(q.fieldIndex("编号")));
        // Order and hidden columns must survive closing and opening without another call of
        // setColumns.
        q.close();
        q.open();
        QCOMPARE(grid.visibleFields(), (QStringList { "住址", "姓名" }));
        QVERIFY(grid.isColumnHidden(q.fieldIndex("合同号")));
        // The mask leaves the horizontal centring bit alone, so any vertical alignment passes.
        QCOMPARE(grid.horizontalHeader()->defaultAlignment() & Qt::AlignHCenter, Qt::AlignHCenter);

        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Row 2 counts from 0 and is the third record, 丙. A cell's rectangle is taken once the
        // grid is laid out, hence the wait before it.
        const QRect cell = grid.visualRect(grid.model()->index(2, q.fieldIndex("姓名")));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(q.currentRow(), 2);
        QCOMPARE(q.field("姓名").toString(), QStringLiteral("丙"));
        // Reopening starts again from the first row, and the grid shows it selected.
        q.open();
        QCOMPARE(q.currentRow(), 0);
        QCOMPARE(grid.selectionModel()->currentIndex().row(), 0);
    }

    // The width asked for is in given, in pixels; shown is the text the delegate must produce from
    // value. The last row is the opposite case, where the given width is already enough.
    void columnsFitTheirContent_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("shown");
        // The format travels as an int and is cast back in the test, so the enum need not be known
        // to QFETCH as a type.
        const int text = GridColumn::Auto;
        QTest::newRow("telephone") << QVariant("13812345678") << 70 << text << "13812345678";
        QTest::newRow("date-time") << QVariant("2026-12-21 10:30:00") << 98 << text << "2026-12-21 10:30:00";
        QTest::newRow("identity number")
            << QVariant("11010519491231002X") << 90 << text << "11010519491231002X";
        QTest::newRow("receipt number") << QVariant("2612210001") << 60 << text << "2612210001";
        QTest::newRow("address") << QVariant("北京市朝阳区建国路88号现代城5号楼1单元") << 100 << text
                                 << "北京市朝阳区建国路88号现代城5号楼1单元";
        QTest::newRow("negative amount") << QVariant(-12345.5) << 40 << int(GridColumn::Money) << "-12345.50";
        QTest::newRow("short text keeps the width given") << QVariant("男") << 60 << text << "男";
    }
    void columnsFitTheirContent()
    {
        QFETCH(QVariant, value);
        QFETCH(int, given);
        QFETCH(int, format);
        QFETCH(QString, shown);
        TestProgram t;
        QVERIFY(t.start());
        // 值 must not be the last column: that one also takes the room left over, and its width
        // would say nothing about the content. 尾 is there to take that part.
        LiteralGrid g(t.db(), "select :v as [值], 'x' as [尾]",
            { { "值", given, GridColumn::Format(format) }, { "尾", 40 } }, { { "v", value } });
        // Text widths depend on the font. QFontInfo tells the font really in use, so a substitute
        // for the program's font is noticed here and not as a puzzling width below.
        QCOMPARE(QFontInfo(g.grid.font()).family(), QString::fromLatin1(look::kFontFamily));
        const QModelIndex cell = g.grid.model()->index(0, 0);
        // The raw value is read from UserRole and passed through cellText, so the width is
        // compared with the text as it is written, for instance -12345.50 for -12345.5.
        QCOMPARE(g.grid.gridDelegate()->cellText(0, cell.data(Qt::UserRole)), shown);
        const int needed = g.grid.fontMetrics().horizontalAdvance(shown) + GridDelegate::kTextPadding;
        const int w = g.width("值");
        QVERIFY2(w >= needed && w >= given, qPrintable(QString("%1 < %2").arg(w).arg(needed)));
        // Drawn in the cell's text box the text is not shortened (the painter works in fractions).
        QCOMPARE(
            g.grid.fontMetrics().elidedText(shown, Qt::ElideRight, w - GridDelegate::kTextPadding), shown);
        // The upper bound catches a grid that simply makes its columns very wide. With 40 given,
        // 77 needed and a title hint of 50, widths from 77 to 79 pass; a long title may ask for
        // more.
        QVERIFY(w <= qMax(given, qMax(needed + 2, g.grid.horizontalHeader()->sectionSizeHint(0))));
    }

    void widthIsCappedAndMeasuredOnTheFirstRows()
    {
        TestProgram t;
        QVERIFY(t.start());
        const QString longText = QString(200, QChar(0x5730)); // 200 × 地
        // Rows 1 to 100 short; row 101, beyond the rows measured, a long text.
        LiteralGrid below(t.db(),
            "with recursive n(i) as (select 1 union all select i+1 from n where i<101) "
            "select case when i=101 then :long else '地址' end as [值], '' as [尾] from n",
            { { "值", 50 }, { "尾", 40 } }, { { "long", longText } });
        // The 101 in the select has to stay one above kMeasuredRows. If the constant alone is
        // changed, this comparison fails before the width is judged.
        QCOMPARE(below.q.recordCount(), DataGrid::kMeasuredRows + 1);
        // Had row 101 been measured, its 200 characters would have pushed the width up to the cap,
        // as they do in the next grid.
        QVERIFY(below.width("值") < 100);
        // Among the first rows it widens the column up to the cap; a width given above the cap stays.
        LiteralGrid first(t.db(), "select :long as [值], '' as [尾]", { { "值", 50 }, { "尾", 40 } },
            { { "long", longText } });
        QCOMPARE(first.width("值"), DataGrid::kMaxFittedWidth);
        first.grid.setColumns({ { "值", 500 }, { "尾", 40 } });
        QCOMPARE(first.width("值"), 500);
    }

    void theLastColumnTakesTheRoomLeft()
    {
        TestProgram t;
        QVERIFY(t.start());
        LiteralGrid g(
            t.db(), "select '甲' as [值], '乙' as [尾], 'z' as [隐]", { { "值", 60 }, { "尾", 40 } });
        // The room left is reckoned from the viewport, so the grid gets a fixed size and is laid
        // out before widths are compared.
        g.grid.resize(500, 200);
        g.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.grid));
        QCOMPARE(g.width("值"), 60);
        QCOMPARE(g.width("值") + g.width("尾"), g.grid.viewport()->width());
        // 隐 is selected but not named among the columns, so it is hidden. The last column here
        // means the last one shown, 尾, not the last field of the query.
        QVERIFY(g.grid.isColumnHidden(2));
        // Too wide to fit: the last column keeps the width its content needs.
        g.grid.setColumns({ { "值", 600 }, { "尾", 140 } });
        // 600 + 140 = 740 is more than the 500 of the grid, so there is nothing left over to hand
        // to 尾.
        QCOMPARE(g.width("值"), 600);
        QCOMPARE(g.width("尾"), 140);
        // Narrow columns again: 尾 must go back to filling the viewport, which is its width less
        // the 60 of 值.
        g.grid.setColumns({ { "值", 60 }, { "尾", 40 } });
        QCOMPARE(g.width("值") + g.width("尾"), g.grid.viewport()->width());
    }

    void cellTextIsCentredAndAmountsRight()
    {
        TestProgram t;
        QVERIFY(t.start());
        // 余额 has no Money format and must still be drawn at the right, because its value is a
        // number. 电话 consists of digits too, but is text and stays at the left.
        LiteralGrid g(t.db(), "select '13812345678' as [电话], 12.5 as [金额], -3.25 as [余额], '' as [尾]",
            { { "电话", 150 }, { "金额", 150, GridColumn::Money }, { "余额", 150 }, { "尾", 40 } });
        g.grid.verticalHeader()->setDefaultSectionSize(40); // room to tell the middle from the top
        g.grid.resize(560, 120);
        g.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.grid));
        // A selected or current row may be painted in other colours, and inkOf knows text from
        // ground by darkness alone. Both are cleared before the picture is taken.
        g.grid.clearSelection();
        g.grid.selectionModel()->clearCurrentIndex();
        const QImage img = g.grid.viewport()->grab().toImage();
        for (int col = 0; col < 3; ++col) {
            const QRect cell = g.grid.visualRect(g.grid.model()->index(0, col));
            const auto [ink, pixels] = inkOf(img, cell);
            QVERIFY2(pixels > 0, qPrintable(QString::number(col)));
            // In a row 40 pixels high, text 12 pixels high set at the top would have its centre
            // near 6 instead of 20, well outside the 3 pixels allowed.
            QVERIFY(qAbs(ink.center().y() - cell.center().y()) <= 3);
            if (col == 0)
                QVERIFY(ink.left() - cell.left() <= 4); // text at the left
            else
                QVERIFY(cell.right() - ink.right() <= GridDelegate::kTextPadding); // amounts at the right
        }
        QCOMPARE(g.grid.model()->index(0, 2).data().toString(), QStringLiteral("-3.25"));
    }

    // A null gives an empty text and not 0.00, so no amount can be told from an amount of zero.
    // The value -0.001 rounds to zero and must lose its sign with it, or a list would show -0.00.
    void moneyText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("two decimals") << QVariant(699.3) << "699.30";
        QTest::newRow("negative") << QVariant(-12.5) << "-12.50";
        QTest::newRow("negative rounding to nothing") << QVariant(-0.001) << "0.00";
        QTest::newRow("stored as text") << QVariant("80") << "80.00";
    }
    void moneyText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(QueryModel::moneyText(value), text);
    }

    void checkBoxCellsExposeTheirState()
    {
        TestProgram t;
        QVERIFY(t.start());
        LiteralGrid g(t.db(), "select '甲' as [名], 1 as [开] union all select '乙', 0",
            { { "名", 60 }, { "开", 40, GridColumn::CheckBox } });
        g.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.grid));
        QAbstractItemModel* m = g.grid.model();
        QCOMPARE(m->index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(m->index(1, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // An invalid value means that the cell has no check box at all; Unchecked would give it an
        // empty one.
        QVERIFY(!m->index(0, 0).data(Qt::CheckStateRole).isValid());
        QVERIFY(m->flags(m->index(0, 1)) & Qt::ItemIsUserCheckable);
        // Screen readers and automation tools ask this interface for the cell, so the state has to
        // be reported there and not merely painted.
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&g.grid);
        QVERIFY(table && table->tableInterface());
        for (int row : { 0, 1 }) {
            QAccessibleInterface* cell = table->tableInterface()->cellAt(row, 1);
            QVERIFY(cell);
            QVERIFY(cell->state().checkable);
            QCOMPARE(bool(cell->state().checked), row == 0);
        }

        // Space on a row names its check-box cell; without check-box cells Space does nothing of that.
        QSignalSpy toggled(&g.grid, &DataGrid::checkCellToggled);
        g.grid.setFocus();
        // The current cell is put in 名, not in the check-box column. Space has to find the box in
        // the same row, so the signal carries row 1 and the field 开.
        g.grid.setCurrentIndex(m->index(1, 0));
        QTest::keyClick(&g.grid, Qt::Key_Space);
        QCOMPARE(toggled.size(), 1);
        QCOMPARE(toggled[0][0].toInt(), 1);
        QCOMPARE(toggled[0][1].toString(), QStringLiteral("开"));
    }
    // A click on a title sorts the rows held by that column's kind, again: descending. The
    // indicator follows, the widths stay, the current record stays current, and the sort holds
    // when the list is opened again.
    void titleClickSortsByTheColumnsKind()
    {
        TestProgram t;
        QVERIFY(t.start());
        // The values sort differently as text: 100.5, 20, 9 would give 132 and by number they give
        // 231. Likewise 2024-10-01 comes before 2024-9-30 as text, though it is the later day.
        LiteralGrid g(t.db(),
            "select 1 as [编号], '张三' as [姓名], 100.5 as [金额], '2024-10-01' as [日期] "
            "union all select 2, '李四', 9, '2024-9-30' union all select 3, '王五', 20, null",
            { { "姓名", 60 }, { "金额", 60, GridColumn::Money }, { "日期", 80 } });
        g.grid.resize(400, 200);
        g.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.grid));
        QHeaderView* h = g.grid.horizontalHeader();
        // Writes the row order as one string of 编号: 231 means record 2 on top, then 3, then 1.
        auto order = [&g] {
            QString out;
            for (int r = 0; r < g.q.recordCount(); ++r)
                out += g.q.value(r, "编号").toString();
            return out;
        };
        // The press goes to the header's viewport, the widget that takes its mouse events, at the
        // middle of the title. Header sections are numbered like the query's fields, so fieldIndex
        // serves as the section.
        auto click = [&](const QString& field) {
            const int logical = g.q.fieldIndex(field);
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                QPoint(h->sectionViewportPosition(logical) + h->sectionSize(logical) / 2, h->height() / 2));
        };
        QSignalSpy sorted(&g.grid, &DataGrid::operatorSorted);
        // Row 1 is 李四. The first sort moves that record to row 0, and it has to be the current one
        // there too.
        g.grid.setCurrentIndex(g.grid.model()->index(1, g.q.fieldIndex("姓名")));
        const int nameWidth = g.width("姓名"), amountWidth = g.width("金额");

        click("金额");
        QCOMPARE(order(), QStringLiteral("231"));
        QCOMPARE(h->sortIndicatorSection(), g.q.fieldIndex("金额"));
        // The arrow points up for ascending: the header draws its descending order that way.
        QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(g.q.field("姓名").toString(), QStringLiteral("李四"));
        QCOMPARE(g.grid.selectionModel()->currentIndex().row(), 0);
        click("金额");
        QCOMPARE(order(), QStringLiteral("132"));
        QCOMPARE(g.grid.sortOrder(), Qt::DescendingOrder);
        QCOMPARE(h->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(g.width("姓名"), nameWidth); // the other columns keep their widths
        // The sorted column itself is allowed to have grown, so it gets just a lower bound.
        QVERIFY(g.width("金额") >= amountWidth);
        click("日期"); // the empty date first, then by day
        QCOMPARE(order(), QStringLiteral("321"));
        click("姓名"); // li, wang, zhang
        // By code point the names would stand as 张 (5F20), 李 (674E), 王 (738B), which is 123. The
        // expected 231 shows that they sort by pronunciation.
        QCOMPARE(order(), QStringLiteral("231"));
        QCOMPARE(sorted.size(), 4);
        QCOMPARE(sorted.last()[0].toString(), QStringLiteral("姓名"));
        QCOMPARE(sorted.last()[1].value<Qt::SortOrder>(), Qt::AscendingOrder);

        // The select itself yields 123, so 231 after opening means that the sort was applied to
        // the rows read anew.
        g.q.open();
        QCOMPARE(order(), QStringLiteral("231"));
        QCOMPARE(h->sortIndicatorSection(), g.q.fieldIndex("姓名"));
        // An empty field name takes the sort away: the rows return to the query's order and no
        // title carries the indicator. A sort asked for by code is not the operator's, so
        // operatorSorted stays at the four clicks.
        g.grid.sortBy(QString(), Qt::AscendingOrder);
        QCOMPARE(order(), QStringLiteral("123"));
        QCOMPARE(h->sortIndicatorSection(), -1);
        QCOMPARE(sorted.size(), 4);
    }
    // After a title click the current record is still in view, wherever the sort put it.
    void titleClickKeepsTheCurrentRecordInView()
    {
        TestProgram t;
        QVERIFY(t.start());
        LiteralGrid g(t.db(),
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
            "select i as [编号], 'x' || i as [姓名], i as [序号] from n",
            { { "姓名", 60 }, { "序号", 60 } }); // the key column 编号 is not shown
        // A height of 160 pixels shows a few of the 300 rows, so a record sent from the first row
        // to the last is out of view unless the grid scrolls after it.
        g.grid.resize(300, 160);
        g.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g.grid));
        QVERIFY(g.grid.isColumnHidden(g.q.fieldIndex("编号")));
        g.grid.setCurrentIndex(g.grid.model()->index(0, g.q.fieldIndex("姓名")));
        QHeaderView* h = g.grid.horizontalHeader();
        const int logical = g.q.fieldIndex("序号");
        const QPoint title(
            h->sectionViewportPosition(logical) + h->sectionSize(logical) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, title);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, title); // descending: 编号 1 is last
        QCOMPARE(g.q.field("编号").toInt(), 1);
        const QModelIndex current = g.grid.selectionModel()->currentIndex();
        QCOMPARE(current.row(), 299);
        // The rectangle is taken from a column that is shown, since the cell of a hidden one has
        // no area to intersect. The check is repeated, as the scrolling may come later than the
        // click.
        QTRY_VERIFY(g.grid.viewport()->rect().intersects(
            g.grid.visualRect(g.grid.model()->index(current.row(), g.q.fieldIndex("姓名")))));
    }
};

QTEST_MAIN(TestGrid)
#include "test_grid.moc"
