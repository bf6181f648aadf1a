/*
 * Works the goods windows inside a TestProgram of each test's own: seed rows by SQL, sign in, open
 * a window with a main form command, then press its buttons and fill its fields. The outcome is
 * read from the grids, from the messages recorded in t.messages and from the tables themselves.
 * Answers to questions are queued in t.messages.answers before the click that asks. Report pages
 * are compared with text files in the reference directory beside this source, so a change to the
 * seeded articles or to a layout changes what those files must hold.
 */
#include "goods/ThpdaForm.h"
#include "goods/TspjthForm.h"
#include "goods/TspjthcxForm.h"
#include "goods/TspjthreportForm.h"
#include "goods/TspxxForm.h"
#include "goods/TspxxreportForm.h"
#include "goods/goods_commands.h"
#include "goods_rows.h"
#include "print/TQorinPreview.h"
#include "support/window_support.h"
#include "ui/fields.h"
#include <QTabWidget>
#include <QToolButton>

using namespace goodsrows;

// The catalogue, its editor and report; stock in and out through the window; the movement statistics.
class TestGoodsWindows : public QObject {
    Q_OBJECT

    static void threeArticles(TestProgram& t)
    {
        // The three stocks cover a whole number, a fraction and nothing at all. Other tests rely
        // on these exact values, so a change here shifts stock values, search results and the
        // reference pages.
        addArticle(t, "A01", 10, 10, 15, "婴儿湿巾", "80抽");
        addArticle(t, "B02", 2.5, 36, 58, "产妇卫生巾", "M号");
        addArticle(t, "C03", 0, 120, 168, "吸奶器", "电动B02型");
    }

    // Gives null when the command leaves the window hidden. The verdict is left to the caller's
    // QVERIFY, because that macro returns without a value and so needs a void function.
    static ThpdaForm* catalogue(TestProgram& t)
    {
        t.app().mainForm()->runCommand("goods");
        ThpdaForm* w = GoodsWindows::of(t.app()).hpdaForm();
        return w->isVisible() ? w : nullptr;
    }

    // Opens the movement window, shows its picker, moves the picker's query ADODS_xzsp to the
    // wanted article and confirms, which leaves the window filled in. The article has to be among
    // the seeded ones: without a match the query stays on whatever row it had, and that row would
    // be picked.
    static TspjthForm* movementFor(TestProgram& t, const char* command, const QString& article)
    {
        t.app().mainForm()->runCommand(command);
        TspjthForm* w = GoodsWindows::of(t.app()).spjthForm();
        if (!w->isVisible())
            return nullptr;
        w->pickerButton()->click();
        Query& q = t.dm().ADODS_xzsp;
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.value(r, "商品编号").toString() == article)
                q.setCurrentRow(r);
        w->findChild<QPushButton*>("pickOk")->click();
        return w;
    }

private slots:
    void addingModifyingAndRefusingArticles()
    {
        TestProgram t;
        QVERIFY(t.start());
        threeArticles(t);
        ui::signIn(t);
        ThpdaForm* w = catalogue(t);
        QVERIFY(w);
        // Stock times purchase price, row by row: 10 × 10, 2.5 × 36 and 0 × 120.
        QCOMPARE(ui::column(w->grid(), "库存总值"), QStringList({ "100.00", "90.00", "0.00" }));
        TspxxForm* e = GoodsWindows::of(t.app()).spxxForm();
        w->toolButton("add")->click();
        QVERIFY(e->isVisible() && e->numberField()->isEnabled());
        // Neither blanks nor case make a number new, so this one collides with A01. The editor
        // stays open after the refusal with the name still in it, and only the number has to be
        // corrected.
        e->numberField()->setText(" a01 ");
        e->nameField()->setText("奶瓶");
        e->okButton()->click();
        QCOMPARE(t.messages.last(), QStringLiteral("重复的商品编号！"));
        QCOMPARE(t.messages.entries.last().kind, Messages::Error);
        QVERIFY(e->isVisible());
        e->numberField()->setText(" D04 ");
        e->purchaseField()->setValue(12.5);
        e->okButton()->click();
        QVERIFY(!e->isVisible());
        QCOMPARE(ui::column(w->grid(), "商品编号"), QStringList({ "A01", "B02", "C03", "D04" }));
        // The editor was given no stock; a new article starts at 0, and movements change it from
        // there.
        QCOMPARE(stockOf(t, "D04"), 0.0);

        // Row 1 is B02, the second article. The signal is emitted directly in place of a gesture
        // on the grid, and it opens the same editor window that served for adding.
        w->grid()->query()->setCurrentRow(1);
        emit w->grid()->rowActivated(1);
        QVERIFY(e->isVisible());
        // The number is locked while modifying. Movement rows carry the article number, so a
        // changed one would leave them pointing at nothing.
        QVERIFY(!e->numberField()->isEnabled());
        QCOMPARE(e->numberField()->text(), QStringLiteral("B02"));
        QCOMPARE(e->saleField()->value(), 58.0);
        e->nameField()->setText("  ");
        e->okButton()->click();
        QCOMPARE(t.messages.last(), QStringLiteral("商品名称不能为空！"));
        e->nameField()->setText("产妇卫生巾（夜用）");
        e->okButton()->click();
        QVERIFY(!e->isVisible());
        QCOMPARE(ui::column(w->grid(), "商品名称").at(1), QStringLiteral("产妇卫生巾（夜用）"));
        // Renaming must leave the stock alone: still the seeded 2.5.
        QCOMPARE(stockOf(t, "B02"), 2.5);
        w->toolButton("quit")->click();
        QVERIFY(!t.dm().ADODS_spxx.isOpen());
    }

    // The text is trimmed and looked for inside number, name and specification. Grid and report
    // use the same query, ADODS_spxx, so the report prints just the rows the search has left.
    void quickSearchNarrowsTheListAndItsReport()
    {
        TestProgram t;
        QVERIFY(t.start());
        threeArticles(t);
        ui::signIn(t);
        ThpdaForm* w = catalogue(t);
        QVERIFY(w);
        // "B02" is one article's number and another's specification.
        w->searchField()->setText(" B02 ");
        QCOMPARE(ui::column(w->grid(), "商品编号"), QStringList({ "B02", "C03" }));
        // A new text replaces the former filter instead of narrowing it further: A01 was not among
        // the matches for B02 and is back here.
        w->searchField()->setText("巾");
        QCOMPARE(ui::column(w->grid(), "商品编号"), QStringList({ "A01", "B02" }));
        ReportDocument narrowed(TspxxreportForm::layout(), t.dm().ADODS_spxx);
        ui::compareWithReference(narrowed, __FILE__, "goods_catalogue_search.txt");
        TQorinPreview* p = w->print();
        QVERIFY(p->document().textDump().contains(QStringLiteral("记录数：2")));
        p->close();
        w->searchField()->clear();
        QCOMPARE(w->grid()->model()->rowCount(), 3);
        ui::compareWithReference(
            ReportDocument(TspxxreportForm::layout(), t.dm().ADODS_spxx), __FILE__, "goods_catalogue.txt");
    }

    void deletingAnArticleTakesItsMovements()
    {
        TestProgram t;
        QVERIFY(t.start());
        threeArticles(t);
        // Today lies within the period the statistics window opens with, so both movements would
        // be counted there if they still existed.
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        addMovement(t, today, "A01", 10, 10, true);
        addMovement(t, today, "B02", 1, 58, false, "产妇卫生巾");
        ui::signIn(t);
        ThpdaForm* w = catalogue(t);
        QVERIFY(w);
        // One "no" is queued, so the first click changes nothing. The second click finds no queued
        // answer and goes through.
        t.messages.answers = { false };
        w->toolButton("delete")->click();
        QCOMPARE(t.messages.entries.last().title, QStringLiteral("删除"));
        QCOMPARE(t.messages.last(), QStringLiteral("删除该货品相关单据将一并删除，确定删除吗？"));
        QCOMPARE(t.count("商品信息"), 3);
        w->toolButton("delete")->click();
        // The list opened on its first row, so A01 is the article deleted. Its stock-in goes with
        // it, and the stock-out of B02 is the one movement left.
        QCOMPARE(ui::column(w->grid(), "商品编号"), QStringList({ "B02", "C03" }));
        QCOMPARE(t.count("商品进退单"), 1);
        w->toolButton("quit")->click();
        t.app().mainForm()->runCommand("stockStats");
        TspjthcxForm* s = GoodsWindows::of(t.app()).spjthcxForm();
        QCOMPARE(s->inGrid()->model()->rowCount(), 0);
        QCOMPARE(s->outGrid()->model()->rowCount(), 1);
    }

    void stockInThroughTheWindow()
    {
        TestProgram t;
        QVERIFY(t.start());
        threeArticles(t);
        ui::signIn(t);
        TspjthForm* w = movementFor(t, "stockIn", "A01");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("货品入库")); // back from the picker
        QVERIFY(!w->picker()->isVisible());
        // Picking fills in name, stock, a quantity of 1 and a price. For stock in that is the
        // purchase price, 10 for A01; for stock out it is the sale price.
        QCOMPARE(w->nameField()->text(), QStringLiteral("婴儿湿巾"));
        QCOMPARE(w->stockField()->text(), QStringLiteral("10"));
        QCOMPARE(w->quantityField()->text(), QStringLiteral("1"));
        QCOMPARE(w->priceField()->value(), 10.0);
        w->quantityField()->setText("2.5");
        w->priceField()->setValue(10.99);
        QCOMPARE(w->totalField()->value(), 27.48); // 27.475 to the fen, at once on the price
        w->priceField()->setValue(10);
        w->noteField()->setText(" 补货 ");
        // A "no" to the question stores nothing and keeps the entries, so the second click books
        // the same movement.
        t.messages.answers = { false };
        w->okButton()->click();
        QCOMPARE(t.messages.last(), QStringLiteral("确定保存吗？"));
        QCOMPARE(t.count("商品进退单"), 0);
        w->okButton()->click();
        QVERIFY(!w->isVisible());
        // 10 in store plus 2.5 booked. The stored total is 2.5 × 10 = 25 and the note has lost its
        // outer blanks.
        QCOMPARE(stockOf(t, "A01"), 12.5);
        QCOMPARE(t.count("商品进退单",
                     "[进退单]<>0 and [数量]=2.5 and [单价]=10 and [总金额]=25 and [备注]='补货' "
                     "and [商品名称]='婴儿湿巾' and [单位]='包' and [开单日期]=:d",
                     { { "d", QDate::currentDate().toString("yyyy-MM-dd") } }),
            1);
    }

    // Walks through the refusals with one window: no article, more than the shown stock, an
    // unreadable quantity, quantity and price out of range, and last the stored stock, which is
    // looked at only after the operator has confirmed.
    void stockOutRefusals()
    {
        TestProgram t;
        QVERIFY(t.start());
        threeArticles(t);
        ui::signIn(t);
        t.app().mainForm()->runCommand("stockOut");
        TspjthForm* w = GoodsWindows::of(t.app()).spjthForm();
        QCOMPARE(w->windowTitle(), QStringLiteral("货品出库"));
        // The picker has a title of its own while it is shown.
        w->pickerButton()->click();
        QVERIFY(w->picker()->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("选择货品"));
        w->findChild<QPushButton*>("pickCancel")->click();
        QCOMPARE(w->windowTitle(), QStringLiteral("货品出库"));
        w->okButton()->click();
        QCOMPARE(t.messages.last(), QStringLiteral("请选择进退货品！"));
        QCOMPARE(t.messages.entries.last().kind, Messages::Exclamation);
        w->reject();

        w = movementFor(t, "stockOut", "B02");
        QCOMPARE(w->priceField()->value(), 58.0);
        // A tenth more than the 2.5 shown is enough to be refused.
        w->quantityField()->setText("2.6");
        w->okButton()->click();
        QCOMPARE(t.messages.last(), QStringLiteral("库存数量不足，不能出库！"));
        w->quantityField()->setText(".");
        w->okButton()->click();
        QCOMPARE(t.messages.entries.last().kind, Messages::Error);
        // Quantities and prices out of range are refused by name before the question.
        for (const char* quantity : { "0", "0.00001", "999999999999999" }) {
            // 0.00001 is above zero, but at the four decimals of the upper limit it comes to 0.
            // The last value also exceeds the stock by far, so its message shows that the range is
            // checked before the stock.
            w->quantityField()->setText(quantity);
            w->okButton()->click();
            QCOMPARE(t.messages.last(), QStringLiteral("数量应大于0，且不超过999999999.9999！"));
        }
        w->quantityField()->setText("1");
        w->priceField()->setValue(-0.01);
        w->okButton()->click();
        QCOMPARE(t.messages.last(), QStringLiteral("单价应在0.00至999999999999.99之间！"));
        w->priceField()->setValue(58);
        QCOMPARE(t.count("商品进退单"), 0);
        QCOMPARE(stockOf(t, "B02"), 2.5);
        // Shown 2.5, but another stock-out took 1 since: the stored 1.5 decides.
        t.exec("update [商品信息] set [库存数量]=1.5 where [商品编号]='B02'");
        w->quantityField()->setText("2.5");
        // Emptied so that the list compared below holds just what this click raises. The quantity
        // equals the shown 2.5 and gets as far as the question; the booking then finds 1.5 and
        // refuses.
        t.messages.clear();
        w->okButton()->click();
        QCOMPARE(t.messages.texts(), QStringList({ "确定保存吗？", "库存数量不足，不能出库！" }));
        QVERIFY(w->isVisible());
        QCOMPARE(stockOf(t, "B02"), 1.5);
        // Exactly the stored rest may go out: the stock ends at 0 and the total is 1.5 × 58 = 87.
        w->quantityField()->setText("1.5");
        w->okButton()->click();
        QVERIFY(!w->isVisible());
        QCOMPARE(stockOf(t, "B02"), 0.0);
        QCOMPARE(t.count("商品进退单", "[进退单]=0 and [数量]=1.5 and [总金额]=87"), 1);
    }

    void statisticsOfAPeriod()
    {
        TestProgram t;
        QVERIFY(t.start());
        threeArticles(t);
        const QDate today = QDate::currentDate();
        // The window opens with the first of the month to today. The movements lie on both ends
        // and one day beyond each, to show that both end days belong to the period.
        const QDate first(today.year(), today.month(), 1);
        const auto day = [](const QDate& d) { return d.toString("yyyy-MM-dd"); };
        addMovement(t, day(first.addDays(-1)), "A01", 1, 10, true);
        addMovement(t, day(first), "A01", 2, 10, true);
        addMovement(t, day(today), "B02", 3, 36, true, "产妇卫生巾");
        addMovement(t, day(today.addDays(1)), "A01", 4, 10, true);
        addMovement(t, day(today), "A01", 1.5, 15, false);
        ui::signIn(t);
        t.app().mainForm()->runCommand("stockStats");
        TspjthcxForm* w = GoodsWindows::of(t.app()).spjthcxForm();
        QVERIFY(w->isVisible());
        QCOMPARE(w->fromField()->dateValue(), first);
        QCOMPARE(w->toField()->dateValue(), today);
        QCOMPARE(w->tabs()->currentIndex(), 0);
        // The quantities identify the rows: 1 (the day before the first) and 4 (tomorrow) are left
        // out, 2 and 3 remain.
        QCOMPARE(ui::column(w->inGrid(), "数量"), QStringList({ "2.00", "3.00" }));
        QCOMPARE(ui::column(w->outGrid(), "数量"), QStringList({ "1.50" }));
        // The direction is the same for all rows of one grid, so the column is not shown.
        QVERIFY(!w->inGrid()->visibleFields().contains("进退单"));

        // A fixed March with its first and last day, narrowed by goods text.
        t.exec("delete from [商品进退单]");
        // 2024 is a leap year, so 29 February is the last day before the period, as 1 April is the
        // first after it. Both carry the quantity 9.
        addMovement(t, "2024-02-29", "A01", 9, 10, true);
        addMovement(t, "2024-03-01", "A01", 2, 10, true);
        addMovement(t, "2024-03-15", "B02", 3, 36, true, "产妇卫生巾");
        addMovement(t, "2024-03-31", "C03", 0.5, 120, true, "吸奶器");
        addMovement(t, "2024-04-01", "A01", 9, 10, true);
        addMovement(t, "2024-03-31", "A01", 1.5, 15, false);
        w->fromField()->setDateValue(QDate(2024, 3, 1));
        w->toField()->setDateValue(QDate(2024, 3, 31));
        w->queryButton()->click();
        QCOMPARE(
            ui::column(w->inGrid(), "开单日期"), QStringList({ "2024-03-01", "2024-03-15", "2024-03-31" }));
        // A fixed printing time keeps the pages equal to the reference; the current time would
        // differ on each run.
        const QDateTime printed(QDate(2024, 4, 1), QTime(8, 5));
        ReportDocument in(
            TspjthreportForm::layout(true, QDate(2024, 3, 1), QDate(2024, 3, 31), printed), t.dm().ADOQ_spjk);
        ui::compareWithReference(in, __FILE__, "stock_in_march.txt");
        // Trimmed and searched within the name: 湿巾 is part of 婴儿湿巾 but not of 产妇卫生巾 or 吸奶器.
        w->goodsField()->setText(" 湿巾 ");
        w->queryButton()->click();
        QCOMPARE(ui::column(w->inGrid(), "商品编号"), QStringList({ "A01" }));
        // Printing follows the tab in front, and index 1 is stock out.
        w->tabs()->setCurrentIndex(1);
        TQorinPreview* p = w->print();
        ui::compareWithReference(
            ReportDocument(TspjthreportForm::layout(false, QDate(2024, 3, 1), QDate(2024, 3, 31), printed),
                t.dm().ADOQ_spck),
            __FILE__, "stock_out_march_wipes.txt");
        QVERIFY(p->document().textDump().contains(QStringLiteral("货品出库情况")));
        p->close();
        w->goodsField()->setText("没有的货品");
        w->queryButton()->click();
        QCOMPARE(w->inGrid()->model()->rowCount() + w->outGrid()->model()->rowCount(), 0);
        // A report without rows still has one page, which states a count of 0.
        ReportDocument none(TspjthreportForm::layout(false, QDate(2024, 3, 1), QDate(2024, 3, 31), printed),
            t.dm().ADOQ_spck);
        QCOMPARE(none.pageCount(), 1);
        QVERIFY(none.textDump().contains(QStringLiteral("记录数：0")));
        w->toolButton("quit")->click();
        QVERIFY(!t.dm().ADOQ_spjk.isOpen() && !t.dm().ADOQ_spck.isOpen());
    }
};

// Makes a full QApplication, which widgets need. The moc include below is required because a class
// with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestGoodsWindows)
#include "test_goods_windows.moc"
