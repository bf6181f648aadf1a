/*
 * The tests follow an amount from a database cell into a Money counted in whole fen, and from
 * there to text or back to a bound REAL. values::moneyOf(), moneyText() and moneyParam() convert
 * at the edges, while Money and Quantity do the arithmetic. Two tests run from data tables;
 * boundWithTwoDecimals() alone opens a database, since what the engine stores is its subject.
 */
#include "db/quantity.h"
#include "db/values.h"
#include "support/test_database.h"
#include <QtTest>
#include <limits>

// The one conversion of amounts at the data layer's edge: a stored REAL read to the fen once, an
// amount bound as the REAL nearest its two decimals, and the stored file holding exactly that.
class TestMoney : public QObject {
    Q_OBJECT
private slots:
    void storedValuesReadToTheFen_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("fen");
        QTest::addColumn<QString>("text");
        const double inf = std::numeric_limits<double>::infinity();
        // One fen past the largest amount stands for what is out of range: the largest is
        // 99,999,999,999,999 fen, so this is 100,000,000,000,000, or 1000000000000.00. Infinity
        // and -infinity are pinned to it with their sign kept.
        const qint64 beyond = Money::kLargestFen + 1;
        QTest::newRow("0.1 + 0.2") << QVariant(0.1 + 0.2) << qint64(30) << "0.30";
        QTest::newRow("stored 0.30000000000000004") << QVariant(0.30000000000000004) << qint64(30) << "0.30";
        QTest::newRow("699.3 as 99.9 × 7") << QVariant(99.9 * 7) << qint64(69930) << "699.30";
        QTest::newRow("699.3") << QVariant(699.3) << qint64(69930) << "699.30";
        // -0.005 is -0.5 fen and goes to -1, where rounding half up would give 0.
        QTest::newRow("-0.005: half away from zero") << QVariant(-0.005) << qint64(-1) << "-0.01";
        QTest::newRow("0.005") << QVariant(0.005) << qint64(1) << "0.01";
        // -0.4 fen rounds to 0, and the text must not keep the minus sign.
        QTest::newRow("-0.004: no negative zero") << QVariant(-0.004) << qint64(0) << "0.00";
        QTest::newRow("largest amount")
            << QVariant(999999999999.99) << Money::kLargestFen << "999999999999.99";
        QTest::newRow("most negative amount")
            << QVariant(-999999999999.99) << -Money::kLargestFen << "-999999999999.99";
        QTest::newRow("one fen past the largest") << QVariant(1e12) << beyond << "1000000000000.00";
        QTest::newRow("infinity") << QVariant(inf) << beyond << "1000000000000.00";
        QTest::newRow("-infinity") << QVariant(-inf) << -beyond << "-1000000000000.00";
        QTest::newRow("null") << QVariant() << qint64(0) << "0.00";
        QTest::newRow("integer column") << QVariant(qint64(80)) << qint64(8000) << "80.00";
        QTest::newRow("text column") << QVariant(QStringLiteral("12.5")) << qint64(1250) << "12.50";
    }
    void storedValuesReadToTheFen()
    {
        QFETCH(QVariant, stored);
        QFETCH(qint64, fen);
        QFETCH(QString, text);
        const Money m = values::moneyOf(stored);
        QCOMPARE(m.fen(), fen);
        QCOMPARE(values::moneyText(m), text);
    }

    // Bound and read back through the engine: the file holds the REAL nearest the two decimals
    // (699.3, never 699.3000000000001), and reading it again gives the same fen.
    void boundWithTwoDecimals()
    {
        TestDatabase t;
        QVERIFY(t.start());
        t.exec(QStringLiteral("create table [金额试验] ([金额] REAL)"));
        // Both ends of the range, one fen below zero, zero itself, and two results that arithmetic
        // in doubles would leave slightly off.
        const Money cases[] = { *Money::fromYuan(0.1 + 0.2), *Money::fromText(QStringLiteral("99.9")) * 7,
            Money::fromFen(-1), Money::largest(), -Money::largest(), Money() };
        for (const Money m : cases) {
            t.exec(QStringLiteral("delete from [金额试验]"));
            t.exec(QStringLiteral("insert into [金额试验] values(:je)"), { { "je", values::moneyParam(m) } });
            const QVariant stored = t.scalar(QStringLiteral("select [金额] from [金额试验]"));
            // A REAL column turns whole numbers into REAL, so the zero case too comes back as
            // real.
            QCOMPARE(t.scalar(QStringLiteral("select typeof([金额]) from [金额试验]")).toString(),
                QStringLiteral("real"));
            QCOMPARE(stored.toDouble(), m.text().toDouble()); // the exact double of the decimal text
            QCOMPARE(values::moneyOf(stored), m);
        }
        QCOMPARE(values::moneyParam(*Money::fromText(QStringLiteral("99.9")) * 7).toDouble(), 699.3);
        QCOMPARE(values::moneyParam(*Money::fromYuan(0.1 + 0.2)).toDouble(), 0.3);
    }

    // Arithmetic that cannot lose a fen, and cannot wrap round when it leaves every amount.
    void arithmeticIsExact()
    {
        const Money tenth = *Money::fromText(QStringLiteral("0.1"));
        Money sum;
        for (int i = 0; i < 1000000; ++i)
            sum += tenth;
        // A million times 10 fen is 10,000,000 fen. 0.1 has no exact form as a double, so there
        // the error would build up over the additions.
        QCOMPARE(sum.text(), QStringLiteral("100000.00"));
        QVERIFY(tenth + tenth + tenth == *Money::fromText(QStringLiteral("0.3")));
        // The largest amount is about 1e14 fen. The first factor gives about 3.65e18, which still
        // fits 64 bits; the second would give about 1.3e23, which does not. The third then
        // multiplies an amount that has already left the range, and must not bring it back.
        QVERIFY(!(Money::largest() * 36500 * 36500 * 36500).inRange());
        QVERIFY((Money::largest() * 36500 * 36500 * 36500).fen() > 0);
        QVERIFY((-Money::largest() * 36500 * 36500 * 36500).fen() < 0);
        QVERIFY(!(Money::largest() * 36500 * 36500 * 36500 + Money::largest()).inRange());
    }

    // Price × quantity: exact in fen and ten-thousandths, rounded once to the fen, half away from zero.
    void priceTimesQuantity_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("total");
        // 333 fen times 30000 ten-thousandths is 9,990,000, and divided by 10000 that is 999 fen.
        QTest::newRow("whole") << "3.33"
                               << "3"
                               << "9.99";
        QTest::newRow("tenth of a price") << "0.1"
                                          << "3"
                                          << "0.30";
        // 1 × 25000 / 10000 is 2.5 fen, so 3; the next row gives 2.4999 and stays at 2.
        QTest::newRow("half a fen rounds up") << "0.01"
                                              << "2.5"
                                              << "0.03";
        QTest::newRow("just under half a fen") << "0.01"
                                               << "2.4999"
                                               << "0.02";
        QTest::newRow("ten-thousandth") << "99.99"
                                        << "0.0001"
                                        << "0.01";
        QTest::newRow("largest quantity") << "0.01"
                                          << "999999999.9999"
                                          << "10000000.00";
        // The total is held at the largest qint64, 9223372036854775807 fen: the division by 100
        // gives the part before the point, and the last two digits are the .07.
        QTest::newRow("beyond every amount")
            << "999999999999.99"
            << "999999999.9999"
            << QString::number(std::numeric_limits<qint64>::max() / 100) + QStringLiteral(".07");
    }
    void priceTimesQuantity()
    {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, total);
        const Money t = *Money::fromText(price) * *Quantity::fromText(quantity);
        QCOMPARE(t.text(), total);
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "test_money.moc"
