/*
 * Drives the staff windows through their commands, fields and buttons, then checks the tables,
 * grids, messages and report texts. Each test starts its own TestProgram, signs in, opens a window
 * and fetches it from StaffWindows. The grids and the reports read the same queries of the data
 * module, so setting a query's current row chooses the record that modify and delete work on, and
 * a report shows what the last search found. t.messages collects the texts shown and supplies the
 * answers to questions, while choosers replaced by lambdas take the place of file dialogs.
 */
#include "customers/TxzygForm.h"
#include "customers/customer_commands.h"
#include "print/TQorinPreview.h"
#include "staff/TdrxyxxForm.h"
#include "staff/TphotoForm.h"
#include "staff/TsrtxForm.h"
#include "staff/TsrtxreportForm.h"
#include "staff/TygglForm.h"
#include "staff/TygjcForm.h"
#include "staff/TygjcreportForm.h"
#include "staff/TygjcsForm.h"
#include "staff/TygqjForm.h"
#include "staff/TygqjreportForm.h"
#include "staff/TygqjsForm.h"
#include "staff/TygxxreportForm.h"
#include "staff/TygxxsForm.h"
#include "staff/birthdays.h"
#include "staff/staff_commands.h"
#include "support/change_recorder.h"
#include "support/customer_rows.h"
#include "support/window_support.h"
#include "ui/fields.h"
#include "ui/list_frame.h"
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

// The staff windows driven as an operator does: the employee list, the record editor with its
// photos, the import window, birthdays, leave, rewards and penalties, and their reports.
class TestStaffWindows : public QObject {
    Q_OBJECT

    static StaffWindows* staff(TestProgram& t) { return &StaffWindows::of(t.app()); }

    // Writes the row with SQL, past the editor and its checks. The join date is a QVariant so that
    // a null one can mean no date, and the photo columns get empty text, which is also how the
    // editor stores empty places.
    static void employee(TestProgram& t, const QString& number, const QString& name, const QString& sex,
        const QString& status, const QString& birth, const QVariant& join, const QString& speciality,
        const QString& department = "护理部")
    {
        t.exec("insert into [员工信息] "
               "([状态],[编号],[姓名],[性别],[出生日期],[婚姻状况],[入职日期],[部门],[学历],"
               "[专业],[联系电话],[照片1],[照片2],[照片3],[照片4],[照片5],[照片6]) "
               "values(:zt,:bh,:xm,:xb,:cs,'已婚',:rz,:bm,'初中',:zy,'13800000000','','','','','','')",
            { { "zt", status }, { "bh", number }, { "xm", name }, { "xb", sex }, { "cs", birth },
                { "rz", join }, { "bm", department }, { "zy", speciality } });
    }

    // The dates sit on the edges of the ranges searched below. E05 and E02 are born on the first
    // and last day of the birth range, E01 one day before it and E03 one day after. E03 has no
    // join date, and E04 has left.
    static void fiveEmployees(TestProgram& t)
    {
        employee(t, "E01", "张桂兰", "女", "待岗", "1975-03-08", "2020-01-01", "月嫂");
        employee(t, "E02", "李秀英", "女", "上工", "1980-12-31", "2021-06-30", "高级月嫂");
        employee(t, "E03", "王建国", "男", "待岗", "1981-01-01", QVariant(), "护工", "家政部");
        employee(t, "E04", "赵淑珍", "女", "离职", "1990-07-15", "2022-03-01", "育婴");
        employee(t, "E05", "孙立", "男", "上工", "1975-03-09", "2020-01-02", "护工");
    }

    // Opens the list through the main window's command, as the menu would, so permissions and the
    // opening search take part.
    static TygglForm* employeeList(TestProgram& t)
    {
        t.app().mainForm()->runCommand("employees");
        TygglForm* w = staff(t)->ygglForm();
        // QVERIFY contains a plain return, which does not compile in a function returning a
        // pointer, hence the lambda. A failure is recorded, but the caller carries on.
        [&] { QVERIFY(w->isVisible()); }();
        return w;
    }

    // Selects an entry by its text. A text that is not in the list gives index -1 and leaves
    // nothing selected, without any error. Qt does not send activated for a choice made this way.
    static void setChoice(ListFrame* f, const char* name, const QString& text)
    {
        auto* c = f->field<QComboBox>(QString::fromLatin1(name));
        c->setCurrentIndex(c->findText(text));
    }

    // Writes a real picture of the given size, so the photo loader has something to decode, and
    // returns its path. The file lives as long as the temporary directory.
    static QString pngFile(const QTemporaryDir& dir, const QString& name, int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        const QString path = dir.filePath(name);
        img.save(path, "PNG");
        return path;
    }

    // Looks a button up by object name, not by its caption. The result is null if there is none,
    // and the callers click it directly, so the name has to exist.
    static QToolButton* tool(ListFrame* f, const char* name)
    {
        for (QToolButton* b : f->toolButtons())
            if (b->objectName() == QLatin1String(name))
                return b;
        return nullptr;
    }

private slots:
    // 所有, an empty name and an invalid date each stand for a condition that is not set. The
    // numbers are expected in the order of the list.
    void employeeListConditions_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("speciality");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QDate>("birthFrom");
        QTest::addColumn<QDate>("birthTo");
        QTest::addColumn<QDate>("joinFrom");
        QTest::addColumn<QDate>("joinTo");
        QTest::addColumn<QStringList>("numbers");
        const QDate none;
        QTest::newRow("nothing set") << "所有"
                                     << "所有"
                                     << ""
                                     << "所有"
                                     << "所有" << none << none << none << none
                                     << QStringList { "E01", "E02", "E03", "E04", "E05" };
        QTest::newRow("status") << "上工"
                                << "所有"
                                << ""
                                << "所有"
                                << "所有" << none << none << none << none << QStringList { "E02", "E05" };
        QTest::newRow("sex and department")
            << "所有"
            << "男"
            << ""
            << "所有"
            << "家政部" << none << none << none << none << QStringList { "E03" };
        QTest::newRow("name part, trimmed")
            << "所有"
            << "所有"
            << " 秀 "
            << "所有"
            << "所有" << none << none << none << none << QStringList { "E02" };
        // 月嫂 also finds E02, whose speciality is 高级月嫂.
        QTest::newRow("speciality contained")
            << "所有"
            << "所有"
            << ""
            << "月嫂"
            << "所有" << none << none << none << none << QStringList { "E01", "E02" };
        // E05 is born on the first day and E02 on the last, and both belong in. E01 misses the
        // range by one day at the start, E03 by one day at the end.
        QTest::newRow("birth range with years, both ends")
            << "所有"
            << "所有"
            << ""
            << "所有"
            << "所有" << QDate(1975, 3, 9) << QDate(1980, 12, 31) << none << none
            << QStringList { "E02", "E05" };
        // E05 joined on the very day and counts, E01 joined the day before and does not.
        QTest::newRow("joined from, open end; no date never matches")
            << "所有"
            << "所有"
            << ""
            << "所有"
            << "所有" << none << none << QDate(2020, 1, 2) << none << QStringList { "E02", "E04", "E05" };
        // E01 joined on the last day allowed. E03, with no join date, must not pass as someone who
        // joined early.
        QTest::newRow("joined up to the day")
            << "所有"
            << "所有"
            << ""
            << "所有"
            << "所有" << none << none << none << QDate(2020, 1, 1) << QStringList { "E01" };
    }
    // Sets the conditions, searches, then clears them and searches again, so one run covers both
    // the filter and its removal.
    void employeeListConditions()
    {
        QFETCH(QString, status);
        QFETCH(QString, sex);
        QFETCH(QString, name);
        QFETCH(QString, speciality);
        QFETCH(QString, department);
        QFETCH(QDate, birthFrom);
        QFETCH(QDate, birthTo);
        QFETCH(QDate, joinFrom);
        QFETCH(QDate, joinTo);
        QFETCH(QStringList, numbers);
        TestProgram t;
        QVERIFY(t.start());
        fiveEmployees(t);
        // Gives the speciality list its entries before the window opens, so that 月嫂 can be chosen.
        t.exec("insert into [护工专业] ([内容]) values('月嫂'),('高级月嫂'),('护工'),('育婴')");
        ui::signIn(t);
        TygglForm* w = employeeList(t);
        ListFrame* f = w->frame();
        setChoice(f, "status", status);
        setChoice(f, "sex", sex);
        setChoice(f, "speciality", speciality);
        setChoice(f, "department", department);
        // setChoice would pass over an unknown text in silence, and the search would then run
        // without the condition meant here.
        QCOMPARE(f->field<QComboBox>("speciality")->currentText(), speciality);
        f->field<QLineEdit>("name")->setText(name);
        // An invalid date leaves the field as it opened, so that end of the range stays open.
        const auto setDate = [&](const char* n, const QDate& d) {
            if (d.isValid())
                f->field<DateField>(n)->setDateValue(d);
        };
        setDate("birthFrom", birthFrom);
        setDate("birthTo", birthTo);
        setDate("joinFrom", joinFrom);
        setDate("joinTo", joinTo);
        f->searchButton()->click();
        QCOMPARE(ui::column(w->grid(), "编号"), numbers);
        // Clearing leaves the list as it is until the next search, which shows everyone again.
        f->clearButton()->click();
        QCOMPARE(ui::column(w->grid(), "编号"), numbers);
        f->searchButton()->click();
        QCOMPARE(w->grid()->model()->rowCount(), 5);
    }

    // E02 has a placement at work with open wages, which must stop the delete button just as it
    // stops the function behind it.
    void deletingAnEmployeeAtWorkIsRefused()
    {
        TestProgram t;
        QVERIFY(t.start());
        fiveEmployees(t);
        t.exec("insert into [护工上工明细] ([合同号],[状态],[护工编号],[上工日期],[工资是否结清]) "
               "values('010001','上工','E02','2024-03-01 08:00:00','未结')");
        ui::signIn(t);
        TygglForm* w = employeeList(t);
        // Row 1 is the second employee; the next check makes sure that it is E02 before anything
        // is deleted.
        t.dm().ADODS_ygxx.setCurrentRow(1);
        QCOMPARE(t.dm().ADODS_ygxx.text("编号"), QStringLiteral("E02"));
        // Drops earlier messages, so the comparison below would also show a question asked in
        // addition to the refusal.
        t.messages.clear();
        tool(w->frame(), "delete")->click();
        // Refused before the question: the wage windows would lose the placement with the employee.
        QCOMPARE(t.messages.texts(), QStringList { "该员工还有未结清的上工记录，不能删除！" });
        QCOMPARE(t.messages.entries.last().kind, Messages::Warning);
        QCOMPARE(t.count("员工信息"), 5);
        QCOMPARE(w->grid()->model()->rowCount(), 5);
    }

    // Goes through the list's buttons, its report, a delete with both answers, closing and
    // reopening. The steps build on each other: the filter set for the report still holds during
    // the delete.
    void employeeListCommands()
    {
        TestProgram t;
        QVERIFY(t.start());
        fiveEmployees(t);
        ui::signIn(t);
        TygglForm* w = employeeList(t);
        QCOMPARE(w->frame()->field<QComboBox>("status")->itemText(0), QStringLiteral("所有"));
        QStringList tools;
        for (QToolButton* b : w->frame()->toolButtons())
            tools.append(b->text());
        QCOMPARE(tools, QStringList({ "增加", "修改", "删除", "打印", "导入", "导出", "退出" }));
        // The query has to carry the photo paths, but they are of no use as a column in the grid.
        QVERIFY(w->grid()->isColumnHidden(w->grid()->query()->fieldIndex("照片1")));

        // The report lists exactly the employees shown.
        setChoice(w->frame(), "sex", "男");
        w->frame()->searchButton()->click();
        // Built from the query behind the grid, so the search for men limits it to E03 and E05.
        const ReportDocument doc(TygxxreportForm::layout(), t.dm().ADODS_ygxx);
        ui::compareWithReference(doc, __FILE__, "employees_men.txt");
        QVERIFY(doc.pageTexts(0).contains("记录数：2"));

        // Deleting asks first and leaves the employee's other rows alone.
        t.exec(
            "insert into [员工请假] ([员工编号],[员工姓名],[请假日期]) values('E03','王建国','2024-01-01')");
        // Among the men, row 0 is E03, the employee who was just given a leave.
        t.dm().ADODS_ygxx.setCurrentRow(0);
        // Holds one answer, no, for the first delete. The second delete finds none prepared and is
        // let through.
        t.messages.answers = { false };
        tool(w->frame(), "delete")->click();
        QCOMPARE(t.count("员工信息"), 5);
        tool(w->frame(), "delete")->click();
        QCOMPARE(t.messages.last(), QStringLiteral("确定删除该员工信息吗？"));
        QCOMPARE(t.count("员工信息"), 4);
        QCOMPARE(t.count("员工请假"), 1);
        // The list is read again with the filter still set, so of the four employees left only E05
        // shows.
        QCOMPARE(ui::column(w->grid(), "编号"), QStringList({ "E05" }));

        // Reopening starts with the conditions cleared and the whole list.
        tool(w->frame(), "quit")->click();
        // Quitting also closes the shared query; opening the window again has to search afresh.
        QVERIFY(!t.dm().ADODS_ygxx.isOpen());
        w = employeeList(t);
        QCOMPARE(w->frame()->field<QComboBox>("sex")->currentText(), QStringLiteral("所有"));
        QCOMPARE(w->grid()->model()->rowCount(), 4);

        // The other three staff commands open their windows.
        w->reject();
        for (const char* id : { "leave", "rewards", "birthdays" })
            t.app().mainForm()->runCommand(id);
        QVERIFY(staff(t)->ygqjForm()->isVisible());
        QVERIFY(staff(t)->ygjcForm()->isVisible());
        QVERIFY(staff(t)->srtxForm()->isVisible());
    }

    // Each command has a refusal text of its own, so a command tied to the wrong permission shows
    // up here.
    void commandsRefusedWithoutPermission_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("employees") << "employees"
                                   << "对不起，您无权进行员工管理操作！";
        QTest::newRow("leave") << "leave"
                               << "对不起，您无权进行员工请假操作！";
        QTest::newRow("rewards") << "rewards"
                                 << "对不起，您无权进行员工奖惩操作！";
        QTest::newRow("birthdays") << "birthdays"
                                   << "对不起，您无权进行生日提醒操作！";
    }
    // Signs in as an operator without permissions and runs one command per case.
    void commandsRefusedWithoutPermission()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        TestProgram t;
        QVERIFY(t.start());
        t.addOperator("王明", "1");
        // The operator was added after the program had started, so the name is put into the login
        // list by hand.
        t.app().loginForm()->operatorList()->addItem("王明");
        t.signIn("王明", "1");
        t.app().mainForm()->runCommand(command);
        QCOMPARE(t.messages.last(), message);
        // The window objects can be fetched without being shown, so asking for them here opens
        // none. The casts bring the four types to one for the list.
        for (QWidget* w :
            { static_cast<QWidget*>(staff(t)->ygglForm()), static_cast<QWidget*>(staff(t)->ygqjForm()),
                static_cast<QWidget*>(staff(t)->ygjcForm()), static_cast<QWidget*>(staff(t)->srtxForm()) })
            QVERIFY(!w->isVisible());
    }

    // Takes a record through the editor twice: first as a new employee with two photos, then as a
    // change after one picture file has gone. In between come the refusals and the photo buttons.
    void editorRoundTripWithPhotos()
    {
        TestProgram t;
        QVERIFY(t.start());
        QTemporaryDir pics;
        const QString p1 = pngFile(pics, "p1.png", 40, 30);
        const QString p4 = pngFile(pics, "p4.png", 20, 20);
        ui::signIn(t);
        TygglForm* list = employeeList(t);
        list->add();
        TygxxsForm* e = staff(t)->ygxxsForm();
        QVERIFY(e->isVisible());
        QVERIFY(e->isAdding());
        // A new record starts with defaults: male, 健康, today as birth date and no join date.
        QVERIFY(e->maleButton()->isChecked());
        QCOMPARE(e->field<QLineEdit>("健康状况")->text(), QStringLiteral("健康"));
        QCOMPARE(e->birthField()->dateValue(), QDate::currentDate());
        QVERIFY(e->joinField()->isEmptyDate());
        // The focus runs down the fields in their order, across the two columns.
        QCOMPARE(e->numberField()->nextInFocusChain(), e->nameField());
        QCOMPARE(e->femaleButton()->nextInFocusChain(), e->statusList());
        QCOMPARE(e->statusList()->nextInFocusChain(), e->birthField());

        // Refusals: blanks count as empty.
        e->numberField()->setText("  ");
        e->save();
        QCOMPARE(t.messages.last(), QStringLiteral("员工编号不能为空！"));
        e->numberField()->setText("h001");
        e->save();
        QCOMPARE(t.messages.last(), QStringLiteral("员工姓名不能为空！"));
        QVERIFY(e->isVisible());

        e->nameField()->setText(" 周敏 ");
        e->femaleButton()->setChecked(true);
        e->birthField()->setDateValue(QDate(1985, 4, 5));
        e->field<QLineEdit>("身份证号")->setText("110101198504051234");
        // Sets the text rather than an index, since a speciality may be typed that is not in the
        // list.
        e->field<QComboBox>("专业")->setEditText("高级护工");
        e->trainingField()->setDateValue(QDate(2023, 9, 1));
        // Places count from 0 here: index 0 is saved in 照片1 and index 3 in 照片4.
        QVERIFY(e->loadPhoto(0, p1));
        QVERIFY(e->loadPhoto(3, p4));
        QVERIFY(e->photoBox(0)->hasPicture());
        // A file the loader cannot read leaves the place empty with the loader's message.
        const QString junk = pics.filePath("bad.emf");
        // The temporary QFile creates an empty file and closes it at the end of the statement.
        QFile(junk).open(QIODevice::WriteOnly);
        t.messages.clear();
        QVERIFY(!e->loadPhoto(5, junk));
        QCOMPARE(t.messages.entries.size(), 1);
        QVERIFY(e->photoPath(5).isEmpty());
        e->save();
        QVERIFY(!e->isVisible());
        // 周敏 was typed with blanks around it. 健康 is the default, which the test never touched, so
        // defaults must be saved too.
        QCOMPARE(
            t.scalar(
                 "select [姓名]||'|'||[性别]||'|'||[出生日期]||'|'||[专业]||'|'||[健康状况]||'|'||[培训日期] "
                 "from [员工信息] where [编号]='h001'")
                .toString(),
            QStringLiteral("周敏|女|1985-04-05|高级护工|健康|2023-09-01"));
        QVERIFY(t.scalar("select [入职日期] from [员工信息]").isNull());
        // Places 2 and 6 must be empty text, since a null would turn the whole result null. The
        // failed load into place 6 has left no path behind.
        QCOMPARE(
            t.scalar("select [照片1]||'|'||[照片2]||'|'||[照片4]||'|'||[照片6] from [员工信息]").toString(),
            p1 + "||" + p4 + "|");
        // The list follows the save.
        QCOMPARE(ui::column(list->grid(), "编号"), QStringList({ "h001" }));

        // A number taken, whatever its case, is refused.
        list->add();
        // Differs from the stored h001 by a blank and by case, and must still be found taken.
        e->numberField()->setText(" H001");
        e->nameField()->setText("重复");
        e->save();
        QCOMPARE(t.messages.last(), QStringLiteral("重复的员工编号！"));
        QCOMPARE(t.count("员工信息"), 1);
        e->reject();

        // A moved photo: empty box, path kept and saved again; its double-click does nothing.
        QVERIFY(QFile::remove(p4));
        t.dm().ADODS_ygxx.setCurrentRow(0);
        list->modify();
        QVERIFY(!e->isAdding());
        // The number is the key the record is saved under, so it cannot be edited once the
        // employee exists.
        QVERIFY(!e->numberField()->isEnabled());
        QVERIFY(e->femaleButton()->isChecked());
        QVERIFY(e->joinField()->isEmptyDate());
        QCOMPARE(e->trainingField()->dateValue(), QDate(2023, 9, 1));
        QVERIFY(e->photoBox(0)->hasPicture());
        QVERIFY(!e->photoBox(3)->hasPicture());
        // The path outlives its file; otherwise saving an unrelated change would wipe the entry
        // for a picture that was merely moved.
        QCOMPARE(e->photoPath(3), p4);
        e->photoDoubleClicked(3);
        QVERIFY(!staff(t)->photoForm()->isVisible());
        // "获取照片" on an empty place by double-click; "清除照片" empties another.
        const QString p2 = pngFile(pics, "p2.png", 10, 10);
        // Stands in for the file dialog, which would stop the test. It stays in force for the
        // choose button further down.
        e->setPhotoChooser([&](QWidget*) { return p2; });
        e->photoDoubleClicked(1);
        QCOMPARE(e->photoPath(1), p2);
        e->clearPhoto(0);
        // The buttons under the photos work on the place last clicked; "放大照片" and "清除照片"
        // only where there is a photo.
        auto* choose = e->findChild<QPushButton*>("choosePhoto");
        auto* enlarge = e->findChild<QPushButton*>("enlargePhoto");
        auto* clear = e->findChild<QPushButton*>("clearPhoto");
        // Place 0 is the current one and has just been cleared, so neither button has a picture to
        // work on.
        QCOMPARE(e->currentPhoto(), 0);
        QVERIFY(!enlarge->isEnabled() && !clear->isEnabled());
        QTest::mouseClick(e->photoBox(4), Qt::LeftButton);
        QCOMPARE(e->currentPhoto(), 4);
        // The label counts from 1, so index 4 reads 照片5.
        QCOMPARE(e->findChild<QLabel*>("currentPhoto")->text(), QStringLiteral("照片5："));
        choose->click();
        QCOMPARE(e->photoPath(4), p2);
        QVERIFY(enlarge->isEnabled() && clear->isEnabled());
        // Enlarging opens the separate viewer window, which is closed again before the editor is
        // used further.
        enlarge->click();
        QVERIFY(staff(t)->photoForm()->isVisible());
        staff(t)->photoForm()->reject();
        clear->click();
        QVERIFY(e->photoPath(4).isEmpty());
        QVERIFY(!e->photoBox(4)->hasPicture());
        QVERIFY(!enlarge->isEnabled());
        e->trainingField()->setEmpty();
        e->save();
        // Place 1 was cleared, place 2 took p2 through the double-click, and place 4 keeps p4
        // although the file no longer exists.
        QCOMPARE(t.scalar("select [照片1]||'|'||[照片2]||'|'||[照片4] from [员工信息]").toString(),
            "|" + p2 + "|" + p4);
        // Emptying a date that was saved before has to turn the column back to null, not leave the
        // old day.
        QVERIFY(t.scalar("select [培训日期] from [员工信息]").isNull());
    }

    // The viewer takes the size of the picture and centres itself over the widget passed in.
    void viewerOpensAtThePicturesSize()
    {
        TestProgram t;
        QVERIFY(t.start());
        ui::signIn(t);
        TphotoForm* v = staff(t)->photoForm();
        QWidget over;
        over.resize(800, 600);
        v->showPicture(QImage(200, 100, QImage::Format_RGB32), &over);
        QCOMPARE(v->size(), QSize(200, 100));
        // The middle of 800 by 600: (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250.
        QCOMPARE(v->pos(), QPoint(300, 250));
        v->reject();
        // Wider than the widget below it: (800 - 900) / 2 would be -50, which puts the left edge
        // off the screen, so the position stops at 0.
        v->showPicture(QImage(900, 100, QImage::Format_RGB32), &over);
        QCOMPARE(v->pos(), QPoint(0, 250));
    }

    // Runs one import after another in the same window and the same table, so each count includes
    // the rows earlier steps left. The window stays open after a failure and closes after a
    // success.
    void importWindow()
    {
        TestProgram t;
        QVERIFY(t.start());
        ui::signIn(t);
        TygglForm* list = employeeList(t);
        TdrxyxxForm* w = staff(t)->drxyxxForm();
        // A path from an earlier use must be gone when the window is opened by its button, or the
        // wrong file could be imported.
        w->fileField()->setText("stale");
        tool(list->frame(), "import")->click();
        QVERIFY(w->isVisible());
        QVERIFY(w->fileField()->text().isEmpty());
        w->import();
        QCOMPARE(t.messages.last(), QStringLiteral("请选择导入员工的Execl文件！"));
        QString folder;
        // Returns an empty path, as a cancelled dialog does, and keeps the folder the dialog would
        // have started in. That folder must exist by then.
        w->setFileChooser([&](QWidget*, const QString& f) {
            folder = f;
            return QString();
        });
        w->chooseFile();
        QCOMPARE(folder, QDir(t.dir()).filePath("导入文件"));
        QVERIFY(QFileInfo(folder).isDir());

        // Not a workbook: a message and nothing written.
        const QString bad = QDir(folder).filePath("bad.xlsx");
        QFile b(bad);
        QVERIFY(b.open(QIODevice::WriteOnly));
        // Begins like a zip archive, which is what an xlsx file is, but has nothing valid behind
        // it. The extension and the first bytes alone must not be enough.
        b.write("PK\x03\x04 not really");
        b.close();
        w->fileField()->setText(bad);
        w->import();
        QCOMPARE(t.messages.last(), QStringLiteral("导入文件不是有效的Excel文件，或文件已损坏！"));
        QCOMPARE(t.count("员工信息"), 0);

        // A refused row is named; the rows before it stay and the list shows them.
        const QString csv = QDir(folder).filePath("staff.csv");
        QFile c(csv);
        QVERIFY(c.open(QIODevice::WriteOnly));
        // The heading is row 1, so e1 stands in row 4. It clashes with E1 because case is ignored;
        // E1 and E2 stay, and E4 is not reached.
        c.write("状态,编号,姓名\n待岗,E1,甲\n待岗,E2,乙\n待岗,e1,丙\n待岗,E4,丁\n");
        c.close();
        w->setFileChooser([&](QWidget*, const QString&) { return csv; });
        w->chooseFile();
        w->import();
        QVERIFY(t.messages.last().startsWith("第 4 行未能导入"));
        // The word comes from SQLite's own error text, which shows that the table's constraint
        // refused the row.
        QVERIFY(t.messages.last().contains("UNIQUE"));
        QCOMPARE(ui::column(list->grid(), "编号"), QStringList({ "E1", "E2" }));
        QVERIFY(w->isVisible());

        // A date that is no real day refuses its row the same way, its column named.
        const auto write = [&](const QByteArray& bytes) {
            // Truncating removes the previous content. The window still holds this path, so the
            // next import reads the new bytes without choosing the file again.
            QVERIFY(c.open(QIODevice::WriteOnly | QIODevice::Truncate));
            c.write(bytes);
            c.close();
        };
        // The first date is written in Chinese form and must be stored as 1980-03-05. 30 February
        // does not exist, so row 3 is refused and its column 5 named, after one row was imported.
        write("状态,编号,姓名,性别,出生日期\n待岗,E5,戊,女,1980年3月5日\n待岗,E6,己,女,2024-02-30\n");
        w->import();
        QCOMPARE(t.messages.last(),
            QStringLiteral("第 3 行未能导入，导入已停止（此前的 1 行已导入）：\n"
                           "第 5 列（出生日期）的“2024-02-30”不是有效的日期！"));
        QCOMPARE(t.scalar("select [出生日期] from [员工信息] where [编号]='E5'").toString(), "1980-03-05");

        // Bytes of no known text encoding: a message, nothing written.
        write("状态,编号,姓名\n待岗,E7,\xFF\xFE\xFF\n");
        w->import();
        QCOMPARE(
            t.messages.last(), QStringLiteral("导入文件不是UTF-8、UTF-16或GB18030编码的文本，无法读取！"));
        // E1 and E2 from the first file and E5 from the second.
        QCOMPARE(t.count("员工信息"), 3);

        // A full disk says so, and the rows of the import are not kept.
        QByteArray many("状态,编号,姓名\n");
        // A hundred rows of about 900 bytes come to some 90 KB, far more than two pages of
        // SQLite's usual 4 KB can take.
        for (int i = 0; i < 100; ++i)
            many += "待岗,F" + QByteArray::number(i) + "," + QByteArray(900, 'x') + "\n";
        write(many);
        const int pages = t.scalar("pragma page_count").toInt();
        // Letting the database grow by no more than two pages makes SQLite report a full disk
        // without filling a real one.
        t.db().execScript(QStringLiteral("pragma max_page_count = %1").arg(pages + 2));
        w->import();
        // Lifts the limit before anything is checked, so the later steps can write again.
        t.db().execScript("pragma max_page_count = 1073741823");
        QCOMPARE(t.messages.last(),
            QStringLiteral(
                "磁盘已满，数据未能写入：database or disk is full\n本次操作已全部撤销，没有保存任何数据。"));
        // A refused row keeps the rows before it, but a full disk undoes the whole import, so the
        // count is still 3.
        QCOMPARE(t.count("员工信息"), 3);
        QVERIFY(w->isVisible());

        // Only the heading: success, nothing new.
        QVERIFY(c.open(QIODevice::WriteOnly | QIODevice::Truncate));
        c.write("状态,编号,姓名\n");
        c.close();
        w->import();
        QCOMPARE(t.messages.last(), QStringLiteral("数据导入成功！"));
        QVERIFY(!w->isVisible());
        QCOMPARE(t.count("员工信息"), 3);
    }

    // Uses the real current date, because the window opens on the current month. The second half
    // moves to February, where the result does not depend on the day.
    void birthdayReminder()
    {
        TestProgram t;
        QVERIFY(t.start());
        const QDate today = QDate::currentDate();
        // The first exists in every month, so the birth date is valid whenever the test runs.
        const QString thisMonth = QDate(1980, today.month(), 1).toString("yyyy-MM-dd");
        employee(t, "E1", "在职", "女", "待岗", thisMonth, QVariant(), "");
        employee(t, "E2", "离职者", "女", "离职", thisMonth, QVariant(), "");
        employee(t, "E3", "二月", "男", "上工", "1984-02-29", QVariant(), "");
        ui::signIn(t);
        t.app().mainForm()->runCommand("birthdays");
        TsrtxForm* w = staff(t)->srtxForm();
        QCOMPARE(w->monthList()->currentText(), QString::number(today.month()));
        // Checks for the name instead of the whole list, since in February E3 would be listed as
        // well.
        QCOMPARE(ui::column(w->grid(), "姓名").contains("在职"), true);
        QVERIFY(!ui::column(w->grid(), "姓名").contains("离职者"));
        // The months start at index 0, so index 1 is February. count() then fills the list for the
        // chosen month.
        w->monthList()->setCurrentIndex(1);
        w->count();
        QCOMPARE(ui::column(w->grid(), "姓名"), QStringList({ "二月" }));
        QCOMPARE(ui::column(w->grid(), "生日"), QStringList({ "02-29" }));
        const ReportDocument doc(TsrtxreportForm::layout(2), t.dm().ADODS_srtx);
        QVERIFY(doc.pageTexts(0).contains("2月份生日提醒"));
        QVERIFY(doc.pageTexts(0).contains("记录数：1"));
        // The age changes with the day the test runs, so it is calculated here instead of being
        // written out.
        QVERIFY(
            doc.pageTexts(0).contains(QString::number(birthdays::calendarAge(QDate(1984, 2, 29), today))));
        // A month without birthdays.
        t.exec("delete from [员工信息] where [编号]='E3'");
        w->count();
        // An empty month must still give a page with its count, not a report without pages.
        const ReportDocument none(TsrtxreportForm::layout(2), t.dm().ADODS_srtx);
        QVERIFY(none.pageTexts(0).contains("记录数：0"));
    }

    // Compares two finished reports with stored reference texts, so all that goes into them has to
    // be fixed: rows, period, print time and the day the ages refer to.
    void rewardAndBirthdayReports()
    {
        TestProgram t;
        QVERIFY(t.start());
        // The two rows marked 不列出 lie one day before and one day after March. The other two lie on
        // its first and last day, so both ends of the period must be included.
        t.exec("insert into [员工奖惩] "
               "([日期],[员工编号],[员工姓名],[状态],[奖惩类型],[奖惩原因],[金额],[说明],[操作员],"
               "[合同号]) values"
               "('2024-02-29','H1','前月','新增','奖励','不列出',10,'','超级用户',''),"
               "('2024-03-01','H1','张桂兰','新增','奖励','家属表扬',200,'送锦旗','超级用户','010001'),"
               "('2024-03-31','H2','王芳','已结算','处罚','迟到',-50,'','超级用户',''),"
               "('2024-04-01','H2','王芳','新增','处罚','不列出',-10,'','超级用户','')");
        employee(t, "E1", "二月生", "女", "待岗", "1984-02-29", QVariant(), "");
        employee(t, "E2", "月底生", "男", "上工", "1990-02-28", QVariant(), "");
        ui::signIn(t);
        t.app().mainForm()->runCommand("rewards");
        TygjcForm* w = staff(t)->ygjcForm();
        w->frame()->field<DateField>("from")->setDateValue(QDate(2024, 3, 1));
        w->frame()->field<DateField>("to")->setDateValue(QDate(2024, 3, 31));
        w->query();
        // A fixed time for the report; the clock's time would differ from the reference on each
        // run.
        const QDateTime printed(QDate(2024, 4, 1), QTime(8, 5));
        ui::compareWithReference(
            ReportDocument(
                TygjcreportForm::layout(QDate(2024, 3, 1), QDate(2024, 3, 31), printed), t.dm().ADOQ_ygjc),
            __FILE__, "rewards_march.txt");

        // Ages on 28 February 2023: the 29 February birthday already counts, the 28th is the day itself.
        birthdays::fillMonth(t.dm(), 2, QDate(2023, 2, 28));
        // fillMonth writes the table, but an open query keeps its old rows until it is opened
        // again. On that day the two employees are 39 and 33.
        Query& q = t.dm().ADODS_srtx;
        q.close();
        q.open();
        ui::compareWithReference(
            ReportDocument(TsrtxreportForm::layout(2), q), __FILE__, "birthdays_february.txt");
    }

    // Starts with an empty month, then works on March 2024: filter, report, a new leave without an
    // end, setting the end, and the delete.
    void leaveListAndEditor()
    {
        TestProgram t;
        QVERIFY(t.start());
        employee(t, "E1", "张桂兰", "女", "待岗", "1975-03-08", QVariant(), "");
        // 首日 and 末日 fall on the first and last day of March, 前月 and 次月 one day outside, so the
        // query's two ends are both tested.
        t.exec("insert into [员工请假] ([员工编号],[员工姓名],[请假日期],[请假事由],[操作员]) values"
               "('E9','前月','2024-02-29','事假','超级用户'),('E9','首日','2024-03-01','病假','超级用户'),"
               "('E9','末日','2024-03-31','病假','超级用户'),('E9','次月','2024-04-01','事假','超级用户')");
        ui::signIn(t);
        t.app().mainForm()->runCommand("leave");
        TygqjForm* w = staff(t)->ygqjForm();
        // Nothing this month: modify and delete stay silent.
        t.messages.clear();
        w->modify();
        w->remove();
        QVERIFY(!staff(t)->ygqjsForm()->isVisible());
        QVERIFY(t.messages.entries.isEmpty());

        w->frame()->field<DateField>("from")->setDateValue(QDate(2024, 3, 1));
        w->frame()->field<DateField>("to")->setDateValue(QDate(2024, 3, 31));
        w->frame()->field<QLineEdit>("name")->setText("日");
        w->query();
        QCOMPARE(ui::column(w->grid(), "员工姓名"), QStringList({ "首日", "末日" }));
        // The layout gets a fixed print time, so that the text can match the stored reference.
        const ReportLayout layout = TygqjreportForm::layout(
            QDate(2024, 3, 1), QDate(2024, 3, 31), QDateTime(QDate(2024, 4, 1), QTime(8, 5)));
        ui::compareWithReference(ReportDocument(layout, t.dm().ADOQ_ygqj), __FILE__, "leave_march.txt");

        // A new leave through the picker, without an end: stored as null; the name filter stays.
        w->add();
        TygqjsForm* e = staff(t)->ygqjsForm();
        // Nothing has been picked yet, so the first of the editor's checks answers.
        e->save();
        QCOMPARE(t.messages.last(), QStringLiteral("请选择请假员工！"));
        e->pickEmployee();
        // The picker belongs to the customer windows and is shared with them, hence the check that
        // its title asks for an employee.
        TxzygForm* picker = CustomerWindows::of(t.app()).xzygForm();
        QVERIFY(picker->isVisible());
        QCOMPARE(picker->windowTitle(), QStringLiteral("选择员工"));
        // Takes the picker's current row, and the table holds just this one employee.
        picker->pickCurrent();
        QCOMPARE(e->nameField()->text(), QStringLiteral("张桂兰"));
        e->save();
        QCOMPARE(t.messages.last(), QStringLiteral("请输入请假事由！"));
        e->reasonField()->setText("探亲");
        e->fromField()->setDateValue(QDate(2024, 3, 15));
        e->save();
        QVERIFY(!e->isVisible());
        QCOMPARE(
            t.scalar("select count(*) from [员工请假] where [员工编号]='E1' and [销假日期] is null").toInt(),
            1);
        // 张桂兰 does not contain 日, so the new leave is saved but not shown until the name is
        // cleared.
        QCOMPARE(ui::column(w->grid(), "员工姓名"), QStringList({ "首日", "末日" }));
        w->frame()->field<QLineEdit>("name")->clear();
        w->query();
        // In order of date: the new leave of 15 March comes between the 1st and the 31st.
        QCOMPARE(ui::column(w->grid(), "员工姓名"), QStringList({ "首日", "张桂兰", "末日" }));
        t.dm().ADOQ_ygqj.setCurrentRow(1);
        w->modify();
        // A null end must come back as an empty field, not as some default day that the next save
        // would store.
        QVERIFY(e->untilField()->isEmptyDate());
        e->untilField()->setDateValue(QDate(2024, 3, 20));
        e->save();
        QCOMPARE(t.scalar("select [销假日期]||[操作员] from [员工请假] where [员工编号]='E1'").toString(),
            QStringLiteral("2024-03-20超级用户"));

        // Deleting after the question: the row goes, and the delete is published for the lists.
        t.dm().ADOQ_ygqj.setCurrentRow(1);
        // Attached just before the delete, so the one commit counted below cannot be the earlier
        // save.
        ChangeRecorder changes(t.db());
        w->remove();
        QCOMPARE(t.messages.last(), QStringLiteral("确定删除该请假记录吗？"));
        QCOMPARE(t.count("员工请假", "[员工编号]='E1'"), 0);
        QCOMPARE(ui::column(w->grid(), "员工姓名"), QStringList({ "首日", "末日" }));
        QCOMPARE(changes.commits.size(), 1);
        QVERIFY(touches(changes.commits.first(), Subject::Leave, "E1"));
    }

    // The same rewards are reached from two sides with different rules. The customer desk refuses
    // to touch settled entries and fills in caregiver and contract; the list window may change
    // settled entries and leaves the contract empty.
    void rewardsFromListAndDesk()
    {
        TestProgram t;
        QVERIFY(t.start());
        rows::addCustomer(t, {});
        employee(t, "H001", "李秀英", "女", "上工", "1980-01-01", QVariant(), "");
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        // Dated today, so the list window shows both as soon as it opens, without a period being
        // set.
        t.exec("insert into [员工奖惩] "
               "([日期],[员工编号],[员工姓名],[状态],[奖惩类型],[奖惩原因],[金额],[合同号]) values"
               "(:d,'H001','李秀英','已结算','奖励','表扬',100,'010001'),"
               "(:d,'H002','王芳','新增','处罚','迟到',-20,'')",
            { { "d", today } });
        // Signing in returns the desk, and choosing the contract afterwards fills its detail tabs.
        CustomerDesk* desk = ui::signIn(t);
        ui::choose(desk, "010001");

        // Desk: a settled entry cannot be changed there.
        desk->detailQuery(CustomerDesk::Rewards).setCurrentRow(0);
        desk->runCommand("editReward");
        QCOMPARE(t.messages.last(), QStringLiteral("该奖惩记录已结算，不能再修改！"));
        desk->runCommand("deleteReward");
        QCOMPARE(t.messages.last(), QStringLiteral("该奖惩记录已结算，不能再删除！"));
        QCOMPARE(t.count("员工奖惩"), 2);

        // Desk "增加": the desk's caregiver and contract; listed first on the tab.
        desk->runCommand("addReward");
        // The desk and the list window open the same editor object, so this pointer serves the
        // whole test.
        TygjcsForm* e = staff(t)->ygjcsForm();
        QVERIFY(e->isVisible());
        QCOMPARE(e->nameField()->text(), QStringLiteral("李秀英"));
        // No type is preselected; the operator has to decide between reward and penalty, and
        // saving without a choice is refused.
        QCOMPARE(e->typeList()->currentIndex(), -1);
        e->reasonField()->setText("投诉");
        e->save();
        QCOMPARE(t.messages.last(), QStringLiteral("请选择奖惩类型！"));
        e->typeList()->setCurrentIndex(e->typeList()->findText("处罚"));
        e->amountField()->setValue(-50);
        e->save();
        QVERIFY(!e->isVisible());
        // The parts run together: -50.0, then 010001, H001 and 新增. The employee and the contract
        // came from the desk, not from the test's input.
        QCOMPARE(
            t.scalar("select [金额]||[合同号]||[员工编号]||[状态] from [员工奖惩] where [奖惩原因]='投诉'")
                .toString(),
            QStringLiteral("-50.0010001H001新增"));
        QCOMPARE(
            desk->detailQuery(CustomerDesk::Rewards).value(0, "奖惩原因").toString(), QStringLiteral("投诉"));

        // The list window changes settled entries; its own entries carry no contract.
        t.app().mainForm()->runCommand("rewards");
        TygjcForm* w = staff(t)->ygjcForm();
        // The two rows inserted at the start and the one added from the desk.
        QCOMPARE(w->grid()->model()->rowCount(), 3);
        w->frame()->field<QLineEdit>("name")->setText("王");
        setChoice(w->frame(), "type", "奖励");
        // setCurrentIndex does not send activated, the signal for a choice made by the operator,
        // so it is sent by hand. The search it starts must leave out the name 王, or 李秀英's 表扬 would
        // not be found.
        emit w->frame()->field<QComboBox>("type")->activated(1);
        QCOMPARE(ui::column(w->grid(), "奖惩原因"), QStringList({ "表扬" })); // by type only
        setChoice(w->frame(), "type", "所有类型");
        setChoice(w->frame(), "status", "新增");
        w->query(); // now the name too
        QCOMPARE(ui::column(w->grid(), "奖惩原因"), QStringList({ "迟到" }));
        setChoice(w->frame(), "status", "所有状态");
        w->frame()->field<QLineEdit>("name")->clear();
        w->query();
        // With the filters gone, row 0 is the settled 表扬 entry that the desk refused to change.
        t.dm().ADOQ_ygjc.setCurrentRow(0);
        w->modify();
        QCOMPARE(e->reasonField()->text(), QStringLiteral("表扬"));
        e->amountField()->setValue(80);
        e->save();
        // The amount changes while the entry stays settled; editing must not set it back to 新增.
        QCOMPARE(t.scalar("select [金额]||[状态] from [员工奖惩] where [奖惩原因]='表扬'").toString(),
            QStringLiteral("80.0已结算"));
        w->add();
        // The editor was last used for another entry, so its fields have to be emptied for a new
        // one.
        QVERIFY(e->nameField()->text().isEmpty());
        e->pickEmployee();
        CustomerWindows::of(t.app()).xzygForm()->pickCurrent();
        e->typeList()->setCurrentIndex(0);
        // Blanks alone are refused as a missing reason, although employee and type are both set.
        e->reasonField()->setText("  ");
        e->save();
        QCOMPARE(t.messages.last(), QStringLiteral("请输入奖惩原因！"));
        e->reasonField()->setText("全勤");
        e->save();
        // No desk was involved, so there is no contract to store with the entry.
        QCOMPARE(t.scalar("select [合同号] from [员工奖惩] where [奖惩原因]='全勤'").toString(), QString());
        QCOMPARE(w->grid()->model()->rowCount(), 4);
        const QDate d = QDate::currentDate();
        // The period goes into the layout alone. The rows come from the query as it stands, so all
        // four entries dated today are counted although the period says March 2024.
        const ReportLayout layout = TygjcreportForm::layout(
            QDate(2024, 3, 1), QDate(2024, 3, 31), QDateTime(QDate(2024, 4, 1), QTime(8, 5)));
        const ReportDocument doc(layout, t.dm().ADOQ_ygjc);
        QCOMPARE(doc.pageCount(), 1);
        // Amounts are printed with two decimals, and a penalty keeps its minus sign.
        QVERIFY(doc.pageTexts(0).contains("-50.00"));
        QVERIFY(doc.pageTexts(0).contains("记录数：4"));
        Q_UNUSED(d);
    }
};

// Windows need a full QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestStaffWindows)
#include "test_staff_windows.moc"
