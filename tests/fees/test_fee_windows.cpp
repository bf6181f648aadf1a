/*
 * Drives the renewal, payment history and settlement windows by setting fields and clicking
 * buttons, then compares the widgets, the messages and the stored rows. Each slot starts a fresh
 * TestProgram, adds its rows, signs in and opens a window by a command from the desk, which brings
 * the chosen customer along, or from the main window, where the customer must be picked first.
 * FeeWindows hands out one form of each kind per program, so a reopened window has to drop what
 * the last customer left in it. Messages are recorded in t.messages, which the slots clear before
 * the part they want to compare.
 */
#include "customers/TxzkhForm.h"
#include "customers/customer_commands.h"
#include "db/values.h"
#include "fees/TfyjsForm.h"
#include "fees/TkhjfmxForm.h"
#include "fees/TkhjsForm.h"
#include "fees/fee_commands.h"
#include "print/TQorinPreview.h"
#include "support/customer_rows.h"
#include "support/window_support.h"
#include "support/yuan.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

// The renewal and settlement windows through their widgets, from the desk and the main window.
class TestFeeWindows : public QObject {
    Q_OBJECT

    static QString minuteText(const QDateTime& t) { return t.toString("yyyy-MM-dd HH:mm:ss"); }

private slots:
    // Follows one renewal into the ledger, the customer row and the open desk, then makes a second
    // one for another customer to show that the desk reacts only to its own.
    void renewalFromTheDeskUpdatesTheDeskAtOnce()
    {
        TestProgram t;
        QVERIFY(t.start());
        // These figures are the base of the sums below: 24 + 10 days give 34, 4800 + 1950 give
        // 6750, and 2024-03-25 plus 10 days gives 2024-04-04.
        rows::addCustomer(t, { .paidDays = 24, .paidTotal = 4800, .paidUp = "2024-03-25" });
        rows::addCustomer(t, { .contract = "010002", .name = "王建国", .paidUp = "2024-05-01" });
        rows::addEmployee(t, "H001", "李秀英", "上工");
        rows::addPlacement(t, "010001", "H001", "2024-03-01 08:00:00");
        CustomerDesk* desk = ui::signIn(t);
        ui::choose(desk, "010001");
        desk->runCommand("renewFees");
        TfyjsForm* w = FeeWindows::of(t.app()).fyjsForm();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("续交费用"));
        // The desk has already decided the customer, so the window offers no way to change to
        // another.
        QVERIFY(w->pickButton()->isHidden());
        QCOMPARE(w->nameField()->text(), QStringLiteral("张桂兰"));
        QCOMPARE(w->contractField()->text(), QStringLiteral("010001"));
        QCOMPARE(w->placeField()->text(), QStringLiteral("市一医院 骨科 302"));
        QCOMPARE(w->lastPaidField()->dateText(), QStringLiteral("2024-03-25"));
        QCOMPARE(w->dailyFeeField()->value(), 200.0);
        QCOMPARE(w->daysField()->text(), QString());
        QCOMPARE(w->amountField()->value(), 0.0);
        QCOMPARE(w->methodList()->currentText(), QStringLiteral("现金"));

        // The amount follows the days until the operator types another.
        w->daysField()->setText("10");
        // 10 days at the daily fee of 200.
        QCOMPARE(w->amountField()->value(), 2000.0);
        w->amountField()->setValue(1950);
        w->methodList()->setCurrentText("微信");
        w->noteField()->setText(" 续交 ");
        w->okButton()->click();
        QVERIFY(t.messages.entries.isEmpty());
        QVERIFY(!w->isVisible());
        // The sum due stays at the computed 2000 while the sum received is the 1950 typed over it.
        // The note is stored without the spaces around it.
        QCOMPARE(
            t.scalar("select [应收金额]||'/'||[实收金额]||'/'||[收款方式]||'/'||[说明] from [客户现金记账]")
                .toString(),
            QStringLiteral("2000.0/1950.0/微信/续交"));
        QCOMPARE(ui::summary(desk, "缴费天数："), QStringLiteral("34"));
        QCOMPARE(ui::summary(desk, "缴费总额："), QStringLiteral("￥6750.00"));
        QCOMPARE(ui::summary(desk, "续费提醒："), QStringLiteral("2024-04-04"));
        QCOMPARE(desk->detailGrid(CustomerDesk::Payments)->model()->rowCount(), 1);

        // Renewing another customer from the main window leaves the desk as it is.
        t.app().mainForm()->runCommand("renewFees");
        // This is the same form object as before, so the pick button must come back and the
        // previous customer's name must be gone.
        QVERIFY(w->isVisible());
        QVERIFY(!w->pickButton()->isHidden());
        QCOMPARE(w->nameField()->text(), QString());
        // With no customer chosen there is no paid-up date to show, and the field holds today
        // instead.
        QCOMPARE(w->lastPaidField()->dateValue(), QDate::currentDate());
        w->pickButton()->click();
        TxzkhForm* picker = CustomerWindows::of(t.app()).xzkhForm();
        QVERIFY(picker->isVisible());
        // The condition has to be applied before picking, because pickCurrent takes the row the
        // list stands on.
        picker->contractField()->setText("010002");
        picker->applyConditions();
        picker->pickCurrent();
        QCOMPARE(w->nameField()->text(), QStringLiteral("王建国"));
        QCOMPARE(w->lastPaidField()->dateText(), QStringLiteral("2024-05-01"));
        w->daysField()->setText("5");
        w->okButton()->click();
        QVERIFY(!w->isVisible());
        // The reminder moves by the days paid for, here 2024-05-01 plus 5.
        QCOMPARE(t.scalar("select [提醒日期] from [客户信息] where [合同号]='010002'").toString(),
            QStringLiteral("2024-05-06"));
        // The desk still shows 010001, so neither its reminder date nor its payment count may have
        // taken on the renewal of 010002.
        QCOMPARE(ui::summary(desk, "续费提醒："), QStringLiteral("2024-04-04"));
        QCOMPARE(desk->detailGrid(CustomerDesk::Payments)->model()->rowCount(), 1);
    }

    void renewalRefusalsKeepTheWindowOpen()
    {
        TestProgram t;
        QVERIFY(t.start());
        rows::addCustomer(t, {});
        ui::signIn(t);
        // Drops whatever signing in has recorded, so the list below holds only the refusals.
        t.messages.clear();
        TfyjsForm* w = FeeWindows::of(t.app()).fyjsForm();
        t.app().mainForm()->runCommand("renewFees");
        // Saving and opening the history both need a customer, and each gives its own warning.
        w->okButton()->click();
        w->historyButton()->click();
        QCOMPARE(t.messages.texts(), QStringList({ "请选择缴费客户！", "请选择缴费客户！" }));
        QCOMPARE(t.messages.entries[0].kind, Messages::Warning);
        // Fills the customer by hand and hands it straight to the window, without going through
        // the picker.
        PickedCustomer c;
        c.name = "张桂兰";
        c.contractNumber = "010001";
        c.dailyCareFee = yuan(200);
        w->customerPicked(c);
        t.messages.clear();
        w->okButton()->click();
        QCOMPARE(w->daysField()->text(), QStringLiteral("0")); // an empty day count becomes 0
        w->daysField()->setText("3");
        // Typing 3 days has set the amount to 3 x 200 = 600, so it must be put back to 0 to reach
        // the second refusal.
        w->amountField()->setValue(0);
        w->okButton()->click();
        QCOMPARE(t.messages.texts(), QStringList({ "请输入缴费天数！", "请输入缴费总额！" }));
        QVERIFY(w->isVisible());
        QCOMPARE(t.count("客户现金记账"), 0);
    }

    // The rows are added out of date order and include another contract, so neither the order of
    // insertion nor an unfiltered query would give the expected list.
    void historyListsEveryLedgerRowNewestReceiptFirst()
    {
        TestProgram t;
        QVERIFY(t.start());
        rows::addCustomer(t, {});
        rows::addPayment(t, "010001", 2000, "2024-03-01 08:10:00", "2403010001");
        // A refund is a negative receipt that buys 0 days.
        rows::addPayment(
            t, "010001", -120, "2024-03-20 09:00:00", "2403200002", "现金", "张桂兰", 0); // settlement
        rows::addPayment(t, "010001", 1000, "2024-03-11 09:00:00", "2403110001");
        rows::addPayment(t, "010002", 500, "2024-03-11 09:30:00", "2403110002", "现金", "别人");
        CustomerDesk* desk = ui::signIn(t);
        ui::choose(desk, "010001");
        desk->runCommand("renewFees");
        FeeWindows::of(t.app()).fyjsForm()->historyButton()->click();
        TkhjfmxForm* h = FeeWindows::of(t.app()).khjfmxForm();
        QVERIFY(h->isVisible());
        QCOMPARE(h->windowTitle(), QStringLiteral("客户缴费明细"));
        // The history opens on top of the renewal window and does not close it.
        QVERIFY(FeeWindows::of(t.app()).fyjsForm()->isVisible());
        QCOMPARE(ui::column(h->grid(), "单号"), QStringList({ "2403200002", "2403110001", "2403010001" }));
        // The receipt number is not among the visible fields, although the check above reads it
        // from the same grid.
        QCOMPARE(h->grid()->visibleFields(),
            QStringList({ "客户", "上次缴费日期", "缴费天数", "应收金额", "实收金额", "收款方式", "收款人",
                "下次缴费日期", "说明" }));
        QCOMPARE(ui::column(h->grid(), "实收金额").first(), QStringLiteral("-120.00"));
        // "打印" and "导出": the payments listed under the customer, with their totals.
        TQorinPreview* preview = h->print();
        QVERIFY(preview);
        // The directory and the exported file in it are removed when this object goes out of
        // scope.
        QTemporaryDir dir;
        QVERIFY(h->exportList(dir.filePath("明细.csv")));
        const TotalsLine* totals = h->findChild<TotalsLine*>();
        ui::verifyPrintedAndExported(
            h->grid(), preview->document(), dir.filePath("明细.csv"), ui::summedBy(totals));
        ui::verifyTotalsAgree(totals, preview->document());
        // Works on a copy of the layout, since the print time in the title line has to be
        // replaced. The size check guards the index used below.
        ReportLayout printed = preview->document().layout();
        QCOMPARE(printed.titleLines.size(), 1);
        // A fixed time keeps the text equal to the stored reference on each run.
        printed.titleLines[0].right = reporttext::printTime(QDateTime(QDate(2024, 4, 1), QTime(8, 5)));
        // Reads the rows from the query that the history window holds open, so this must come
        // before the window is closed.
        ui::compareWithReference(
            ReportDocument(printed, t.dm().ADOQ_khjfmx), __FILE__, "payment_history.txt");
        preview->close();
        h->reject();
        QVERIFY(!t.dm().ADOQ_khjfmx.isOpen());
    }

    // Started 3 days, 5 hours and some minutes ago at 200 / 20 a day, with 40 of special services.
    void settlementFromTheDeskFiguresAgainstNow_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("caption");
        QTest::newRow("owes") << 500.0 << "140.00"
                              << "欠款金额：";
        QTest::newRow("gets back") << 800.0 << "160.00"
                                   << "退款金额：";
    }
    void settlementFromTheDeskFiguresAgainstNow()
    {
        QFETCH(double, paid);
        QFETCH(QString, balance);
        QFETCH(QString, caption);
        TestProgram t;
        QVERIFY(t.start());
        // The ten spare minutes keep the span at 3 days and 5 hours even though seconds are cut
        // off and the test itself takes time.
        const QDateTime start = QDateTime::currentDateTime().addSecs(-(3 * 86400 + 5 * 3600 + 600));
        rows::addCustomer(t, { .start = minuteText(start) });
        // One service is marked as settled and the other is not; both count towards the total.
        rows::addService(t, "010001", "陪检", 25, "已结算");
        rows::addService(t, "010001", "洗头", 15);
        rows::addPayment(t, "010001", paid, "2024-03-01 08:10:00", "2403010001");
        CustomerDesk* desk = ui::signIn(t);
        ui::choose(desk, "010001");
        desk->runCommand("settle");
        TkhjsForm* w = FeeWindows::of(t.app()).khjsForm();
        QVERIFY(w->isVisible());
        QVERIFY(w->pickButton()->isHidden());
        QCOMPARE(w->noteField()->text(), QStringLiteral("客户结算"));
        QVERIFY(w->methodButton("现金")->isChecked());
        QCOMPARE(w->dateField()->dateValue(), QDate::currentDate());
        // The proposed end is the current time cut to the full minute.
        QCOMPARE(w->timeField()->text().right(3), QStringLiteral(":00"));
        QCOMPARE(w->careField()->value(), 600.0);
        QCOMPARE(w->managementField()->value(), 60.0);
        // 600 for care plus 40 for services. The management fee of 60 is shown but not added,
        // because it is a share of the care money and not a further charge.
        QCOMPARE(w->totalField()->value(), 640.0);
        QCOMPARE(w->paidField()->value(), paid);
        QCOMPARE(values::moneyText(w->balanceField()->value()), balance);
        QCOMPARE(w->balanceCaption()->text(), caption);
        QCOMPARE(w->days(), qint64(3));
        const QStringList lines = ui::column(w->linesGrid(), "说明");
        QCOMPARE(lines.size(), 3);
        // Compares just the end of the text, since the start time in front of it changes with each
        // run.
        QVERIFY2(lines[0].endsWith("共用时：3天5小时"), qPrintable(lines[0]));
        QCOMPARE(ui::column(w->linesGrid(), "项目"), QStringList({ "护理费", "陪检", "洗头" }));
        QCOMPARE(w->linesGrid()->visibleFields(), QStringList({ "序号", "项目", "金额", "说明" }));
    }

    // Walks one settlement through with fixed dates, so that each amount can be followed: the
    // recomputed total, the overtime, the split between management and caregiver, and the rows
    // that saving leaves behind.
    void overtimeChangesTheTotalAtOnceTheExtraManagementFeeOnlyTheShares()
    {
        TestProgram t;
        QVERIFY(t.start());
        rows::addCustomer(t, {});
        rows::addEmployee(t, "H001", "李秀英", "上工");
        rows::addPlacement(t, "010001", "H001", "2024-03-01 08:00:00");
        // This placement has already ended, and the settlement must leave its end date alone.
        rows::addPlacement(t, "010001", "H001", "2024-03-02 08:00:00", "2024-03-04 08:00:00");
        rows::addPayment(t, "010001", 1900, "2024-03-01 08:10:00", "2403010001");
        CustomerDesk* desk = ui::signIn(t);
        ui::choose(desk, "010001");
        desk->runCommand("settle");
        TkhjsForm* w = FeeWindows::of(t.app()).khjsForm();
        w->dateField()->setDateValue(QDate(2024, 3, 11));
        // One minute short of ten days after the start at 08:00. Only full days are charged, so 9
        // x 200 = 1800 is due, and with 1900 paid 100 goes back.
        w->timeField()->setText("07:59:00");
        w->recomputeButton()->click();
        QCOMPARE(w->careField()->value(), 1800.0);
        QCOMPARE(ui::column(w->linesGrid(), "说明").first(),
            QStringLiteral("自2024-03-01 08:00上工，共用时：9天23小时"));
        QCOMPARE(w->balanceCaption()->text(), QStringLiteral("退款金额："));
        QCOMPARE(w->balanceField()->value(), 100.0);

        // The total becomes 1800 + 150 = 1950, which passes the 1900 paid, so the refund of 100
        // turns into a debt of 50.
        w->overtimeField()->setValue(150);
        QCOMPARE(w->totalField()->value(), 1950.0);
        QCOMPARE(w->balanceCaption()->text(), QStringLiteral("欠款金额："));
        QCOMPARE(w->balanceField()->value(), 50.0);
        // This moves money from the caregiver's share to the management share and leaves what the
        // customer pays unchanged.
        w->extraManagementField()->setValue(20);
        QCOMPARE(w->totalField()->value(), 1950.0);
        QCOMPARE(w->balanceField()->value(), 50.0);
        // The time alone does not recompute; the stored end is the time in the fields.
        w->timeField()->setText("09:30:00");
        w->methodButton("银行卡")->setChecked(true);
        t.messages.clear();
        w->saveButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "客户结算后，将不能恢复原来上工状态！确定结算吗？" });
        QVERIFY(!w->isVisible());
        const QString cust = "from [客户信息] where [合同号]='010001'";
        QCOMPARE(t.scalar("select [下工日期] " + cust).toString(), QStringLiteral("2024-03-11 09:30:00"));
        // The 1900 paid earlier plus the 50 collected now.
        QCOMPARE(t.scalar("select [缴费总额] " + cust).toDouble(), 1950.0);
        // Still the count of the last recomputation. Counted up to the stored 09:30 it would be
        // 10.
        QCOMPARE(t.scalar("select [缴费天数] " + cust).toInt(), 9);
        // 9 x 20 plus the extra 20 gives 200, and the caregiver's share is the rest, 1950 - 200 =
        // 1750.
        QCOMPARE(t.scalar("select [管理费用总额] " + cust).toDouble(), 200.0);
        QCOMPARE(t.scalar("select [护工工资总额] " + cust).toDouble(), 1750.0);
        // The settlement receipt is the ledger row with 0 days, and it holds the balance, not the
        // total.
        QCOMPARE(t.scalar("select [实收金额]||[收款方式] from [客户现金记账] where [缴费天数]=0").toString(),
            QStringLiteral("50.0银行卡"));
        // The running placement takes the settlement time as its end, while the one that had ended
        // before keeps its own date.
        QCOMPARE(t.scalar("select group_concat([下工日期]) from [护工上工明细]").toString(),
            QStringLiteral("2024-03-11 09:30:00,2024-03-04 08:00:00"));
        // The desk shows the settled customer.
        QCOMPARE(ui::summary(desk, "客户状态："), QStringLiteral("下工"));
        QCOMPARE(ui::summary(desk, "下工日期："), QStringLiteral("2024-03-11 09:30"));
        QCOMPARE(ui::summary(desk, "缴费总额："), QStringLiteral("￥1950.00"));
        QCOMPARE(desk->detailGrid(CustomerDesk::Payments)->model()->rowCount(), 2);
        QCOMPARE(
            ui::column(desk->detailGrid(CustomerDesk::Placements), "状态"), QStringList({ "下工", "下工" }));
        t.messages.clear();
        // The desk refuses by the customer's status, so the settlement window does not open again.
        desk->runCommand("settle");
        QCOMPARE(t.messages.texts(), QStringList { "客户已下工，不能再进行此项操作！" });
        QVERIFY(!w->isVisible());
    }

    // Tries to save three times: refused by the operator, failed in the database, and then
    // successful from the same window without entering anything again.
    void aFailedSaveKeepsTheWindowAndTheDeskAsTheyWere()
    {
        TestProgram t;
        QVERIFY(t.start());
        rows::addCustomer(t, {});
        rows::addEmployee(t, "H001", "李秀英", "上工");
        rows::addPlacement(t, "010001", "H001", "2024-03-01 08:00:00");
        CustomerDesk* desk = ui::signIn(t);
        ui::choose(desk, "010001");
        desk->runCommand("settle");
        TkhjsForm* w = FeeWindows::of(t.app()).khjsForm();
        t.messages.clear();
        // Answers the confirmation with no. The later saves script no answer and still get past
        // the question.
        t.messages.answers = { false };
        w->saveButton()->click();
        QVERIFY(w->isVisible());
        QCOMPARE(t.count("客户现金记账"), 0);

        // Fails the write that ends the placements. The ledger row and the customer's new status
        // belong to the same transaction, so the checks below must find neither.
        t.db().setFailureInjector([](const QString& sql) { return sql.startsWith("update [护工上工明细]"); });
        t.messages.clear();
        w->saveButton()->click();
        // Taken off before the checks and the last attempt, so that their statements run normally.
        t.db().setFailureInjector({});
        QCOMPARE(t.messages.texts(),
            QStringList(
                { "客户结算后，将不能恢复原来上工状态！确定结算吗？", "操作失败，请重新进行客户结算！" }));
        QCOMPARE(t.messages.entries[1].kind, Messages::Warning);
        QVERIFY(w->isVisible());
        QCOMPARE(t.count("客户现金记账"), 0);
        QCOMPARE(t.scalar("select [状态] from [客户信息]").toString(), QStringLiteral("上工"));
        // The desk must not run ahead of the database: its summary and its chosen customer both
        // keep the old status.
        QCOMPARE(ui::summary(desk, "客户状态："), QStringLiteral("上工"));
        QCOMPARE(desk->chosen().status, QStringLiteral("上工"));
        // Trying again succeeds.
        w->saveButton()->click();
        QVERIFY(!w->isVisible());
        QCOMPARE(ui::summary(desk, "客户状态："), QStringLiteral("下工"));
    }

    void settlementFromTheMainWindowNeedsAPickedCustomer()
    {
        TestProgram t;
        QVERIFY(t.start());
        rows::addCustomer(t, { .start = "2024-03-01 08:00:30" });
        rows::addCustomer(t, { .contract = "010002", .name = "已结算的", .status = "下工" });
        rows::addPayment(t, "010001", 2000, "2024-03-01 08:10:00", "2403010001");
        // A line left over from an earlier settlement. The window has to open with an empty list,
        // so this row must not show up in it.
        t.exec("insert into [临时缴费明细] values(1,'上一位的',10,'')");
        ui::signIn(t);
        t.app().mainForm()->runCommand("settle");
        TkhjsForm* w = FeeWindows::of(t.app()).khjsForm();
        QVERIFY(w->isVisible());
        QVERIFY(!w->pickButton()->isHidden());
        QCOMPARE(w->nameField()->text(), QString());
        QCOMPARE(w->totalField()->value(), 0.0);
        QCOMPARE(w->linesGrid()->model()->rowCount(), 0);
        t.messages.clear();
        // Without a customer, recomputing and saving are both refused with the same text.
        w->recomputeButton()->click();
        w->saveButton()->click();
        QCOMPARE(t.messages.texts(), QStringList({ "请选择结算客户！", "请选择结算客户！" }));

        w->pickButton()->click();
        TxzkhForm* picker = CustomerWindows::of(t.app()).xzkhForm();
        QCOMPARE(picker->mode(), CustomerPickMode::Settlement);
        picker->contractField()->setText("010001");
        picker->applyConditions();
        picker->pickCurrent();
        QCOMPARE(w->nameField()->text(), QStringLiteral("张桂兰"));
        QCOMPARE(w->customer().start, rows::at("2024-03-01 08:00:00")); // seconds dropped
        QCOMPARE(w->paidField()->value(), 2000.0);
        // There are no services, so the care fee is the only line.
        QCOMPARE(w->linesGrid()->model()->rowCount(), 1);
        // The window settles up to the present, so the expected days are counted from the
        // shortened start to now, in full days of 86400 seconds.
        const qint64 days = rows::at("2024-03-01 08:00:00").secsTo(QDateTime::currentDateTime()) / 86400;
        QCOMPARE(w->careField()->value(), 200.0 * days);
        w->reject();
        // Closing the window also closes the data set behind its lines.
        QVERIFY(!t.dm().ADODS_tmpjfmx.isOpen());
    }
};

QTEST_MAIN(TestFeeWindows)
#include "test_fee_windows.moc"
