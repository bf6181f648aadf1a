/*
 * Drives the care windows as an operator would, clicking buttons and filling fields in a running
 * test program, then compares grids, recorded messages and database rows. A typical test starts
 * the program, adds rows, signs in and opens a window from the customer desk or by a main-form
 * command. Both routes lead to the same editors, held by CareWindows, which adapt to their opener:
 * the desk fixes the customer, the statistics window lets one be picked. The messages object
 * collects the texts shown and supplies queued answers to questions, so tests clear it before
 * comparing exact lists. Lists that are already open must follow a save or delete without a new
 * query click.
 */
#include "care/ThljlForm.h"
#include "care/ThljlreportForm.h"
#include "care/ThljlsForm.h"
#include "care/TtsfwForm.h"
#include "care/TtsfwreportForm.h"
#include "care/TtsfwsForm.h"
#include "care/care_commands.h"
#include "customers/TxzkhForm.h"
#include "customers/TxzygForm.h"
#include "customers/customer_commands.h"
#include "db/values.h"
#include "print/TQorinPreview.h"
#include "support/customer_rows.h"
#include "support/window_support.h"
#include "ui/fields.h"
#include "ui/list_frame.h"
#include <QPlainTextEdit>
#include <QToolButton>

// The special-service and care editors from the desk tabs and the statistics windows, and the two
// statistics reports.
class TestCareWindows : public QObject {
    Q_OBJECT

    // A known catalogue, a customer at work with caregiver H001, a settled one, two caregivers.
    static void agency(TestProgram& t)
    {
        // Emptying the catalogue first fixes the list positions used by the tests: index 0 is 洗头
        // at 15.5 and index 1 is 陪诊 at 80.
        t.exec("delete from [特殊费用信息]");
        t.exec("insert into [特殊费用信息] ([编码],[项目],[价格],[说明]) values('01','洗头',15.5,'含吹干'),"
               "('02','陪诊',80,'半天')");
        rows::addCustomer(t, {});
        // The status 下工 keeps this customer out of the special-service picker, while rows under
        // the contract still appear in the statistics.
        rows::addCustomer(t, { .contract = "010002", .name = "王建国", .status = "下工" });
        rows::addEmployee(t, "H001", "李秀英", "上岗");
        rows::addEmployee(t, "H002", "赵敏");
    }

    // Inserts a service row by SQL, past the editor and its checks, so that a test can begin with
    // a settled status or an outdated name. The date goes into both the service date and the
    // operation date. The result is the new row's number, read as the highest one in the table.
    static int serviceRow(TestProgram& t, const QString& contract, const QString& date,
        const QString& customer, const QString& status, double amount,
        const QString& item = QStringLiteral("洗头"))
    {
        t.exec("insert into [客户特殊服务] "
               "([合同号],[护工编号],[护理员],[服务日期],[客户],[状态],[服务项目],[金额],"
               "[说明],[操作员],[操作日期],[缴款日期],[缴款单号]) "
               "values(:hth,'H001','李秀英',:d,:kh,:zt,:xm,:je,"
               "'旧说明','超级用户',:d,null,'')",
            { { "hth", contract }, { "d", date }, { "kh", customer }, { "zt", status }, { "je", amount },
                { "xm", item } });
        return t.scalar("select max([编号]) from [客户特殊服务]").toInt();
    }

    // Inserts a care note by SQL. The date is text and may carry a time of day, such as 2024-03-31
    // 20:00:00, which a QDate from the editor could not express.
    static void careRow(TestProgram& t, const QString& contract, const QString& date, const QString& customer,
        const QString& health, const QString& care = QStringLiteral("按时服药"))
    {
        t.exec("insert into [客户护理] ([合同号],[日期],[客户],[健康情况],[护理及用药情况]) "
               "values(:hth,:d,:kh,:h,:c)",
            { { "hth", contract }, { "d", date }, { "kh", customer }, { "h", health }, { "c", care } });
    }

    // Needs a signed-in operator, because it runs a main-form command. Both dates are set before
    // the click, so the returned window lists the rows of the requested period.
    static TtsfwForm* serviceStats(TestProgram& t, const QDate& from, const QDate& to)
    {
        t.app().mainForm()->runCommand("serviceStats");
        TtsfwForm* w = CareWindows::of(t.app()).tsfwForm();
        w->fromField()->setDateValue(from);
        w->toField()->setDateValue(to);
        w->queryButton()->click();
        return w;
    }

    // The Tab values double as tab positions, so the enum and the order of the tabs must stay in
    // step.
    static void deskTab(CustomerDesk* d, CustomerDesk::Tab tab) { d->tabs()->setCurrentIndex(tab); }

private slots:
    void deskAddPresetsTheCustomerAndCaregiverAndRefreshesTheTab()
    {
        TestProgram t;
        QVERIFY(t.start());
        agency(t);
        CustomerDesk* d = ui::signIn(t);
        ui::choose(d, "010001");
        deskTab(d, CustomerDesk::Services);
        d->button("desk_addService")->click();
        TtsfwsForm* e = CareWindows::of(t.app()).tsfwsForm();
        QVERIFY(e->isVisible());
        QVERIFY(e->isAdding());
        QCOMPARE(e->opener(), EditorOpener::Desk);
        // isVisibleTo(e) tells whether the button itself is hidden inside the editor, whatever the
        // state of the windows around it.
        QVERIFY(!e->customerButton()->isVisibleTo(e));
        QVERIFY(e->caregiverButton()->isVisibleTo(e));
        QCOMPARE(e->customerField()->text(), QStringLiteral("张桂兰"));
        QCOMPARE(e->contractNumber(), QStringLiteral("010001"));
        QCOMPARE(e->caregiverField()->text(), QStringLiteral("李秀英"));
        QCOMPARE(e->employeeNumber(), QStringLiteral("H001"));
        // Index -1 means that no item is chosen. A new entry starts this way with amount 0, so the
        // operator has to make a choice before saving.
        QCOMPARE(e->itemList()->currentIndex(), -1);
        QCOMPARE(e->itemList()->count(), 2);
        QCOMPARE(e->itemList()->itemText(0), QStringLiteral("洗头"));
        QCOMPARE(e->amountField()->value(), 0.0);
        QCOMPARE(e->dateField()->dateValue(), QDate::currentDate());
        // No item yet.
        e->okButton()->click();
        QCOMPARE(t.messages.last(), QStringLiteral("请选择服务项目！"));
        // Picking an item overwrites what was typed.
        e->amountField()->setValue(3);
        e->noteField()->setText("typed");
        e->chooseItem(1);
        QCOMPARE(e->amountField()->value(), 80.0);
        QCOMPARE(e->noteField()->text(), QStringLiteral("半天"));
        // Typed after the item, because choosing one replaces the amount with the catalogue price
        // of 80. The stored 79.99 proves that a later correction is kept, while the note remains
        // 半天.
        e->amountField()->setValue(79.99);
        e->okButton()->click();
        QVERIFY(!e->isVisible());
        // One condition covers the whole row, so a single wrong column brings the count to 0. The
        // test enters no status, operator or operation date; saving supplies them.
        QCOMPARE(t.count("客户特殊服务",
                     "[合同号]='010001' and [客户]='张桂兰' and [护工编号]='H001' and [护理员]='李秀英' and "
                     "[服务项目]='陪诊' and [金额]=79.99 and [说明]='半天' and [状态]='新增' and "
                     "[操作员]='超级用户' and [操作日期]=:today and [服务日期]=:today and [缴款日期] is null "
                     "and [缴款单号]=''",
                     { { "today", values::dateText(QDate::currentDate()) } }),
            1);
        // The desk reloaded its tab through the change hub.
        QCOMPARE(ui::column(d->detailGrid(CustomerDesk::Services), "服务项目"), QStringList { "陪诊" });
    }

    void deskEditKeepsTheRowsAmountAndRefusesARemovedItem()
    {
        TestProgram t;
        QVERIFY(t.start());
        agency(t);
        // The row differs from the catalogue and the customer data: 12.34 against a price of 15.5,
        // 旧说明 against 含吹干, and an old name against 张桂兰. Loading it must show the row's own amount
        // and note.
        const int kept = serviceRow(t, "010001", "2024-03-05", "旧名字", "新增", 12.34);
        CustomerDesk* d = ui::signIn(t);
        ui::choose(d, "010001");
        deskTab(d, CustomerDesk::Services);
        d->button("desk_editService")->click();
        TtsfwsForm* e = CareWindows::of(t.app()).tsfwsForm();
        QVERIFY(e->isVisible());
        QVERIFY(!e->isAdding());
        QCOMPARE(e->recordNumber(), kept);
        QCOMPARE(e->itemList()->currentText(), QStringLiteral("洗头"));
        QCOMPARE(e->amountField()->value(), 12.34);
        QCOMPARE(e->noteField()->text(), QStringLiteral("旧说明"));
        QCOMPARE(e->dateField()->dateValue(), QDate(2024, 3, 5));
        // The desk customer's current name is written.
        QCOMPARE(e->customerField()->text(), QStringLiteral("张桂兰"));
        // Cancelling must write nothing. The old name is still found in the table further down,
        // after the refused save as well.
        e->reject();

        // An item gone from the catalogue: no item, and "确定" is refused until one is chosen.
        t.exec("delete from [特殊费用信息] where [项目]='洗头'");
        // The row still names 洗头, which the list no longer offers, so the editor opens with no
        // item instead of falling back to another one.
        d->button("desk_editService")->click();
        QCOMPARE(e->itemList()->currentIndex(), -1);
        t.messages.clear();
        e->okButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "请选择服务项目！" });
        QVERIFY(e->isVisible());
        QCOMPARE(t.count("客户特殊服务", "[客户]='旧名字'"), 1);
        // Index 0 is now 陪诊, the one item left. Choosing it replaces the amount 12.34 with 80.
        e->chooseItem(0);
        e->okButton()->click();
        QVERIFY(!e->isVisible());
        // The status and the operation date 2024-03-05 are unchanged, so an edit does not stamp
        // the row anew.
        QCOMPARE(
            t.count("客户特殊服务",
                "[编号]=:bh and [客户]='张桂兰' and [服务项目]='陪诊' and [金额]=80 and [状态]='新增' and "
                "[操作日期]='2024-03-05'",
                { { "bh", kept } }),
            1);
    }

    void deskRefusesSettledRowsAndAsksBeforeDeleting()
    {
        TestProgram t;
        QVERIFY(t.start());
        agency(t);
        CustomerDesk* d = ui::signIn(t);
        ui::choose(d, "010001");
        // An empty tab: nothing, no message.
        for (const char* b :
            { "desk_editService", "desk_deleteService", "desk_editCare", "desk_deleteCare" }) {
            // Messages are not cleared inside the loop, so the check after a click also covers the
            // buttons clicked before it.
            d->button(b)->click();
            QCOMPARE(t.messages.texts(), QStringList {});
        }
        QVERIFY(!CareWindows::of(t.app()).tsfwsForm()->isVisible());
        QVERIFY(!CareWindows::of(t.app()).hljlsForm()->isVisible());

        serviceRow(t, "010001", "2024-03-05", "张桂兰", "已结算", 10);
        // The row was inserted by SQL and not through the editor, so the tab is reloaded before
        // the buttons act on it.
        d->reopenDetails();
        d->button("desk_editService")->click();
        QCOMPARE(t.messages.texts(), QStringList { "该特殊服务已结算，不能再修改！" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Warning);
        // Activating a row must be refused just like the edit button. The messages add up: edit,
        // activation and delete give the three texts below.
        emit d->detailGrid(CustomerDesk::Services)->rowActivated(0);
        d->button("desk_deleteService")->click();
        QCOMPARE(t.messages.texts(),
            QStringList({ "该特殊服务已结算，不能再修改！", "该特殊服务已结算，不能再修改！",
                "该特殊服务已结算，不能再删除！" }));
        QVERIFY(!CareWindows::of(t.app()).tsfwsForm()->isVisible());

        t.exec("update [客户特殊服务] set [状态]='新增'");
        t.messages.clear();
        // Answers are used in order. The first delete gets a no and keeps the row; the second gets
        // a yes and removes it.
        t.messages.answers = { false, true };
        d->reopenDetails();
        d->button("desk_deleteService")->click();
        QCOMPARE(t.messages.texts(), QStringList { "确定删除该特殊服务吗？" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Question);
        QCOMPARE(t.count("客户特殊服务"), 1);
        d->button("desk_deleteService")->click();
        QCOMPARE(t.count("客户特殊服务"), 0);
        QCOMPARE(d->detailGrid(CustomerDesk::Services)->model()->rowCount(), 0);
    }

    // Starts from an empty editor and fills the gaps step by step, so that the refusals for
    // customer, caregiver and date appear in turn. The table must still be empty after the last
    // refusal, and the editor stays open so that the entry can be corrected.
    void editorRefusesMissingFieldsAndBadDates()
    {
        TestProgram t;
        QVERIFY(t.start());
        agency(t);
        ui::signIn(t);
        TtsfwForm* w = serviceStats(t, QDate(2024, 3, 1), QDate(2024, 3, 31));
        w->toolButton("add")->click();
        TtsfwsForm* e = CareWindows::of(t.app()).tsfwsForm();
        QVERIFY(e->isVisible());
        QVERIFY(e->customerButton()->isVisibleTo(e));
        QCOMPARE(e->customerField()->text(), QString());
        QCOMPARE(e->caregiverField()->text(), QString());
        e->okButton()->click();
        QCOMPARE(t.messages.last(), QStringLiteral("请选择服务客户！"));
        // The customer picker offers the customers at work and hands over name and number only.
        e->pickCustomer();
        TxzkhForm* picker = CustomerWindows::of(t.app()).xzkhForm();
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->mode(), CustomerPickMode::SpecialService);
        // Contract 010002 has the status 下工 and is therefore missing from the picker.
        QCOMPARE(ui::column(picker->grid(), "合同号"), QStringList { "010001" });
        picker->pickCurrent();
        QCOMPARE(e->customerField()->text(), QStringLiteral("张桂兰"));
        QCOMPARE(e->contractNumber(), QStringLiteral("010001"));
        QCOMPARE(e->caregiverField()->text(), QString());
        e->chooseItem(0);
        t.messages.clear();
        e->okButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "请选择护理员！" });
        e->pickCaregiver();
        TxzygForm* staff = CustomerWindows::of(t.app()).xzygForm();
        QVERIFY(staff->isVisible());
        QCOMPARE(staff->windowTitle(), QStringLiteral("选择护理员"));
        // Row 1 is H002. Moving off the first row proves that the picker hands over the current
        // row and not a fixed one.
        staff->grid()->query()->setCurrentRow(1);
        staff->pickCurrent();
        QCOMPARE(e->caregiverField()->text(), QStringLiteral("赵敏"));
        QCOMPARE(e->employeeNumber(), QStringLiteral("H002"));
        // An empty date is refused and nothing is written.
        e->dateField()->setEmpty();
        t.messages.clear();
        e->okButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "请输入正确的服务日期！" });
        QVERIFY(e->isVisible());
        QCOMPARE(t.count("客户特殊服务"), 0);
        // Typed to the fen, stored as typed.
        e->dateField()->setDateValue(QDate(2024, 3, 31));
        e->amountField()->setValue(0.1 + 0.2);
        e->okButton()->click();
        QVERIFY(!e->isVisible());
        QCOMPARE(t.count("客户特殊服务", "[护工编号]='H002' and [金额]=0.3 and [服务日期]='2024-03-31'"), 1);
        // The statistics window shows the new row at once.
        QCOMPARE(ui::column(w->grid(), "护工编号"), QStringList { "H002" });
    }

    void statisticsFilterRefuseSettledRowsAndKeepTheFilterAfterASave()
    {
        TestProgram t;
        QVERIFY(t.start());
        agency(t);
        // The first and last of the six rows lie one day outside March. The four inside have
        // different amounts, which serve as row labels in the checks below.
        serviceRow(t, "010001", "2024-02-29", "张桂兰", "新增", 1);
        serviceRow(t, "010001", "2024-03-01", "张桂兰", "新增", 10);
        serviceRow(t, "010002", "2024-03-10 09:30:00", "王建国", "新增", 20.5);
        serviceRow(t, "010001", "2024-03-20", "张桂兰", "已结算", 30);
        serviceRow(t, "010003", "2024-03-31 18:00:00", "O'Brien %_*", "已结算", 40.25);
        serviceRow(t, "010001", "2024-04-01", "张桂兰", "新增", 1);
        ui::signIn(t);
        TtsfwForm* w = serviceStats(t, QDate(2024, 3, 1), QDate(2024, 3, 31));
        QCOMPARE(w->grid()->visibleFields(),
            QStringList({ "护工编号", "服务日期", "客户", "状态", "服务项目", "金额", "说明", "操作员",
                "操作日期", "缴款日期", "缴款单号" }));
        QCOMPARE(ui::column(w->grid(), "金额"), QStringList({ "10.00", "20.50", "30.00", "40.25" }));
        // Typed text is a value.
        for (const auto& [typed, count] : { std::pair { "'", 1 }, { "%", 1 }, { "_", 1 }, { "*", 1 },
                 { "桂", 2 }, { "%_", 1 }, { "' or '1'='1", 0 } }) {
            // The text is searched for anywhere in the name: 桂 finds both rows of 张桂兰. A % finds
            // one row, the name that contains that character; as a wildcard it would find all
            // four. The last entry matches no name and gives 0.
            w->nameField()->setText(QString::fromUtf8(typed));
            w->queryButton()->click();
            QVERIFY2(w->grid()->model()->rowCount() == count, typed);
        }
        // The status list filters at once; the name typed is dropped until "查询".
        w->nameField()->setText("王");
        w->statusList()->setCurrentText("已结算");
        QCOMPARE(ui::column(w->grid(), "金额"), QStringList({ "30.00", "40.25" }));
        // The text 王 is still in the field, so this click combines both filters. It finds nothing,
        // because the row of 王建国 is 新增 and not 已结算. The next status change ignores the name again
        // and shows all four rows.
        w->queryButton()->click();
        QCOMPARE(w->grid()->model()->rowCount(), 0);
        w->statusList()->setCurrentText("所有状态");
        QCOMPARE(w->grid()->model()->rowCount(), 4);
        w->statusList()->setCurrentText("已结算");

        // Settled rows are refused here with this window's own texts.
        t.messages.clear();
        w->toolButton("edit")->click();
        // Row activation must take the same refusal as the edit button, so this text is expected
        // twice before the one for deleting.
        emit w->grid()->rowActivated(0);
        w->toolButton("delete")->click();
        QCOMPARE(t.messages.texts(),
            QStringList({ "已结算的服务记录不允许修改！", "已结算的服务记录不允许修改！",
                "已结算的服务记录不允许删除！" }));
        QVERIFY(!CareWindows::of(t.app()).tsfwsForm()->isVisible());

        // A settled customer's new row can be changed here; the filter stays after the save.
        w->statusList()->setCurrentText("新增");
        // With the 新增 filter the list holds the rows of 10.00 and 20.50, so row 1 belongs to 王建国.
        // His own status is 下工, but what decides here is the status of the service row.
        w->grid()->query()->setCurrentRow(1);
        QCOMPARE(w->grid()->query()->text("客户"), QStringLiteral("王建国"));
        w->toolButton("edit")->click();
        TtsfwsForm* e = CareWindows::of(t.app()).tsfwsForm();
        QVERIFY(e->isVisible());
        QCOMPARE(e->opener(), EditorOpener::Statistics);
        QCOMPARE(e->customerField()->text(), QStringLiteral("王建国"));
        QCOMPARE(e->contractNumber(), QStringLiteral("010002"));
        // The row holds 2024-03-10 09:30:00; the date field shows the day without the time.
        QCOMPARE(e->dateField()->dateValue(), QDate(2024, 3, 10));
        e->amountField()->setValue(21);
        e->okButton()->click();
        QVERIFY(!e->isVisible());
        // Two rows instead of four prove that the status filter survived the reload after the
        // save.
        QCOMPARE(ui::column(w->grid(), "金额"), QStringList({ "10.00", "21.00" }));
        QCOMPARE(t.count("客户特殊服务", "[合同号]='010002' and [金额]=21"), 1);

        t.messages.clear();
        t.messages.answers = { true };
        // The row is selected again so that the delete does not depend on where the reload left
        // the current row.
        w->grid()->query()->setCurrentRow(1);
        w->toolButton("delete")->click();
        QCOMPARE(t.messages.texts(), QStringList { "确定删除该服务记录吗？" });
        QCOMPARE(ui::column(w->grid(), "金额"), QStringList({ "10.00" }));
        w->toolButton("quit")->click();
        // The query belongs to the data module and outlives the window, so quitting has to close
        // it.
        QVERIFY(!t.dm().ADOQ_tsfw.isOpen());
    }

    void serviceReportCountsAndTotalsTheFilteredRows()
    {
        TestProgram t;
        QVERIFY(t.start());
        agency(t);
        serviceRow(t, "010001", "2024-03-01", "张桂兰", "新增", 10.1);
        serviceRow(t, "010002", "2024-03-10", "王建国", "新增", 20.2, "陪诊");
        serviceRow(t, "010001", "2024-03-31 18:00:00", "张桂兰", "已结算", 30.3);
        ui::signIn(t);
        TtsfwForm* w = serviceStats(t, QDate(2024, 3, 1), QDate(2024, 3, 31));
        // The print time is passed in and not read from the clock, so the report text can be
        // compared with a stored reference.
        const ReportLayout layout = TtsfwreportForm::layout(
            QDate(2024, 3, 1), QDate(2024, 3, 31), QDateTime(QDate(2024, 4, 1), QTime(8, 5)));
        ui::compareWithReference(ReportDocument(layout, t.dm().ADOQ_tsfw), __FILE__, "services_march.txt");
        w->nameField()->setText("张");
        w->queryButton()->click();
        // The report takes its rows from the dataset as the window has filtered it. The same
        // layout therefore covers three rows before the name filter and two after it.
        ReportDocument filtered(layout, t.dm().ADOQ_tsfw);
        QCOMPARE(filtered.rowCount(), 2);
        // 10.1 + 30.3 = 40.4; the 20.2 of 王建国 is filtered out. QCOMPARE compares doubles with a
        // small tolerance, so the binary sum need not be exact.
        QCOMPARE(filtered.total(layout.columnIndex("金额")), 40.4);
        ui::compareWithReference(filtered, __FILE__, "services_march_zhang.txt");
        TQorinPreview* preview = w->print();
        QVERIFY(preview);
        QCOMPARE(preview->document().rowCount(), 2);
        QVERIFY(preview->document().pageTexts(0).contains("统计日期：2024-03-01 至 2024-03-31"));
        preview->close();
        // "导出" writes the listed rows under the grid's headings.
        QTemporaryDir dir;
        const QString path = dir.filePath("services.csv");
        QVERIFY(w->frame()->exportList(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The byte order mark is removed so that the first line starts with its heading. Skipping
        // empty parts drops the piece after a final line break.
        const QStringList lines
            = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
        // One heading line and the two rows of 张桂兰; the export follows the name filter too.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith("护工编号,服务日期,客户,状态,服务项目,金额"), qPrintable(lines[0]));
        QVERIFY2(lines[1].contains("张桂兰") && lines[1].contains("10.10"), qPrintable(lines[1]));
        QVERIFY2(lines[2].contains("30.30"), qPrintable(lines[2]));
    }

    void careFromTheDeskAndTheStatistics()
    {
        TestProgram t;
        QVERIFY(t.start());
        agency(t);
        // A further customer, needed later as the one the note is moved to.
        rows::addCustomer(t, { .contract = "010003", .name = "孙立" });
        CustomerDesk* d = ui::signIn(t);
        ui::choose(d, "010001");
        d->button("desk_addCare")->click();
        ThljlsForm* e = CareWindows::of(t.app()).hljlsForm();
        QVERIFY(e->isVisible());
        QVERIFY(!e->customerButton()->isVisibleTo(e));
        QCOMPARE(e->customerField()->text(), QStringLiteral("张桂兰"));
        QCOMPARE(e->dateField()->dateValue(), QDate::currentDate());
        // Blanks alone count as missing. The first click stops at the health field; once that is
        // filled, the second click stops at the care text.
        e->healthField()->setText("   ");
        e->okButton()->click();
        e->healthField()->setText(" 血压平稳 ");
        e->careField()->setPlainText("  ");
        e->okButton()->click();
        QCOMPARE(t.messages.texts(), QStringList({ "请输入健康情况！", "请输入护理及用药情况！" }));
        // The final line break is trimmed on saving and the inner one kept, as the value bound to
        // :c below shows.
        e->careField()->setPlainText("早餐后服药\n午睡两小时\n");
        e->okButton()->click();
        QVERIFY(!e->isVisible());
        QCOMPARE(
            t.count("客户护理",
                "[合同号]='010001' and [客户]='张桂兰' and [健康情况]='血压平稳' and "
                "[护理及用药情况]=:c and [日期]=:today",
                { { "c", "早餐后服药\n午睡两小时" }, { "today", values::dateText(QDate::currentDate()) } }),
            1);
        QCOMPARE(ui::column(d->detailGrid(CustomerDesk::Care), "健康情况"), QStringList { "血压平稳" });

        // From the statistics window a note may move to another customer; the desk follows.
        const QDate today = QDate::currentDate();
        t.app().mainForm()->runCommand("careStats");
        ThljlForm* w = CareWindows::of(t.app()).hljlForm();
        QVERIFY(w->isVisible());
        // The window opens with the period from the first of the current month to today, so the
        // note just saved is listed without setting dates.
        QCOMPARE(w->fromField()->dateValue(), QDate(today.year(), today.month(), 1));
        QCOMPARE(w->toField()->dateValue(), today);
        QCOMPARE(w->grid()->visibleFields(), QStringList({ "日期", "客户", "健康情况", "护理及用药情况" }));
        QCOMPARE(w->grid()->model()->rowCount(), 1);
        emit w->grid()->rowActivated(0);
        // e is the editor that the desk opened earlier. The same object is reused, so its customer
        // button, hidden before, has to be shown for this opener.
        QVERIFY(e->isVisible());
        QVERIFY(e->customerButton()->isVisibleTo(e));
        QCOMPARE(e->careField()->toPlainText(), QStringLiteral("早餐后服药\n午睡两小时"));
        e->pickCustomer();
        TxzkhForm* picker = CustomerWindows::of(t.app()).xzkhForm();
        QCOMPARE(picker->mode(), CustomerPickMode::CareRecord);
        // Row 1 is 孙立 with contract 010003, so saving moves the note away from 010001.
        picker->grid()->query()->setCurrentRow(1);
        picker->pickCurrent();
        QCOMPARE(e->contractNumber(), QStringLiteral("010003"));
        e->okButton()->click();
        QVERIFY(!e->isVisible());
        QCOMPARE(t.count("客户护理", "[合同号]='010003' and [客户]='孙立'"), 1);
        QCOMPARE(ui::column(w->grid(), "客户"), QStringList { "孙立" });
        w->reject();
        // The desk still has 010001 selected. Its tab is empty because the move also reaches the
        // list of the customer the note has left.
        QCOMPARE(d->detailGrid(CustomerDesk::Care)->model()->rowCount(), 0);
    }

    void careStatisticsPeriodFilterDeleteAndReport()
    {
        TestProgram t;
        QVERIFY(t.start());
        agency(t);
        // The first and last notes lie one day outside March. The one at 20:00:00 on the 31st must
        // be listed, although its text sorts after the plain end date.
        careRow(t, "010001", "2024-02-29 23:59:59", "张桂兰", "前一天");
        careRow(t, "010001", "2024-03-01", "张桂兰", "血压平稳",
            "早餐后服药；午后散步半小时，晚间测血压两次并记录，夜间翻身三次");
        careRow(t, "010002", "2024-03-15", "王建国", "低烧");
        careRow(t, "010001", "2024-03-31 20:00:00", "张桂兰", "睡眠好");
        careRow(t, "010001", "2024-04-01", "张桂兰", "后一天");
        ui::signIn(t);
        t.app().mainForm()->runCommand("careStats");
        ThljlForm* w = CareWindows::of(t.app()).hljlForm();
        w->fromField()->setDateValue(QDate(2024, 3, 1));
        w->toField()->setDateValue(QDate(2024, 3, 31));
        w->queryButton()->click();
        QCOMPARE(ui::column(w->grid(), "健康情况"), QStringList({ "血压平稳", "低烧", "睡眠好" }));
        const ReportLayout layout = ThljlreportForm::layout(
            QDate(2024, 3, 1), QDate(2024, 3, 31), QDateTime(QDate(2024, 4, 1), QTime(8, 5)));
        ui::compareWithReference(ReportDocument(layout, t.dm().ADOQ_khhlqk), __FILE__, "care_march.txt");
        // 建 stands in the middle of 王建国, so a match proves that the filter looks inside the name
        // and not just at its start.
        w->nameField()->setText("建");
        w->queryButton()->click();
        QCOMPARE(ui::column(w->grid(), "健康情况"), QStringList { "低烧" });
        TQorinPreview* preview = w->print();
        QCOMPARE(preview->document().rowCount(), 1);
        QVERIFY(preview->document().pageTexts(0).contains("记录数：1"));
        preview->close();
        // A settled customer's note can be deleted here.
        t.messages.answers = { true };
        // The filter has left a single row, so none has to be selected first. The queued yes
        // answers the question, and the filtered grid ends up empty.
        w->toolButton("delete")->click();
        QCOMPARE(t.messages.texts(), QStringList { "确定删除该护理记录吗？" });
        QCOMPARE(t.count("客户护理", "[合同号]='010002'"), 0);
        QCOMPARE(w->grid()->model()->rowCount(), 0);
    }

    // The operator holds one permission, the one for care statistics. The same account can
    // therefore show both a refused command, which leaves its window hidden, and an allowed one.
    void statisticsOpenFromPageAndMenuWithTheirPermission()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.addOperator("值班员", "pw", { "客户护理统计" });
        // The operator is added after the program has started, so the test puts the name into the
        // login list itself before signing in.
        t.app().loginForm()->operatorList()->addItem("值班员");
        t.signIn("值班员", "pw");
        t.app().mainForm()->runCommand("serviceStats");
        QCOMPARE(t.messages.texts(), QStringList { "对不起，您无权进行特殊服务统计！" });
        QVERIFY(!CareWindows::of(t.app()).tsfwForm()->isVisible());
        t.app().mainForm()->runCommand("careStats");
        QVERIFY(CareWindows::of(t.app()).hljlForm()->isVisible());
        // The editor's own checks of this window.
        t.messages.clear();
        // Being allowed to see the statistics does not include adding notes. The click is refused
        // with a text of its own and the editor stays hidden.
        CareWindows::of(t.app()).hljlForm()->toolButton("add")->click();
        QCOMPARE(t.messages.texts(), QStringList { "对不起，您无权进行增加护理记录！" });
        QVERIFY(!CareWindows::of(t.app()).hljlsForm()->isVisible());
    }
};

// As the class is defined in this .cpp, its moc output is included after it; without that the
// meta-object code would be missing at link time.
QTEST_MAIN(TestCareWindows)
#include "test_care_windows.moc"
