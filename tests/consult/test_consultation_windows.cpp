// The consultation page, its editor, the conversion into a customer and the consultation report,
// driven through their widgets.
#include "consult/TzxjdreportForm.h"
#include "consult/TzxjdsForm.h"
#include "consult/consult_commands.h"
#include "customers/TkhxxsForm.h"
#include "customers/customer_commands.h"
#include "db/values.h"
#include "print/TQorinPreview.h"
#include "support/customer_fixture.h"
#include "support/window_support.h"
#include "ui/fields.h"
#include "ui/input_methods.h"
#include "ui/list_frame.h"
#include "ui/main/ConsultationPage.h"
#include <QCheckBox>
#include <QRadioButton>
#include <QToolButton>

using customertest::choose;

namespace {

// One row for addConsultation. A test names just the columns it cares about through designated
// initialisers, which C++ requires in the order declared here, so moving a member can stop the
// tests compiling.
struct Consultation {
    QString name;
    QString status = QStringLiteral("咨询");
    QString consulted = QStringLiteral("2024-03-01");
    // An invalid QVariant is bound as NULL, so by default the consultation has no planned start
    // and falls outside any planned period.
    QVariant planned = {};
    QString sex = QStringLiteral("女");
    QString category = QStringLiteral("居家护工");
    QString place = QStringLiteral("市一院");
};

// Writes straight to the table, past the editor and its checks, so a test can set up rows the
// editor would refuse, such as one with an unknown category. Age 70, self-care "半自理" and
// receptionist "王明" are fixed here, and the tests below compare against them. Call it before
// showPage, or reload the list afterwards.
void addConsultation(TestProgram& t, const Consultation& c)
{
    t.exec(
        "insert into [咨询接待] ([状态],[咨询日期],[姓名],[性别],[年龄],[联系电话],[自理情况],[护理地点],"
        "[用工类别],[性别要求],[计划用工],[接待人]) values(:zt,:zxrq,:xm,:xb,70,'13500000000','半自理',:hldd,"
        ":yglb,'不限',:jhyg,'王明')",
        { { "zt", c.status }, { "zxrq", c.consulted }, { "xm", c.name }, { "xb", c.sex }, { "hldd", c.place },
            { "yglb", c.category }, { "jhyg", c.planned } });
}

// The page shown after sign-in, its list read afresh.
ConsultationPage* showPage(TestProgram& t)
{
    // Signing in comes first because the page belongs to the main form that is used next. Without
    // arguments the operator is "超级用户", the name the editor later presets as receptionist.
    t.signIn();
    TmainForm* w = t.app().mainForm();
    w->showPage(TmainForm::ConsultationPageIndex);
    ConsultationPage* p = w->consultationPage();
    // The rows were inserted by plain SQL, so the list is read again here rather than relying on
    // the page to have noticed them.
    p->reloadList();
    return p;
}

// Gives the names in displayed order, so comparisons against it check the sorting and filtering of
// the grid together.
QStringList names(ConsultationPage* p)
{
    return ui::column(p->grid(), QStringLiteral("姓名"));
}

// Finds a preview window by difference: take the list of top-level widgets before the click that
// opens it, then pass that list here. Previews already present in it are skipped, and nullptr
// means that no new one appeared.
TQorinPreview* newestPreview(const QList<QWidget*>& before)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TQorinPreview*>(w); p && !before.contains(w))
            return p;
    return nullptr;
}

} // namespace

// Each slot starts its own TestProgram, so record numbers begin at 1 and no message is left over
// from another test. Messages are collected in t.messages instead of waiting for a user, and the
// tests compare the entire list, which is why it is cleared between steps. Steps run through the
// real buttons, and the result is then read from the table and from the grid.
class TestConsultationWindows : public QObject {
    Q_OBJECT
private slots:
    void addPresetsTheEditorAndStoresTheConsultation()
    {
        TestProgram t;
        QVERIFY(t.start());
        ConsultationPage* p = showPage(t);
        // The editor is fetched before it is opened. The button shows this same form, so the
        // pointer can be used for the checks before and after the click.
        TzxjdsForm* e = ConsultWindows::of(t.app()).zxjdsForm();
        p->toolButton("zxAdd")->click();
        QVERIFY(e->isVisible());
        QCOMPARE(e->statusField()->text(), QStringLiteral("咨询"));
        QCOMPARE(e->contactsField()->text(), QStringLiteral("1"));
        QCOMPARE(e->receptionistField()->text(), QStringLiteral("超级用户"));
        QCOMPARE(e->consultedField()->dateValue(), QDate::currentDate());
        QVERIFY(e->plannedStartField()->isEmptyDate());
        QVERIFY(e->maleButton()->isChecked());
        QCOMPARE(e->selfCareList()->currentText(), QStringLiteral("能自理"));
        QCOMPARE(e->contactWayList()->currentText(), QStringLiteral("电话"));
        QCOMPARE(e->mediaChannelList()->currentText(), QStringLiteral("老客户介绍"));
        // Index -1 means that nothing is chosen, as opposed to the first entry being chosen
        // silently. The casts give the braced list a single element type, which the loop needs.
        for (QComboBox* none :
            { (QComboBox*)e->careCategoryList(), (QComboBox*)e->sexWantedList(), (QComboBox*)e->wardList() })
            QCOMPARE(none->currentIndex(), -1);
        QCOMPARE(e->specialNeedsList()->currentText(), QString());
        QCOMPARE(e->illnessList()->currentText(), QString());
        QCOMPARE(e->ageField()->text(), QString());
        QCOMPARE(e->dailyFeeField()->value(), 0.0);

        // Saving the untouched presets reports the first missing field alone, although phone,
        // place, category and wanted sex are missing too. The editor stays open and no row is
        // written.
        e->saveButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "请输入客户姓名！" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Warning);
        QVERIFY(e->isVisible());
        QCOMPARE(t.count("咨询接待"), 0);

        t.messages.clear();
        // The blanks around the name are deliberate: the stored value compared below is "周兰"
        // without them.
        e->nameField()->setText(" 周兰 ");
        e->phoneField()->setText("13600000000");
        e->placeField()->setText("市一院");
        // The category brings its daily fee; the fee can then be typed over.
        choose(e->careCategoryList(), "育婴师");
        QCOMPARE(e->dailyFeeField()->value(), 220.0);
        // 250 differs from the 220 the category brought, so the stored fee shows that the typed
        // value wins.
        e->dailyFeeField()->setValue(250);
        choose(e->sexWantedList(), "女");
        choose(e->wardList(), "产科");
        e->specialNeedsList()->setEditText("会做月子餐，另议");
        e->saveButton()->click();
        QCOMPARE(t.messages.texts(), QStringList());
        QVERIFY(!e->isVisible());
        // The columns are joined into one string to compare them at once. In SQL a NULL operand
        // makes the whole || result NULL, so the planned start goes through quote(), which turns
        // it into the text NULL. The age is 0 because its field was left empty.
        QCOMPARE(
            t.scalar(
                 "select [状态]||'|'||[姓名]||'|'||[性别]||'|'||[年龄]||'|'||[次数]||'|'||[接待人]||'|'||"
                 "[日护理费]||'|'||[科室]||'|'||[咨询方式]||'|'||[特殊要求]||'|'||quote([计划用工])||'|'||"
                 "[咨询日期] from [咨询接待]")
                .toString(),
            QStringLiteral("咨询|周兰|男|0|1|超级用户|250.0|产科|电话|会做月子餐，另议|NULL|")
                + QDate::currentDate().toString("yyyy-MM-dd"));
        // The list reloaded itself from the change.
        QCOMPARE(names(p), QStringList { "周兰" });
        // The only row is in status "咨询" and is current after the reload, so it can be converted.
        QVERIFY(p->convertButton()->isEnabled());
    }

    void modifyShowsTheRowAndKeepsStatusAndReceptionist()
    {
        TestProgram t;
        QVERIFY(t.start());
        // This row holds values a fresh entry would not have: a converted status, an empty sex and
        // a category that is not in the editor's list.
        addConsultation(t, { .name = "王建国", .status = "上工", .sex = "", .category = "已停用类别" });
        t.exec("update [咨询接待] set [媒介渠道]='已删除渠道',[特殊要求]='自拟要求',[次数]=3");
        ConsultationPage* p = showPage(t);
        TzxjdsForm* e = ConsultWindows::of(t.app()).zxjdsForm();
        emit p->grid()->rowActivated(0); // a double-click runs "修改"
        QVERIFY(e->isVisible());
        QCOMPARE(e->mode(), TzxjdsForm::Mode::Modify);
        QCOMPARE(e->nameField()->text(), QStringLiteral("王建国"));
        QVERIFY(e->femaleButton()->isChecked()); // any other word than "男"
        QCOMPARE(e->ageField()->text(), QStringLiteral("70"));
        QCOMPARE(e->contactsField()->text(), QStringLiteral("3"));
        QCOMPARE(e->selfCareList()->currentText(), QStringLiteral("半自理"));
        QCOMPARE(e->mediaChannelList()->currentIndex(), -1); // no longer in its list
        QCOMPARE(e->careCategoryList()->currentIndex(), -1);
        // This list accepts free text, so a value outside its entries is still shown, whereas the
        // two lists above fall back to no selection.
        QCOMPARE(e->specialNeedsList()->currentText(), QStringLiteral("自拟要求"));
        QCOMPARE(e->consultedField()->dateText(), QStringLiteral("2024-03-01"));
        QVERIFY(e->plannedStartField()->isEmptyDate());
        QCOMPARE(e->statusField()->text(), QStringLiteral("上工"));
        QCOMPARE(e->receptionistField()->text(), QStringLiteral("王明"));

        // Without a category the save is refused; with one it stores, keeping status and receptionist.
        e->saveButton()->click();
        // Name, phone and place came from the row, so the category, which the editor could not
        // select, is the first field found missing.
        QCOMPARE(t.messages.texts(), QStringList { "请选择用工类别！" });
        t.messages.clear();
        choose(e->careCategoryList(), "金牌月嫂");
        // The row had age 70. Emptying the field stores 0 rather than keeping the old number.
        e->ageField()->clear();
        e->saveButton()->click();
        QCOMPARE(t.messages.texts(), QStringList());
        QVERIFY(!e->isVisible());
        // What the editor shows replaces what was stored: the empty sex becomes "女", the fee
        // becomes the 380 of the chosen category, and the media channel that had no match in its
        // list becomes an empty text, not NULL. Status "上工" and receptionist "王明" survive although
        // another operator is signed in.
        QCOMPARE(t.scalar("select [状态]||'|'||[接待人]||'|'||[性别]||'|'||[年龄]||'|'||[用工类别]||'|'||"
                          "[日护理费]||'|'||quote([计划用工])||'|'||quote([媒介渠道]) from [咨询接待]")
                     .toString(),
            QStringLiteral("上工|王明|女|0|金牌月嫂|380.0|NULL|''"));

        // A fully filtered list: "修改" and "删除" do nothing.
        p->customerFilter()->setText("没有这个人");
        p->queryButton()->click();
        // With no row listed there is no current consultation, so the two buttons below must
        // neither open the editor nor ask a question. The record still exists, merely filtered
        // out.
        QCOMPARE(p->grid()->model()->rowCount(), 0);
        p->toolButton("zxModify")->click();
        QVERIFY(!e->isVisible());
        p->toolButton("zxDelete")->click();
        QCOMPARE(t.messages.texts(), QStringList());
        QCOMPARE(t.count("咨询接待"), 1);
    }

    void deleteAsksFirst()
    {
        TestProgram t;
        QVERIFY(t.start());
        addConsultation(t, { .name = "张桂兰" });
        addConsultation(t, { .name = "王建国", .status = "上工" });
        ConsultationPage* p = showPage(t);
        // makeCurrent takes the record number, not the row index: 2 is the second row inserted,
        // "王建国".
        QVERIFY(p->makeCurrent(2));
        // The answer has to be in place before the click, because the question is asked while the
        // click is being handled. Answering no leaves both records.
        t.messages.answers = { false };
        p->toolButton("zxDelete")->click();
        QCOMPARE(t.messages.texts(), QStringList { "确定删除该咨询接待记录吗？" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Question);
        QCOMPARE(t.count("咨询接待"), 2);
        t.messages.answers = { true };
        p->toolButton("zxDelete")->click();
        // The list has dropped the deleted row without reloadList being called here.
        QCOMPARE(names(p), QStringList { "张桂兰" });
        QCOMPARE(t.count("咨询接待"), 1);
    }

    void editorFieldsTakeTheInputMethod()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.app().inputMethods().apply("pinyin");
        TzxjdsForm* e = ConsultWindows::of(t.app()).zxjdsForm();
        // The element type is spelled out because the fields may be of different widget classes.
        // The weight belongs to this group since it is free text, such as "55公斤" in the conversion
        // test.
        for (QWidget* f : std::initializer_list<QWidget*> { e->nameField(), e->weightField(), e->phoneField(),
                 e->statusField(), e->placeField(), e->roomField(), e->noteField() })
            QCOMPARE(InputMethods::preferredOf(f), QStringLiteral("pinyin"));
        // The age field keeps no preferred input method even after one has been applied.
        QCOMPARE(InputMethods::preferredOf(e->ageField()), QString());
    }

    void conditionsFilterTheListAndSetTheConvertButton()
    {
        TestProgram t;
        QVERIFY(t.start());
        // The planned dates are set relative to the real current date, because the page judges
        // valid bookings by it. Of the four rows, one is converted, one is planned for today, one
        // was planned for yesterday and one has no planned start.
        const QDate today = QDate::currentDate();
        addConsultation(t, { .name = "王建国", .status = "上工", .planned = values::dateText(today) });
        addConsultation(t, { .name = "张桂兰", .planned = values::dateText(today) });
        addConsultation(t, { .name = "赵淑珍", .planned = values::dateText(today.addDays(-1)) });
        addConsultation(
            t, { .name = "孙立", .consulted = "2024-03-31", .category = "育婴师", .place = "家中" });
        ConsultationPage* p = showPage(t);
        QCOMPARE(names(p), (QStringList { "王建国", "张桂兰", "赵淑珍", "孙立" }));
        // The first row is converted: no conversion until a consultation in "咨询" is clicked.
        QVERIFY(!p->convertButton()->isEnabled());
        // A real click on the second row tests the path from the grid to the current record and on
        // to the button, which makeCurrent would bypass.
        QTest::mouseClick(p->grid()->viewport(), Qt::LeftButton, {},
            p->grid()->visualRect(p->grid()->model()->index(1, 1)).center());
        QCOMPARE(p->currentNumber(), std::optional<qint64>(2));
        QVERIFY(p->convertButton()->isEnabled());

        p->validBookingsOnly()->setChecked(true);
        p->queryButton()->click();
        // Only "张桂兰" passes: "王建国" is planned today but converted, "赵淑珍" was due yesterday and
        // "孙立" has no planned start.
        QCOMPARE(names(p), QStringList { "张桂兰" });
        QVERIFY(p->convertButton()->isEnabled());

        // The booking condition must be switched off before asking for "上工", since it accepts only
        // status "咨询" and the two together would match nothing.
        p->validBookingsOnly()->setChecked(false);
        p->statusFilter()->setCurrentText("上工");
        p->queryButton()->click();
        QCOMPARE(names(p), QStringList { "王建国" });
        QVERIFY(!p->convertButton()->isEnabled());

        // Several conditions at once must all hold. The place matches by part, "家" finding "家中",
        // and a period that starts and ends on 2024-03-31 includes that day.
        p->statusFilter()->setCurrentText("咨询");
        choose(p->careKindFilter(), "育婴师");
        p->placeFilter()->setText("家");
        p->consultedFrom()->setDateValue(QDate(2024, 3, 31));
        p->consultedTo()->setDateValue(QDate(2024, 3, 31));
        p->queryButton()->click();
        QCOMPARE(names(p), QStringList { "孙立" });
        p->plannedFrom()->setDateValue(QDate(2024, 1, 1));
        p->queryButton()->click();
        QCOMPARE(names(p), QStringList {}); // no planned start lies in no period
        QVERIFY(!p->convertButton()->isEnabled());

        // "清除条件" empties the conditions; the list changes only with "条件查询".
        p->clearButton()->click();
        QCOMPARE(p->statusFilter()->currentText(), QStringLiteral("所有"));
        // The filter returns to its first entry, not to an empty selection as in a fresh editor.
        QCOMPARE(p->careKindFilter()->currentIndex(), 0);
        QVERIFY(p->placeFilter()->text().isEmpty() && p->consultedFrom()->isEmptyDate()
            && p->plannedFrom()->isEmptyDate());
        QCOMPARE(names(p), QStringList {});
        // Until this click the list still showed the result of the old conditions. Now all four
        // rows return.
        p->queryButton()->click();
        QCOMPARE(names(p).size(), 4);
    }

    void conversionFillsTheRegistrationAndMarksTheRememberedConsultation()
    {
        TestProgram t;
        QVERIFY(t.start());
        // The employee must exist beforehand, as the registration below is given caregiver "0001".
        customertest::addEmployee(t, "0001", "王护工");
        t.exec(
            "insert into [咨询接待] ([状态],[咨询日期],[姓名],[性别],[年龄],[联系电话],[自理情况],[特殊要求],"
            "[体重],[病情],[护理地点],[科室],[房间号],[咨询方式],[次数],[媒介渠道],[计划用工],[用工类别],"
            "[性别要求],[日护理费],[接待人],[备注]) values('咨询','2024-03-01','周兰','女',62,'13600000000',"
            "'不能自理','夜间陪护，需会翻身','55公斤','脑梗','市一院','神经内科','305','电话',2,'医院推荐',"
            "'2024-03-05','居家护工','女',230,'王明','家属下午来')");
        addConsultation(t, { .name = "李梅" });
        ConsultationPage* p = showPage(t);
        // This is the registration editor of the customer windows, the same form that adding a
        // customer uses. The conversion opens it prefilled instead of storing anything itself.
        TkhxxsForm* e = CustomerWindows::of(t.app()).khxxsForm();
        QVERIFY(p->convertButton()->isEnabled());
        p->convertButton()->click();
        QVERIFY(e->isVisible());
        QCOMPARE(e->mode(), TkhxxsForm::Mode::Add);
        QCOMPARE(e->opener(), CustomerEditorOpener::Consultation);
        QCOMPARE(e->contractNumberField()->text(), QStringLiteral("010001"));
        QCOMPARE(e->mediaChannelList()->currentText(), QStringLiteral("医院推荐"));
        QCOMPARE(e->nameField()->text(), QStringLiteral("周兰"));
        QVERIFY(e->femaleButton()->isChecked());
        QCOMPARE(e->ageField()->text(), QStringLiteral("62"));
        QCOMPARE(e->phoneField()->text(), QStringLiteral("13600000000"));
        QCOMPARE(e->selfCareList()->currentText(), QStringLiteral("不能自理"));
        QCOMPARE(e->specialNeedsList()->currentText(), QStringLiteral("夜间陪护，需会翻身"));
        QCOMPARE(e->weightField()->text(), QStringLiteral("55公斤"));
        QCOMPARE(e->illnessList()->currentText(), QStringLiteral("脑梗"));
        QCOMPARE(e->placeField()->text(), QStringLiteral("市一院"));
        QCOMPARE(e->wardList()->currentText(), QStringLiteral("神经内科"));
        QCOMPARE(e->roomField()->text(), QStringLiteral("305"));
        // The start date is today and not the planned start 2024-03-05 of the consultation.
        QCOMPARE(e->startDateField()->dateValue(), QDate::currentDate());
        // Not carried over: the operator chooses the kind of caregiver, which sets the fees.
        QCOMPARE(e->careCategoryList()->currentIndex(), -1);
        QCOMPARE(e->careFeeField()->value(), 0.0);
        QCOMPARE(e->paidTotalField()->value(), 0.0);
        QVERIFY(e->paidDaysField()->text().isEmpty() && e->caregiverField()->text().isEmpty()
            && e->abnormalSignsField()->text().isEmpty() && e->noteField()->text().isEmpty());
        // Opening the registration has stored nothing yet. Counts cannot be negative, so a sum of
        // 0 proves both are 0.
        QCOMPARE(t.count("客户信息") + t.count("咨询接待", "[状态]='上工'"), 0);

        // Another row made current while the registration is open is not the one converted.
        QVERIFY(p->makeCurrent(2));
        choose(e->careCategoryList(), "居家护工");
        // Called directly in place of choosing in an employee window; the name comes first, then
        // the number.
        e->employeePicked("王护工", "0001");
        e->saveButton()->click();
        QCOMPARE(t.messages.texts(), QStringList());
        QVERIFY(!e->isVisible());
        QCOMPARE(
            t.scalar("select [合同号]||'|'||[姓名]||'|'||[性别]||'|'||[科室] from [客户信息]").toString(),
            QStringLiteral("010001|周兰|女|神经内科"));
        // The status changed on "周兰", the consultation the registration was opened from, while
        // "李梅" stays convertible although it was current when saving.
        QCOMPARE(ui::column(p->grid(), "状态"), (QStringList { "上工", "咨询" }));
        QCOMPARE(p->currentNumber(), std::optional<qint64>(1));
        QCOMPARE(p->grid()->currentIndex().row(), 0); // the grid shows the converted row as current
        QVERIFY(!p->convertButton()->isEnabled());

        // A converted consultation is refused a second time.
        p->runCommand("convertConsultation");
        // The button is disabled for this row, so the command is run by name to reach the
        // command's own check, which must hold without the button's help.
        QCOMPARE(t.messages.texts(), QStringList { "该客户已经派工！" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Error);
        QVERIFY(!e->isVisible());

        // Cancelling leaves the other consultation "咨询" and its button enabled.
        t.messages.clear();
        QVERIFY(p->makeCurrent(2));
        QVERIFY(p->convertButton()->isEnabled());
        p->convertButton()->click();
        QVERIFY(e->isVisible());
        // The first registration used 010001, so the next number is offered. Cancelling below
        // stores no customer.
        QCOMPARE(e->contractNumberField()->text(), QStringLiteral("010002"));
        e->cancelButton()->click();
        QCOMPARE(t.count("客户信息"), 1);
        QCOMPARE(t.count("咨询接待", "[状态]='咨询'"), 1);
        QVERIFY(p->convertButton()->isEnabled());
    }

    void conversionNeedsThePermissionToAddCustomers()
    {
        TestProgram t;
        QVERIFY(t.start());
        // The operator may modify customers but not add them, so the refusal shows that the two
        // permissions are distinguished.
        t.addOperator("小李", "1", { "修改客户信息" });
        // The name is put into the login list by hand so that signIn can choose it.
        t.app().loginForm()->operatorList()->addItem("小李");
        t.signIn("小李", "1");
        // showPage would sign in as the default operator, so its remaining steps are repeated
        // here. The row is added after signing in, hence the reload below.
        addConsultation(t, { .name = "周兰" });
        ConsultationPage* p = t.app().mainForm()->consultationPage();
        t.app().mainForm()->showPage(TmainForm::ConsultationPageIndex);
        p->reloadList();
        p->convertButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "对不起，您无权进行增加客户信息！" });
        QVERIFY(!CustomerWindows::of(t.app()).khxxsForm()->isVisible());
        // The page's own buttons need no permission.
        p->toolButton("zxModify")->click();
        QVERIFY(ConsultWindows::of(t.app()).zxjdsForm()->isVisible());
        // Closes the editor without saving, so it does not stay open when the program object is
        // destroyed.
        ConsultWindows::of(t.app()).zxjdsForm()->reject();
    }

    void reportPrintsTheListedConsultations()
    {
        TestProgram t;
        QVERIFY(t.start());
        addConsultation(t, { .name = "张桂兰", .planned = "2024-03-10" });
        addConsultation(t, { .name = "王建国", .status = "上工", .planned = "2024-03-02", .sex = "男" });
        addConsultation(
            t, { .name = "赵淑珍", .consulted = "2024-03-05", .category = "金牌月嫂", .place = "家中" });
        ConsultationPage* p = showPage(t);
        p->statusFilter()->setCurrentText("咨询");
        p->queryButton()->click();
        // Taken before the print click, so that the preview it opens is the one widget
        // newestPreview can pick out.
        const QList<QWidget*> before = QApplication::topLevelWidgets();
        p->toolButton("zxPrint")->click();
        TQorinPreview* preview = newestPreview(before);
        QVERIFY(preview);
        // Three consultations exist and two are in "咨询": the report follows the filter of the
        // list, not the table.
        QCOMPARE(preview->document().rowCount(), 2);
        preview->close();
        // The planned start of 赵淑珍 is an empty box.
        ui::compareWithReference(ReportDocument(TzxjdreportForm::layout(), t.dm().ADODS_zxjd), __FILE__,
            "consultations_consulting.txt");
        // "导出" writes the same listed rows.
        QTemporaryDir dir;
        const QString path = dir.filePath("咨询接待.csv");
        QVERIFY(p->frame()->exportList(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Either line ending is accepted, and skipping empty parts drops the piece after the final
        // line break.
        const QStringList lines
            = QString::fromUtf8(f.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
        // One heading line and two rows, so the data begins at lines[1].
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[1].contains("张桂兰") && lines[2].contains("赵淑珍"));
    }
};

// Creates the QApplication that widgets need. The moc file below is included because a class with
// Q_OBJECT is defined in this source file.
QTEST_MAIN(TestConsultationWindows)
#include "test_consultation_windows.moc"
