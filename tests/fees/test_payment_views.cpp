/*
 * Checks the payment statistics and the arrears reminder, on screen and as reports. Each slot
 * starts a fresh TestProgram, adds ledger or customer rows, signs in and reads the lists through
 * the window's grid. The reports take their rows from the query the window holds open, so a
 * document shows whatever was queried last and has to be built while that query is open. Slots
 * that rely on today's date build their rows around it; those compared with a reference text use
 * fixed dates and a fixed print time.
 */
#include "db/values.h"
#include "fees/TkhjftjForm.h"
#include "fees/TkhjftjreportForm.h"
#include "fees/TkhqftxreportForm.h"
#include "fees/TmrtxForm.h"
#include "fees/fee_commands.h"
#include "print/TQorinPreview.h"
#include "support/customer_rows.h"
#include "support/window_support.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

// Payment statistics and the arrears reminder, with their reports.
class TestPaymentViews : public QObject {
    Q_OBJECT

    static QString at(const QDate& d, const char* time)
    {
        // Joins a date and a time of day into the text form the ledger stores, which lets a test
        // place a row exactly on the edge of a day.
        return d.toString("yyyy-MM-dd ") + QString::fromUtf8(time);
    }

    // Receipts of March 2024 by three operators, one refund at settlement.
    static void marchLedger(TestProgram& t)
    {
        // The receipts sit on the edges that the period filter has to get right: the first second
        // of March 1, the last second of March 15, the first second of March 16, and one second
        // before March begins.
        t.addOperator("王明", "1");
        t.addOperator("刘芳", "1");
        rows::addPayment(t, "010001", 2000, "2024-03-01 00:00:00", "2403010001", "现金", "张桂兰", 10);
        rows::addPayment(t, "010002", 1500, "2024-03-05 10:00:00", "2403050001", "微信", "王建国", 10);
        rows::addPayment(t, "010003", 900, "2024-03-15 23:59:59", "2403150001", "微信", "赵淑珍", 6);
        // The refund counts as a negative receipt with 0 days, so it lowers the sum received
        // without changing the days.
        rows::addPayment(t, "010001", -320, "2024-03-20 16:00:00", "2403200001", "现金", "张桂兰", 0);
        rows::addPayment(t, "010004", 700, "2024-02-29 23:59:59", "2402290001", "微信", "孙立", 5);
        rows::addPayment(t, "010004", 700, "2024-03-16 00:00:00", "2403160001", "微信", "孙立", 5);
        // Gives two of the receipts to 王明; the others keep the receiver that addPayment has set.
        t.exec("update [客户现金记账] set [收款人]='王明' where [单号] in ('2403050001','2403150001')");
        // A settlement buys no further days, so it has no next payment date.
        t.exec("update [客户现金记账] set [下次缴费日期]=null where [缴费天数]=0");
    }

    static TkhjftjForm* statistics(TestProgram& t, const QDate& from, const QDate& to)
    {
        // Opens the window first and sets the dates afterwards, because opening fills them with
        // the current month. The method and operator lists are left as they are.
        TkhjftjForm* w = FeeWindows::of(t.app()).khjftjForm();
        t.app().mainForm()->runCommand("paymentStats");
        w->fromField()->setDateValue(from);
        w->toField()->setDateValue(to);
        w->queryButton()->click();
        return w;
    }

private slots:
    void statisticsOpenOnThisMonthUpToToday()
    {
        TestProgram t;
        QVERIFY(t.start());
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        // The rows numbered 1 and 10 lie just outside the period, one second before the month and
        // at the first moment of tomorrow. Numbers 5 and 9 lie on its first and last second and
        // must both be listed. They are added in the opposite order, so the list has to sort them.
        rows::addPayment(t, "010001", 100, at(first.addDays(-1), "23:59:59"), "0000000001");
        rows::addPayment(t, "010001", 100, at(today, "23:59:59"), "0000000009");
        rows::addPayment(t, "010001", 100, at(first, "00:00:00"), "0000000005");
        rows::addPayment(t, "010001", 100, at(today.addDays(1), "00:00:00"), "0000000010");
        t.addOperator("王明", "1");
        ui::signIn(t);
        t.app().mainForm()->runCommand("paymentStats");
        TkhjftjForm* w = FeeWindows::of(t.app()).khjftjForm();
        QVERIFY(w->isVisible());
        QCOMPARE(w->fromField()->dateValue(), first);
        QCOMPARE(w->toField()->dateValue(), today);
        QCOMPARE(w->methodList()->currentText(), QStringLiteral("所有方式"));
        QCOMPARE(w->operatorList()->currentText(), QStringLiteral("所有人员"));
        QStringList methods;
        for (int i = 0; i < w->methodList()->count(); ++i)
            methods.append(w->methodList()->itemText(i));
        QCOMPARE(methods, QStringList({ "所有方式", "现金", "微信", "支付宝", "银行卡" }));
        // The built-in operator follows the entry for everyone, and the operator added above comes
        // after it.
        QCOMPARE(w->operatorList()->itemText(1), QStringLiteral("超级用户"));
        QCOMPARE(w->operatorList()->itemText(2), QStringLiteral("王明"));
        QCOMPARE(ui::column(w->grid(), "缴费单号"), QStringList({ "0000000005", "0000000009" }));
        // Quitting through the tool button must close the query along with the window.
        w->toolButton("quit")->click();
        QVERIFY(!t.dm().ADOQ_khjftj.isOpen());
    }

    // Each row gives the period, the three conditions and the receipt numbers expected from
    // marchLedger, in the order the list shows them.
    void conditionsNarrowThePeriodsReceipts_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("receipts");
        const QDate first(2024, 3, 1), fifteenth(2024, 3, 15), last(2024, 3, 31);
        // The receipt of March 15 at 23:59:59 is included, so the second date stands for the whole
        // day and not for its midnight.
        QTest::newRow("both ends included") << first << fifteenth << "所有方式"
                                            << "所有人员"
                                            << "" << QStringList { "2403010001", "2403050001", "2403150001" };
        // The WeChat receipt of February 29 is left out by the period, not by the method.
        QTest::newRow("微信 only") << first << last << "微信"
                                   << "所有人员"
                                   << "" << QStringList { "2403050001", "2403150001", "2403160001" };
        QTest::newRow("by operator") << first << last << "所有方式"
                                     << "王明"
                                     << "" << QStringList { "2403050001", "2403150001" };
        // The spaces are trimmed and the rest may stand anywhere in the name: 桂 finds 张桂兰, with
        // both her payment and her refund.
        QTest::newRow("customer name part") << first << last << "所有方式"
                                            << "所有人员"
                                            << " 桂 " << QStringList { "2403010001", "2403200001" };
        // The conditions add up. 王明 took two WeChat receipts, and the name leaves the one of 赵淑珍.
        QTest::newRow("all three") << first << last << "微信"
                                   << "王明"
                                   << "赵" << QStringList { "2403150001" };
        // Without a second date there is no upper limit, so everything from March 16 on is listed.
        QTest::newRow("empty second date leaves the period open")
            << QDate(2024, 3, 16) << QDate() << "所有方式"
            << "所有人员"
            << "" << QStringList { "2403160001", "2403200001" };
        // Reversed dates are not swapped; they simply match nothing.
        QTest::newRow("second date before the first") << last << first << "所有方式"
                                                      << "所有人员"
                                                      << "" << QStringList {};
    }
    void conditionsNarrowThePeriodsReceipts()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, method);
        QFETCH(QString, operatorName);
        QFETCH(QString, name);
        QFETCH(QStringList, receipts);
        TestProgram t;
        QVERIFY(t.start());
        marchLedger(t);
        ui::signIn(t);
        TkhjftjForm* w = FeeWindows::of(t.app()).khjftjForm();
        // The command must come before the fields are set, since opening the window puts its own
        // defaults into them.
        t.app().mainForm()->runCommand("paymentStats");
        w->fromField()->setDateValue(from);
        w->toField()->setDateValue(to);
        w->methodList()->setCurrentText(method);
        w->operatorList()->setCurrentText(operatorName);
        w->nameField()->setText(name);
        w->queryButton()->click();
        QCOMPARE(ui::column(w->grid(), "缴费单号"), receipts);
        // The report prints what the list shows, sorted as shown, and the totals line under the
        // grid says what its summary says.
        w->grid()->sortBy(QStringLiteral("实收金额"), Qt::DescendingOrder);
        TQorinPreview* preview = w->print();
        QVERIFY(preview);
        // Refers to the document inside the preview, so the preview is closed only after the last
        // use.
        const ReportDocument& doc = preview->document();
        QCOMPARE(doc.rowCount(), receipts.size());
        const auto* line = w->findChild<QLabel*>(QStringLiteral("totals"));
        QVERIFY(line && line->isVisible());
        // Columns 4, 5 and 6 of the report hold the days, the sum due and the sum received. The
        // expected text is built from the report's own totals, so the line under the grid and the
        // printed summary cannot drift apart unnoticed.
        QCOMPARE(line->text(),
            QStringLiteral("记录数：%1    缴费天数：%2    应收金额：%3    实收金额：%4")
                .arg(doc.rowCount())
                .arg(qRound64(doc.total(4)))
                .arg(values::moneyText(doc.total(5)), values::moneyText(doc.total(6))));
        preview->close();
    }

    void statisticsReportMatchesItsReference()
    {
        TestProgram t;
        QVERIFY(t.start());
        marchLedger(t);
        ui::signIn(t);
        TkhjftjForm* w = statistics(t, QDate(2024, 3, 1), QDate(2024, 3, 31));
        // Six receipts are in the ledger, and the one of February 29 falls outside the period.
        QCOMPARE(w->grid()->model()->rowCount(), 5);
        // The print time is passed in, which keeps the text the same on each run.
        const ReportLayout layout = TkhjftjreportForm::layout(
            QDate(2024, 3, 1), QDate(2024, 3, 31), QDateTime(QDate(2024, 4, 1), QTime(8, 5)));
        ReportDocument all(layout, t.dm().ADOQ_khjftj);
        // The refund lowers the sum received: 2000 + 1500 + 900 - 320 + 700.
        QCOMPARE(all.total(6), 4780.0);
        ui::compareWithReference(all, __FILE__, "payments_march.txt");
        w->methodList()->setCurrentText("微信");
        w->queryButton()->click();
        // A new document is built after the second query, because the same data set now holds only
        // the WeChat rows.
        ui::compareWithReference(
            ReportDocument(layout, t.dm().ADOQ_khjftj), __FILE__, "payments_march_wechat.txt");
        // Nothing in the period: headings and a count of 0.
        w->fromField()->setDateValue(QDate(2023, 1, 1));
        w->toField()->setDateValue(QDate(2023, 1, 31));
        w->queryButton()->click();
        ReportDocument empty(layout, t.dm().ADOQ_khjftj);
        // An empty result still prints one page, so the operator gets a report that says there was
        // nothing.
        QCOMPARE(empty.pageCount(), 1);
        QVERIFY(empty.pageTexts(0).contains("记录：0"));
        // The printed period is the one listed, whatever the fields hold now.
        w->fromField()->setEmpty();
        // The first date was emptied without a new query, and the report still names January 2023,
        // the period the rows were fetched for.
        TQorinPreview* preview = w->print();
        QVERIFY(preview->document().pageTexts(0).contains("统计日期：2023-01-01 至 2023-01-31"));
        preview->close();
    }

    // Four customers cover the cases: due today, due tomorrow, long overdue but settled, and due a
    // month ago. Only the first and the last belong in the list.
    void reminderListsRunningCustomersDueTodayOrEarlier()
    {
        TestProgram t;
        QVERIFY(t.start());
        const QDate today = QDate::currentDate();
        rows::addCustomer(t, { .contract = "010001", .name = "今天到期", .paidUp = values::dateText(today) });
        rows::addCustomer(
            t, { .contract = "010002", .name = "明天到期", .paidUp = values::dateText(today.addDays(1)) });
        rows::addCustomer(
            t, { .contract = "010003", .name = "早已结算", .status = "下工", .paidUp = "2020-01-01" });
        rows::addCustomer(
            t, { .contract = "010004", .name = "上月到期", .paidUp = values::dateText(today.addMonths(-1)) });
        // No command is needed here: signing in opens the reminder by itself when somebody is due
        // and the setting is on.
        t.signIn();
        TmrtxForm* w = FeeWindows::of(t.app()).mrtxForm();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("每日提醒"));
        QVERIFY(w->showAtStartBox()->isChecked());
        QCOMPARE(ui::column(w->grid(), "客户姓名"), QStringList({ "今天到期", "上月到期" }));
        QCOMPARE(w->grid()->visibleFields(),
            QStringList({ "客户姓名", "联系电话", "护理员", "护理地点", "科室", "提醒日期" }));
        // The picture blinks every 600 ms while the window is open.
        QVERIFY(w->blinkTimer()->isActive());
        QCOMPARE(w->blinkTimer()->interval(), 600);
        // The picture may be in either phase at this point, so the checks compare with the state
        // found and not with a fixed one.
        const bool shown = w->picture()->isVisible();
        // Fires the timer by hand instead of waiting 600 ms. The signal is private to QTimer, so
        // it is invoked by name.
        QVERIFY(QMetaObject::invokeMethod(w->blinkTimer(), "timeout"));
        QCOMPARE(w->picture()->isVisible(), !shown);
        QVERIFY(QMetaObject::invokeMethod(w->blinkTimer(), "timeout"));
        QCOMPARE(w->picture()->isVisible(), shown);
        // The close box keeps the setting as it is.
        w->showAtStartBox()->setChecked(false);
        w->reject();
        // Closing has to stop the blinking and release the query, as the form itself lives on for
        // the next opening.
        QVERIFY(!w->blinkTimer()->isActive());
        QVERIFY(!t.dm().ADOQ_khqftx.isOpen());
        QCOMPARE(t.scalar("select [每日提醒] from [系统参数]").toInt(), 1);
    }

    // The setting changes only through the close button, in both directions: first from off to on,
    // then back to off.
    void theBoxIsStoredOnlyByClose()
    {
        TestProgram t;
        QVERIFY(t.start());
        rows::addCustomer(t, { .paidUp = "2024-03-11" });
        t.exec("update [系统参数] set [每日提醒]=0");
        t.signIn();
        TmrtxForm* w = FeeWindows::of(t.app()).mrtxForm();
        QVERIFY(!w->isVisible()); // switched off: nothing at sign-in
        // The setting governs only the opening at sign-in; the command shows the window
        // regardless.
        t.app().mainForm()->runCommand("arrears");
        QVERIFY(w->isVisible());
        QVERIFY(!w->showAtStartBox()->isChecked());
        w->showAtStartBox()->setChecked(true);
        w->closeButton()->click();
        QVERIFY(!w->isVisible());
        QCOMPARE(t.scalar("select [每日提醒] from [系统参数]").toInt(), 1);
        // The box is read again from the stored setting each time the window opens.
        t.app().mainForm()->runCommand("arrears");
        QVERIFY(w->showAtStartBox()->isChecked());
        w->showAtStartBox()->setChecked(false);
        w->closeButton()->click();
        QCOMPARE(t.scalar("select [每日提醒] from [系统参数]").toInt(), 0);
    }

    void nobodyDueMeansNoWindowAtSignInButAnEmptyOneOnDemand()
    {
        TestProgram t;
        QVERIFY(t.start());
        // Paid up for three more days, so nobody is due yet.
        rows::addCustomer(t, { .paidUp = values::dateText(QDate::currentDate().addDays(3)) });
        // This operator may see the payment statistics but not the reminder.
        t.addOperator("小李", "1", { "客户缴费统计" });
        t.app().loginForm()->operatorList()->addItem("小李");
        t.signIn("小李", "1");
        TmrtxForm* w = FeeWindows::of(t.app()).mrtxForm();
        QVERIFY(!w->isVisible());
        t.app().mainForm()->runCommand("arrears");
        // The messages were not cleared before, so this also shows that signing in said nothing
        // about the reminder.
        QCOMPARE(t.messages.texts(), QStringList { "对不起，您无权进行客户欠费提醒！" });
        QVERIFY(!w->isVisible());
        // Changing the operator in the running session is enough, because the right is checked
        // when the command runs and not once at sign-in.
        t.app().session().currentOperator = "超级用户";
        t.app().mainForm()->runCommand("arrears");
        QVERIFY(w->isVisible());
        // Opened on demand, the window appears even with nothing to list, and its report is one
        // page with a count of 0.
        QCOMPARE(w->grid()->model()->rowCount(), 0);
        TQorinPreview* preview = w->print();
        QCOMPARE(preview->document().pageCount(), 1);
        QVERIFY(preview->document().pageTexts(0).contains("记录数：0"));
        preview->close();
    }

    void reminderReportMatchesItsReference()
    {
        TestProgram t;
        QVERIFY(t.start());
        // The due dates lie in the past, so these customers are listed on whatever day the test
        // runs.
        rows::addCustomer(t, { .contract = "010001", .paidUp = "2024-03-11" });
        // A customer cared for at home, with ward and room empty, so the report also has to cope
        // with blank parts of the place.
        rows::addCustomer(t,
            { .contract = "010002",
                .name = "王建国",
                .paidUp = "2024-02-20",
                .place = "家中",
                .ward = "",
                .room = "",
                .caregiverName = "赵兰" });
        // Overdue as well, but settled, so the reminder passes over this customer.
        rows::addCustomer(
            t, { .contract = "010003", .name = "已结算", .status = "下工", .paidUp = "2024-01-01" });
        t.signIn();
        TmrtxForm* w = FeeWindows::of(t.app()).mrtxForm();
        QVERIFY(w->isVisible());
        // Built on the query that the open window holds, with a fixed print time in place of the
        // current one.
        const ReportDocument doc(
            TkhqftxreportForm::layout(QDateTime(QDate(2024, 3, 12), QTime(9, 30))), t.dm().ADOQ_khqftx);
        ui::compareWithReference(doc, __FILE__, "arrears.txt");
    }
};

QTEST_MAIN(TestPaymentViews)
#include "test_payment_views.moc"
