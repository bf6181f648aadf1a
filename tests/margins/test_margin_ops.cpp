#include "margins/margin_fixture.h"
#include "margins/margin_list.h"
#include "support/yuan.h"
#include <QtTest>

using namespace margins;

using namespace marginfixture;

namespace {

QString describe(const Row& r)
{
    return QStringLiteral("%1 %2天 费用%3 工资%4 毛利%5 %6")
        .arg(r.contract)
        .arg(r.days)
        .arg(r.fees.text(), r.wages.text(), r.margin.text(),
            r.marginBasisPoints ? QString::number(*r.marginBasisPoints) : QStringLiteral("-"));
}

} // namespace

// The margin list on a small fixture, every figure worked out by hand.
class TestMarginOps : public QObject {
    Q_OBJECT
private slots:
    void listsEachContractOfThePeriod_data();
    void listsEachContractOfThePeriod();
    void conditionsKeepTheirRows();
    void totalsAddTheRowsAndTakeTheRateOfTheSums();
    void rateRoundsHalfAwayFromZero();
};

void TestMarginOps::listsEachContractOfThePeriod_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("expected");
    // B in February: 02-20..02-29 = 10 days × 300 + service 100; 王芳's 4500 over 19 days, 10 of
    // them here: 4500 × 10 / 19 = 2368.42. D: 02-25..02-29 = 5 days, wages 5 × 180.
    QTest::newRow("February") << day("2024-02-01") << day("2024-02-29")
                              << QStringList { "010002 10天 费用3100.00 工资2368.42 毛利731.58 2360",
                                     "010004 5天 费用1000.00 工资900.00 毛利100.00 1000" };
    // A: the first day to the last, 31 × 200, wages 31 × 180. B settled on the 15th counts up to
    // the 14th: 14 × 300 + 150; 王芳's other 9 days 2131.58 (2368.42 + 2131.58 = 4500), 赵敏 at work
    // 03-10..03-14 = 5 × 270 = 1350. C started on the last day: 1 day. D settled on the first day:
    // no day in March, not listed. The refund and payments change nothing.
    QTest::newRow("March, a settlement, a refund, a replacement")
        << day("2024-03-01") << day("2024-03-31")
        << QStringList { "010001 31天 费用6200.00 工资5580.00 毛利620.00 1000",
               "010002 14天 费用4350.00 工资3481.58 毛利868.42 1996",
               "010003 1天 费用100.00 工资90.00 毛利10.00 1000" };
    // Still at work: counted up to today (04-20) included.
    QTest::newRow("April, up to today")
        << day("2024-04-01") << day("2024-04-30")
        << QStringList { "010001 20天 费用4000.00 工资3600.00 毛利400.00 1000",
               "010003 20天 费用2000.00 工资1800.00 毛利200.00 1000" };
    // A period over both months gives B its whole wage total and both services.
    QTest::newRow("placement spanning two months")
        << day("2024-02-01") << day("2024-03-31")
        << QStringList { "010001 31天 费用6200.00 工资5580.00 毛利620.00 1000",
               "010002 24天 费用7450.00 工资5850.00 毛利1600.00 2148",
               "010003 1天 费用100.00 工资90.00 毛利10.00 1000",
               "010004 5天 费用1000.00 工资900.00 毛利100.00 1000" };
    QTest::newRow("a month with nothing") << day("2024-01-01") << day("2024-01-31") << QStringList {};
    // The first day alone: A and B at work; D ends that day and so has none of it.
    QTest::newRow("the first day") << day("2024-03-01") << day("2024-03-01")
                                   << QStringList { "010001 1天 费用200.00 工资180.00 毛利20.00 1000",
                                          "010002 1天 费用300.00 工资236.84 毛利63.16 2105" };
}

void TestMarginOps::listsEachContractOfThePeriod()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, expected);
    TestDatabase t;
    QVERIFY(t.start());
    fill(t);
    QStringList got;
    for (const auto& r : marginList(t.db(), { from, to, day("2024-04-20"), {}, {} }))
        got << describe(r);
    QCOMPARE(got, expected);
}

void TestMarginOps::conditionsKeepTheirRows()
{
    TestDatabase t;
    QVERIFY(t.start());
    fill(t);
    const auto contracts = [&](const QString& caregiver, const QString& category) {
        QStringList l;
        for (const auto& r : marginList(
                 t.db(), { day("2024-03-01"), day("2024-03-31"), day("2024-04-20"), caregiver, category }))
            l << r.contract + QLatin1Char(' ') + r.caregivers;
        l.sort();
        return l;
    };
    // A replaced caregiver and the new one both find the contract; its row stays the whole contract's.
    QCOMPARE(contracts(QStringLiteral("赵"), {}), QStringList { QStringLiteral("010002 王芳、赵敏") });
    QCOMPARE(contracts(QStringLiteral("王芳"), {}), QStringList { QStringLiteral("010002 王芳、赵敏") });
    QCOMPARE(contracts(QStringLiteral("李秀英"), {}),
        (QStringList { QStringLiteral("010001 李秀英"), QStringLiteral("010003 李秀英") }));
    QCOMPARE(contracts({}, QStringLiteral("住家")), QStringList { QStringLiteral("010003 李秀英") });
    QCOMPARE(contracts(QStringLiteral("李秀英"), QStringLiteral("住家")),
        QStringList { QStringLiteral("010003 李秀英") });
    QCOMPARE(contracts(QStringLiteral("赵敏"), QStringLiteral("住家")), QStringList {});
}

void TestMarginOps::totalsAddTheRowsAndTakeTheRateOfTheSums()
{
    TestDatabase t;
    QVERIFY(t.start());
    fill(t);
    const Totals s
        = totalsOf(marginList(t.db(), { day("2024-03-01"), day("2024-03-31"), day("2024-04-20"), {}, {} }));
    QCOMPARE(s.rows, 3);
    QCOMPARE(s.days, 46);
    QCOMPARE(s.fees, yuan(10650));
    QCOMPARE(s.wages, yuan(9151.58));
    QCOMPARE(s.margin, yuan(1498.42));
    QCOMPARE(s.marginBasisPoints, std::optional<qint64>(1407)); // 1498.42 / 10650 = 14.0697 %
    const Totals none = totalsOf({});
    QCOMPARE(none.margin, Money());
    QVERIFY(!none.marginBasisPoints);
}

void TestMarginOps::rateRoundsHalfAwayFromZero()
{
    QCOMPARE(basisPoints(Money::fromFen(1), Money::fromFen(8)), std::optional<qint64>(1250));
    QCOMPARE(basisPoints(Money::fromFen(1), Money::fromFen(30000)), std::optional<qint64>(0)); // 0.33 bp
    QCOMPARE(basisPoints(Money::fromFen(1), Money::fromFen(20000)), std::optional<qint64>(1)); // 0.5 bp
    QCOMPARE(basisPoints(Money::fromFen(-1), Money::fromFen(20000)), std::optional<qint64>(-1));
    QCOMPARE(basisPoints(Money::fromFen(-30000), Money::fromFen(10000)), std::optional<qint64>(-30000));
    QVERIFY(!basisPoints(Money::fromFen(-500), Money()));
}

QTEST_GUILESS_MAIN(TestMarginOps)
#include "test_margin_ops.moc"
