/*
 * Runs renewals against a fresh test database and checks what they refuse, return and store. The
 * shared request() builds a valid ten-day renewal, which a test then bends in one or two fields
 * before passing it to check() or renew(). Results are read back by SQL from the ledger table and
 * the customer row, so both sides of the write are compared. Failure cases also watch the
 * published changes through a ChangeRecorder, which must stay empty when nothing was committed.
 */
#include "db/db_error.h"
#include "fees/renewal.h"
#include "support/change_recorder.h"
#include "support/customer_rows.h"
#include "support/yuan.h"
#include <QtTest>

using namespace renewal;

// A renewal: its refusals, the ledger row, and the customer's paid days, total and paid-up day.
class TestRenewal : public QObject {
    Q_OBJECT

    static RenewalRequest request(int days, double amount, const QString& when = "2024-03-20 10:15:00")
    {
        // Contract number, name and note carry stray blanks on purpose: the ledger row is later
        // expected to hold them trimmed.
        RenewalRequest r;
        r.contractNumber = " 010001 ";
        r.customerName = "张桂兰 ";
        r.lastPaidUp = QDate(2024, 3, 25);
        r.dailyCareFee = yuan(200);
        r.days = days;
        r.amount = yuan(amount);
        r.paymentMethod = "支付宝";
        r.operatorName = "超级用户";
        r.note = "  续交十天 ";
        r.now = rows::at(when);
        return r;
    }

private slots:
    void refusalsComeBeforeAnythingIsWritten_data()
    {
        // Columns are filled by position with << but fetched by name, so their order must match
        // the rows below.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("days");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        // Each row spoils one field and leaves the others valid, so the text shows which rule
        // refused. A name of blanks counts as no customer.
        QTest::newRow("no customer") << "  " << 10 << 2000.0 << "请选择缴费客户！";
        QTest::newRow("no days") << "张桂兰" << 0 << 2000.0 << "请输入缴费天数！";
        QTest::newRow("no amount") << "张桂兰" << 10 << 0.0 << "请输入缴费总额！";
    }
    void refusalsComeBeforeAnythingIsWritten()
    {
        QFETCH(QString, name);
        QFETCH(int, days);
        QFETCH(double, amount);
        QFETCH(QString, text);
        TestDatabase t;
        QVERIFY(t.start());
        rows::addCustomer(t, { .paidUp = "2024-03-25" });
        RenewalRequest rq = request(days, amount);
        rq.customerName = name;
        QCOMPARE(refusalText(check(rq)), text);
        // renew() must apply the same rules itself and throw the same text, since a caller may not
        // have asked check() first.
        try {
            renew(t.dm(), rq);
            QFAIL("renewed");
        } catch (const OperationRefused& e) {
            QCOMPARE(e.text(), text);
        }
        QCOMPARE(t.count("客户现金记账"), 0);
    }

    void onlyExactlyZeroIsRefused()
    {
        // A payment is never negative: money paid back is booked by the settlement.
        QCOMPARE(check(request(10, -50)), Refusal::BadAmount);
        // A tenth of a fen counts as no amount, while a whole fen is accepted; negative amounts
        // get a refusal of their own.
        QCOMPARE(check(request(10, 0.001)), Refusal::NoAmount);
        QCOMPARE(check(request(10, 0.01)), Refusal::None);
    }

    void renewalBooksTheTypedAmountAndMovesThePaidUpDay()
    {
        TestDatabase t;
        QVERIFY(t.start());
        rows::addCustomer(t, { .paidDays = 24, .paidTotal = 4800, .paidUp = "2024-03-25" });
        // The typed 1950 differs from the 2000 due (10 × 200), so the test can tell which of the
        // two figures lands in which column.
        const RenewalResult r = renew(t.dm(), request(10, 1950));
        QCOMPARE(r.receiptNumber, QStringLiteral("2403200001"));
        QCOMPARE(r.paidUpDate, QDate(2024, 4, 4));

        Query q(t.db(), "select * from [客户现金记账]");
        q.open();
        QCOMPARE(q.recordCount(), 1);
        const QList<QPair<QString, QVariant>> want = {
            { "合同号", "010001" },
            { "客户", "张桂兰" },
            { "收款日期", "2024-03-20 10:15:00" },
            { "单号", "2403200001" },
            { "上次缴费日期", "2024-03-25" },
            { "日费用", 200.0 },
            { "缴费天数", 10 },
            { "应收金额", 2000.0 },
            { "实收金额", 1950.0 },
            { "收款方式", "支付宝" },
            { "收款人", "超级用户" },
            { "下次缴费日期", "2024-04-04" },
            { "说明", "续交十天" },
        };
        // Both sides are compared as text, so a number matches whatever numeric type the column
        // returns: 200.0 and 200 both read "200".
        for (const auto& [col, v] : want)
            QVERIFY2(
                q.field(col).toString() == v.toString(), qPrintable(col + ": " + q.field(col).toString()));

        const QString cust = "from [客户信息] where [合同号]='010001'";
        // The renewal adds to the stored figures: 24 + 10 = 34 days and 4800 + 1950 = 6750 paid.
        QCOMPARE(t.scalar("select [缴费天数] " + cust).toInt(), 34);
        QCOMPARE(t.scalar("select [缴费总额] " + cust).toDouble(), 6750.0);
        QCOMPARE(t.scalar("select [提醒日期] " + cust).toString(), QStringLiteral("2024-04-04"));
        QCOMPARE(t.scalar("select [状态] " + cust).toString(), QStringLiteral("上工"));
    }

    // Products and sums are stored to the fen: the file holds 699.3, not 699.3000000000001.
    void amountsAreStoredToTheFen()
    {
        TestDatabase t;
        QVERIFY(t.start());
        rows::addCustomer(t, { .dailyCareFee = 99.9, .paidTotal = 0.1 });
        RenewalRequest r = request(7, 0.2);
        r.dailyCareFee = yuan(99.9);
        QCOMPARE(renew(t.dm(), r).paidTotal, 0.3);
        // quote() returns the stored value as an SQL literal, so a binary remainder would show
        // instead of being hidden by a conversion to double. The due amount is 99.9 × 7.
        QCOMPARE(
            t.scalar(
                 "select quote([日费用])||' '||quote([应收金额])||' '||quote([实收金额]) from [客户现金记账]")
                .toString(),
            QStringLiteral("99.9 699.3 0.2"));
        // The sum needs rounding too: 0.1 + 0.2 in doubles gives 0.30000000000000004.
        QCOMPARE(t.scalar("select quote([缴费总额]) from [客户信息]").toString(), QStringLiteral("0.3"));
    }

    // Two renewals of 30 days taken long after the paid-up day move it on by 60 days from that day,
    // not from the day they were taken; each gets the next receipt of its day.
    void thePaidUpDayMovesFromTheStoredDayNotFromToday()
    {
        TestDatabase t;
        QVERIFY(t.start());
        rows::addCustomer(t, { .paidUp = "2024-03-25" });
        // Another contract already holds the first receipt of that day, so numbering runs across
        // contracts and the renewals start at 0002.
        rows::addPayment(t, "010009", 100, "2024-06-01 08:00:00", "2406010001");
        RenewalRequest first = request(30, 6000, "2024-06-01 09:00:00");
        QCOMPARE(renew(t.dm(), first).receiptNumber, QStringLiteral("2406010002"));
        RenewalRequest second = request(30, 6000, "2024-06-01 09:05:00");
        second.lastPaidUp = QDate(2024, 4, 24); // as the window shows it after the first renewal
        const RenewalResult r = renew(t.dm(), second);
        QCOMPARE(r.receiptNumber, QStringLiteral("2406010003"));
        QCOMPARE(r.paidUpDate, QDate(2024, 5, 24));
        QCOMPARE(t.scalar("select [提醒日期] from [客户信息]").toString(), QStringLiteral("2024-05-24"));
        QCOMPARE(t.scalar("select [下次缴费日期] from [客户现金记账] where [单号]='2406010003'").toString(),
            QStringLiteral("2024-05-24"));
    }

    void aFailedCustomerUpdateTakesThePaymentBack()
    {
        TestDatabase t;
        QVERIFY(t.start());
        rows::addCustomer(t, { .paidUp = "2024-03-25" });
        ChangeRecorder notes(t.db());
        // Returning true makes the statement fail. The match relies on how the SQL begins; if that
        // wording changes, no error is raised and the next check fails.
        t.db().setFailureInjector([](const QString& sql) { return sql.startsWith("update [客户信息]"); });
        QVERIFY_THROWS_EXCEPTION(DbError, renew(t.dm(), request(10, 2000)));
        // The injector goes first, so the second half meets a real refusal and not an injected
        // error.
        t.db().setFailureInjector({});
        QVERIFY(notes.commits.isEmpty());
        QCOMPARE(t.count("客户现金记账"), 0);
        QCOMPARE(t.scalar("select [提醒日期] from [客户信息]").toString(), QStringLiteral("2024-03-25"));
        // A customer removed meanwhile gets no payment row.
        t.exec("delete from [客户信息]");
        QVERIFY_THROWS_EXCEPTION(OperationRefused, renew(t.dm(), request(10, 2000)));
        QCOMPARE(t.count("客户现金记账"), 0);
        QVERIFY(notes.commits.isEmpty());
    }

    void aRenewalNotesTheLedgerAndTheCustomerInOneCommit()
    {
        TestDatabase t;
        QVERIFY(t.start());
        rows::addCustomer(t, { .paidUp = "2024-03-25" });
        // The recorder is created after the customer row, so it holds only what the renewal
        // publishes.
        ChangeRecorder notes(t.db());
        renew(t.dm(), request(10, 2000));
        const ChangeList renewed { { Subject::Ledger, "010001" }, { Subject::Customer, "010001" } };
        QCOMPARE(notes.commits, QList<ChangeList> { renewed });
    }
};

// The Q_OBJECT class is defined in a .cpp, so its generated moc code has to be included here for
// the program to link.
QTEST_MAIN(TestRenewal)
#include "test_renewal.moc"
