/*
 * Drives wage payment, wage collection, advances and collection statistics through the real forms,
 * then checks the grids, messages, print previews, exported files and database rows they leave.
 * Each test builds its own TestProgram, fills tables by SQL or the rows helpers, signs in, and
 * opens a window by running a main form command. From there it sets fields and calls the same
 * methods the buttons use. Rows are picked by moving the current row of the data module's query,
 * which the window then reads, so a row must be set before the action on it. Questions are
 * answered through t.messages.answers.
 */
#include "db/values.h"
#include "print/TQorinPreview.h"
#include "print/report_document.h"
#include "support/customer_rows.h"
#include "support/window_support.h"
#include "ui/fields.h"
#include "ui/list_frame.h"
#include "ui/totals_line.h"
#include "wages/ThglqgzForm.h"
#include "wages/TlqgztjForm.h"
#include "wages/TlqgztjreportForm.h"
#include "wages/TszgzzeForm.h"
#include "wages/TyzgzForm.h"
#include "wages/TyzgzreportForm.h"
#include "wages/TyzgzsForm.h"
#include "wages/TzfgzForm.h"
#include "wages/TzfgzsForm.h"
#include "wages/wage_commands.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>

// The wage windows driven as an operator does.
class TestWageWindows : public QObject {
    Q_OBJECT

    static WagesWindows* wages(TestProgram& t) { return &WagesWindows::of(t.app()); }
    // Tests that rely on a window's default period place their rows relative to this day, so they
    // hold in whatever month they run.
    static QDate firstOfMonth()
    {
        const QDate d = QDate::currentDate();
        return QDate(d.year(), d.month(), 1);
    }
    // Joins the program's own date text and a time with one blank, the form in which the placement
    // rows and the stored 上工日期 are written.
    static QString at(const QDate& d, const char* time)
    {
        return values::dateText(d) + QLatin1Char(' ') + time;
    }

    // 010001: 李秀英 still at work since the first of the month; 010002: 王芳 from the first of the
    // month 08:30 for 4 days 11 hours 45 minutes; a placement of last month that is not listed.
    static int placements(TestProgram& t)
    {
        // The defaults stand for contract 010001; the tests later find it in the list under the
        // customer name 张桂兰.
        rows::addCustomer(t, {});
        rows::Customer c;
        c.contract = "010002";
        c.name = "周玉梅";
        c.caregiverNumber = "H002";
        c.caregiverName = "王芳";
        rows::addCustomer(t, c);
        // This amount is what the wage total window later offers as both the standard and the
        // initial total for the placement of 010002.
        t.exec("update [客户信息] set [护工工资总额]=1800 where [合同号]='010002'");
        rows::addEmployee(t, "H001", "李秀英", "上工");
        rows::addEmployee(t, "H002", "王芳", "待岗");
        rows::addPlacement(t, "010001", "H001", at(firstOfMonth(), "00:00:00"));
        // The 40 seconds are deliberate input: the windows work to the minute, so 08:30:40 must
        // come back as 08:30:00. Adding 4 days 11:45 gives an end of 20:15:40 on the fifth of the
        // month, which must come back as 20:15.
        const QDateTime start = rows::at(at(firstOfMonth(), "08:30:40"));
        // Keep this number: it is the 编号 by which wagePayment reads the ended placement back from
        // the database.
        const int n = rows::addPlacement(t, "010002", "H002", values::dateTimeText(start),
            values::dateTimeText(start.addSecs(4 * 86400 + 11 * 3600 + 45 * 60)));
        // Starts one second before the month and ends inside it. It must stay out of the list,
        // which shows that the period is matched against the start of a placement and not its end.
        rows::addPlacement(
            t, "010002", "H002", at(firstOfMonth().addDays(-1), "23:59:59"), at(firstOfMonth(), "08:00:00"));
        return n;
    }

    // Opens the list through the main form's command, so the window applies its default period and
    // conditions. Used again at the end of wagePayment to see that reopening resets the filters.
    static TzfgzForm* paymentList(TestProgram& t)
    {
        t.app().mainForm()->runCommand("wagePayment");
        TzfgzForm* w = wages(t)->zfgzForm();
        // QVERIFY contains a plain return, which does not compile in a function returning a
        // pointer, hence the lambda. A failure is recorded but leaves only the lambda, so the
        // calling test goes on.
        [&] { QVERIFY(w->isVisible()); }();
        return w;
    }

private slots:
    // Qt Test calls this before the function of the same name without _data and runs that function
    // once per row. A further command needs just a new row with its refusal message.
    void commandsRefusedWithoutPermission_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("wagePayment") << "wagePayment"
                                     << "对不起，您无权进行支付工资操作！";
    }
    void commandsRefusedWithoutPermission()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        TestProgram t;
        QVERIFY(t.start());
        t.addOperator("王明", "1");
        // The operator is added after start(), so the name is put into the login list by hand
        // before signing in with it.
        t.app().loginForm()->operatorList()->addItem("王明");
        t.signIn("王明", "1");
        t.app().mainForm()->runCommand(command);
        QCOMPARE(t.messages.last(), message);
        // A refusal must open no wage window at all, so the other three are checked along with the
        // one asked for.
        QVERIFY(!wages(t)->zfgzForm()->isVisible());
        QVERIFY(!wages(t)->yzgzForm()->isVisible());
        QVERIFY(!wages(t)->hglqgzForm()->isVisible());
        QVERIFY(!wages(t)->lqgztjForm()->isVisible());
    }

    // The payout period includes its first and last day; the operator choice narrows the list and
    // the report's totals; a period without collections prints a count of 0.
    void collectionStatistics()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.addOperator("王明", "1");
        // :sf is bound once and used twice, for 实发工资 and 现金, so every row is paid wholly in cash
        // and the four ways of payment add up to the net wage.
        const QString row
            = "insert into [领取工资明细] ([发放日期],[合同号],[护工编号],[护工姓名],[上工日期],[下工日期],"
              "[上工天数],[实际天数],[应发工资],[借支],[加时费],[实发工资],[现金],[微信],[支付宝],[银行卡],"
              "[发放人],[备注]) values(:d,:hth,'H1',:xm,'2024-02-01','2024-02-10',:ts,:sj,:yf,:jz,:js,:sf,"
              ":sf,0,0,0,:ffr,'')";
        // Derives the net wage from the other figures, so a row cannot contradict itself: for 李秀英
        // 3150 - 500 + 100 = 2750.
        const auto add = [&](const char* d, const char* hth, const char* name, int days, int actual,
                             double gross, double advance, double overtime, const char* payer) {
            t.exec(row,
                { { "d", d }, { "hth", hth }, { "xm", name }, { "ts", days }, { "sj", actual },
                    { "yf", gross }, { "jz", advance }, { "js", overtime },
                    { "sf", gross - advance + overtime }, { "ffr", payer } });
        };
        // The first and last rows lie one day outside March 2024 on either side, and 2024 is a
        // leap year, so 29 February is the day before the period. The rows of 1 and 31 March test
        // that both ends count.
        add("2024-02-29", "010009", "前月", 9, 9, 999, 0, 0, "超级用户");
        add("2024-03-01", "010001", "李秀英", 10, 9, 3150, 500, 100, "超级用户");
        add("2024-03-15", "010002", "王芳", 5, 5, 1200.5, 0, 0, "王明");
        add("2024-03-31", "010003", "赵淑珍", 7, 6, 2100, 300, 0, "超级用户");
        add("2024-04-01", "010009", "次月", 9, 9, 999, 0, 0, "超级用户");
        ui::signIn(t);
        t.app().mainForm()->runCommand("wageStats");
        TlqgztjForm* w = wages(t)->lqgztjForm();
        QVERIFY(w->isVisible());
        auto* payer = w->frame()->field<QComboBox>("payer");
        QCOMPARE(payer->currentText(), QStringLiteral("所有人员"));
        // findText gives -1 for a missing name and index 0 is the entry for all operators, so only
        // a value above 0 proves that 王明 is a choice of his own.
        QVERIFY(payer->findText("王明") > 0);
        w->frame()->field<DateField>("from")->setDateValue(QDate(2024, 3, 1));
        w->frame()->field<DateField>("to")->setDateValue(QDate(2024, 3, 31));
        // Setting the fields is followed by an explicit query() here; the grid is read only after
        // it.
        w->query();
        QCOMPARE(ui::column(w->grid(), "护工姓名"), (QStringList { "李秀英", "王芳", "赵淑珍" }));
        payer->setCurrentIndex(payer->findText("超级用户"));
        w->query();
        QCOMPARE(ui::column(w->grid(), "护工姓名"), (QStringList { "李秀英", "赵淑珍" }));
        // A fixed printing time keeps the report text equal to the reference file on whatever day
        // the test runs.
        const QDateTime printed(QDate(2024, 4, 1), QTime(8, 5));
        // The report reads the same query as the grid, so it sees the rows left by the last
        // query(): 3150 + 2100 = 5250 gross, 800 advances, 100 overtime, 4550 net.
        ui::compareWithReference(
            ReportDocument(TlqgztjreportForm::layout(QDate(2024, 3, 1), QDate(2024, 3, 31), printed),
                t.dm().ADOQ_lqgztj),
            __FILE__, "collections_march_superuser.txt");
        // The payer choice and the period stay set; the unknown name alone empties the query that
        // the report then reads.
        w->frame()->field<QLineEdit>("name")->setText("无此人");
        w->query();
        ui::compareWithReference(
            ReportDocument(TlqgztjreportForm::layout(QDate(2024, 3, 1), QDate(2024, 3, 31), printed),
                t.dm().ADOQ_lqgztj),
            __FILE__, "collections_none.txt");
    }

    // Two payments of one caregiver: the first collects the care pay with the open special service,
    // reward, penalty and advance; the split must match 实发 to the fen; the second then shows only
    // its care pay.
    void wageCollection()
    {
        TestProgram t;
        QVERIFY(t.start());
        rows::addCustomer(t, {});
        rows::addEmployee(t, "H001", "李秀英", "上工");
        rows::addEmployee(t, "H002", "王芳", "上工");
        rows::addPlacement(t, "010001", "H001", "2024-03-01 08:30:00", "2024-03-09 10:00:00");
        // Three payments are open and one of 700 is already collected, which keeps it out of the
        // list. The 900 belongs to another caregiver, so that the name filter has something to
        // remove.
        t.exec("insert into [支付工资明细] ([合同号],[护工编号],[上工日期],[下工日期],[上工天数],[实际天数],"
               "[支付金额],[支付人],[工资是否领取],[护工上工编号]) values"
               "('010001','H001','2024-03-01 08:30:00','2024-03-05 20:15:00',4,4,3000,'超级用户','未领取',1),"
               "('010001','H001','2024-03-05 20:15:00','2024-03-09 10:00:00',3,3,1200,'超级用户','未领取',1),"
               "('010002','H002','2024-03-01 08:30:00','2024-03-05 20:15:00',4,4,900,'超级用户','未领取',2),"
               "('010001','H001','2024-02-01 08:30:00','2024-02-05 20:15:00',4,4,700,'超级用户','已领取',1)");
        rows::addService(t, "010001", "陪诊", 50, "新增", "陪同就诊");
        // The penalty is stored as a negative amount, so reward and penalty simply add up: 200 -
        // 100 = 100 in 奖惩金额.
        t.exec("insert into [员工奖惩] "
               "([日期],[员工编号],[员工姓名],[状态],[奖惩类型],[奖惩原因],[金额],[合同号]) values"
               "('2024-03-04','H001','李秀英','新增','奖励','表扬信',200,'010001'),"
               "('2024-03-04','H001','李秀英','新增','处罚','迟到',-100,'010001')");
        t.exec("insert into [员工预支工资] "
               "([员工编号],[员工姓名],[状态],[预支金额],[操作员],[操作日期],[说明]) values"
               "('H001','李秀英','新增',500,'超级用户','2024-03-03','家中急用')");
        ui::signIn(t);
        t.app().mainForm()->runCommand("wageCollection");
        ThglqgzForm* w = wages(t)->hglqgzForm();
        QVERIFY(w->isVisible());
        QCOMPARE(ui::column(w->grid(), "支付金额"), (QStringList { "3000.00", "1200.00", "900.00" }));
        QCOMPARE(w->payoutField()->dateValue(), QDate::currentDate());
        // With no payment chosen yet, collecting must stop at the message before anything else
        // happens.
        w->collect();
        QCOMPARE(t.messages.last(), QStringLiteral("请选择领取工资人员！"));

        // The list follows the typed name at once; unlike the statistics window, no query() is
        // called before the grid is read.
        w->frame()->field<QLineEdit>("filterName")->setText("秀英");
        QCOMPARE(ui::column(w->grid(), "支付金额"), (QStringList { "3000.00", "1200.00" }));
        // "打印" and "导出" take the payments listed, with the condition and their total.
        TQorinPreview* preview = w->frame()->print();
        QVERIFY(preview);
        // The document holds the two filtered payments, so its total must be 3000 + 1200 = 4200,
        // without the 900 of 王芳.
        QCOMPARE(preview->document().rowCount(), 2);
        const QStringList printed = preview->document().pageTexts(0);
        QVERIFY(printed.contains("支付工资清单") && printed.contains("护工姓名：秀英"));
        QVERIFY(printed.contains("4200.00") && printed.contains("记录：2"));
        QTemporaryDir dir;
        QVERIFY(w->frame()->exportList(dir.filePath("清单.csv")));
        ui::verifyPrintedAndExported(w->frame()->grid(), preview->document(), dir.filePath("清单.csv"),
            ui::summedBy(w->frame()->totalsLine()));
        ui::verifyTotalsAgree(w->frame()->totalsLine(), preview->document());
        preview->close();
        const QStringList lines = ui::csvLines(dir.filePath("清单.csv"));
        // One heading line and two payments, in the order of the grid.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[1].contains("3000.00") && lines[2].contains("1200.00"));
        // selectPayment() works on the current row of this query, so the row has to be set first.
        // It fills the fields and gathers the item list of the caregiver's open amounts.
        t.dm().ADOQ_zfgzqd.setCurrentRow(0);
        w->selectPayment();
        QCOMPARE(w->itemBox()->title(), QStringLiteral("护工工资明细（合同号：010001，护工姓名：李秀英）"));
        QCOMPARE(ui::column(w->itemGrid(), "项目"),
            (QStringList { "护理费", "陪诊", "奖励", "处罚", "预支工资" }));
        QCOMPARE(ui::column(w->itemGrid(), "说明").value(0), QStringLiteral("2024年3月1日~2024年3月5日"));
        // Puts nine money fields into one string in a fixed order, so a single comparison also
        // catches a field that changed when it should not have. The expected strings below depend
        // on this order.
        const auto figures = [w] {
            QStringList out;
            for (const char* c : { "护理费", "奖惩金额", "特殊护理", "应发工资", "预支工资", "加时工资",
                     "实发工资", "现金", "微信" })
                out << values::moneyText(w->money(QString::fromUtf8(c))->value());
            return out.join(' ');
        };
        // Gross is 3000 + 100 + 50 = 3150; less the advance of 500 this leaves 2650, which is
        // proposed entirely as cash.
        QCOMPARE(figures(), QStringLiteral("3000.00 100.00 50.00 3150.00 500.00 0.00 2650.00 2650.00 0.00"));
        QCOMPARE(w->startField()->dateValue(), QDate(2024, 3, 1));
        QCOMPARE(w->daysField()->text(), QStringLiteral("4"));
        // Entered before the overtime on purpose: only with part of the wage moved out of cash can
        // the next step show that a change of 实发 discards the split. 2650 + 100 = 2750 then stands
        // in cash again.
        w->money("微信")->setValue(1700);
        w->money("加时工资")->setValue(100); // puts all of 实发 back into cash
        QCOMPARE(
            figures(), QStringLiteral("3000.00 100.00 50.00 3150.00 500.00 100.00 2750.00 2750.00 0.00"));
        // 1000 + 1700 = 2700 is 50 short of the 2750 due, so collecting is refused; 1750 in the
        // second field closes the gap.
        w->money("现金")->setValue(1000);
        w->money("微信")->setValue(1700);
        w->collect();
        QCOMPARE(
            t.messages.last(), QStringLiteral("现金、微信、支付宝、银行卡汇总金额应该等于实发工资金额！"));
        QCOMPARE(t.count("领取工资明细"), 0);
        w->money("微信")->setValue(1750);
        w->remarkField()->setText("三月上半月");
        // Cancelling the question writes nothing and keeps the fields.
        t.messages.answers = { false };
        // The single refusal is for this call alone. The later calls to collect() queue no answer
        // and go ahead, so a question without a queued answer counts as confirmed.
        w->collect();
        QCOMPARE(t.count("领取工资明细"), 0);
        QCOMPARE(w->money("现金")->value(), 1000.0);
        // A failure at a write leaves everything as it was, with the message.
        t.db().setFailureInjector([](const QString& sql) { return sql.startsWith("update [员工预支工资]"); });
        w->collect();
        // The injector must be removed before the next attempt, or the repeated collect() would
        // fail at the same statement.
        t.db().setFailureInjector({});
        QCOMPARE(t.messages.last(), QStringLiteral("操作失败，请重新进行领取工资！"));
        // Counts cannot be negative, so a sum of 0 proves that neither table was touched: no
        // collection row and no settled reward or penalty.
        QCOMPARE(t.count("领取工资明细") + t.count("员工奖惩", "[状态]='已结算'"), 0);
        QCOMPARE(w->contractField()->text(), QStringLiteral("010001"));
        // Repeated without entering anything again, which shows that the failed attempt kept the
        // fields as well as the data.
        w->collect();
        QCOMPARE(
            t.scalar("select [发放日期]||','||[应发工资]||','||[借支]||','||[加时费]||','||[实发工资]||','||"
                     "[现金]||','||[微信]||','||[备注] from [领取工资明细]")
                .toString(),
            values::dateText(QDate::currentDate()) + ",3150.0,500.0,100.0,2750.0,1000.0,1750.0,三月上半月");
        // Collecting also closes the advance, both reward and penalty rows and the special
        // service; any one left open would be counted again with the caregiver's next payment.
        QCOMPARE(t.count("员工预支工资", "[状态]='新增'") + t.count("员工奖惩", "[状态]='新增'")
                + t.count("客户特殊服务", "[状态]='新增'"),
            0);
        // The collected payment leaves the list (the name filter stays), the fields are cleared.
        QCOMPARE(ui::column(w->grid(), "支付金额"), QStringList { "1200.00" });
        QCOMPARE(w->contractField()->text(), QString());
        QCOMPARE(w->itemBox()->title(), QStringLiteral("护工工资明细"));
        QCOMPARE(w->money("实发工资")->value(), 0.0);
        // The temporary item rows have to go too, or the items of the collected payment would
        // still stand in the grid beside empty fields.
        QCOMPARE(t.dm().ADODS_tmpgzmx.recordCount(), 0);

        t.dm().ADOQ_zfgzqd.setCurrentRow(0);
        w->selectPayment();
        // The other items were settled with the first payment, so the 1200 passes through
        // unchanged from care pay to cash.
        QCOMPARE(ui::column(w->itemGrid(), "项目"), QStringList { "护理费" });
        QCOMPARE(figures(), QStringLiteral("1200.00 0.00 0.00 1200.00 0.00 0.00 1200.00 1200.00 0.00"));
        w->reject();
        // Closing the window must also close the temporary item table, not merely empty it.
        QVERIFY(!t.dm().ADODS_tmpgzmx.isOpen());
    }

    // Today's advances are in the default list; a settled one can be neither changed nor deleted;
    // an advance of 0 is accepted and a change keeps its day.
    void advances()
    {
        TestProgram t;
        QVERIFY(t.start());
        rows::addEmployee(t, "H001", "李秀英", "上工");
        // One advance lies on the first day of the default period and one a day before it, so just
        // the first is listed. Being settled, it also serves for the two refusals.
        t.exec("insert into [员工预支工资] "
               "([员工编号],[员工姓名],[状态],[预支金额],[操作员],[操作日期],[说明]) values"
               "('H001','李秀英','已结算',300,'超级用户',:first,'上月结清'),"
               "('H002','王芳','新增',200,'超级用户',:before,'不列出')",
            { { "first", values::dateText(firstOfMonth()) },
                { "before", values::dateText(firstOfMonth().addDays(-1)) } });
        ui::signIn(t);
        t.app().mainForm()->runCommand("advances");
        TyzgzForm* w = wages(t)->yzgzForm();
        QVERIFY(w->isVisible());
        QCOMPARE(ui::column(w->grid(), "员工姓名"), QStringList { "李秀英" });
        // A reference to the data module's own query, so it still shows the current rows after the
        // window has run the query again.
        Query& q = t.dm().ADOQ_ygyzgz;
        w->modify();
        QCOMPARE(t.messages.last(), QStringLiteral("已结算的服务记录不允许修改！"));
        w->remove();
        QCOMPARE(t.messages.last(), QStringLiteral("已结算的预支记录不允许删除！"));
        QCOMPARE(t.count("员工预支工资"), 2);

        w->add();
        TyzgzsForm* e = wages(t)->yzgzsForm();
        QVERIFY(e->isVisible());
        e->save();
        QCOMPARE(t.messages.last(), QStringLiteral("请选择员工！"));
        QVERIFY(e->isVisible());
        // Stands in for a choice in the employee picker by handing over name and number directly.
        // H002 has no employee row in this test.
        e->employeePicked("王芳", "H002");
        // The blanks around the note are there to be trimmed; the stored text is later both shown
        // and looked up as 车费.
        e->noteField()->setText(" 车费 ");
        // An advance is never negative: refused by the field's name, nothing written.
        e->amountField()->setValue(-50);
        e->save();
        QCOMPARE(t.messages.last(), QStringLiteral("预支金额应在0.00至999999999999.99之间！"));
        QCOMPARE(t.messages.entries.last().kind, Messages::Warning);
        QVERIFY(e->isVisible());
        QCOMPARE(t.count("员工预支工资"), 2);
        // 0 is the lowest amount of the allowed range, so it must pass where -50 was refused.
        e->amountField()->setValue(0);
        e->save();
        QVERIFY(!e->isVisible());
        // Listed at once: recorded today, and today is in the default period.
        QCOMPARE(ui::column(w->grid(), "员工姓名"), (QStringList { "李秀英", "王芳" }));
        QCOMPARE(ui::column(w->grid(), "预支金额").value(1), QStringLiteral("0.00"));
        q.setCurrentRow(1);
        w->modify();
        QVERIFY(e->isVisible());
        // Adding and changing share one window, and this flag tells them apart; were it left over
        // from add(), saving would write a second advance.
        QVERIFY(!e->isAdding());
        QCOMPARE(e->noteField()->text(), QStringLiteral("车费"));
        // In binary floating point 0.1 + 0.2 is 0.30000000000000004. The value must reach the
        // table as 0.3, and quote() is used so that a leftover tail would show in the text.
        e->amountField()->setValue(0.1 + 0.2);
        e->save();
        QCOMPARE(
            t.scalar("select quote([预支金额])||[操作日期]||[状态] from [员工预支工资] where [说明]='车费'")
                .toString(),
            "0.3" + values::dateText(QDate::currentDate()) + "新增");

        // Conditions: name and status.
        w->frame()->field<QComboBox>("status")->setCurrentIndex(1);
        // Index 1 keeps the open advances and index 0 lists all of them; the tests set the status
        // by position, so the order of the choices matters here.
        w->query();
        QCOMPARE(ui::column(w->grid(), "员工姓名"), QStringList { "王芳" });
        w->frame()->field<QComboBox>("status")->setCurrentIndex(0);
        w->frame()->field<QLineEdit>("name")->setText("秀");
        w->query();
        QCOMPARE(ui::column(w->grid(), "员工姓名"), QStringList { "李秀英" });

        // Deleting an open one asks first.
        w->frame()->field<QLineEdit>("name")->clear();
        w->query();
        q.setCurrentRow(1);
        t.messages.answers = { false };
        w->remove();
        QCOMPARE(t.messages.last(), QStringLiteral("确定删除该预支记录吗？"));
        // Three rows are the settled one, the unlisted one of last month and the new one. After
        // the confirmed call two remain, and the grid shows only the settled one.
        QCOMPARE(t.count("员工预支工资"), 3);
        w->remove();
        QCOMPARE(t.count("员工预支工资"), 2);
        QCOMPARE(ui::column(w->grid(), "员工姓名"), QStringList { "李秀英" });
    }

    // The report over the filtered rows of a fixed period: first and last day included, the total of
    // the rows listed.
    void advanceReport()
    {
        TestProgram t;
        QVERIFY(t.start());
        // Each excluded row fails for one reason: 29 February and 1 April by date, the 99.9 by its
        // status. What remains is 300.5 + 200 = 500.5.
        t.exec("insert into [员工预支工资] "
               "([员工编号],[员工姓名],[状态],[预支金额],[操作员],[操作日期],[说明]) values"
               "('H1','前月','新增',10,'超级用户','2024-02-29','不列出'),"
               "('H1','张桂兰','新增',300.5,'超级用户','2024-03-01','家中急用'),"
               "('H2','王芳','新增',200,'超级用户','2024-03-31',''),"
               "('H3','赵淑珍','已结算',99.9,'超级用户','2024-03-15','筛掉'),"
               "('H2','王芳','新增',10,'超级用户','2024-04-01','不列出')");
        ui::signIn(t);
        t.app().mainForm()->runCommand("advances");
        TyzgzForm* w = wages(t)->yzgzForm();
        w->frame()->field<DateField>("from")->setDateValue(QDate(2024, 3, 1));
        w->frame()->field<DateField>("to")->setDateValue(QDate(2024, 3, 31));
        w->frame()->field<QComboBox>("status")->setCurrentIndex(1);
        w->query();
        // Checked before the report is compared, so a wrong filter is told apart from a wrong
        // layout.
        QCOMPARE(t.dm().ADOQ_ygyzgz.recordCount(), 2);
        ui::compareWithReference(ReportDocument(TyzgzreportForm::layout(QDate(2024, 3, 1), QDate(2024, 3, 31),
                                                    QDateTime(QDate(2024, 4, 1), QTime(8, 5))),
                                     t.dm().ADOQ_ygyzgz),
            __FILE__, "advances_march.txt");
    }

    // The list of the month with the detail of its first placement, the wage total set on a placement
    // that ended, payments up to the limit and the final one, and the refusals.
    void wagePayment()
    {
        TestProgram t;
        QVERIFY(t.start());
        const int ended = placements(t);
        ui::signIn(t);
        TzfgzForm* w = paymentList(t);
        Query& list = t.dm().ADOQ_hgsgqd;
        QCOMPARE(ui::column(w->grid(), "客户姓名"), (QStringList { "张桂兰", "周玉梅" }));
        // No row was chosen yet: opening the window already loads the detail of the first
        // placement.
        QCOMPARE(w->detailBox()->title(), QStringLiteral("支付工资明细（合同号：010001，员工姓名：李秀英）"));
        // "打印" and "导出" list what the grid shows, under the period and the conditions.
        w->frame()->field<QLineEdit>("caregiver")->setText("王芳");
        w->query();
        TQorinPreview* preview = w->frame()->print();
        QVERIFY(preview);
        QCOMPARE(preview->document().rowCount(), 1);
        const QStringList printed = preview->document().pageTexts(0);
        QVERIFY(printed.contains("护工上工清单") && printed.contains("周玉梅")
            && printed.contains("护工姓名：王芳"));
        // Neither date was set by the test, so this pins the default period: first of the month up
        // to today.
        QVERIFY(printed.contains(reporttext::period("上工日期：", firstOfMonth(), QDate::currentDate())));
        QTemporaryDir dir;
        QVERIFY(w->frame()->exportList(dir.filePath("支付工资.csv")));
        ui::verifyPrintedAndExported(w->grid(), preview->document(), dir.filePath("支付工资.csv"),
            ui::summedBy(w->frame()->totalsLine()));
        ui::verifyTotalsAgree(w->frame()->totalsLine(), preview->document());
        // Names the columns with a total, since the helper checks above only compare the totals
        // with each other and would not notice a column missing from all of them.
        QCOMPARE(ui::summedBy(w->frame()->totalsLine()),
            (QStringList { "缴费总额", "护工工资总额", "本单护工工资", "已支工资" }));
        preview->close();
        const QStringList lines = ui::csvLines(dir.filePath("支付工资.csv"));
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith("合同号,状态,护工姓名") && lines[1].contains("周玉梅"));
        w->frame()->field<QLineEdit>("caregiver")->clear();
        w->query();
        // Sorted by a column: printed and exported in the order shown.
        w->grid()->sortBy("客户姓名", Qt::DescendingOrder);
        QCOMPARE(ui::column(w->grid(), "客户姓名"), (QStringList { "周玉梅", "张桂兰" }));
        preview = w->frame()->print();
        QVERIFY(preview && w->frame()->exportList(dir.filePath("排序.csv")));
        ui::verifyPrintedAndExported(
            w->grid(), preview->document(), dir.filePath("排序.csv"), ui::summedBy(w->frame()->totalsLine()));
        preview->close();
        // An empty column name drops the sorting and brings back the order of the query, which the
        // row numbers used from here on rely on.
        w->grid()->sortBy(QString(), Qt::AscendingOrder);
        QCOMPARE(ui::column(w->grid(), "客户姓名"), (QStringList { "张桂兰", "周玉梅" }));

        // Still at work: no wage total yet, but a payment up to now may be made.
        list.setCurrentRow(0);
        // The placement in row 0 has no end, so its wage total cannot be fixed yet, and the window
        // for it must stay closed.
        w->setWageTotal();
        QCOMPARE(t.messages.last(), QStringLiteral("该护工还未下工，不能设置本单工资！"));
        QVERIFY(!wages(t)->szgzzeForm()->isVisible());

        // The buttons of the tool bar run the commands of the right-click menu.
        list.setCurrentRow(1);
        w->findChild<QToolButton*>("setWageButton")->click();
        TszgzzeForm* s = wages(t)->szgzzeForm();
        QVERIFY(s->isVisible());
        // Only whole hours are shown: 4 days 11 hours 45 minutes becomes 4天11小时, not rounded up to
        // 12.
        QCOMPARE(s->usedTimeField()->text(), QStringLiteral("4天11小时"));
        QCOMPARE(s->startField()->text(), firstOfMonth().toString("yyyy年MM月dd日") + "08时30分");
        QCOMPARE(s->standardField()->value(), 1800.0);
        QCOMPARE(s->totalField()->value(), 1800.0);
        // Lowers the offered 1800 to 1500, the limit for all the payments that follow. The refused
        // question keeps the window open, and the second save() is confirmed.
        s->totalField()->setValue(1500);
        t.messages.answers = { false };
        s->save();
        QVERIFY(s->isVisible());
        s->save();
        QVERIFY(!s->isVisible());
        QCOMPARE(
            t.scalar("select [工资总额] from [护工上工明细] where [编号]=:n", { { "n", ended } }).toDouble(),
            1500.0);
        QCOMPARE(ui::column(w->grid(), "本单护工工资").value(1), QStringLiteral("1500.00"));

        // The first payment starts at the placement's start, to the minute; one fen over the wage
        // total of the placement is refused, the total itself is accepted.
        list.setCurrentRow(1);
        w->findChild<QToolButton*>("payButton")->click();
        TzfgzsForm* p = wages(t)->zfgzsForm();
        QVERIFY(p->isVisible());
        QCOMPARE(p->startDate()->dateValue(), firstOfMonth());
        QCOMPARE(p->startTime()->time(), QTime(8, 30, 0));
        // The 11 hours 45 minutes beyond the fourth day do not count, so the period gives 4 whole
        // days.
        QCOMPARE(p->daysField()->text(), QStringLiteral("4"));
        QCOMPARE(p->actualDaysField()->text(), QStringLiteral("4"));
        p->amountField()->setValue(1500.01);
        p->save();
        QCOMPARE(t.messages.last(), QStringLiteral("支付的工资总额超过了本单工资总额，不能进行支付！"));
        QVERIFY(p->isVisible());
        QCOMPARE(t.count("支付工资明细"), 0);
        p->amountField()->setValue(1000);
        // An empty field for the actual days is accepted and stored as 0, which is the 0 in
        // "/4/0/1000.0" below.
        p->actualDaysField()->clear();
        // A failure at any write is rolled back with the message and the window stays open.
        t.db().setFailureInjector(
            [](const QString& sql) { return sql.startsWith("insert into [支付工资明细]"); });
        p->save();
        t.db().setFailureInjector({});
        QCOMPARE(t.messages.last(), QStringLiteral("操作失败，请重新进行支付工资！"));
        QVERIFY(p->isVisible());
        // The customer's paid total belongs to the same payment as the failed insert, so it must
        // still be 0 and not 1000.
        QCOMPARE(t.scalar("select [已支工资总额] from [客户信息] where [合同号]='010002'").toDouble(), 0.0);
        p->save();
        QVERIFY(!p->isVisible());
        QCOMPARE(
            t.scalar(
                 "select [上工日期]||'/'||[上工天数]||'/'||[实际天数]||'/'||[支付金额] from [支付工资明细]")
                .toString(),
            at(firstOfMonth(), "08:30:00") + "/4/0/1000.0");
        // 1000 of 1500 is paid and the payment was not marked final, so the placement counts as
        // settled in part.
        QCOMPARE(ui::column(w->grid(), "工资是否结清").value(1), QStringLiteral("已结部分"));
        // After saving, the detail is back on the first placement, so a test has to select row 1
        // again before it looks at or pays the second one.
        QCOMPARE(w->detailBox()->title(), QStringLiteral("支付工资明细（合同号：010001，员工姓名：李秀英）"));

        // The next payment starts where the last ended; marked final it settles the placement.
        list.setCurrentRow(1);
        w->showDetail();
        QCOMPARE(ui::column(w->detailGrid(), "支付金额"), QStringList { "1000.00" });
        QCOMPARE(w->detailTotals()->text(), QStringLiteral("记录数：1    支付金额：1000.00"));
        w->pay();
        // The first payment ran to the end of the placement at 20:15:40, cut to the minute. The
        // next one therefore starts at 20:15 with no time left to pay for, hence 0 days.
        QCOMPARE(p->startTime()->time(), QTime(20, 15, 0));
        QCOMPARE(p->daysField()->text(), QStringLiteral("0"));
        // 1000 already paid plus 500 reaches the limit of 1500 exactly, which is still allowed.
        p->amountField()->setValue(500);
        p->finalBox()->setChecked(true);
        t.messages.answers = { false };
        p->save();
        QVERIFY(p->isVisible());
        p->save();
        QVERIFY(!p->isVisible());
        // Reads the paid sum and the state in one text, so both must have been written by the
        // final payment: 1000 + 500 and 已结清.
        QCOMPARE(t.scalar("select [已支工资]||[工资是否结清] from [护工上工明细] where [编号]=:n",
                      { { "n", ended } })
                     .toString(),
            QStringLiteral("1500.0已结清"));
        // The customer row keeps its own running total of paid wages, which has to move together
        // with that of the placement.
        QCOMPARE(
            t.scalar("select [已支工资总额] from [客户信息] where [合同号]='010002'").toDouble(), 1500.0);
        list.setCurrentRow(1);
        w->pay();
        QCOMPARE(t.messages.last(), QStringLiteral("该护工工资已结清，不能再支付工资！"));
        w->setWageTotal();
        QCOMPARE(t.messages.last(), QStringLiteral("该护工工资已结清，不能设置本单工资！"));

        // Paying while at work ends the period now.
        list.setCurrentRow(0);
        w->pay();
        QCOMPARE(p->endDate()->dateValue(), QDate::currentDate());
        p->reject();

        // A filter without a match leaves both grids empty; opening again lists the month unfiltered.
        w->frame()->field<QLineEdit>("caregiver")->setText("无此人");
        w->query();
        QCOMPARE(list.recordCount(), 0);
        QCOMPARE(t.dm().ADOQ_zfgzmx.recordCount(), 0);
        // With no placement to show, the title loses its contract and name and the totals fall to
        // zero instead of keeping those of the last row.
        QCOMPARE(w->detailBox()->title(), QStringLiteral("支付工资明细"));
        QCOMPARE(w->detailTotals()->text(), QStringLiteral("记录数：0    支付金额：0.00"));
        w->frame()->field<QLineEdit>("caregiver")->clear();
        // This choice keeps the settled placement of 周玉梅 and drops the one still at work. It is
        // left set when the window closes, so that reopening has something to reset.
        w->frame()->field<QComboBox>("state")->setCurrentIndex(3);
        w->query();
        QCOMPARE(ui::column(w->grid(), "客户姓名"), QStringList { "周玉梅" });
        w->reject();
        w = paymentList(t);
        QCOMPARE(list.recordCount(), 2);
        QCOMPARE(w->frame()->field<QComboBox>("state")->currentText(), QStringLiteral("所有状态"));
    }
};

// Supplies main() with the application object that the widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestWageWindows)
#include "test_wage_windows.moc"
