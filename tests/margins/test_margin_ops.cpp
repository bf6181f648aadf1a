#include "margins/margin_list.h"
#include "support/customer_rows.h"
#include "support/yuan.h"
#include <QtTest>

using namespace margins;

namespace {

QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd"));
}

void settle(TestDatabase& t, const QString& contract, const QString& when)
{
    t.exec(QStringLiteral("update [客户信息] set [状态]='下工',[下工日期]=:t where [合同号]=:h"),
        { { "t", when }, { "h", contract } });
}

void setWageTotal(TestDatabase& t, int placement, double total)
{
    t.exec(QStringLiteral("update [护工上工明细] set [工资总额]=:g where [编号]=:b"),
        { { "g", total }, { "b", placement } });
}

void service(TestDatabase& t, const QString& contract, const QString& when, double amount)
{
    rows::addService(t, contract, QStringLiteral("洗头"), amount);
    t.exec(QStringLiteral("update [客户特殊服务] set [服务日期]=:d where [编号]=(select max([编号]) from "
                          "[客户特殊服务])"),
        { { "d", when } });
}

// The fixture (today is 2024-04-20):
//   010001 A  200/20 from 03-01 08:00, at work, 李秀英 throughout; paid 3000 (not read)
//   010002 B  300/30 from 02-20 09:00, settled 03-15 10:00 with a refund of 500; 王芳 up to 03-10
//             12:00 with a wage total of 4500 (19 days), then 赵敏 at work until the settlement
//             (no wage total); services 100 on 02-25 and 150 on 03-05
//   010003 C  100/10 from 03-31 20:00 (the last day), at work, 李秀英, care category 住家
//   010004 D  200/20 from 02-25 08:00, settled 03-01 09:00 (the first day), 王芳
void fill(TestDatabase& t)
{
    rows::addEmployee(t, QStringLiteral("H001"), QStringLiteral("李秀英"));
    rows::addEmployee(t, QStringLiteral("H002"), QStringLiteral("王芳"));
    rows::addEmployee(t, QStringLiteral("H003"), QStringLiteral("赵敏"));
    const auto customer
        = [&](const char* contract, const char* start, double fee, double management, const char* category) {
              rows::Customer c;
              c.contract = QString::fromLatin1(contract);
              c.start = QString::fromLatin1(start);
              c.dailyCareFee = fee;
              c.dailyManagementFee = management;
              rows::addCustomer(t, c);
              t.exec(QStringLiteral("update [客户信息] set [用工类别]=:lb where [合同号]=:h"),
                  { { "lb", QString::fromUtf8(category) }, { "h", c.contract } });
          };
    customer("010001", "2024-03-01 08:00:00", 200, 20, "医院陪护");
    rows::addPlacement(
        t, QStringLiteral("010001"), QStringLiteral("H001"), QStringLiteral("2024-03-01 08:00:00"));
    rows::addPayment(t, QStringLiteral("010001"), 3000, QStringLiteral("2024-03-01 08:10:00"),
        QStringLiteral("2403010001"));

    customer("010002", "2024-02-20 09:00:00", 300, 30, "医院陪护");
    const int first = rows::addPlacement(t, QStringLiteral("010002"), QStringLiteral("H002"),
        QStringLiteral("2024-02-20 09:00:00"), QStringLiteral("2024-03-10 12:00:00"));
    setWageTotal(t, first, 4500);
    rows::addPlacement(t, QStringLiteral("010002"), QStringLiteral("H003"),
        QStringLiteral("2024-03-10 12:00:00"), QStringLiteral("2024-03-15 10:00:00"));
    service(t, QStringLiteral("010002"), QStringLiteral("2024-02-25"), 100);
    service(t, QStringLiteral("010002"), QStringLiteral("2024-03-05"), 150);
    rows::addPayment(t, QStringLiteral("010002"), 9000, QStringLiteral("2024-02-20 09:10:00"),
        QStringLiteral("2402200001"));
    rows::addPayment(t, QStringLiteral("010002"), -500, QStringLiteral("2024-03-15 10:00:00"),
        QStringLiteral("2403150001"));
    settle(t, QStringLiteral("010002"), QStringLiteral("2024-03-15 10:00:00"));

    customer("010003", "2024-03-31 20:00:00", 100, 10, "住家");
    rows::addPlacement(
        t, QStringLiteral("010003"), QStringLiteral("H001"), QStringLiteral("2024-03-31 20:00:00"));

    customer("010004", "2024-02-25 08:00:00", 200, 20, "医院陪护");
    rows::addPlacement(t, QStringLiteral("010004"), QStringLiteral("H002"),
        QStringLiteral("2024-02-25 08:00:00"), QStringLiteral("2024-03-01 09:00:00"));
    settle(t, QStringLiteral("010004"), QStringLiteral("2024-03-01 09:00:00"));
}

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
