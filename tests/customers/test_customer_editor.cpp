/*
 * Works the customer editor as a user would, filling its fields and pressing its buttons, and then
 * reads the tables to see what was stored. Opening for adding shows the next contract number and
 * an empty relatives tab, while opening for modifying loads the stored customer and locks the
 * columns that may not change. Relatives are edited in a work table, ADODS_tmpkhqs, and reach 客户亲属
 * when the customer is saved. A save stores the customer, the placement, any payment and the
 * relatives together or not at all, so many checks count the rows of those four tables after a
 * refusal or an injected failure. Each test has its own program and database.
 */
#include "customers/TkhxxsForm.h"
#include "customers/TkhzlForm.h"
#include "customers/TqsxxForm.h"
#include "customers/customer_commands.h"
#include "customers/registration.h"
#include "customers/relatives.h"
#include "db/db_error.h"
#include "db/values.h"
#include "support/customer_fixture.h"
#include "support/yuan.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/main/CustomerDesk.h"
#include "ui/main/TmainForm.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace customertest;

// The customer editor: registration with its first placement and payment, validation, refusals and
// failures that leave nothing behind, modifying, and the relatives tab with its work table.
class TestCustomerEditor : public QObject {
    Q_OBJECT

    struct Program {
        TestProgram t;
        TkhxxsForm* editor = nullptr;
        // One employee and no customers, so the first registration of a test gets 010001. A failed
        // start ends the run, since no test could do anything without the editor.
        Program()
        {
            if (!t.start())
                qFatal("start failed");
            t.signIn();
            addEmployee(t, "0001", "王护工");
            editor = CustomerWindows::of(t.app()).khxxsForm();
        }
    };

    // The fields every save needs, for a start on 2024-03-15 at 20:30.
    static void fillRequired(TkhxxsForm* e)
    {
        // The blanks around the name and the place are on purpose: they must be gone from the
        // tables but still be in the fields when a save fails.
        e->nameField()->setText(QStringLiteral("  李秀英 "));
        e->phoneField()->setText(QStringLiteral("13912345678"));
        // When adding, this choice also fills in the fees, 380 for care and 60 for management,
        // which later amounts are worked out from.
        choose(e->careCategoryList(), QStringLiteral("金牌月嫂"));
        // Stands in for the picking window and hands over the name shown together with the number
        // stored.
        e->employeePicked(QStringLiteral("王护工"), QStringLiteral("0001"));
        e->placeField()->setText(QStringLiteral(" 市妇幼保健院 "));
        e->startDateField()->setDateValue(QDate(2024, 3, 15));
        e->startTimeField()->setText(QStringLiteral("20:30:00"));
    }

    // Adds one relative through the relative window. The customer editor must be open already; the
    // row goes into the work table and is not yet stored under the customer.
    static void addRelative(
        TestProgram& t, const QString& name, const QString& relation, const QString& phone)
    {
        CustomerWindows::of(t.app()).khxxsForm()->addRelativeButton()->click();
        TqsxxForm* r = CustomerWindows::of(t.app()).qsxxForm();
        QVERIFY(r->isVisible());
        r->nameField()->setText(name);
        // An empty relation leaves the one the window opens with, which is 配偶 by what is stored
        // later.
        if (!relation.isEmpty())
            choose(r->relationList(), relation);
        r->phoneField()->setText(phone);
        r->okButton()->click();
        // The window stays open when its input is refused, so this also shows that the relative
        // was accepted.
        QVERIFY(!r->isVisible());
    }

    // Ordered by 编号, which rises as the rows are written, so the result shows the order in which
    // the tab was saved.
    static QStringList storedRelatives(TestProgram& t, const QString& hth)
    {
        Query q(t.db(), "select [姓名],[关系] from [客户亲属] where [合同号]=:hth order by [编号]");
        q.setParam("hth", hth);
        q.open();
        QStringList out;
        for (int i = 0; i < q.recordCount(); ++i)
            out << q.value(i, 0).toString() + "/" + q.value(i, 1).toString();
        return out;
    }

    // Sums the four tables a registration writes to. In a program without customers, 0 means that
    // no part of a save has remained.
    static int stored(TestProgram& t)
    {
        return t.count("客户信息") + t.count("护工上工明细") + t.count("客户现金记账") + t.count("客户亲属");
    }

private slots:
    void registrationStoresCustomerPlacementAndPayment()
    {
        Program p;
        TestProgram& t = p.t;
        TkhxxsForm* e = p.editor;
        // Attached before the editor opens, so a signal sent too early would be counted as well.
        QSignalSpy saved(e, &TkhxxsForm::saved);
        QVERIFY(e->openForAdd(CustomerEditorOpener::Desk));
        QVERIFY(e->isVisible());
        QCOMPARE(e->contractNumberField()->text(), QStringLiteral("010001"));
        // The first media channel is chosen beforehand and may be stored as it stands, while
        // category and ward start with nothing chosen.
        QCOMPARE(e->mediaChannelList()->currentIndex(), 0);
        QCOMPARE(e->careCategoryList()->currentIndex(), -1);
        QCOMPARE(e->wardList()->currentIndex(), -1);
        QCOMPARE(e->paymentMethodList()->currentText(), QStringLiteral("现金"));
        QVERIFY(!e->paymentMethodList()->isHidden() && !e->pickCaregiverButton()->isHidden());
        // The time is filled in on opening with its seconds at zero; hour and minute depend on the
        // clock and are not checked.
        QCOMPARE(e->startTimeField()->text().right(3), QStringLiteral(":00"));

        fillRequired(e);
        // The care category brings its fees; fee times days is suggested, and typed over.
        QCOMPARE(e->careFeeField()->value(), 380.0);
        QCOMPARE(e->managementFeeField()->value(), 60.0);
        // Typing the days works out the suggestion at once: 380 times 10 is 3800.
        e->paidDaysField()->setText("10");
        QCOMPARE(e->paidTotalField()->value(), 3800.0);
        // Lower than the suggestion, so the amount received and the amount due can be told apart
        // in the payment row.
        e->paidTotalField()->setValue(3500);
        choose(e->paymentMethodList(), QStringLiteral("微信"));
        e->femaleButton()->setChecked(true);
        e->mealsBox()->setChecked(true);
        choose(e->wardList(), QStringLiteral("产科"));
        e->specialNeedsList()->setEditText(QStringLiteral(" 夜间陪护 "));
        e->noteField()->setText(QStringLiteral(" 二胎 "));
        e->saveButton()->click();

        QCOMPARE(t.messages.texts(), QStringList());
        QVERIFY(!e->isVisible());
        // One signal for one save, carrying the new number and the opener, by which a listener can
        // tell whether the customer is meant for it.
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved[0][0].toString(), QStringLiteral("010001"));
        QCOMPARE(saved[0][1].value<CustomerEditorOpener>(), CustomerEditorOpener::Desk);

        Query c(t.db(), "select * from [客户信息]");
        c.open();
        QCOMPARE(c.recordCount(), 1);
        // The reminder is the start plus the days paid, 2024-03-15 plus 10. The note field goes to
        // 说明, while 备注 stays empty. The age was not typed and becomes 0.
        const QVariantMap want { { "合同号", "010001" }, { "状态", "上工" }, { "姓名", "李秀英" },
            { "性别", "女" }, { "年龄", 0 }, { "用工类别", "金牌月嫂" },
            { "上工日期", "2024-03-15 20:30:00" }, { "护工编号", "0001" }, { "护理员", "王护工" },
            { "护理地点", "市妇幼保健院" }, { "科室", "产科" }, { "日护理费", 380.0 }, { "日管理费", 60.0 },
            { "缴费天数", 10 }, { "缴费总额", 3500.0 }, { "自理情况", "能自理" }, { "特殊要求", "夜间陪护" },
            { "说明", "二胎" }, { "办理人", "超级用户" }, { "备注", "" }, { "媒介渠道", "老客户介绍" },
            { "提醒日期", "2024-03-25" }, { "护理费用总额", 0.0 }, { "护工工资总额", 0.0 },
            { "是否管饭", "管饭" } };
        // Both sides are compared as text, so 380.0 matches whether the column gives back a whole
        // or a real number. The message names the column that differs.
        for (auto it = want.begin(); it != want.end(); ++it)
            QVERIFY2(c.field(it.key()).toString() == it.value().toString(),
                qPrintable(it.key() + ": " + c.field(it.key()).toString()));
        // A customer at work has a null end date, not an empty text.
        QVERIFY(c.field("下工日期").isNull());

        Query pl(t.db(), "select * from [护工上工明细]");
        pl.open();
        QCOMPARE(pl.recordCount(), 1);
        QCOMPARE(pl.text("合同号"), QStringLiteral("010001"));
        QCOMPARE(pl.text("状态"), QStringLiteral("上工"));
        QCOMPARE(pl.text("护工编号"), QStringLiteral("0001"));
        QCOMPARE(pl.text("上工日期"), QStringLiteral("2024-03-15 20:30:00"));
        QCOMPARE(pl.text("工资是否结清"), QStringLiteral("未结"));
        QVERIFY(pl.field("下工日期").isNull() && pl.field("最近支付工资日期").isNull());
        QCOMPARE(pl.field("工资总额").toDouble(), 0.0);

        // Amount due is fee times days; the amount received is what was typed.
        Query pay(t.db(), "select * from [客户现金记账]");
        pay.open();
        QCOMPARE(pay.recordCount(), 1);
        // The receipt number is today's date in six digits and a four-digit count for the day. It
        // follows the day of payment, not the start of care.
        QCOMPARE(pay.text("单号"), QDate::currentDate().toString("yyMMdd") + "0001");
        QCOMPARE(pay.text("客户"), QStringLiteral("李秀英"));
        // The payment covers the time from the start to the start plus 10 days, so both dates come
        // from the entry and not from today.
        QCOMPARE(pay.text("上次缴费日期"), QStringLiteral("2024-03-15"));
        QCOMPARE(pay.text("下次缴费日期"), QStringLiteral("2024-03-25"));
        // Due is 380 times 10. The 300 not received leaves the due amount as it is.
        QCOMPARE(pay.field("应收金额").toDouble(), 3800.0);
        QCOMPARE(pay.field("实收金额").toDouble(), 3500.0);
        QCOMPARE(pay.field("日费用").toDouble(), 380.0);
        QCOMPARE(pay.text("收款方式"), QStringLiteral("微信"));
        QCOMPARE(pay.text("收款人"), QStringLiteral("超级用户"));
        // Compares the date alone, since the time of day cannot be foreseen.
        QCOMPARE(pay.text("收款日期").left(10), values::dateText(QDate::currentDate()));

        // Only start work changes the caregiver's own status.
        QCOMPARE(
            t.scalar("select [状态] from [员工信息] where [编号]='0001'").toString(), QStringLiteral("待岗"));

        // The next registration gets the next number; the day's next receipt follows.
        QVERIFY(e->openForAdd(CustomerEditorOpener::Desk));
        // One above the number just stored.
        QCOMPARE(e->contractNumberField()->text(), QStringLiteral("010002"));
        fillRequired(e);
        // One day suggests 380, and an amount above nothing is needed for a second receipt to be
        // written at all.
        e->paidDaysField()->setText("1");
        e->saveButton()->click();
        QCOMPARE(t.scalar("select max([单号]) from [客户现金记账]").toString(),
            QDate::currentDate().toString("yyMMdd") + "0002");
    }

    void openedFromTheMainWindowAndTheDesk()
    {
        Program p;
        TestProgram& t = p.t;
        TkhxxsForm* e = p.editor;
        TmainForm* main = t.app().mainForm();
        CustomerDesk* desk = main->desk();
        // Takes 010001, so the customer registered from the main window gets 010002 and the two
        // cannot be confused.
        addCustomer(t, { .hth = "010001", .name = "张三" });

        // "客户登记": the saved customer becomes the desk's chosen one.
        main->toolbarButton("registerCustomer")->click();
        QVERIFY(e->isVisible());
        QCOMPARE(e->mode(), TkhxxsForm::Mode::Add);
        QCOMPARE(e->opener(), CustomerEditorOpener::Desk);
        fillRequired(e);
        e->saveButton()->click();
        QVERIFY(!e->isVisible());
        // The desk takes over the new customer without anyone choosing it in the list.
        QCOMPARE(desk->chosen().contract, QStringLiteral("010002"));
        QCOMPARE(desk->summaryValue("客户姓名：")->text(), QStringLiteral("李秀英"));
        QVERIFY(!desk->isListShown());

        // "修改客户" on the desk edits the chosen customer and shows the change.
        desk->button("desk_editCustomer")->click();
        QVERIFY(e->isVisible());
        QCOMPARE(e->mode(), TkhxxsForm::Mode::Modify);
        QCOMPARE(e->contractNumberField()->text(), QStringLiteral("010002"));
        e->nameField()->setText("李秀珍");
        e->saveButton()->click();
        // The summary must show the new name without the customer being chosen again.
        QCOMPARE(desk->summaryValue("客户姓名：")->text(), QStringLiteral("李秀珍"));

        // "添加客户" on the desk is the same command.
        desk->button("addCustomer")->click();
        QVERIFY(e->isVisible());
        QCOMPARE(e->mode(), TkhxxsForm::Mode::Add);
        // Leaves the editor without storing anything, so that 010002 is still the last customer
        // when the archive opens.
        e->cancelButton()->click();

        // Deleting the desk's customer in the archive leaves the desk without a customer.
        main->runCommand("archive");
        TkhzlForm* archive = CustomerWindows::of(t.app()).khzlForm();
        QVERIFY(archive->isVisible());
        // Row 1 is 010002, the customer chosen on the desk; deleting the other one would not test
        // the desk.
        t.dm().ADODS_khxx.setCurrentRow(1);
        archive->button("删除")->click();
        QCOMPARE(desk->chosen().contract, QString());
        archive->button("退出")->click();
        // Removes the question asked by the delete, so that the desk's own message stands alone.
        t.messages.clear();
        // With no customer chosen the editor stays shut and asks for one first.
        desk->button("desk_editCustomer")->click();
        QCOMPARE(t.messages.texts(), QStringList { "请首先选择客户！" });
        QVERIFY(!e->isVisible());
    }

    void enterMovesThroughTheFieldsAndTheSexButtons()
    {
        Program p;
        TkhxxsForm* e = p.editor;
        QVERIFY(e->openForAdd(CustomerEditorOpener::Desk));
        e->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(e));
        // Enter on a button of the sex group moves past the group; the chain goes on to the start.
        const QList<QWidget*> chain { e->nameField(), e->maleButton(), e->ageField(), e->startDateField(),
            e->startTimeField(), e->phoneField() };
        // The chain begins wherever the focus is, so it is set to the first field by hand.
        e->nameField()->setFocus();
        // Checks the field first and then presses Return in it, so a step that fails to move shows
        // up in the next round. The last press leaves the phone field.
        for (QWidget* expected : chain) {
            QCOMPARE(QApplication::focusWidget(), expected);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QVERIFY(QApplication::focusWidget() != e->phoneField());
        // Entering the group at its other button must lead to the same next field. This press uses
        // the keypad's Enter, which Qt reports as a different key from Return.
        e->femaleButton()->setFocus();
        QTest::keyClick(e->femaleButton(), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), e->ageField());
        // The contract number, not to be typed in, looks it.
        QVERIFY(e->contractNumberField()->isReadOnly());
        // Compared with the application's window colour, so the check holds under any colour
        // scheme.
        QCOMPARE(e->contractNumberField()->palette().color(QPalette::Base),
            QApplication::palette().color(QPalette::Window));
        // Enter neither changed the sex nor saved.
        QVERIFY(e->maleButton()->isChecked());
        // Return inside a dialog can set off its default button; an editor still open with nothing
        // stored shows that it did not.
        QVERIFY(e->isVisible());
        QCOMPARE(stored(p.t), 0);
    }

    void noPaymentRowWhenNothingIsReceived()
    {
        Program p;
        TkhxxsForm* e = p.editor;
        QVERIFY(e->openForAdd(CustomerEditorOpener::Desk));
        fillRequired(e);
        // Seven days would suggest 2660, so the tiny amount has to be set after the days or the
        // suggestion would replace it.
        e->paidDaysField()->setText("7");
        e->paidTotalField()->setValue(0.001); // less than a fen counts as nothing
        e->saveButton()->click();
        QVERIFY(!e->isVisible());
        QCOMPARE(p.t.count("客户信息"), 1);
        QCOMPARE(p.t.count("护工上工明细"), 1);
        QCOMPARE(p.t.count("客户现金记账"), 0);
        // The reminder follows the days entered, 15 plus 7, even though no payment row was
        // written.
        QCOMPARE(p.t.scalar("select [提醒日期] from [客户信息]").toString(), QStringLiteral("2024-03-22"));
    }

    void careCategoryAndSuggestedAmountOnlyWhenAdding()
    {
        Program p;
        TkhxxsForm* e = p.editor;
        QVERIFY(e->openForAdd(CustomerEditorOpener::Desk));
        choose(e->careCategoryList(), QStringLiteral("育婴师"));
        e->paidDaysField()->setText("10");
        // The fee of this category is 220, times 10 days.
        QCOMPARE(e->paidTotalField()->value(), 2200.0);
        choose(e->careCategoryList(), QStringLiteral("住家保姆"));
        QCOMPARE(e->careFeeField()->value(), 180.0);
        QCOMPARE(e->managementFeeField()->value(), 30.0);
        // A new category brings a new fee and the suggestion follows without the days being typed
        // again: 180 times 10.
        QCOMPARE(e->paidTotalField()->value(), 1800.0);
        e->paidDaysField()->clear(); // an empty count is 0 days
        QCOMPARE(e->paidTotalField()->value(), 0.0);
        // A count left empty shows 0.
        for (QLineEdit* f :
            { static_cast<QLineEdit*>(e->paidDaysField()), static_cast<QLineEdit*>(e->ageField()) }) {
            // The event is sent straight to the field, so the check does not depend on the window
            // being active or having the focus.
            QFocusEvent leave(QEvent::FocusOut);
            QApplication::sendEvent(f, &leave);
            QCOMPARE(f->text(), QStringLiteral("0"));
        }

        // The stored total of 450 is deliberately not fee times days, which would be 500, so any
        // new calculation would show.
        addCustomer(p.t,
            { .hth = "010001",
                .name = "张三",
                .careFee = 100,
                .managementFee = 10,
                .days = 5,
                .total = 450 });
        QVERIFY(e->openForModify("010001", CustomerEditorOpener::Desk));
        choose(e->careCategoryList(), QStringLiteral("育婴师"));
        e->careFeeField()->setValue(120);
        // Neither the new category nor the changed fee touches the other amounts: 120 times 5
        // would be 600, but the stored total stays.
        QCOMPARE(e->managementFeeField()->value(), 10.0);
        QCOMPARE(e->paidTotalField()->value(), 450.0);
    }

    void validationStopsInOrder_data()
    {
        // The number of fields filled in correctly before saving, which also names the first one
        // still missing: with 2, name and phone are there and the category is not.
        QTest::addColumn<int>("filled");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("name") << 0 << "请输入客户姓名！"
                              << "name";
        QTest::newRow("phone") << 1 << "请输入联系电话！"
                               << "phone";
        QTest::newRow("category") << 2 << "请选择用工类别！"
                                  << "careCategory";
        QTest::newRow("caregiver") << 3 << "请选择护理员！"
                                   << "caregiver";
        QTest::newRow("place") << 4 << "请输入护理地点！"
                               << "place";
    }

    void validationStopsInOrder()
    {
        QFETCH(int, filled);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Program p;
        TkhxxsForm* e = p.editor;
        QVERIFY(e->openForAdd(CustomerEditorOpener::Desk));
        // Blanks only count as empty.
        const QList<std::function<void()>> steps { [e] { e->nameField()->setText("王芳"); },
            [e] { e->phoneField()->setText("139"); },
            [e] { choose(e->careCategoryList(), QStringLiteral("钟点工")); },
            [e] { e->employeePicked("王护工", "0001"); }, [e] { e->placeField()->setText("家"); } };
        // Fills the fields in the order in which they are checked, so the first gap is the one the
        // data row expects.
        for (int i = 0; i < filled; ++i)
            steps[i]();
        // For the first and the last field the gap is made of blanks instead of being left alone,
        // which must be treated the same.
        if (filled == 0)
            e->nameField()->setText("   ");
        if (filled == 4)
            e->placeField()->setText("  ");
        e->saveButton()->click();
        // One message for one press: checking ends at the first gap, although later fields are
        // empty as well.
        QCOMPARE(p.t.messages.texts(), QStringList { message });
        QCOMPARE(p.t.messages.entries[0].kind, Messages::Warning);
        QCOMPARE(p.t.messages.entries[0].title, QStringLiteral("提示信息"));
        QVERIFY(e->isVisible());
        // Asks the window for its own focus widget, which works even when the window is not the
        // active one.
        QVERIFY(e->focusWidget());
        QCOMPARE(e->focusWidget()->objectName(), focus);
        QCOMPARE(stored(p.t), 0);
    }

    void badStartIsRefusedBeforeAnythingIsWritten_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("emptyDate");
        QTest::newRow("hour 25") << "25:10:00" << false;
        QTest::newRow("minute 61") << "08:61:00" << false;
        // What the time field holds when no digit has been typed.
        QTest::newRow("blank time") << "  :  :  " << false;
        QTest::newRow("no date") << "08:00:00" << true;
    }

    void badStartIsRefusedBeforeAnythingIsWritten()
    {
        QFETCH(QString, time);
        QFETCH(bool, emptyDate);
        Program p;
        TkhxxsForm* e = p.editor;
        QVERIFY(e->openForAdd(CustomerEditorOpener::Desk));
        fillRequired(e);
        // Comes after the required fields, which put in a proper time, so that this is the one
        // thing wrong.
        e->startTimeField()->setText(time);
        if (emptyDate)
            e->startDateField()->setEmpty();
        e->saveButton()->click();
        QCOMPARE(p.t.messages.entries.size(), 1);
        QCOMPARE(p.t.messages.entries[0].kind, Messages::Warning);
        // The message begins with the name of the field at fault; in the case without a date the
        // time is good.
        QVERIFY(p.t.messages.last().startsWith(emptyDate ? "上工日期" : "上工时间"));
        QVERIFY(e->isVisible());
        // The text is still as typed, blanks included, so a refusal does not rewrite the input.
        QCOMPARE(e->nameField()->text(), QStringLiteral("  李秀英 "));
        QCOMPARE(stored(p.t), 0);
        // The unit refuses the same start on its own.
        registration::CustomerEntry entry = e->entry();
        // The same entry is passed in without the editor's checks. The refusal then comes as an
        // exception, for callers that have no such window.
        QVERIFY_THROWS_EXCEPTION(OperationRefused,
            registration::registerCustomer(p.t.dm(), entry, "超级用户", QDateTime::currentDateTime()));
        QCOMPARE(stored(p.t), 0);
    }

    void exhaustedNumbersRefuseTheWholeSave()
    {
        Program p;
        TestProgram& t = p.t;
        TkhxxsForm* e = p.editor;
        // Receipts: the day's 9999th is taken; the customer is not stored either.
        QVERIFY(e->openForAdd(CustomerEditorOpener::Desk));
        // Inserted after the editor was opened, so the limit can be met no sooner than the save.
        // The count looks at today's receipts, whichever contract they belong to.
        t.exec(
            "insert into [客户现金记账] ([合同号],[单号],[收款日期],[实收金额]) values('000001',:dh,:rq,1)",
            { { "dh", QDate::currentDate().toString("yyMMdd") + "9999" },
                { "rq", values::dateText(QDate::currentDate()) + " 08:00:00" } });
        fillRequired(e);
        // Two days suggest 760. Without an amount no receipt would be needed and the save would go
        // through.
        e->paidDaysField()->setText("2");
        e->saveButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "今天的收款单号已用到9999，不能再开新的收款单！" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Warning);
        // The editor stays open with its input, so the save can be tried again once the cause is
        // gone, as the next step does.
        QVERIFY(e->isVisible());
        QCOMPARE(t.count("客户信息") + t.count("护工上工明细"), 0);

        // Contracts: 999999 is the last number, refused when saving and when opening again.
        t.messages.clear();
        // The editor still shows the number it was opened with, but the save works out its own
        // from what is stored by then.
        t.exec("insert into [客户信息] ([合同号],[姓名]) values('999999','末号')");
        // With nothing received no receipt number is needed, so the used-up contract numbers alone
        // can stop this save.
        e->paidTotalField()->setValue(0);
        e->saveButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "合同号已用到999999，不能再生成新的合同号！" });
        QVERIFY(e->isVisible());
        // The one row is 999999 itself, inserted above.
        QCOMPARE(t.count("客户信息"), 1);
        QCOMPARE(t.count("护工上工明细"), 0);
        e->reject();
        t.messages.clear();
        // There is no number left to show, so the editor refuses to open and does not let the
        // input be typed in vain.
        QVERIFY(!e->openForAdd(CustomerEditorOpener::Desk));
        QCOMPARE(t.messages.texts(), QStringList { "合同号已用到999999，不能再生成新的合同号！" });
        QVERIFY(!e->isVisible());
    }

    void failingStatementLeavesNothingAndKeepsTheInput_data()
    {
        QTest::addColumn<QString>("failing");
        // The three statements fail at different points of the save, and what had been written
        // before each must be taken back.
        QTest::newRow("placement") << "insert into [护工上工明细]";
        QTest::newRow("payment") << "insert into [客户现金记账]";
        QTest::newRow("relatives") << "insert into [客户亲属]";
    }

    void failingStatementLeavesNothingAndKeepsTheInput()
    {
        QFETCH(QString, failing);
        Program p;
        TestProgram& t = p.t;
        TkhxxsForm* e = p.editor;
        QVERIFY(e->openForAdd(CustomerEditorOpener::Desk));
        fillRequired(e);
        // Three days suggest 1140. The amount and the relative below make sure that the payment
        // and relatives inserts run, otherwise their failure could not happen.
        e->paidDaysField()->setText("3");
        addRelative(t, "李强", "子女", "13700000000");
        t.messages.clear();
        t.db().setFailureInjector([failing](const QString& sql) { return sql.startsWith(failing); });
        e->saveButton()->click();
        t.db().setFailureInjector({});
        QCOMPARE(t.messages.texts(), QStringList { "injected failure" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Error);
        QVERIFY(e->isVisible());
        QCOMPARE(e->nameField()->text(), QStringLiteral("  李秀英 "));
        // 380 times 3, still in the field and not reset by the failure.
        QCOMPARE(e->paidTotalField()->value(), 1140.0);
        QCOMPARE(stored(t), 0);
        // The work table is kept although the stored relatives were taken back, so the relative
        // need not be entered again.
        QCOMPARE(t.dm().ADODS_tmpkhqs.recordCount(), 1);

        // The same input saves once the fault is gone.
        t.messages.clear();
        e->saveButton()->click();
        QCOMPARE(t.messages.texts(), QStringList());
        QVERIFY(!e->isVisible());
        // The relative typed in before the failure is stored once, not once per attempt.
        QCOMPARE(storedRelatives(t, "010001"), QStringList { "李强/子女" });
        QCOMPARE(t.count("客户现金记账"), 1);
    }

    // The suggested amount for 7 days at 99.9 is 699.3000000000001 in floating point; the file holds 699.3.
    void registrationStoresAmountsToTheFen()
    {
        Program p;
        TestProgram& t = p.t;
        // Goes straight to the registration, so no field of the editor can round the amounts
        // first.
        registration::CustomerEntry e;
        e.name = "周兰";
        e.sex = "女";
        e.startDate = QDate(2024, 3, 15);
        e.startTime = QTime(20, 30);
        e.caregiverNumber = "0001";
        e.caregiverName = "王护工";
        e.careFee = yuan(99.9);
        // In floating point this sum is 0.30000000000000004, and it has to arrive as 0.3.
        e.managementFee = yuan(0.1 + 0.2);
        e.paidDays = 7;
        e.paidTotal = registration::suggestedTotal(e.careFee, e.paidDays);
        e.paymentMethod = "现金";
        registration::registerCustomer(t.dm(), e, "超级用户", QDateTime(QDate(2024, 3, 15), QTime(20, 35)));
        // SQLite's quote() writes out enough digits to show a stray last one, which a comparison
        // of floating point values with QCOMPARE would let pass.
        QCOMPARE(
            t.scalar(
                 "select quote([日护理费])||' '||quote([日管理费])||' '||quote([缴费总额]) from [客户信息]")
                .toString(),
            QStringLiteral("99.9 0.3 699.3"));
        // Amount due and amount received are held to the same rule as the customer's own columns.
        QCOMPARE(t.scalar("select quote([应收金额])||' '||quote([实收金额]) from [客户现金记账]").toString(),
            QStringLiteral("699.3 699.3"));
    }

    void anOpenersWriteIsStoredWithTheRegistrationOrNotAtAll()
    {
        Program p;
        TestProgram& t = p.t;
        TkhxxsForm* e = p.editor;
        // The inquiry the registration starts from; its status tells whether the opener's write
        // was kept.
        t.exec("insert into [咨询接待] ([状态],[姓名],[联系电话]) values('咨询','周兰','13600000000')");
        // Runs while the editor opens, so the fields are filled before the user sees them.
        const auto prefill = [](TkhxxsForm& f) {
            f.nameField()->setText("周兰");
            f.phoneField()->setText("13600000000");
        };
        QString written;
        // Is handed the number just given and runs as part of the save, so an error in it must
        // undo the registration as well.
        const auto alsoStore = [&t, &written](const QString& hth) {
            written = hth;
            t.exec("update [咨询接待] set [状态]='上工' where [姓名]='周兰'");
        };
        // The failing round comes first. It must leave nothing, so that the second round can start
        // from the same tables.
        for (bool fails : { true, false }) {
            t.messages.clear();
            QVERIFY(e->openForAdd(CustomerEditorOpener::Consultation, prefill, alsoStore));
            QCOMPARE(e->nameField()->text(), QStringLiteral("周兰"));
            fillRequired(e);
            // The required fields have just put another name over the prefilled one, so it is set
            // back.
            e->nameField()->setText("周兰");
            if (fails)
                t.db().setFailureInjector(
                    [](const QString& sql) { return sql.startsWith("update [咨询接待]"); });
            e->saveButton()->click();
            t.db().setFailureInjector({});
            // A failed save keeps the editor open, a successful one closes it.
            QCOMPARE(e->isVisible(), fails);
            QCOMPARE(t.count("客户信息"), fails ? 0 : 1);
            QCOMPARE(t.scalar("select [状态] from [咨询接待]").toString(),
                fails ? QStringLiteral("咨询") : QStringLiteral("上工"));
            // Needed after the failing round, where the editor is still open and has to be opened
            // afresh.
            e->reject();
        }
        // The second round got the first number, so the failed one did not use it up.
        QCOMPARE(written, QStringLiteral("010001"));
    }

    void modifyChangesOnlyTheEditableColumns()
    {
        Program p;
        TestProgram& t = p.t;
        TkhxxsForm* e = p.editor;
        QVERIFY(e->openForAdd(CustomerEditorOpener::Desk));
        fillRequired(e);
        e->paidDaysField()->setText("10");
        e->saveButton()->click();
        t.exec("insert into [客户护理] ([合同号],[日期],[客户],[健康情况]) "
               "values('010001','2024-03-16','李秀英','良好')");
        // Joins the columns that modifying must leave alone into one text, so a single comparison
        // covers them. A null in one would make the whole text null; after this registration they
        // are all filled.
        const QString lockedSql
            = "select "
              "[上工日期]||'|'||[缴费天数]||'|'||[缴费总额]||'|'||[护理员]||'|'||[护工编号]||'|'||[状态]"
              "||'|'||[提醒日期]||'|'||[办理人] from [客户信息]";
        const QString locked = t.scalar(lockedSql).toString();

        QVERIFY(e->openForModify("010001", CustomerEditorOpener::Desk));
        QCOMPARE(e->mode(), TkhxxsForm::Mode::Modify);
        QCOMPARE(e->caregiverNumber(), QStringLiteral("0001"));
        QCOMPARE(e->nameField()->text(), QStringLiteral("李秀英"));
        QCOMPARE(e->careCategoryList()->currentText(), QStringLiteral("金牌月嫂"));
        QCOMPARE(e->startTimeField()->text(), QStringLiteral("20:30:00"));
        QCOMPARE(e->paidDaysField()->text(), QStringLiteral("10"));
        QVERIFY(e->paymentMethodList()->isHidden() && e->paymentMethodLabel()->isHidden());
        QVERIFY(e->pickCaregiverButton()->isHidden());
        QVERIFY(e->paidDaysField()->isReadOnly() && e->paidTotalField()->isReadOnly());
        QVERIFY(e->startDateField()->isReadOnly() && e->startTimeField()->isReadOnly());
        // The payment comes from the registration above, the care record from the insert; both
        // belong to the customer being modified.
        QCOMPARE(e->paymentsGrid()->query()->recordCount(), 1);
        QCOMPARE(e->careGrid()->query()->recordCount(), 1);

        e->nameField()->setText(" 李秀珍 ");
        e->maleButton()->setChecked(true);
        // An age left empty is stored as 0 and not as null.
        e->ageField()->clear();
        choose(e->careCategoryList(), QStringLiteral("钟点工"));
        // Set after the category, so the values checked below are these and not fees belonging to
        // the new category.
        e->careFeeField()->setValue(400);
        e->managementFeeField()->setValue(70);
        e->mealsBox()->setChecked(true);
        // Fields that are read-only here: whatever they hold is not written.
        e->paidDaysField()->setText("99");
        // Read-only stops typing but not a call from code, so the fields really do hold other
        // values when the save runs.
        e->paidTotalField()->setValue(1);
        e->startTimeField()->setText("01:00:00");
        // The button for this is hidden when modifying, but even a caregiver handed in directly
        // must not reach the table.
        e->employeePicked("别的护工", "0009");
        e->saveButton()->click();
        QCOMPARE(t.messages.texts(), QStringList());
        QVERIFY(!e->isVisible());

        QCOMPARE(t.scalar(lockedSql).toString(), locked);
        Query c(t.db(), "select * from [客户信息]");
        c.open();
        QCOMPARE(c.text("姓名"), QStringLiteral("李秀珍"));
        QCOMPARE(c.text("性别"), QStringLiteral("男"));
        QCOMPARE(c.field("年龄").toInt(), 0);
        QCOMPARE(c.text("用工类别"), QStringLiteral("钟点工"));
        QCOMPARE(c.field("日护理费").toDouble(), 400.0);
        QCOMPARE(c.field("日管理费").toDouble(), 70.0);
        QCOMPARE(c.text("是否管饭"), QStringLiteral("管饭"));
        // Modifying adds no second placement and no second payment.
        QCOMPARE(t.count("护工上工明细"), 1);
        QCOMPARE(t.count("客户现金记账"), 1);
    }

    void openingRefusals()
    {
        Program p;
        TestProgram& t = p.t;
        TkhxxsForm* e = p.editor;
        // A number made of blanks counts as no customer chosen.
        QVERIFY(!e->openForModify("  ", CustomerEditorOpener::Desk));
        QCOMPARE(t.messages.texts(), QStringList { "请首先选择客户！" });
        QVERIFY(!e->isVisible());
        // A contract number that is not stored opens nothing, silently.
        t.messages.clear();
        QVERIFY(!e->openForModify("123456", CustomerEditorOpener::Desk));
        QCOMPARE(t.messages.texts(), QStringList());
        QVERIFY(!e->isVisible());

        t.addOperator("小张", "pw");
        t.app().session().currentOperator = QStringLiteral("小张");
        QVERIFY(!e->openForAdd(CustomerEditorOpener::Desk));
        // This customer is not stored either, yet the message is about the missing right, so
        // rights are checked before the customer is looked up.
        QVERIFY(!e->openForModify("010001", CustomerEditorOpener::Desk));
        QCOMPARE(t.messages.texts(),
            (QStringList { "对不起，您无权进行增加客户信息！", "对不起，您无权进行修改客户信息！" }));
        QCOMPARE(t.messages.entries[0].kind, Messages::Error);
        QVERIFY(!e->isVisible());
    }

    void relativesAreEditedOnTheTabAndWrittenInItsOrder()
    {
        Program p;
        TestProgram& t = p.t;
        TkhxxsForm* e = p.editor;
        TqsxxForm* r = CustomerWindows::of(t.app()).qsxxForm();
        QVERIFY(e->openForAdd(CustomerEditorOpener::Desk));
        fillRequired(e);
        // The blanks are dropped as soon as the relative enters the work table, before any save.
        addRelative(t, " 甲 ", "配偶", " 131 ");
        addRelative(t, "乙", "子女", "132");
        addRelative(t, "丙", "", "133");
        QCOMPARE(e->relativesGrid()->query()->recordCount(), 3);
        QCOMPARE(e->relativesGrid()->visibleFields(),
            (QStringList { "姓名", "关系", "联系电话", "身份证号", "工作单位", "住址", "备注" }));
        // Rows are counted from 0 in the order of the work table, whatever order the grid shows.
        QCOMPARE(relatives::workRow(t.dm(), 0).name, QStringLiteral("甲"));
        QCOMPARE(relatives::workRow(t.dm(), 0).phone, QStringLiteral("131"));

        // The relative editor's own checks, with the error icon.
        e->addRelativeButton()->click();
        // Pressed with everything empty, then with just a name, so the two checks answer one after
        // the other and the window stays open.
        r->okButton()->click();
        r->nameField()->setText("丁");
        r->okButton()->click();
        QCOMPARE(t.messages.texts(), (QStringList { "亲属姓名不能为空！", "联系电话不能为空！" }));
        QCOMPARE(t.messages.entries[1].kind, Messages::Error);
        QVERIFY(r->isVisible());
        r->cancelButton()->click();
        QCOMPARE(e->relativesGrid()->query()->recordCount(), 3);

        // Modify the second; the list shows it at once, in its place.
        t.dm().ADODS_tmpkhqs.setCurrentRow(1);
        // Which relative is edited depends on the current row of the work query, set to the second
        // one here.
        e->modifyRelativeButton()->click();
        QCOMPARE(r->mode(), TqsxxForm::Mode::Modify);
        QCOMPARE(r->nameField()->text(), QStringLiteral("乙"));
        QCOMPARE(r->relationList()->currentText(), QStringLiteral("子女"));
        choose(r->relationList(), QStringLiteral("父母"));
        r->nameField()->setText("乙二");
        r->okButton()->click();
        QCOMPARE(relatives::workRow(t.dm(), 1).name, QStringLiteral("乙二"));

        // Delete the first: Cancel keeps it, OK removes it.
        t.messages.clear();
        // Answers are used up in order: the first click is cancelled, the second confirmed.
        t.messages.answers = { false, true };
        t.dm().ADODS_tmpkhqs.setCurrentRow(0);
        e->deleteRelativeButton()->click();
        QCOMPARE(e->relativesGrid()->query()->recordCount(), 3);
        // The current row is still the first after the cancel, so it need not be chosen again.
        e->deleteRelativeButton()->click();
        QCOMPARE(t.messages.texts(), (QStringList { "确定删除该人员吗？", "确定删除该人员吗？" }));
        QCOMPARE(t.messages.entries[0].kind, Messages::Question);
        QCOMPARE(e->relativesGrid()->query()->recordCount(), 2);

        // Sorted by name (丙 before 乙二), the row shown is the one modified.
        e->relativesGrid()->sortBy(QStringLiteral("姓名"), Qt::AscendingOrder);
        t.dm().ADODS_tmpkhqs.setCurrentRow(0);
        e->modifyRelativeButton()->click();
        // The work table now holds 乙二 and then 丙, the grid shows them the other way round. Row 0
        // on the screen is therefore row 1 of the work table.
        QCOMPARE(r->nameField()->text(), QStringLiteral("丙"));
        r->nameField()->setText("丙三");
        r->okButton()->click();
        QCOMPARE(relatives::workRow(t.dm(), 1).name, QStringLiteral("丙三"));
        // The row stays current after the change, although the list was sorted and its name is
        // new.
        QCOMPARE(t.dm().ADODS_tmpkhqs.text(QStringLiteral("姓名")), QStringLiteral("丙三"));

        e->saveButton()->click();
        QVERIFY(!e->isVisible());
        // Stored in the order of the work table, not in the sorted order on the screen. 配偶 is the
        // relation 丙 was given without choosing one.
        QCOMPARE(storedRelatives(t, "010001"), (QStringList { "乙二/父母", "丙三/配偶" }));
    }

    void relativesReplaceTheStoredOnesOnlyWhenSaved()
    {
        Program p;
        TestProgram& t = p.t;
        TkhxxsForm* e = p.editor;
        addCustomer(t, { .hth = "010001", .name = "张三" });
        addCustomer(t, { .hth = "010002", .name = "李四" });
        // Three relatives with a known relation, written in this order; the order is what the
        // later comparisons rest on.
        for (const char* name : { "甲", "乙", "丙" })
            t.exec(
                "insert into [客户亲属] ([合同号],[姓名],[关系],[联系电话]) values('010001',:xm,'子女','1')",
                { { "xm", name } });
        // This relation is not among those offered, as if it had been taken off the list after
        // being stored.
        t.exec(
            "insert into [客户亲属] ([合同号],[姓名],[关系],[联系电话]) values('010001','丁','旧关系','1')");
        // A relative of another customer, who must come through every save below unchanged.
        t.exec(
            "insert into [客户亲属] ([合同号],[姓名],[关系],[联系电话]) values('010002','别家','子女','1')");
        // Remembered to tell rows written anew from rows left in place.
        const int lastNumber = t.scalar("select max([编号]) from [客户亲属]").toInt();

        // Cancelling after editing the tab leaves the stored relatives; the next opening starts from them.
        QVERIFY(e->openForModify("010001", CustomerEditorOpener::Desk));
        QCOMPARE(e->relativesGrid()->query()->recordCount(), 4);
        t.messages.answers = { true };
        // Opening leaves the first row current, so this would remove 甲.
        e->deleteRelativeButton()->click();
        addRelative(t, "新人", "朋友", "2");
        e->cancelButton()->click();
        QVERIFY(!e->isVisible());
        QCOMPARE(
            storedRelatives(t, "010001"), (QStringList { "甲/子女", "乙/子女", "丙/子女", "丁/旧关系" }));
        QVERIFY(e->openForModify("010001", CustomerEditorOpener::Desk));
        // Four again, neither three nor five: opening fills the work table from the stored
        // relatives and forgets the cancelled changes.
        QCOMPARE(e->relativesGrid()->query()->recordCount(), 4);

        // A relation no longer in the list opens with none chosen and is saved empty.
        t.dm().ADODS_tmpkhqs.setCurrentRow(3);
        e->modifyRelativeButton()->click();
        QCOMPARE(CustomerWindows::of(t.app()).qsxxForm()->relationList()->currentIndex(), -1);
        // Confirmed without choosing a relation, so the old text is not kept but becomes empty,
        // seen below as "丁/".
        CustomerWindows::of(t.app()).qsxxForm()->okButton()->click();
        // Move the first to the end: saving renumbers in the tab's order.
        t.dm().ADODS_tmpkhqs.setCurrentRow(0);
        t.messages.answers = { true };
        e->deleteRelativeButton()->click();
        // The row is added at the end, so 甲 moves from first to last and gets a different relation
        // on the way.
        addRelative(t, "甲", "配偶", "1");
        e->saveButton()->click();
        QVERIFY(!e->isVisible());
        QCOMPARE(storedRelatives(t, "010001"), (QStringList { "乙/子女", "丙/子女", "丁/", "甲/配偶" }));
        // Even 乙 and 丙, which nobody touched, have higher numbers than before: a save removes the
        // customer's relatives and writes them all again.
        QVERIFY(t.scalar("select min([编号]) from [客户亲属] where [合同号]='010001'").toInt() > lastNumber);
        QCOMPARE(storedRelatives(t, "010002"), QStringList { "别家/子女" });

        // Removing every relative on the tab removes them all.
        QVERIFY(e->openForModify("010001", CustomerEditorOpener::Desk));
        // One answer for each of the four deletes.
        t.messages.answers = { true, true, true, true };
        // After each delete the next relative becomes current, so the same button can be pressed
        // until the tab is empty.
        for (int i = 0; i < 4; ++i)
            e->deleteRelativeButton()->click();
        QCOMPARE(e->relativesGrid()->query()->recordCount(), 0);
        e->modifyRelativeButton()->click(); // nothing to modify
        QVERIFY(!CustomerWindows::of(t.app()).qsxxForm()->isVisible());
        e->saveButton()->click();
        // An empty tab is a valid state and is saved as such; it does not mean that the stored
        // relatives should be left alone.
        QCOMPARE(storedRelatives(t, "010001"), QStringList());
        QCOMPARE(storedRelatives(t, "010002"), QStringList { "别家/子女" });

        // A new customer starts from an empty tab.
        QVERIFY(e->openForAdd(CustomerEditorOpener::Desk));
        QCOMPARE(e->relativesGrid()->query()->recordCount(), 0);
    }
};

QTEST_MAIN(TestCustomerEditor)
#include "test_customer_editor.moc"
