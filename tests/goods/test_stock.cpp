/*
 * Tests the stock and article functions without windows, directly on a TestDatabase. stock::book
 * has to write the movement row and the new stock together or neither of them, and
 * articles::remove is held to the same rule for an article and its movements. ChangeRecorder
 * collects what commits publish, and a failure injector makes a chosen SQL statement throw so that
 * the rollback can be seen. Tests with a _data slot of the same name run once for each row of it.
 */
#include "db/db_error.h"
#include "goods/articles.h"
#include "goods/stock.h"
#include "goods_rows.h"
#include "support/change_recorder.h"
#include "support/yuan.h"
#include <QtTest>

using namespace goodsrows;

// Articles and stock movements: refusals, the movement row, the stock moved, all or nothing.
class TestStock : public QObject {
    Q_OBJECT

    static stock::Movement movement(stock::Direction d, double quantity, double shownStock, double price = 10)
    {
        // The note has outer blanks on purpose, since booking is expected to trim them. shownStock
        // stands for what a window displayed and is given separately from the stored stock, so
        // that a test can let the two disagree.
        stock::Movement m;
        m.direction = d;
        m.articleNumber = "A01";
        m.articleName = "婴儿湿巾";
        m.unit = "包";
        m.price = yuan(price);
        m.quantity = quantity;
        m.total = stock::total(yuan(price), quantity);
        m.note = "  周末采购 ";
        m.day = QDate(2024, 3, 20);
        m.shownStock = shownStock;
        return m;
    }

private slots:
    // Digits with at most one point are a quantity, and the point may lead or trail. A sign is
    // refused even before a number. In the refused rows the value column is a filler.
    void quantitiesAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "3" << true << 3.0;
        QTest::newRow("decimal") << "2.5" << true << 2.5;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("trailing point") << "3." << true << 3.0;
        QTest::newRow("lone point") << "." << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("sign") << "-1" << false << 0.0;
    }
    void quantitiesAsTyped()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        double q = 0;
        // The result is compared on success only; what a refused text leaves in q is not laid down
        // here.
        QCOMPARE(stock::parseQuantity(text, &q), ok);
        if (ok)
            QCOMPARE(q, value);
    }

    // 0.1 × 3 must give 0.30 although the product of the doubles is not exactly 0.3, and the half
    // fen in 12.345 goes up.
    void totalToTheFen()
    {
        QCOMPARE(stock::total(yuan(3.33), 3).text(), QStringLiteral("9.99"));
        QCOMPARE(stock::total(yuan(0.1), 3).text(), QStringLiteral("0.30"));
        QCOMPARE(stock::total(yuan(12.345), 1).text(), QStringLiteral("12.35"));
    }

    // The direction column holds the number of the stock::Direction value, 1 for in and 2 for out.
    // An empty refusal means the booking goes through, and "after" is the stock expected in either
    // case.
    void movementsMoveTheStock_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("after");
        QTest::newRow("in 2.5 on 10") << 1 << 10.0 << 2.5 << "" << 12.5;
        QTest::newRow("in on nothing") << 1 << 0.0 << 4.0 << "" << 4.0;
        QTest::newRow("out of all") << 2 << 10.0 << 10.0 << "" << 0.0;
        QTest::newRow("out of part") << 2 << 12.5 << 2.5 << "" << 10.0;
        // Tenths have no exact binary form. Taking 0.3 out of 0.3 has to count as enough and leave
        // 0.
        QTest::newRow("out of tenths summed") << 2 << 0.3 << 0.3 << "" << 0.0;
        QTest::newRow("out one more") << 2 << 10.0 << 11.0 << "库存数量不足，不能出库！" << 10.0;
        QTest::newRow("out of none") << 2 << 0.0 << 0.5 << "库存数量不足，不能出库！" << 0.0;
    }
    void movementsMoveTheStock()
    {
        QFETCH(int, direction);
        QFETCH(double, stored);
        QFETCH(double, quantity);
        QFETCH(QString, refusal);
        QFETCH(double, after);
        TestDatabase t;
        QVERIFY(t.start());
        addArticle(t, "A01", stored);
        ChangeRecorder changes(t.db());
        const auto d = stock::Direction(direction);
        // No booking leaves a stock of -1, so a result that was never written shows up when
        // compared with "after".
        double now = -1;
        const stock::Refusal r = stock::book(t.dm(), movement(d, quantity, stored), &now);
        QCOMPARE(stock::refusalText(r), refusal);
        QCOMPARE(stockOf(t, "A01"), after);
        // A refusal leaves no trace: the stock as before, no movement row and no published commit.
        if (!refusal.isEmpty()) {
            QCOMPARE(t.count("商品进退单"), 0);
            QVERIFY(changes.commits.isEmpty());
            return;
        }
        QCOMPARE(now, after);
        QCOMPARE(t.count("商品进退单"), 1);
        // The column does not hold the enum's number: Out is 2 there but 0 in the table.
        QCOMPARE(t.scalar("select [进退单] from [商品进退单]").toInt(), d == stock::Direction::In ? 1 : 0);
        QCOMPARE(t.scalar("select [数量] from [商品进退单]").toDouble(), quantity);
        QCOMPARE(t.scalar("select [总金额] from [商品进退单]").toDouble(),
            stock::total(yuan(10), quantity).yuan());
        QCOMPARE(t.scalar("select [开单日期] from [商品进退单]").toString(), QStringLiteral("2024-03-20"));
        QCOMPARE(t.scalar("select [备注] from [商品进退单]").toString(), QStringLiteral("周末采购"));
        // Row and stock make one commit, and that commit names the article. Two commits would mean
        // that one write could survive without the other.
        QCOMPARE(changes.commits.size(), 1);
        QVERIFY(touches(changes.commits.first(), Subject::Goods, "A01"));
    }

    void theStoredStockDecidesNotTheOneShown()
    {
        // Two windows showed the last unit; the first books it, the second is refused.
        TestDatabase t;
        QVERIFY(t.start());
        addArticle(t, "A01", 1);
        // Both movements pass the check against the shown 1. After the first the store holds 0,
        // and that is what stops the second.
        QCOMPARE(stock::book(t.dm(), movement(stock::Direction::Out, 1, 1)), stock::Refusal::None);
        QCOMPARE(stock::book(t.dm(), movement(stock::Direction::Out, 1, 1)), stock::Refusal::NotEnoughStock);
        QCOMPARE(stockOf(t, "A01"), 0.0);
        QCOMPARE(t.count("商品进退单"), 1);
    }

    void refusalsBeforeTheDatabase()
    {
        TestDatabase t;
        QVERIFY(t.start());
        addArticle(t, "A01", 5);
        stock::Movement none = movement(stock::Direction::In, 1, 5);
        // A number of blanks counts as no article chosen.
        none.articleNumber = " ";
        QCOMPARE(stock::book(t.dm(), none), stock::Refusal::NoArticle);
        QCOMPARE(stock::refusalText(stock::Refusal::NoArticle), QStringLiteral("请选择进退货品！"));
        // More than shown is refused even when the store would have it.
        QCOMPARE(stock::book(t.dm(), movement(stock::Direction::Out, 3, 2)), stock::Refusal::NotEnoughStock);
        QCOMPARE(t.count("商品进退单"), 0);
        t.exec("delete from [商品信息]");
        // An article deleted after it was picked is noticed even for stock in, where no shortage
        // could stop the booking, and no movement without an article is left behind.
        QCOMPARE(stock::book(t.dm(), movement(stock::Direction::In, 1, 5)), stock::Refusal::ArticleGone);
        QCOMPARE(t.count("商品进退单"), 0);
    }

    void aFailureBetweenTheTwoStatementsLeavesBothUnchanged_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("in") << 1;
        QTest::newRow("out") << 2;
    }
    void aFailureBetweenTheTwoStatementsLeavesBothUnchanged()
    {
        QFETCH(int, direction);
        TestDatabase t;
        QVERIFY(t.start());
        addArticle(t, "A01", 10);
        ChangeRecorder changes(t.db());
        // Makes the stock update throw while other statements run as usual. If the movement row
        // was inserted before it, the rollback has to take that row out again.
        t.db().setFailureInjector([](const QString& sql) { return sql.startsWith("update [商品信息]"); });
        QVERIFY_THROWS_EXCEPTION(DbError, stock::book(t.dm(), movement(stock::Direction(direction), 2, 10)));
        // Removed at once, so that it cannot catch a later statement.
        t.db().setFailureInjector({});
        QCOMPARE(t.count("商品进退单"), 0);
        QCOMPARE(stockOf(t, "A01"), 10.0);
        QVERIFY(changes.commits.isEmpty());
    }

    // Emptiness is judged after trimming, and numbers are compared without regard to case, so "
    // a01 " is A01 again. An empty refusal marks the row that is saved.
    void articlesRefusedAndSaved_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no number") << "  "
                                   << "奶瓶"
                                   << "商品编号不能为空！";
        QTest::newRow("no name") << "B01"
                                 << " "
                                 << "商品名称不能为空！";
        QTest::newRow("same number") << "A01"
                                     << "奶瓶"
                                     << "重复的商品编号！";
        QTest::newRow("same number other case") << " a01 "
                                                << "奶瓶"
                                                << "重复的商品编号！";
        QTest::newRow("new") << " B01 "
                             << " 奶瓶 "
                             << "";
    }
    void articlesRefusedAndSaved()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        TestDatabase t;
        QVERIFY(t.start());
        addArticle(t, "A01", 3);
        // The blanks in specification and remark show that trimming is not limited to number and
        // name.
        articles::Article a { number, name, " 240ml", "个", yuan(12.5), yuan(19.9), "贝亲", " 玻璃 " };
        // The last argument tells adding (true) from modifying (false); the check for a repeated
        // number is seen here with true.
        QCOMPARE(articles::refusalText(articles::save(t.dm(), a, true)), refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(t.count("商品信息"), 1);
            return;
        }
        QCOMPARE(t.count("商品信息",
                     "[商品编号]='B01' and [商品名称]='奶瓶' and [规格型号]='240ml' and [备注]='玻璃' "
                     "and [库存数量]=0 and [预设进价]=12.5 and [预设出价]=19.9"),
            1);
    }

    void modifyingKeepsNumberAndStock()
    {
        TestDatabase t;
        QVERIFY(t.start());
        addArticle(t, "A01", 7.5);
        // An Article carries no stock, so saving one cannot set it; the 7.5 in store has to come
        // through unchanged.
        articles::Article a { "A01", "湿巾大包", "120抽", "包", yuan(11), yuan(16), "恒安", "" };
        QCOMPARE(articles::save(t.dm(), a, false), articles::Refusal::None);
        QCOMPARE(stockOf(t, "A01"), 7.5);
        QCOMPARE(t.scalar("select [商品名称] from [商品信息] where [商品编号]='A01'").toString(),
            QStringLiteral("湿巾大包"));
    }

    void deletingTakesTheMovementsAndANewArticleStartsEmpty()
    {
        TestDatabase t;
        QVERIFY(t.start());
        addArticle(t, "A01", 4);
        addArticle(t, "A02", 1);
        addMovement(t, "2024-03-01", "A01", 4, 10, true);
        addMovement(t, "2024-03-02", "A02", 1, 10, true);
        // Only what belongs to A01 may go; A02 and its movement stay. The number is then free
        // again, and the new article starts at 0 and not at the former 4.
        articles::remove(t.dm(), "A01");
        QCOMPARE(t.count("商品信息"), 1);
        QCOMPARE(t.count("商品进退单", "[商品编号]='A01'"), 0);
        QCOMPARE(t.count("商品进退单"), 1);
        articles::Article again { "A01", "婴儿湿巾", "", "", yuan(0), yuan(0), "", "" };
        QCOMPARE(articles::save(t.dm(), again, true), articles::Refusal::None);
        QCOMPARE(stockOf(t, "A01"), 0.0);
    }

    void deletingIsAllOrNothing()
    {
        TestDatabase t;
        QVERIFY(t.start());
        addArticle(t, "A01", 4);
        addMovement(t, "2024-03-01", "A01", 4, 10, true);
        // The delete of the article itself fails. If the movements were deleted before it they
        // have to come back, so both counts are 1 again.
        t.db().setFailureInjector(
            [](const QString& sql) { return sql.startsWith("delete from [商品信息]"); });
        QVERIFY_THROWS_EXCEPTION(DbError, articles::remove(t.dm(), "A01"));
        t.db().setFailureInjector({});
        QCOMPARE(t.count("商品进退单"), 1);
        QCOMPARE(t.count("商品信息"), 1);
    }

    void stockValueIsQuantityTimesPurchasePrice()
    {
        TestDatabase t;
        QVERIFY(t.start());
        // 库存总值 is not among the columns addArticle writes; it is derived as 2.5 × 10 = 25.
        addArticle(t, "A01", 2.5, 10);
        Query& q = t.dm().ADODS_spxx;
        q.open();
        QCOMPARE(q.field("库存总值").toDouble(), 25.0);
        q.close();
    }
};

// Runs with a QCoreApplication only, so no test in this class may create a widget.
QTEST_GUILESS_MAIN(TestStock)
#include "test_stock.moc"
