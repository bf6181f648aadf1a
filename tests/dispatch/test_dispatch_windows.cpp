/*
 * Drives the dispatch windows as a user would, through desk commands, fields and buttons, and then
 * checks the grids, the recorded messages and the database rows. Each test starts its own
 * TestProgram; apart from the empty-list test they fill it with ward() before signing in, and the
 * expected names, sums and dates follow from those rows. Windows are fetched from DispatchWindows,
 * CustomerWindows and FeeWindows, so a test can hold a window that is not on screen and check that
 * it stayed hidden. The query window reads through a query of the data module, which outlives the
 * window and is therefore checked after closing as well.
 */
#include "customers/TxzygForm.h"
#include "customers/customer_commands.h"
#include "db/values.h"
#include "dispatch/ThlysgForm.h"
#include "dispatch/ThlyxgForm.h"
#include "dispatch/TsxgcxForm.h"
#include "dispatch/TsxgcxreportForm.h"
#include "dispatch/dispatch_commands.h"
#include "fees/TfyjsForm.h"
#include "fees/TkhjsForm.h"
#include "fees/fee_commands.h"
#include "print/TQorinPreview.h"
#include "support/customer_rows.h"
#include "support/report_fit.h"
#include "support/window_support.h"
#include "ui/fields.h"
#include "ui/messages.h"
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

// Start and end work from the desk, and the on/off-work query with renewal and settlement from it.
class TestDispatchWindows : public QObject {
    Q_OBJECT

    // Three customers of a hospital ward and at home: 010001 with a running and an ended placement,
    // 010002 running, 010003 settled.
    static void ward(TestProgram& t)
    {
        // Paid up to a day long past, so this customer is due for renewal on whatever day the
        // tests run; 010002, paid up to 2099, is not.
        rows::addCustomer(t, { .contract = "010001", .paidUp = "2024-03-11" });
        rows::addCustomer(t,
            { .contract = "010002",
                .name = "王建国",
                .start = "2024-03-05 09:00:00",
                .dailyCareFee = 180,
                .dailyManagementFee = 30,
                .paidDays = 20,
                .paidTotal = 3600,
                .paidUp = "2099-01-01",
                .place = "市一医院",
                .ward = "内科",
                .room = "105",
                .caregiverNumber = "H003",
                .caregiverName = "赵兰" });
        rows::addCustomer(t,
            { .contract = "010003",
                .name = "赵淑珍",
                .status = "下工",
                .start = "2024-01-02 08:00:00",
                .paidUp = "2024-01-20",
                .place = "家中",
                .ward = "",
                .room = "" });
        rows::addEmployee(t, "H001", "李秀英", "上工");
        rows::addEmployee(t, "H002", "王芳", "上工");
        rows::addEmployee(t, "H003", "赵兰", "待岗");
        // The handover falls on one moment: 李秀英 ends at 2024-03-04 18:00, when 王芳 starts. The
        // period conditions below depend on that day.
        rows::addPlacement(t, "010001", "H001", "2024-03-01 08:00:00", "2024-03-04 18:00:00");
        rows::addPlacement(t, "010001", "H002", "2024-03-04 18:00:00");
        rows::addPlacement(t, "010002", "H003", "2024-03-05 09:00:00");
        // Gives 赵兰 a second placement, an ended one, so she is listed twice when all states are
        // shown.
        rows::addPlacement(t, "010003", "H003", "2024-01-02 08:00:00", "2024-01-31 08:00:00");
    }

    // Opens the query window by its menu command and returns it with its opening conditions.
    // Someone must already be signed in.
    static TsxgcxForm* query(TestProgram& t)
    {
        t.app().mainForm()->runCommand("onOffWork");
        TsxgcxForm* w = DispatchWindows::of(t.app()).sxgcxForm();
        // QVERIFY returns without a value when it fails, which does not compile in a function that
        // returns a pointer; the lambda gives it a place to return from. A failure is recorded,
        // but w is returned all the same.
        [&] { QVERIFY(w->isVisible()); }();
        return w;
    }

    // The caregivers listed, in character order (the list itself is ordered by place, ward and room).
    static QStringList caregiversListed(TsxgcxForm* w)
    {
        QStringList names = ui::column(w->grid(), "护工姓名");
        // Sorts by character code, which puts 李 before 王 before 赵; expected lists have to be
        // written in that order.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Selects the placement of that caregiver in the list.
    static void select(TsxgcxForm* w, const QString& caregiver)
    {
        // Takes the first match, so narrow the list first when a caregiver may be listed twice.
        const int r = ui::column(w->grid(), "护工姓名").indexOf(caregiver);
        QVERIFY(r >= 0);
        w->grid()->selectRow(r);
        // Selecting in the grid must also move the query's current row. A failed check here leaves
        // just this helper, and the calling test runs on.
        QCOMPARE(w->grid()->query()->currentRow(), r);
    }

private slots:
    void startWorkPlacesThePickedCaregiver()
    {
        TestProgram t;
        QVERIFY(t.start());
        ward(t);
        CustomerDesk* desk = ui::signIn(t);
        ui::choose(desk, "010002");
        QCOMPARE(desk->summaryValue("护理员：")->text(), QStringLiteral("赵兰"));
        desk->runCommand("startWork");
        ThlysgForm* w = DispatchWindows::of(t.app()).hlysgForm();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("护理员上工"));
        QCOMPARE(w->caregiverField()->text(), QString());
        QCOMPARE(w->dateField()->dateValue(), QDate::currentDate());
        // The proposed time has its seconds set to zero.
        QVERIFY(w->timeField()->text().endsWith(":00"));
        t.messages.clear();
        // OK without a caregiver must give one warning and store nothing.
        w->okButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "请选择护理员！" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Warning);

        // The picker offers caregivers already placed elsewhere too.
        w->pickButton()->click();
        TxzygForm* picker = CustomerWindows::of(t.app()).xzygForm();
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->windowTitle(), QStringLiteral("选择护理员"));
        // Part of the name is enough, and it fits one of the three employees, so the current row
        // is the wanted one.
        picker->nameField()->setText("秀英");
        picker->applyConditions();
        picker->pickCurrent();
        QCOMPARE(w->caregiverField()->text(), QStringLiteral("李秀英"));
        QCOMPARE(w->employeeNumber(), QStringLiteral("H001"));
        // A fixed moment replaces the proposed one, so the stored text can be compared exactly.
        w->dateField()->setDateValue(QDate(2024, 3, 6));
        w->timeField()->setText("07:30:00");
        w->okButton()->click();
        QVERIFY(!w->isVisible());
        // The newest record comes first and scalar reads that one. Joining with || gives null if
        // one part is null, so a missing number, state or start time fails the comparison as well.
        QCOMPARE(t.scalar("select [护工编号]||[状态]||[上工日期] from [护工上工明细] where [合同号]='010002' "
                          "order by [编号] desc")
                     .toString(),
            QStringLiteral("H001上工2024-03-06 07:30:00"));
        // Starting work adds a placement above the earlier one; the grid shows it without a reload
        // of the customer.
        QCOMPARE(ui::column(desk->detailGrid(CustomerDesk::Placements), "护理员"),
            QStringList({ "李秀英", "赵兰" }));
        // The desk now works with the new caregiver, also after re-reading the customer; the
        // customer row keeps the caregiver it was registered with.
        desk->reloadChosen();
        QCOMPARE(desk->summaryValue("护理员：")->text(), QStringLiteral("李秀英"));
        QCOMPARE(desk->chosen().caregiverNumber, QStringLiteral("H001"));
        QCOMPARE(desk->chosen().caregiverName, QStringLiteral("李秀英"));
        // The customer row still says H003, so the desk must have taken the new caregiver from the
        // placements.
        QCOMPARE(t.scalar("select [护工编号]||[护理员] from [客户信息] where [合同号]='010002'").toString(),
            QStringLiteral("H003赵兰"));

        // A settled customer is refused before the dialog opens.
        ui::choose(desk, "010003");
        t.messages.clear();
        desk->runCommand("startWork");
        QCOMPARE(t.messages.texts(), QStringList { "客户已下工，不能再进行此项操作！" });
        // w is the same dialog as before, closed since the first start; the refusal must not bring
        // it back.
        QVERIFY(!w->isVisible());
    }

    void endWorkEndsTheSelectedPlacementAfterAsking()
    {
        TestProgram t;
        QVERIFY(t.start());
        ward(t);
        CustomerDesk* desk = ui::signIn(t);
        ui::choose(desk, "010001");
        DataGrid* placements = desk->detailGrid(CustomerDesk::Placements);
        QCOMPARE(ui::column(placements, "状态"), QStringList({ "上工", "下工" }));
        // Row 1 is the ended placement of 李秀英, since the newest is listed first. Ending it again
        // is refused without opening the dialog.
        placements->selectRow(1);
        t.messages.clear();
        desk->runCommand("endWork");
        QCOMPARE(t.messages.texts(), QStringList { "该护理员已经下工！" });
        ThlyxgForm* w = DispatchWindows::of(t.app()).hlyxgForm();
        QVERIFY(!w->isVisible());

        placements->selectRow(0);
        desk->runCommand("endWork");
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("护理员下工"));
        QCOMPARE(w->caregiverLabel()->text(), QStringLiteral("王芳"));
        w->dateField()->setDateValue(QDate(2024, 3, 2)); // before the start: taken as typed
        w->timeField()->setText("18:00:00");
        t.messages.clear();
        // Queues one answer, No, for the next question.
        t.messages.answers = { false };
        w->okButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "确定护理员“王芳”下工吗？请慎重！" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Question);
        QVERIFY(w->isVisible());
        // After No the dialog stays open with the typed values, and the placement is still running
        // in the database.
        QCOMPARE(w->dateField()->dateValue(), QDate(2024, 3, 2));
        QCOMPARE(t.count("护工上工明细", "[合同号]='010001' and [状态]='上工'"), 1);
        // The queued No is used up, so this click goes through.
        w->okButton()->click();
        QVERIFY(!w->isVisible());
        // H002 has a single placement in ward(), so the employee number alone finds the row.
        QCOMPARE(t.scalar("select [状态]||[下工日期] from [护工上工明细] where [护工编号]='H002'").toString(),
            QStringLiteral("下工2024-03-02 18:00:00"));
        // The grid fetched earlier is used again: it has to refresh by itself once the placement
        // has ended.
        QCOMPARE(ui::column(placements, "状态"), QStringList({ "下工", "下工" }));
        // The customer stays at work and the caregiver keeps her status.
        QCOMPARE(ui::summary(desk, "客户状态："), QStringLiteral("上工"));
        QCOMPARE(
            t.scalar("select [状态] from [员工信息] where [编号]='H002'").toString(), QStringLiteral("上工"));
    }

    void queryConditions_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("startFrom");
        QTest::addColumn<QString>("startTo");
        QTest::addColumn<QString>("endFrom");
        QTest::addColumn<QString>("endTo");
        QTest::addColumn<bool>("due");
        QTest::addColumn<QString>("ward");
        QTest::addColumn<QStringList>("caregivers");
        // All four placements of ward(), with 赵兰 once for 010002 and once for 010003.
        QTest::newRow("all") << "所有"
                             << ""
                             << ""
                             << ""
                             << "" << false << "" << QStringList { "李秀英", "王芳", "赵兰", "赵兰" };
        QTest::newRow("ended ones") << "下工"
                                    << ""
                                    << ""
                                    << ""
                                    << "" << false << "" << QStringList { "李秀英", "赵兰" };
        // 王芳 started at 18:00 on the first day and 赵兰 at 09:00 on the last. Comparing with
        // midnight of 2024-03-05 would lose 赵兰.
        QTest::newRow("start period, both days included")
            << "所有"
            << "2024-03-04"
            << "2024-03-05"
            << ""
            << "" << false << "" << QStringList { "王芳", "赵兰" };
        // A running placement has no end time and so lies in no end period, however wide; with the
        // state set to 所有, just the two ended ones remain.
        QTest::newRow("an end period hides the open ones")
            << "所有"
            << ""
            << ""
            << "2024-01-01"
            << "2024-12-31" << false << "" << QStringList { "李秀英", "赵兰" };
        // 李秀英 ended at 18:00 on that day, so a single day given as both limits has to cover all
        // its hours.
        QTest::newRow("end on its last day") << "所有"
                                             << ""
                                             << ""
                                             << "2024-03-04"
                                             << "2024-03-04" << false << "" << QStringList { "李秀英" };
        // The chosen state contradicts the box on purpose. If 下工 won, the ended placements would
        // be searched; instead the running one of 010001, paid up to 2024-03-11, is found.
        QTest::newRow("renewal due forces 上工") << "下工"
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "" << true << "" << QStringList { "王芳" };
        // The blanks around the text are dropped, and 内 then matches inside 内科.
        QTest::newRow("ward part") << "所有"
                                   << ""
                                   << ""
                                   << ""
                                   << "" << false << " 内 " << QStringList { "赵兰" };
    }
    void queryConditions()
    {
        QFETCH(QString, status);
        QFETCH(QString, startFrom);
        QFETCH(QString, startTo);
        QFETCH(QString, endFrom);
        QFETCH(QString, endTo);
        QFETCH(bool, due);
        QFETCH(QString, ward);
        QFETCH(QStringList, caregivers);
        TestProgram t;
        QVERIFY(t.start());
        // The class name is needed because the local text ward, fetched above, hides the function
        // of that name.
        TestDispatchWindows::ward(t);
        ui::signIn(t);
        TsxgcxForm* w = query(t);
        // The window opens on the running placements, before a condition is applied.
        QCOMPARE(w->statusList()->currentText(), QStringLiteral("上工"));
        QCOMPARE(caregiversListed(w), QStringList({ "王芳", "赵兰" }));
        // An empty text in a data row leaves the date field as the window opened it.
        auto setDate = [](DateField* f, const QString& d) {
            if (!d.isEmpty())
                f->setDateValue(QDate::fromString(d, "yyyy-MM-dd"));
        };
        w->statusList()->setCurrentText(status);
        setDate(w->startFromField(), startFrom);
        setDate(w->startToField(), startTo);
        setDate(w->endFromField(), endFrom);
        setDate(w->endToField(), endTo);
        w->dueBox()->setChecked(due);
        w->wardField()->setText(ward);
        w->applyConditions();
        QCOMPARE(caregiversListed(w), caregivers);
        // The engine applies the conditions while reading: the same rows in the same order as the
        // whole statement read and filtered in the program.
        Query& shown = t.dm().ADODS_sxgcx;
        // The conditions must sit in readFilter, which takes effect while reading, and not in
        // filter, which works on rows already read.
        QVERIFY(shown.filter().isEmpty());
        Query whole(t.db(), TsxgcxForm::statement());
        whole.open();
        // The same condition text, now applied by the program to the full result, serves as the
        // yardstick.
        whole.setFilter(shown.readFilter());
        QCOMPARE(whole.recordCount(), shown.recordCount());
        // Comparing by position checks the order too, not just which rows are there.
        for (int r = 0; r < whole.recordCount(); ++r)
            QCOMPARE(whole.row(r), shown.row(r));
        // The forced state must also show in the list, so the user sees which condition really
        // applied.
        if (due)
            QCOMPARE(w->statusList()->currentText(), QStringLiteral("上工"));
        // Clearing the conditions does not filter again until asked.
        w->clearConditions();
        QCOMPARE(w->statusList()->currentText(), QStringLiteral("上工"));
        QVERIFY(w->startFromField()->isEmptyDate() && w->endToField()->isEmptyDate());
        QVERIFY(!w->dueBox()->isChecked());
        // The fields are back at their opening values while the grid still shows the rows of the
        // last run.
        QCOMPARE(caregiversListed(w), caregivers);
    }

    void enterInAConditionRunsTheQuery()
    {
        TestProgram t;
        QVERIFY(t.start());
        TestDispatchWindows::ward(t);
        ui::signIn(t);
        TsxgcxForm* w = query(t);
        w->activateWindow();
        // Focus and key handling depend on the active window, so the test waits for it before it
        // sends keys.
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->statusList()->setCurrentText("所有");
        w->wardField()->setText(" 内 ");
        w->wardField()->setFocus();
        QTest::keyClick(w->wardField(), Qt::Key_Return);
        QCOMPARE(caregiversListed(w), QStringList { "赵兰" });
        w->wardField()->clear();
        w->startFromField()->setDateValue(QDate(2024, 3, 4));
        w->startFromField()->setFocus();
        // Key_Enter is the one on the number pad, Key_Return above the main one; both have to run
        // the query, from a text field and from a date field.
        QTest::keyClick(w->startFromField(), Qt::Key_Enter);
        // With no end to the period, starts from 2024-03-04 on are listed; the placement of 010003
        // from January stays out.
        QCOMPARE(caregiversListed(w), QStringList({ "王芳", "赵兰" }));
        // Enter must not move the focus on, so the user can correct the condition and run it
        // again.
        QCOMPARE(QApplication::focusWidget(), w->startFromField());
    }

    void queryColumnsAndTheReportOfTheFilteredRows()
    {
        TestProgram t;
        QVERIFY(t.start());
        ward(t);
        ui::signIn(t);
        TsxgcxForm* w = query(t);
        QCOMPARE(w->grid()->visibleFields(),
            QStringList({ "合同号", "状态", "护工姓名", "护工电话", "客户姓名", "联系电话", "日护理费",
                "缴费天数", "共缴费用", "管理费", "缴费提醒", "护理地点", "科室", "房间号", "上工日期",
                "下工日期", "说明" }));
        // The first row is 010002: 20 paid days at 180 make 3600.00, and at 30 they make the
        // 600.00 of the management fee below.
        QCOMPARE(ui::column(w->grid(), "共缴费用"), QStringList({ "3600.00", "2000.00" }));
        QCOMPARE(ui::column(w->grid(), "管理费"), QStringList({ "600.00", "200.00" }));
        w->statusList()->setCurrentText("所有");
        w->startFromField()->setDateValue(QDate(2024, 3, 1));
        w->startToField()->setDateValue(QDate(2024, 3, 31));
        w->applyConditions();
        // A fixed third argument in place of the current time keeps the text the same from run to
        // run, as the comparison with the stored reference requires.
        const ReportLayout layout = TsxgcxreportForm::layout(
            QDate(2024, 3, 1), QDate(2024, 3, 31), QDateTime(QDate(2024, 4, 1), QTime(8, 5)));
        ui::compareWithReference(ReportDocument(layout, t.dm().ADODS_sxgcx), __FILE__, "onoffwork_march.txt");
        // The longest address of a city customer takes two lines, the other columns one.
        verifyCellsFit(layout,
            { { "护工姓名", "欧阳秀英" }, { "护工电话", "13812345678" }, { "客户姓名", "欧阳桂兰" },
                { "联系电话", "13912345678" }, { "日护理费", 999.5 }, { "缴费天数", 365 },
                { "共缴费用", 99999.5 }, { "管理费", 9999.5 },
                { "护理地点", "管城回族区花园路怡和家园24号楼4单元2804" },
                { "上工日期", "2024-12-28 23:59:00" } },
            "护理地点");
        TQorinPreview* preview = w->print();
        // Starts on March 1, 4 and 5 give three rows; the placement from January 2 is outside the
        // period.
        QCOMPARE(preview->document().rowCount(), 3);
        QVERIFY(preview->document().pageTexts(0).contains("上工日期：2024-03-01 至 2024-03-31"));
        preview->close();
        // The report names the conditions in force, not fields changed since; with no start period
        // it has no period line.
        auto period = [&] {
            TQorinPreview* p = w->print();
            const QStringList texts = p->document().pageTexts(0);
            p->close();
            const auto it = std::find_if(
                texts.begin(), texts.end(), [](const QString& s) { return s.startsWith("上工日期："); });
            return it == texts.end() ? QString() : *it;
        };
        // Emptied but not applied, so the rows are still those of March and the heading has to say
        // so.
        w->startFromField()->setEmpty();
        w->startToField()->setEmpty();
        QCOMPARE(period(), "上工日期：2024-03-01 至 2024-03-31");
        w->applyConditions();
        QCOMPARE(period(), "");
        w->startFromField()->setDateValue(QDate(2024, 3, 1));
        w->applyConditions();
        // A start without an end is printed as an open period.
        QCOMPARE(period(), "上工日期：2024-03-01 起");
        w->toolButton("quit")->click();
        // Quitting must close the shared query and leave no filter on it, or the next use would
        // begin with old conditions.
        QVERIFY(!t.dm().ADODS_sxgcx.isOpen());
        QVERIFY(t.dm().ADODS_sxgcx.filter().isEmpty());
    }

    void renewalAndSettlementFromARunningPlacement()
    {
        TestProgram t;
        QVERIFY(t.start());
        ward(t);
        // This operator may open the query but has neither of the two fee rights, so both buttons
        // must refuse.
        t.addOperator("小李", "1", { "上下工查询" });
        // The operator was added after the program started, so the name is put into the sign-in
        // list by hand.
        t.app().loginForm()->operatorList()->addItem("小李");
        t.signIn("小李", "1");
        TsxgcxForm* w = query(t);
        t.messages.clear();
        w->toolButton("renewFees")->click();
        w->toolButton("settle")->click();
        QCOMPARE(t.messages.texts(),
            QStringList({ "对不起，您无权进行续交费用操作！", "对不起，您无权进行客户结算操作！" }));
        // The rights follow the name held in the session, so changing it is enough and no second
        // sign-in is needed.
        t.app().session().currentOperator = "超级用户";

        // An ended placement is refused.
        w->statusList()->setCurrentText("所有");
        w->applyConditions();
        select(w, "李秀英");
        t.messages.clear();
        w->toolButton("renewFees")->click();
        // The context menu must refuse in the same way as the toolbar; its first entry is renewal
        // and its second is settlement.
        w->contextMenu()->actions().at(1)->trigger();
        QCOMPARE(t.messages.texts(), QStringList(2, "护理员已下工，不能再进行此项操作！"));
        QVERIFY(!FeeWindows::of(t.app()).fyjsForm()->isVisible()
            && !FeeWindows::of(t.app()).khjsForm()->isVisible());

        // Renewal: the list is fetched again with its conditions still in force.
        w->clearConditions();
        w->applyConditions();
        select(w, "赵兰");
        w->contextMenu()->actions().at(0)->trigger();
        TfyjsForm* r = FeeWindows::of(t.app()).fyjsForm();
        QVERIFY(r->isVisible());
        // The customer comes from the selected row, so the dialog offers no way to pick another.
        QVERIFY(r->pickButton()->isHidden());
        QCOMPARE(r->nameField()->text(), QStringLiteral("王建国"));
        QCOMPARE(r->placeField()->text(), QStringLiteral("市一医院 内科 105"));
        QCOMPARE(r->lastPaidField()->dateText(), QStringLiteral("2099-01-01"));
        QCOMPARE(r->dailyFeeField()->value(), 180.0);
        r->daysField()->setText("10");
        r->okButton()->click();
        QVERIFY(!r->isVisible());
        // 20 paid days and 10 new ones make 30, and the paid-up day moves from 2099-01-01 to
        // 2099-01-11. Two rows show that the condition on running placements survived the fetch.
        QCOMPARE(ui::column(w->grid(), "缴费天数"), QStringList({ "30", "10" }));
        QCOMPARE(ui::column(w->grid(), "缴费提醒"), QStringList({ "2099-01-11", "2024-03-11" }));

        // 王芳 replaced 李秀英 on 2024-03-04 18:00; settling from her row still counts from the
        // customer's start, as the desk does, so the days before the replacement are charged.
        select(w, "王芳");
        w->toolButton("settle")->click();
        TkhjsForm* s = FeeWindows::of(t.app()).khjsForm();
        QVERIFY(s->isVisible());
        QCOMPARE(s->customer().start, rows::at("2024-03-01 08:00:00"));
        QCOMPARE(s->customer().paidUpDate, QDate(2024, 3, 11));
        QCOMPARE(s->paidField()->value(), 0.0);
        s->dateField()->setDateValue(QDate(2024, 3, 14));
        s->timeField()->setText("20:00:00");
        // Changing the fields alone does not refresh the sums; they are worked out again on this
        // click.
        s->recomputeButton()->click();
        // From 2024-03-01 08:00 to 2024-03-14 20:00 is 13 days and 12 hours. The 13 full days at
        // 200 make 2600; counted from the replacement, it would be 10 days and 2000.
        QCOMPARE(s->days(), qint64(13));
        QCOMPARE(s->careField()->value(), 2600.0);
        QCOMPARE(ui::column(s->linesGrid(), "说明").first(),
            QStringLiteral("自2024-03-01 08:00上工，共用时：13天12小时"));
        s->saveButton()->click();
        QVERIFY(!s->isVisible());
        // Saving ends the running placement of 010001 too, so after the refresh 王芳 no longer meets
        // the condition 上工.
        QCOMPARE(ui::column(w->grid(), "护工姓名"), QStringList { "赵兰" });
        QCOMPARE(t.scalar("select [状态] from [客户信息] where [合同号]='010001'").toString(),
            QStringLiteral("下工"));
    }

    // ward() is left out, so there is no row to act on. The buttons must then do nothing at all:
    // no message, no dialog and no access to a missing row.
    void nothingHappensOnAnEmptyList()
    {
        TestProgram t;
        QVERIFY(t.start());
        ui::signIn(t);
        TsxgcxForm* w = query(t);
        QCOMPARE(w->grid()->model()->rowCount(), 0);
        t.messages.clear();
        w->toolButton("renewFees")->click();
        w->toolButton("settle")->click();
        QVERIFY(t.messages.entries.isEmpty());
        QVERIFY(!FeeWindows::of(t.app()).fyjsForm()->isVisible()
            && !FeeWindows::of(t.app()).khjsForm()->isVisible());
    }
};

// Uses real widgets and therefore a full QApplication.
QTEST_MAIN(TestDispatchWindows)
#include "test_dispatch_windows.moc"
