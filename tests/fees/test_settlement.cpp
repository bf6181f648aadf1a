/*
 * Checks how a customer's stay is charged, balanced and closed, each test on its own fresh
 * database. The path under test has three steps: computeSettlement() derives the figures from
 * dates, fees, services and ledger, fillChargeLines() writes them to a work table, and settle()
 * stores the balance and ends the customer and the open placements. customerWithHistory() supplies
 * the common starting rows and request() a matching save request, so figures in the tests depend
 * on the fees and dates fixed there. Later tests cover rollback after a failure at any statement
 * and the number of statements prepared.
 */
#include "db/db_error.h"
#include "db/values.h"
#include "fees/settlement.h"
#include "support/change_recorder.h"
#include "support/customer_rows.h"
#include "support/yuan.h"
#include <QtTest>

using namespace settlement;

// The settlement figures and the one write that ends a customer.
class TestSettlement : public QObject {
    Q_OBJECT

    // A running customer from 2024-03-01 08:00 at 200 / 20 a day, who paid 2000, with two caregivers:
    // one still at work, one who left on 2024-03-05.
    static void customerWithHistory(TestDatabase& t)
    {
        // The tests rely on these rows: the payment of 2000 is the one ledger row before settling,
        // H001's placement is open and H002's is already closed. Changing them shifts the expected
        // counts and sums below.
        rows::addCustomer(t, {});
        rows::addEmployee(t, "H001", "李秀英", "上工");
        rows::addEmployee(t, "H002", "王芳", "上工");
        rows::addPlacement(t, "010001", "H001", "2024-03-01 08:00:00");
        rows::addPlacement(t, "010001", "H002", "2024-03-02 09:00:00", "2024-03-05 18:00:00");
        rows::addPayment(t, "010001", 2000, "2024-03-01 08:10:00", "2403010001");
    }

    // The management fee follows from days at 20 a day, so a test that passes other days changes
    // it as well. Total and paid are taken as given and need not agree with the ledger rows.
    static SettlementRequest request(double total, double paid, qint64 days = 9)
    {
        SettlementRequest r;
        r.contractNumber = "010001";
        r.customerName = "张桂兰";
        r.paidUpDate = QDate(2024, 3, 11);
        r.dailyCareFee = yuan(200);
        r.days = days;
        r.totalCharges = yuan(total);
        r.paid = yuan(paid);
        r.managementFee = yuan(20.0 * days);
        r.paymentMethod = "微信";
        r.operatorName = "超级用户";
        r.note = "客户结算";
        // The end of work and the moment of booking differ on purpose. settledAt is expected as
        // the end date of customer and placements, now as the collection time and the day in the
        // receipt number.
        r.settledAt = rows::at("2024-03-11 07:59:00");
        r.now = rows::at("2024-03-11 08:30:15");
        return r;
    }

private slots:
    // Every amount the settlement writes is rounded to the fen first.
    void amountsAreStoredToTheFen()
    {
        TestDatabase t;
        QVERIFY(t.start());
        customerWithHistory(t);
        SettlementFigures f;
        // The figures are filled by hand, so this test controls the amount that reaches the charge
        // line without going through computeSettlement().
        f.used = { 7, 0 };
        f.careCharge = yuan(99.9 * 7); // 699.3000000000001
        fillChargeLines(t.dm(), "010001", rows::at("2024-03-01 08:00:00"), f);
        SettlementRequest r = request(99.9 * 7, 0.1 + 0.2, 7);
        r.managementFee = yuan(0.1 * 3); // 0.30000000000000004
        r.extraManagementFee = yuan(0);
        // 699.30 charged less 0.30 paid leaves 699.00 owed, and arrears are positive in the
        // ledger.
        QCOMPARE(settle(t.dm(), r).ledgerAmount, 699.0);
        QCOMPARE(t.scalar("select quote([金额]) from [临时缴费明细] where [序号]=1").toString(),
            QStringLiteral("699.3"));
        // The settlement row is picked out by its payment method. Due and received both hold the
        // balance, not the full charge.
        QCOMPARE(t.scalar("select quote([应收金额])||' '||quote([实收金额]) from [客户现金记账] "
                          "where [收款方式]='微信'")
                     .toString(),
            QStringLiteral("699.0 699.0"));
        // quote() shows the stored digits, so an unrounded product or sum would be visible. The
        // caregiver's share is what the management fee leaves: 699.3 - 0.3 = 699.0.
        QCOMPARE(
            t.scalar("select quote([缴费总额])||' '||quote([护理费用总额])||' '||quote([管理费用总额])||' '||"
                     "quote([护工工资总额]) from [客户信息]")
                .toString(),
            QStringLiteral("699.3 699.3 0.3 699.0"));
    }

    void daysAndHoursAreWholePeriodsOfTheDistance_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<qint64>("hours");
        // Part periods are dropped, not rounded: 9 days, 23 hours and 59 minutes give 9 and 23. A
        // customer is therefore not charged for a day that is a minute short.
        QTest::newRow("a minute short of ten days") << "2024-03-01 08:00:00"
                                                    << "2024-03-11 07:59:00" << qint64(9) << qint64(23);
        QTest::newRow("within the first day") << "2024-03-01 08:00:00"
                                              << "2024-03-02 07:59:59" << qint64(0) << qint64(23);
        QTest::newRow("exactly a day") << "2024-03-01 08:00:00"
                                       << "2024-03-02 08:00:00" << qint64(1) << qint64(0);
        QTest::newRow("three days five hours") << "2024-03-01 08:00:00"
                                               << "2024-03-04 13:30:00" << qint64(3) << qint64(5);
        // The two moments of the first row swapped give the same answer, so the result is a
        // distance and never negative.
        QTest::newRow("end before start") << "2024-03-11 07:59:00"
                                          << "2024-03-01 08:00:00" << qint64(9) << qint64(23);
    }
    void daysAndHoursAreWholePeriodsOfTheDistance()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(qint64, days);
        QFETCH(qint64, hours);
        // Hours are what remains after the whole days, so they stay below 24 and do not repeat the
        // days.
        const Duration d = durationBetween(rows::at(start), rows::at(end));
        QCOMPARE(d.days, days);
        QCOMPARE(d.hours, hours);
    }

    void balanceAndCaptionAreJudgedToTheFen_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("caption");
        QTest::newRow("refund") << 2800.0 << 3000.0 << "200.00"
                                << "退款金额：";
        QTest::newRow("arrears") << 3000.0 << 2800.0 << "200.00"
                                 << "欠款金额：";
        // A balance of exactly zero takes the refund caption; arrears need at least one fen owed.
        QTest::newRow("square") << 2800.0 << 2800.0 << "0.00"
                                << "退款金额：";
        // 0.10 + 0.20 is slightly more than 0.30 as a double. Judged on raw doubles, this customer
        // would not come out square.
        QTest::newRow("square after rounding noise") << 0.30 << (0.10 + 0.20) << "0.00"
                                                     << "退款金额：";
        QTest::newRow("one fen owed") << 100.01 << 100.0 << "0.01"
                                      << "欠款金额：";
    }
    void balanceAndCaptionAreJudgedToTheFen()
    {
        QFETCH(double, total);
        QFETCH(double, paid);
        QFETCH(QString, amount);
        QFETCH(QString, caption);
        const Balance b = balanceOf(yuan(total), yuan(paid));
        QCOMPARE(values::moneyText(b.amount), amount);
        QCOMPARE(b.caption(), caption);
        // The amount carries no sign, so the direction can be read only from the caption. The
        // ledger amount that settle() returns is signed instead.
        QVERIFY(b.amount >= Money());
    }

    // Half a million receipts of one customer, with amounts whose binary sum drifts by more than a
    // fen: what was paid is still exact to the fen.
    void paidIsExactOverHalfAMillionLedgerRows()
    {
        TestDatabase t;
        QVERIFY(t.start());
        // Amounts are parsed from text, so no double takes part in building the expected sum.
        // Mixing large values with a few fen, one of them negative, makes a binary sum lose the
        // small ones.
        const Money amounts[]
            = { *Money::fromText(QStringLiteral("1999999.99")), *Money::fromText(QStringLiteral("0.07")),
                  *Money::fromText(QStringLiteral("-0.10")), *Money::fromText(QStringLiteral("333333.33")) };
        const int rowCount = 500000;
        Money expected;
        {
            // One transaction and one prepared statement serve all the inserts; a commit for each
            // row would make the test very slow. The block closes both before the sums are read.
            Transaction tx(t.db());
            Query ins(
                t.db(), QStringLiteral("insert into [客户现金记账] ([合同号],[实收金额]) values(:hth,:je)"));
            for (int i = 0; i < rowCount; ++i) {
                const Money m = amounts[i % 4];
                ins.setParam(QStringLiteral("hth"), QStringLiteral("010001"));
                ins.setParam(QStringLiteral("je"), values::moneyParam(m));
                ins.exec();
                expected += m;
            }
            tx.commit();
        }
        // The expected sum is itself checked against a fixed figure: the four amounts add up to
        // 2333333.29, and 125000 rounds of them give 291666661250.00. Without this, an error in
        // Money's addition could hide on both sides of the later comparison.
        QCOMPARE(expected.text(), QStringLiteral("291666661250.00"));
        // A sum of the stored doubles misses the fen; the operation's sum does not.
        QVERIFY(values::moneyOf(t.scalar(QStringLiteral("select sum([实收金额]) from [客户现金记账]")))
            != expected);
        // No customer row exists here: fees and dates come in as arguments, and the contract
        // number is enough to find the payments.
        const SettlementFigures f = computeSettlement(t.dm(), "010001", yuan(200), yuan(20),
            rows::at("2024-03-01 08:00:00"), rows::at("2024-03-11 08:00:00"));
        QCOMPARE(f.paid, expected);
        // Ten whole days at 200 make 2000 of charges, so the rest of the payments is the balance.
        QCOMPARE(balanceOf(f.totalCharges(), f.paid).amount, expected - yuan(2000));
    }

    // Settlement multiplies whole days by a daily fee and divides nothing: no figure is rounded, so
    // fees with fen give the exact decimal product and the balance is exact to the fen.
    void chargesAreExactProductsOfDaysAndFees_data()
    {
        // Fees and results are passed as text, so the test data itself brings in no binary
        // rounding.
        QTest::addColumn<QString>("dailyCareFee");
        QTest::addColumn<QString>("dailyManagementFee");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("careCharge");
        QTest::addColumn<QString>("managementFee");
        QTest::newRow("99.9 × 7") << "99.9"
                                  << "0.1"
                                  << "2024-03-08 08:00:00"
                                  << "699.30"
                                  << "0.70";
        QTest::newRow("0.01 × 3") << "0.01"
                                  << "0.03"
                                  << "2024-03-04 08:00:00"
                                  << "0.03"
                                  << "0.09";
        // With less than one whole day both fees are multiplied by zero, however large they are.
        QTest::newRow("a minute short of a day") << "299.99"
                                                 << "33.33"
                                                 << "2024-03-02 07:59:00"
                                                 << "0.00"
                                                 << "0.00";
        // The span has 36524 days, as 2100 is not a leap year, and 36524 × 999999999999.99 =
        // 36523999999999634.76. Counted in fen that is about 3.65e18, far beyond the 9.0e15 up to
        // which a double holds every whole number, so any detour through double would show here.
        QTest::newRow("a hundred years of the largest fee") << "999999999999.99"
                                                            << "0"
                                                            << "2124-03-01 08:00:00"
                                                            << "36523999999999634.76"
                                                            << "0.00";
    }
    void chargesAreExactProductsOfDaysAndFees()
    {
        QFETCH(QString, dailyCareFee);
        QFETCH(QString, dailyManagementFee);
        QFETCH(QString, end);
        QFETCH(QString, careCharge);
        QFETCH(QString, managementFee);
        TestDatabase t;
        QVERIFY(t.start());
        const SettlementFigures f = computeSettlement(t.dm(), "010001", *Money::fromText(dailyCareFee),
            *Money::fromText(dailyManagementFee), rows::at("2024-03-01 08:00:00"), rows::at(end));
        QCOMPARE(f.careCharge.text(), careCharge);
        QCOMPARE(f.managementFee.text(), managementFee);
    }

    void figuresChargeDaysAndEveryServiceWhateverItsStatus()
    {
        TestDatabase t;
        QVERIFY(t.start());
        customerWithHistory(t);
        // The refund is an ordinary ledger row with a negative amount, so summing gives 2000 - 500
        // = 1500.
        rows::addPayment(
            t, "010001", -500, "2024-03-06 10:00:00", "2403060001"); // a refund counts against paid
        // One service is already settled and paid out, one is not, and both are charged: 15 + 25 =
        // 40. The 999 belongs to another contract and must stay out.
        rows::addService(t, "010001", "洗头", 15, "已结算", "已付给护工");
        rows::addService(t, "010001", "陪检", 25);
        rows::addService(t, "010002", "别人的", 999);
        const SettlementFigures f = computeSettlement(t.dm(), "010001", yuan(200), yuan(20),
            rows::at("2024-03-01 08:00:00"), rows::at("2024-03-11 07:59:00"));
        QCOMPARE(f.used.days, qint64(9));
        QCOMPARE(f.used.hours, qint64(23));
        QCOMPARE(f.careCharge, 1800.0);
        QCOMPARE(f.managementFee, 180.0);
        QCOMPARE(f.specialServices, 40.0);
        QCOMPARE(f.paid, 1500.0);
        // The total is care plus services, 1800 + 40. The management fee of 180 is not added on
        // top; it is a share taken out of the total when the settlement is stored.
        QCOMPARE(f.totalCharges(), 1840.0);
        // The optional argument adds a further charge to the total without changing the figures
        // themselves.
        QCOMPARE(f.totalCharges(yuan(50)), 1890.0);

        // A customer with nothing paid and no services: the empty sums are 0, and within the first
        // day nothing is charged.
        const SettlementFigures none = computeSettlement(t.dm(), "010009", yuan(200), yuan(20),
            rows::at("2024-03-01 08:00:00"), rows::at("2024-03-01 20:00:00"));
        QCOMPARE(none.used.days, qint64(0));
        QCOMPARE(none.careCharge, 0.0);
        QCOMPARE(none.specialServices, 0.0);
        QCOMPARE(none.paid, 0.0);
    }

    void chargeLinesListTheCareChargeThenTheServicesInOrder()
    {
        TestDatabase t;
        QVERIFY(t.start());
        customerWithHistory(t);
        // The services are added in this order and expected back in it. One is settled and one has
        // no note, which must come out as an empty text.
        rows::addService(t, "010001", "陪检", 25, "新增", "3月5日陪同检查");
        rows::addService(t, "010001", "洗头", 15, "已结算");
        // A line left over from an earlier run: it has to be gone after filling, or the count
        // below would be 4.
        t.exec("insert into [临时缴费明细] values(7,'上一次的',1,'')");
        const QDateTime start = rows::at("2024-03-01 08:00:00");
        const SettlementFigures f = computeSettlement(
            t.dm(), "010001", yuan(200), yuan(20), start, rows::at("2024-03-11 07:59:00"));
        fillChargeLines(t.dm(), "010001", start, f);
        Query q(t.db(), "select [序号],[项目],[金额],[说明] from [临时缴费明细] order by [序号]");
        q.open();
        QCOMPARE(q.recordCount(), 3);
        const QList<QStringList> want = {
            { "1", "护理费", "1800", "自2024-03-01 08:00上工，共用时：9天23小时" },
            { "2", "陪检", "25", "3月5日陪同检查" },
            { "3", "洗头", "15", "" },
        };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                QCOMPARE(q.value(r, c).toString(), want[r][c]);

        // The window opened without a customer starts from an empty work table.
        clearChargeLines(t.dm());
        QCOMPARE(t.count("临时缴费明细"), 0);
    }

    // Each row follows the same sums. The ledger amount is total minus paid, so a refund is
    // negative. The management share is 20 × days plus the extra fee, and the caregiver gets the
    // rest of the total: for "refund" 14 × 20 = 280 and 2800 - 280 = 2520.
    void settlementStoresTheBalanceAndTheTotals_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("paid");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<double>("extraManagement");
        QTest::addColumn<double>("ledger");
        QTest::addColumn<int>("storedDays");
        QTest::addColumn<double>("managementShare");
        QTest::addColumn<double>("caregiverShare");
        // Management fee is 20 a day of the kept days.
        QTest::newRow("refund") << 2800.0 << 3000.0 << qint64(14) << 0.0 << -200.0 << 14 << 280.0 << 2520.0;
        QTest::newRow("arrears") << 3000.0 << 2800.0 << qint64(15) << 0.0 << 200.0 << 15 << 300.0 << 2700.0;
        // Even a zero balance writes its ledger row, as that row records the settlement and
        // carries its receipt number.
        QTest::newRow("square, row still written")
            << 2000.0 << 2000.0 << qint64(10) << 0.0 << 0.0 << 10 << 200.0 << 1800.0;
        QTest::newRow("square to the fen")
            << 0.30 << (0.10 + 0.20) << qint64(0) << 0.0 << 0.0 << 1 << 0.0 << 0.30;
        // Zero whole days are stored as one day, yet the management share stays 0 because it is
        // taken from the request and not worked out again from the stored day.
        QTest::newRow("within a day: one day stored")
            << 40.0 << 2000.0 << qint64(0) << 0.0 << -1960.0 << 1 << 0.0 << 40.0;
        // 9 days: 1800 care + 50 overtime; the extra 20 moves from the caregiver to the agency.
        QTest::newRow("overtime and extra management fee")
            << 1850.0 << 2000.0 << qint64(9) << 20.0 << -150.0 << 9 << 200.0 << 1650.0;
    }
    void settlementStoresTheBalanceAndTheTotals()
    {
        QFETCH(double, total);
        QFETCH(double, paid);
        QFETCH(qint64, days);
        QFETCH(double, extraManagement);
        QFETCH(double, ledger);
        QFETCH(int, storedDays);
        QFETCH(double, managementShare);
        QFETCH(double, caregiverShare);
        TestDatabase t;
        QVERIFY(t.start());
        customerWithHistory(t);
        // Paid comes from the request: the ledger holds 2000 here, while the "refund" row says
        // 3000 and still expects -200. The caller must therefore pass figures that match the
        // stored payments.
        SettlementRequest rq = request(total, paid, days);
        rq.extraManagementFee = yuan(extraManagement);
        const SettlementResult res = settle(t.dm(), rq);

        QCOMPARE(res.receiptNumber, QStringLiteral("2403110001"));
        // The lookup goes by receipt number because the opening payment of the history is in the
        // same table.
        QCOMPARE(t.count("客户现金记账", "[单号]='2403110001'"), 1);
        const QString row = "from [客户现金记账] where [单号]='2403110001'";
        QCOMPARE(t.scalar("select [实收金额] " + row).toDouble(), ledger);
        QCOMPARE(t.scalar("select [应收金额] " + row).toDouble(), ledger);
        // A settlement buys no days, so the row has 0 days and no next payment date. The old
        // paid-up day is kept as the previous one.
        QCOMPARE(t.scalar("select [缴费天数] " + row).toInt(), 0);
        QVERIFY(t.scalar("select [下次缴费日期] " + row).isNull());
        QCOMPARE(t.scalar("select [上次缴费日期] " + row).toString(), QStringLiteral("2024-03-11"));
        QCOMPARE(t.scalar("select [收款日期] " + row).toString(), QStringLiteral("2024-03-11 08:30:15"));
        QCOMPARE(t.scalar("select [收款方式] " + row).toString(), QStringLiteral("微信"));
        QCOMPARE(t.scalar("select [收款人] " + row).toString(), QStringLiteral("超级用户"));
        QCOMPARE(t.scalar("select [说明] " + row).toString(), QStringLiteral("客户结算"));

        const QString cust = "from [客户信息] where [合同号]='010001'";
        QCOMPARE(t.scalar("select [状态] " + cust).toString(), QStringLiteral("下工"));
        QCOMPARE(t.scalar("select [下工日期] " + cust).toString(), QStringLiteral("2024-03-11 07:59:00"));
        // The paid total ends up equal to the charges, since the balance evens it out: 3000 paid
        // less 200 refunded is 2800.
        QCOMPARE(t.scalar("select [缴费总额] " + cust).toDouble(), total);
        QCOMPARE(t.scalar("select [护理费用总额] " + cust).toDouble(), total);
        QCOMPARE(t.scalar("select [缴费天数] " + cust).toInt(), storedDays);
        // Shares are compared to the fen, not bit by bit, because the columns are read back as
        // doubles.
        QVERIFY(values::sameMoney(t.scalar("select [管理费用总额] " + cust).toDouble(), managementShare));
        QVERIFY(values::sameMoney(t.scalar("select [护工工资总额] " + cust).toDouble(), caregiverShare));
    }

    void settlementEndsOpenPlacementsAndKeepsEarlierEnds()
    {
        TestDatabase t;
        QVERIFY(t.start());
        customerWithHistory(t);
        // The other customer has the same caregiver H001, so an update that selected by caregiver
        // instead of by contract would close this placement too.
        rows::addCustomer(t, { .contract = "010002", .name = "别人" });
        rows::addPlacement(t, "010002", "H001", "2024-03-03 08:00:00");
        settle(t.dm(), request(1800, 2000));
        Query q(t.db(), "select [合同号],[护工编号],[状态],[下工日期] from [护工上工明细] order by [编号]");
        q.open();
        QCOMPARE(q.recordCount(), 3);
        // Rows come back in the order they were added: H001's open placement first, now ended at
        // settledAt.
        QCOMPARE(
            q.value(0, 2).toString() + q.value(0, 3).toString(), QStringLiteral("下工2024-03-11 07:59:00"));
        // H002 left on 2024-03-05, and overwriting that date would lengthen the recorded stay by
        // six days.
        QCOMPARE(
            q.value(1, 2).toString() + q.value(1, 3).toString(), QStringLiteral("下工2024-03-05 18:00:00"));
        QCOMPARE(q.value(2, 2).toString(), QStringLiteral("上工")); // another customer's placement
        QVERIFY(q.value(2, 3).isNull());
        // The caregivers' own status is not the settlement's business.
        QCOMPARE(t.count("员工信息", "[状态]='上工'"), 2);
    }

    void aSettledCustomerIsNotSettledAgain()
    {
        TestDatabase t;
        QVERIFY(t.start());
        customerWithHistory(t);
        settle(t.dm(), request(1800, 2000));
        try {
            // The request is valid in itself; the customer's stored status is what causes the
            // refusal.
            settle(t.dm(), request(1800, 1800));
            QFAIL("settled twice");
        } catch (const OperationRefused& e) {
            QCOMPARE(e.text(), QStringLiteral("客户已下工，不能再进行此项操作！"));
        }
        // The opening payment and the first settlement make two rows, so the refused attempt added
        // none.
        QCOMPARE(t.count("客户现金记账"), 2);
        // A contract number without a customer row is refused the same way. The lambda is called
        // on the spot to build the altered request inside the macro.
        QVERIFY_THROWS_EXCEPTION(OperationRefused, settle(t.dm(), [] {
            auto r = request(1, 1);
            r.contractNumber = "019999";
            return r;
        }()));
    }

    // Whatever statement of the save fails, nothing of the settlement remains.
    void aFailureAtAnyStatementLeavesNothingBehind()
    {
        TestDatabase t;
        QVERIFY(t.start());
        customerWithHistory(t);
        // The snapshot joins the main stored values of the three tables into text, so that a
        // partial write to any of them shows as a difference.
        auto snapshot = [&t] {
            return QStringList {
                t.scalar("select group_concat([单号]||'/'||[实收金额]) from [客户现金记账]").toString(),
                t.scalar("select [状态]||[缴费总额]||[缴费天数]||ifnull([下工日期],'')||[护工工资总额] from "
                         "[客户信息]")
                    .toString(),
                t.scalar("select group_concat([状态]||ifnull([下工日期],'')) from [护工上工明细]").toString()
            };
        };
        const QStringList before = snapshot();
        ChangeRecorder notes(t.db());
        int failAt = 1;
        QStringList seen;
        // Round failAt lets the first failAt - 1 statements through and breaks the next one. If
        // the save had seven statements, rounds 1 to 7 would fail and round 8 would succeed. Each
        // round can start from the same state only because the one before it was rolled back
        // completely.
        for (;; ++failAt) {
            int n = 0;
            QString failed;
            // The lambda holds references to n and failed, which live for one round only, so it
            // must be removed before the round ends.
            t.db().setFailureInjector([&](const QString& sql) {
                if (++n != failAt)
                    return false;
                failed = sql;
                return true;
            });
            try {
                settle(t.dm(), request(2850, 2000));
            } catch (const DbError&) {
            }
            // This has to happen before the snapshot, whose own queries would otherwise be counted
            // and could be made to fail.
            t.db().setFailureInjector({});
            if (failed.isEmpty())
                break; // every statement has been made to fail once; this run went through
            seen.append(failed.left(30));
            QVERIFY2(snapshot() == before, qPrintable("after a failure at: " + failed));
            QVERIFY2(notes.commits.isEmpty(), qPrintable("notes published after a failure at: " + failed));
            // A transaction left open would swallow the next round and make its result
            // meaningless.
            QVERIFY(!t.db().inTransaction());
        }
        // failAt ends one above the number of statements, so this guards against a loop that
        // stopped early and tested almost nothing.
        QVERIFY2(failAt >= 6,
            qPrintable(seen.join('\n'))); // savepoint, status, receipt, ledger, customer, placements, release
        QVERIFY(snapshot() != before);
        QCOMPARE(t.scalar("select [状态] from [客户信息]").toString(), QStringLiteral("下工"));
        // The successful round publishes one commit with these three changes in this order.
        const ChangeList settled { { Subject::Ledger, "010001" }, { Subject::Customer, "010001" },
            { Subject::Placement, "010001" } };
        QCOMPARE(notes.commits, QList<ChangeList> { settled });
    }

    // The whole settlement (figures, charge lines, save) prepares each of its statements once:
    // a customer with many services costs the engine no more statements than one with two.
    void settlementPreparesTheSameStatementsWhateverItsLength()
    {
        QList<quint64> prepared;
        // Two lengths are run and compared: a statement prepared anew for every service would make
        // the second count far larger.
        for (const int services : { 2, 300 }) {
            TestDatabase t;
            QVERIFY(t.start());
            customerWithHistory(t);
            for (int i = 0; i < services; ++i)
                rows::addService(t, "010001", "陪检", 25, i % 2 ? "已结算" : "新增");
            // The counter is read after the fixture is in place, so inserting 300 services does
            // not count.
            const quint64 before = t.db().prepareCount();
            const QDateTime start = rows::at("2024-03-01 08:00:00");
            const SettlementFigures f = computeSettlement(
                t.dm(), "010001", yuan(200), yuan(20), start, rows::at("2024-03-11 07:59:00"));
            fillChargeLines(t.dm(), "010001", start, f);
            // The save uses the computed figures: two services give 1800 + 50 = 1850 in charges,
            // 300 give 9300.
            settle(t.dm(), request(f.totalCharges().yuan(), f.paid.yuan()));
            // One care line plus one line for each service. This check runs before the counter is
            // read again, so whatever it prepares falls into both measurements alike.
            QCOMPARE(t.count("临时缴费明细"), services + 1);
            prepared.append(t.db().prepareCount() - before);
        }
        QCOMPARE(prepared[1], prepared[0]);
        // Equal counts alone would also pass if both were high, so the number has a ceiling as
        // well.
        QVERIFY2(prepared[0] <= 15, qPrintable(QString::number(prepared[0])));
    }
};

// The macro defines main(), so this test builds as a program of its own, apart from other files
// that use it.
QTEST_MAIN(TestSettlement)
#include "test_settlement.moc"
