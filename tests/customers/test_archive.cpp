/*
 * Runs the customer archive window against a started test program, with each test building its own
 * program of one employee and four customers. Conditions are put into the window's widgets by
 * object name and take effect when the query runs; the outcome is then read back from the data
 * module's shared ADODS_khxx query, which also supplies the current row for modifying and
 * deleting. Deletes are checked by counting rows across the tables that carry a contract number.
 * The report is followed from the print button to its preview document, and its layout is also fed
 * directly with hand-made tables.
 */
#include "auth/permissions.h"
#include "customers/TkhxxreportForm.h"
#include "customers/TkhxxsForm.h"
#include "customers/TkhzlForm.h"
#include "customers/customer_commands.h"
#include "print/TQorinPreview.h"
#include "print/report_document.h"
#include "support/customer_fixture.h"
#include "support/reference.h"
#include "support/report_fit.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace customertest;

// The customer archive: its conditions, adding and modifying through the editor with the
// conditions kept, the super user's delete of a customer with everything filed under it, the
// report and the export.
class TestArchive : public QObject {
    Q_OBJECT

    struct Program {
        // The program is a member, so it lives exactly as long as the Program of one test and no
        // rows pass from one test to the next.
        TestProgram t;
        // Borrowed from the application's customer windows; nothing here deletes it, and it must
        // not be used once t is gone.
        TkhzlForm* archive = nullptr;
        // The four customers differ so that a condition can tell them apart. Fields left out take
        // the fixture's defaults, and the expected lists lean on those too: 010001 has to count as
        // 上工 and 女, with 科 in its ward and 院 in its place.
        Program()
        {
            // A QVERIFY would merely leave the constructor and let the test run on with a null
            // archive, so a failed start ends the whole run instead.
            if (!t.start())
                qFatal("start failed");
            t.signIn();
            addEmployee(t, "0001", "王护工");
            addCustomer(t, { .hth = "010001", .name = "张三", .start = "2024-03-01 09:00:00" });
            // The one customer who has left, and so the one with an end date: conditions on the
            // end can find nobody else.
            addCustomer(t,
                { .hth = "010002",
                    .name = "李四",
                    .status = "下工",
                    .sex = "男",
                    .category = "住家保姆",
                    .start = "2024-02-10 08:00:00",
                    .end = "2024-03-05 18:00:00",
                    .place = "家",
                    .ward = "家庭",
                    .room = "",
                    .illness = "高血压",
                    .total = 1800 });
            // Starts half an hour before the end of March, so a period up to 2024-03-31 has to
            // take in the whole last day and not stop at its midnight.
            addCustomer(t,
                { .hth = "010010",
                    .name = "王五",
                    .category = "育婴师",
                    .start = "2024-03-31 23:30:00",
                    .place = "市第一医院",
                    .ward = "儿科",
                    .room = "1201",
                    .illness = "新生儿护理",
                    .total = 2200 });
            // Starts at the first moment of April, just outside a period ending on 2024-03-31. The
            // room holds a real percent sign for the wildcard case.
            addCustomer(t,
                { .hth = "020202",
                    .name = "赵六",
                    .sex = "男",
                    .category = "医院护工一对一",
                    .start = "2024-04-01 00:00:00",
                    .caregiver = "李护工",
                    .place = "市第一医院",
                    .ward = "骨科",
                    .room = "50%",
                    .illness = "骨折术后",
                    .total = 2000 });
            archive = CustomerWindows::of(t.app()).khzlForm();
        }
    };

    // Reads the contract numbers from the shared query and not from the grid, in row order, so a
    // comparison checks the sorting as well as the choice of rows.
    static QStringList listed(TestProgram& t)
    {
        const Query& q = t.dm().ADODS_khxx;
        QStringList out;
        for (int i = 0; i < q.recordCount(); ++i)
            out << q.value(i, "合同号").toString();
        return out;
    }

    // Conditions written as "field=value;…", field being the object name of the condition's widget.
    static void setConditions(TkhzlForm* a, const QString& conditions)
    {
        // Empty parts are skipped, so an empty string sets nothing and the window keeps the
        // conditions it has.
        for (const QString& part : conditions.split(';', Qt::SkipEmptyParts)) {
            const QString name = part.section('=', 0, 0);
            // Takes all that follows the first equals sign, blanks included: "name= 三 " gives " 三
            // ", which lets a test see how the window treats the blanks.
            const QString value = part.section('=', 1);
            QWidget* w = a->findChild<QWidget*>(name);
            // On a wrong name this leaves the helper, not the calling test; the test is marked as
            // failed but carries on with the remaining conditions unset.
            QVERIFY2(w, qPrintable(name));
            // The first cast that fits decides how the value is set, with the date field tried
            // ahead of the others. Dates must be written as yyyy-MM-dd.
            if (auto* d = qobject_cast<DateField*>(w))
                d->setDateValue(QDate::fromString(value, "yyyy-MM-dd"));
            else if (auto* c = qobject_cast<QComboBox*>(w))
                choose(c, value);
            else if (auto* l = qobject_cast<QLineEdit*>(w))
                l->setText(value);
        }
    }

    // Adds up the customer's rows in the seven tables of filed records and in 客户信息 itself. A
    // customer with one row in each gives 8, one completely deleted gives 0.
    static int filed(TestProgram& t, const QString& hth)
    {
        int n = 0;
        for (const char* table : { "护工上工明细", "客户护理", "客户亲属", "客户特殊服务", "客户现金记账",
                 "员工奖惩", "支付工资明细", "客户信息" })
            n += t.count(QString::fromUtf8(table), "[合同号]=:hth", { { "hth", hth } });
        return n;
    }

    // Puts one row into each of the seven tables besides 客户信息. The customer must have been added
    // before, or filed() would come to 7 instead of 8.
    static void fileEverything(TestProgram& t, const QString& hth)
    {
        // The statements below bind nothing but the contract number, so they share this one map.
        const QVariantMap p { { "hth", hth } };
        t.exec("insert into [护工上工明细] ([合同号],[状态],[护工编号]) values(:hth,'上工','0001')", p);
        t.exec("insert into [客户护理] ([合同号],[日期],[健康情况]) values(:hth,'2024-03-02','良好')", p);
        t.exec("insert into [客户亲属] ([合同号],[姓名],[联系电话]) values(:hth,'亲属','1')", p);
        t.exec("insert into [客户特殊服务] ([合同号],[护工编号],[服务项目],[金额]) "
               "values(:hth,'0001','陪诊',50)",
            p);
        t.exec("insert into [客户现金记账] ([合同号],[单号],[实收金额]) values(:hth,'2403010001',100)", p);
        t.exec("insert into [员工奖惩] ([合同号],[员工编号],[奖惩类型],[金额]) values(:hth,'0001','奖励',20)",
            p);
        t.exec("insert into [支付工资明细] ([合同号],[护工编号],[支付金额]) values(:hth,'0001',300)", p);
    }

    // The leading :: is needed: without it the call would find this two-argument member, which
    // hides the global function of the same name.
    static void compareWithReference(const ReportDocument& doc, const QString& name)
    {
        ::compareWithReference(doc, QStringLiteral(__FILE__), name);
    }

    // Finds a preview by what is new among the top-level windows, so the caller must take the list
    // before it prints. Gives null when no new preview has appeared.
    static TQorinPreview* newestPreview(const QList<QWidget*>& before)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TQorinPreview*>(w); p && !before.contains(w))
                return p;
        return nullptr;
    }

private slots:
    void opensWithEveryCustomerAndNoConditions()
    {
        Program p;
        TkhzlForm* a = p.archive;
        // A leftover condition is planted before opening, so the empty name further down shows
        // that opening clears the conditions.
        a->nameField()->setText("旧条件");
        QVERIFY(a->openArchive());
        QVERIFY(a->isVisible());
        QVERIFY(a->windowState() & Qt::WindowMaximized);
        QCOMPARE(a->windowTitle(), QStringLiteral("客户资料"));
        QCOMPARE(a->nameField()->text(), QString());
        QVERIFY(a->startFromField()->isEmptyDate());
        // The entry 所有 counts among the nine and stands for no condition on the category.
        QCOMPARE(a->careCategoryList()->count(), 9);
        QCOMPARE(a->careCategoryList()->currentText(), QStringLiteral("所有"));
        QCOMPARE(listed(p.t), (QStringList { "010001", "010002", "010010", "020202" }));
        const QStringList shown = a->grid()->visibleFields();
        QCOMPARE(shown.size(), 24);
        QCOMPARE(shown.first(), QStringLiteral("合同号"));
        QCOMPARE(shown.last(), QStringLiteral("办理人"));
        QVERIFY(!shown.contains("护工编号") && !shown.contains("备注") && !shown.contains("是否管饭"));

        // Closing drops the conditions with the list.
        setConditions(a, "status=下工");
        // Narrows the list to one row first, so that closing has a filter to drop.
        a->queryButton()->click();
        QCOMPARE(listed(p.t), QStringList { "010002" });
        a->button("退出")->click();
        QVERIFY(!a->isVisible());
        QVERIFY(!p.t.dm().ADODS_khxx.isOpen());
        QVERIFY(p.t.dm().ADODS_khxx.filter().isEmpty());

        p.t.addOperator("小张", "pw");
        // The operator is switched in the session directly, without signing in again. This one was
        // added without any list of functions, and opening is refused.
        p.t.app().session().currentOperator = QStringLiteral("小张");
        p.t.messages.clear();
        QVERIFY(!a->openArchive());
        QCOMPARE(p.t.messages.texts(), QStringList { "对不起，您无权进行客户档案操作！" });
        QCOMPARE(p.t.messages.entries[0].kind, Messages::Error);
    }

    void conditionsNarrowTheList_data()
    {
        QTest::addColumn<QString>("conditions");
        QTest::addColumn<QStringList>("expected");
        // The list comes in contract number order, and the expected lists below keep to it.
        const QStringList all { "010001", "010002", "010010", "020202" };
        QTest::newRow("none") << "" << all;
        // Conditions of nothing but blanks must not be searched for as text, since that would
        // empty the list.
        QTest::newRow("blanks are no condition") << "name=  ;room= " << all;
        QTest::newRow("status") << "status=上工" << QStringList { "010001", "010010", "020202" };
        QTest::newRow("sex") << "sex=男" << QStringList { "010002", "020202" };
        QTest::newRow("care category") << "careCategory=育婴师" << QStringList { "010010" };
        // The digits may stand anywhere: 010010 has them twice, while 020202 has 0 and 2 alone and
        // drops out.
        QTest::newRow("contract 01 anywhere")
            << "contractNumber=01" << QStringList { "010001", "010002", "010010" };
        // The blanks around the text are dropped before the search, so 张三 is found by its second
        // character.
        QTest::newRow("name part") << "name= 三 " << QStringList { "010001" };
        // The customer 李四 is not listed, because this condition looks at the caregiver's name and
        // not at the customer's.
        QTest::newRow("caregiver") << "caregiver=李" << QStringList { "020202" };
        QTest::newRow("place") << "place=第一" << QStringList { "010010", "020202" };
        QTest::newRow("ward") << "ward=科" << QStringList { "010001", "010010", "020202" };
        // Taken as a wildcard, the sign would match other rooms too; taken as text it fits the
        // room 50% alone.
        QTest::newRow("percent sign is text") << "room=%" << QStringList { "020202" };
        QTest::newRow("illness") << "illness=护理" << QStringList { "010001", "010010" };
        // Both days belong to the period. 010010 at 23:30 on the 31st is in, 020202 at 00:00 on 1
        // April is out.
        QTest::newRow("start period, first and last day")
            << "startFrom=2024-03-01;startTo=2024-03-31" << QStringList { "010001", "010010" };
        QTest::newRow("start from") << "startFrom=2024-03-31" << QStringList { "010010", "020202" };
        QTest::newRow("start to") << "startTo=2024-02-29" << QStringList { "010002" };
        // The same day at both ends covers that whole day, so an end at 18:00 is found.
        QTest::newRow("end on one day") << "endFrom=2024-03-05;endTo=2024-03-05" << QStringList { "010002" };
        // However early the first day, a customer without an end date does not meet a condition on
        // the end.
        QTest::newRow("end from skips those at work") << "endFrom=2000-01-01" << QStringList { "010002" };
        // All conditions must hold together: 020202 meets the status and the place but fails on
        // the sex and on the start.
        QTest::newRow("combined") << "status=上工;sex=女;startFrom=2024-03-01;startTo=2024-03-31;place=院"
                                  << QStringList { "010001", "010010" };
        // The one customer with status 下工 is a man, so the two conditions exclude each other and
        // the list comes out empty.
        QTest::newRow("nothing matches") << "status=下工;sex=女" << QStringList {};
    }

    void conditionsNarrowTheList()
    {
        QFETCH(QString, conditions);
        QFETCH(QStringList, expected);
        // A new program for each data row, so no condition or filter carries over from the row
        // before.
        Program p;
        QVERIFY(p.archive->openArchive());
        setConditions(p.archive, conditions);
        p.archive->queryButton()->click();
        QCOMPARE(listed(p.t), expected);
        // "清除条件" empties the conditions but leaves the list until the next query.
        p.archive->clearButton()->click();
        // A list, a date and a text field are looked at, one of each kind of condition.
        QCOMPARE(p.archive->statusList()->currentText(), QStringLiteral("所有"));
        QVERIFY(p.archive->endFromField()->isEmptyDate());
        QCOMPARE(p.archive->roomField()->text(), QString());
        QCOMPARE(listed(p.t), expected);
        // The query runs with the emptied conditions, which brings back all four customers
        // whatever the data row had chosen.
        p.archive->queryButton()->click();
        QCOMPARE(listed(p.t).size(), 4);
    }

    void enterInAConditionRunsTheQuery()
    {
        Program p;
        QVERIFY(p.archive->openArchive());
        p.archive->activateWindow();
        // Keyboard focus needs an active window; without the wait the key and focus checks could
        // run before the window has it.
        QVERIFY(QTest::qWaitForWindowActive(p.archive));
        p.archive->nameField()->setText("三");
        p.archive->nameField()->setFocus();
        QTest::keyClick(p.archive->nameField(), Qt::Key_Return);
        QCOMPARE(listed(p.t), QStringList { "010001" });
        // Return runs the query and leaves the focus where it was, so the text can be changed and
        // searched again.
        QCOMPARE(QApplication::focusWidget(), p.archive->nameField());
    }

    void addAndModifyKeepTheConditions()
    {
        Program p;
        TestProgram& t = p.t;
        TkhzlForm* a = p.archive;
        // The archive opens this same editor window, so the test can work in it and see whether it
        // is showing.
        TkhxxsForm* e = CustomerWindows::of(t.app()).khxxsForm();
        QVERIFY(a->openArchive());
        setConditions(a, "status=上工;place=院");
        a->queryButton()->click();
        QCOMPARE(listed(t), (QStringList { "010001", "010010", "020202" }));

        // Double-click on the second row modifies that customer.
        t.dm().ADODS_khxx.setCurrentRow(1);
        // The signal is sent by hand and moves no cursor, so the current row is set to 1
        // beforehand; with these conditions that row is 010010.
        emit a->grid()->rowActivated(1);
        QVERIFY(e->isVisible());
        QCOMPARE(e->opener(), CustomerEditorOpener::Archive);
        QCOMPARE(e->contractNumberField()->text(), QStringLiteral("010010"));
        e->nameField()->setText("王五一");
        e->saveButton()->click();
        QVERIFY(!e->isVisible());
        // 010002 is still absent, so the list was read again with its conditions and not simply
        // reopened.
        QCOMPARE(listed(t), (QStringList { "010001", "010010", "020202" }));
        QCOMPARE(t.dm().ADODS_khxx.value(1, "姓名").toString(), QStringLiteral("王五一"));
        // Reading the list again must keep the grid's choice of columns.
        QCOMPARE(a->grid()->visibleFields().size(), 24);

        // A customer added from here shows up when it meets the conditions.
        a->button("增加")->click();
        QVERIFY(e->isVisible());
        QCOMPARE(e->mode(), TkhxxsForm::Mode::Add);
        // Fills what a save demands. A registration stores 上工 as the status, and 人民医院 contains 院,
        // so the new customer meets both conditions.
        e->nameField()->setText("孙七");
        e->phoneField()->setText("1");
        choose(e->careCategoryList(), QStringLiteral("钟点工"));
        // Called in place of going through the picking window; it gives the editor both the name
        // and the number of the caregiver.
        e->employeePicked("王护工", "0001");
        e->placeField()->setText("人民医院");
        e->saveButton()->click();
        QVERIFY(!e->isVisible());
        // The new number is one above the highest stored, 020202, although numbers such as 010003
        // are free.
        QCOMPARE(listed(t), (QStringList { "010001", "010010", "020202", "020203" }));

        // An operator who may open the archive but not modify customers.
        t.addOperator("小张", "pw", { "客户档案" });
        t.app().session().currentOperator = QStringLiteral("小张");
        t.messages.clear();
        a->button("修改")->click();
        a->button("增加")->click();
        QCOMPARE(t.messages.texts(),
            (QStringList { "对不起，您无权进行修改客户信息！", "对不起，您无权进行增加客户信息！" }));
        QVERIFY(!e->isVisible());
        // With an empty list "修改" does nothing.
        t.app().session().currentOperator = QStringLiteral("超级用户");
        // Back to a user with full rights, so that it is the empty list and not a refusal that
        // keeps the editor shut.
        t.messages.clear();
        setConditions(a, "name=无此人");
        a->queryButton()->click();
        a->button("修改")->click();
        QVERIFY(t.messages.texts().isEmpty());
        QVERIFY(!e->isVisible());
    }

    void deleteRemovesEverythingFiledUnderTheCustomer()
    {
        Program p;
        TestProgram& t = p.t;
        TkhzlForm* a = p.archive;
        // A second customer gets the same records, to show later that deleting the first touches
        // none of them.
        fileEverything(t, "010001");
        fileEverything(t, "010002");
        QVERIFY(a->openArchive());
        QCOMPARE(filed(t, "010001"), 8);

        // Cancel deletes nothing.
        t.messages.answers = { false };
        // No row is chosen here: after opening, the first row is current, which is 010001.
        a->button("删除")->click();
        QCOMPARE(t.messages.texts(), QStringList { "删除该客户其相关信息将一起删除！真的要删除吗？" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Question);
        QCOMPARE(filed(t, "010001"), 8);

        // A failing statement part-way deletes nothing at all.
        t.messages.clear();
        // The injector is asked about each statement and makes the matching one fail. Deletes that
        // had already run must be undone, or the count of 8 below would be lower.
        t.db().setFailureInjector(
            [](const QString& sql) { return sql.startsWith("delete from [员工奖惩]"); });
        // The one prepared answer is used up; without another, the question counts as confirmed
        // and the delete goes ahead.
        a->button("删除")->click();
        // Has to be taken out again, or the delete that follows would fail in the same way.
        t.db().setFailureInjector({});
        QCOMPARE(t.messages.last(), QStringLiteral("injected failure"));
        QCOMPARE(t.messages.entries.last().kind, Messages::Error);
        QCOMPARE(filed(t, "010001"), 8);
        QCOMPARE(listed(t).size(), 4);

        a->button("删除")->click();
        QCOMPARE(filed(t, "010001"), 0);
        QCOMPARE(filed(t, "010002"), 8);
        // The employee is named in several of the deleted rows but is no part of the customer and
        // stays.
        QCOMPARE(t.count("员工信息"), 1);
        QCOMPARE(listed(t), (QStringList { "010002", "010010", "020202" }));
        // The deleted row was the first, so the one after it moves up and becomes current.
        QCOMPARE(t.dm().ADODS_khxx.text("合同号"), QStringLiteral("010002"));
        // The last row deleted leaves the new last row current.
        t.dm().ADODS_khxx.setCurrentRow(2);
        // Row 2 is 020202, the last of three. With two rows left the index would be past the end,
        // so it falls back to row 1, which is 010010.
        a->button("删除")->click();
        QCOMPARE(t.dm().ADODS_khxx.text("合同号"), QStringLiteral("010010"));
    }

    void onlyTheSuperUserDeletes()
    {
        Program p;
        TestProgram& t = p.t;
        fileEverything(t, "010001");
        QStringList every;
        // Grants every function in the catalogue, so the refusal can only come from not being the
        // super user and not from a missing right.
        for (const auto& e : permissionCatalogue())
            every << e.function;
        t.addOperator("经理", "pw", every);
        t.app().session().currentOperator = QStringLiteral("经理");
        QVERIFY(p.archive->openArchive());
        p.archive->button("删除")->click();
        // The refusal is the sole message: the operator is turned away before being asked to
        // confirm.
        QCOMPARE(t.messages.texts(), QStringList { "对不起，只有超级用户可以进行此操作！" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Error);
        QCOMPARE(filed(t, "010001"), 8);
    }

    void reportPrintsTheFilteredList()
    {
        Program p;
        TkhzlForm* a = p.archive;
        QVERIFY(a->openArchive());
        setConditions(a, "status=上工;startFrom=2024-03-01;startTo=2024-03-31");
        a->queryButton()->click();
        // Must be taken before the print button is clicked, or the preview would count as already
        // there.
        const QList<QWidget*> before = QApplication::topLevelWidgets();
        a->button("打印")->click();
        TQorinPreview* preview = newestPreview(before);
        QVERIFY(preview);
        const ReportDocument& doc = preview->document();
        QCOMPARE(doc.rowCount(), 2);
        QCOMPARE(doc.countText(), QStringLiteral("记录数：2"));
        // Sums the two listed customers: 2200 for 010010 and the fixture's 3800 for 010001.
        QCOMPARE(doc.total(doc.layout().columnIndex("缴费总额")), 6000.0);
        compareWithReference(doc, "customers_active_march.txt");
        preview->close();

        // An empty list still prints its headings and summary.
        ReportDocument empty(TkhxxreportForm::layout(), ReportTable {});
        // No rows must still give one page, not zero, so the heading and the count have somewhere
        // to go.
        QCOMPARE(empty.pageCount(), 1);
        QVERIFY(empty.pageTexts(0).contains("记录数：0"));

        // The longest address of a city customer takes two lines, the other columns one.
        verifyCellsFit(TkhxxreportForm::layout(),
            { { "合同号", "120001" }, { "状态", "上工" }, { "姓名", "欧阳秀英" },
                { "联系电话", "13912345678" }, { "日护理费", 999.5 }, { "日管理费", 999.5 },
                { "缴费天数", 365 }, { "缴费总额", 99999.5 },
                { "护理地点", "管城回族区花园路怡和家园24号楼4单元2804" },
                { "上工日期", "2024-12-28 23:59:00" } },
            "护理地点");
        QVERIFY(empty.pageTexts(0).contains("客户基本情况"));
    }

    void largeReportKeepsEveryTextInsideItsBox()
    {
        // 3001 customers paying 38439990.00 in all, with addresses wider than their column.
        ReportTable t;
        // The values of each row below are matched to these names by position, so both orders have
        // to stay the same.
        t.fields = { "合同号", "状态", "姓名", "联系电话", "日护理费", "日管理费", "缴费天数", "缴费总额",
            "护理地点", "上工日期" };
        const QString place = "郑州市管城回族区花园路省人民医院东院";
        // The last row pays a different amount to reach the total: 3000 times 12809 is 38427000,
        // and 12990 more makes 38439990.
        for (int i = 0; i < 3001; ++i)
            t.rows.append({ QString("%1").arg(i + 1, 6, 10, QChar('0')), "上工", "张三", "13800000000", 380.0,
                60.0, 30, i < 3000 ? 12809.0 : 12990.0, place, "2024-03-01 09:00:00" });
        const ReportDocument doc(TkhxxreportForm::layout(), t);
        // The page number is the last line of each page and quotes the final page count, so it
        // depends on the whole document having been laid out.
        for (int p = 0; p < doc.pageCount(); ++p)
            QCOMPARE(doc.pageLines(p).last(), QString("第 %1 页 / 共 %2 页").arg(p + 1).arg(doc.pageCount()));
        // The summary is looked for on the last page, next to the rows that end there.
        const auto last = doc.page(doc.pageCount() - 1);
        QVector<ReportDocument::Item> summary;
        int places = 0;
        for (const auto& it : last.items) {
            if (it.style == ReportDocument::Style::Cell && it.text == place) {
                QCOMPARE(it.lines.join(QString()), place); // wrapped, not cut
                ++places;
            }
            if (it.style == ReportDocument::Style::Summary)
                summary.append(it);
        }
        // Guards the loop itself: with no address on the last page the wrapping check would pass
        // without having looked at anything.
        QVERIFY(places > 0);
        QStringList texts;
        for (const auto& it : summary) {
            texts << it.text;
            // Measures the text in the style it is printed in; one wider than its box would run
            // out of it or be cut.
            QVERIFY2(doc.textWidthMm(it.style, it.text) <= it.rectMm.width(), qPrintable(it.text));
            // Items are told apart by address, so each is compared with the others but not with
            // itself. No two summary boxes may overlap.
            for (const auto& other : summary)
                QVERIFY(&it == &other || !it.rectMm.intersects(other.rectMm));
        }
        QVERIFY(texts.contains("记录数：3001"));
        QVERIFY(texts.contains("缴费汇总：38439990.00"));
    }

    void exportWritesTheListedRowsAndColumns()
    {
        Program p;
        QVERIFY(p.archive->openArchive());
        setConditions(p.archive, "sex=男");
        p.archive->queryButton()->click();
        // Removed with its contents at the end of the test. The file object is declared after it
        // and is therefore closed first.
        QTemporaryDir dir;
        const QString path = dir.filePath("客户资料.csv");
        QVERIFY(p.archive->exportList(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Drops a byte order mark, which would otherwise stick to the first heading, and accepts
        // either kind of line ending; the empty part after the last line is skipped.
        QStringList lines = QString::fromUtf8(f.readAll())
                                .remove(QChar(0xFEFF))
                                .split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
        // One heading line and the two men, 010002 and 020202.
        QCOMPARE(lines.size(), 3);
        const QStringList heading = lines[0].split(',');
        // The headings are the grid's visible columns in the grid's order, so hiding or moving a
        // column changes the file too.
        QCOMPARE(heading, p.archive->grid()->visibleFields());
        QVERIFY(lines[1].startsWith("010002,下工,李四,男"));
        QVERIFY(lines[2].startsWith("020202,上工,赵六,男"));
    }
};

// The class is declared in a source file, so moc's code for it has to be included at the end,
// after the declaration.
QTEST_MAIN(TestArchive)
#include "test_archive.moc"
