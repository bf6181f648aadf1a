/*
 * Drives the settings window as an operator would, through its buttons, grids and three editors,
 * and checks the messages, the grids and the stored rows. Each test starts its own program; all
 * but the reminder test sign in first and open the window through the main form's command. Changes
 * are followed beyond the window as well: into the customer archive, the published commits, print
 * previews, exported files and the reminder shown at sign-in.
 */
#include "customers/TkhzlForm.h"
#include "customers/customer_commands.h"
#include "fees/TmrtxForm.h"
#include "fees/fee_commands.h"
#include "maint/ThljbszForm.h"
#include "maint/TsjzdsForm.h"
#include "maint/TtsfyszForm.h"
#include "maint/TxtszForm.h"
#include "maint/settings_commands.h"
#include "maint/system_settings.h"
#include "print/TQorinPreview.h"
#include "support/change_recorder.h"
#include "support/customer_rows.h"
#include "support/window_support.h"
#include "ui/fields.h"
#include <QApplication>
#include <QCheckBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

// The settings window with its four tabs and three editors, and what other windows see of it.
class TestSettingsWindow : public QObject {
    Q_OBJECT

    static TxtszForm* settings(TestProgram& t)
    {
        // The command goes through the main form, so callers sign in first. A window that did not
        // open comes back as null, which they check before using it.
        t.app().mainForm()->runCommand("settings");
        TxtszForm* w = SettingsWindows::of(t.app()).xtszForm();
        return w->isVisible() ? w : nullptr;
    }

private slots:
    void careCategoriesTab()
    {
        TestProgram t;
        QVERIFY(t.start());
        // Rows the fixture may bring along are removed, so the grid contents can be compared as
        // complete lists.
        t.exec("delete from [护理类别信息]");
        t.exec("insert into [护理类别信息] values('一级护理',180,20,'')");
        ui::signIn(t);
        TxtszForm* w = settings(t);
        QVERIFY(w);
        QCOMPARE(w->tabs()->currentIndex(), 0);
        QCOMPARE(w->tabs()->count(), 4);
        ThljbszForm* e = SettingsWindows::of(t.app()).hljbszForm();
        w->button("addCategory")->click();
        QVERIFY(e->isVisible() && e->nameField()->isEnabled());
        // The blanks around the name are cut off before the comparison, so this counts as the
        // existing category. The refusal leaves the editor open for a correction.
        e->nameField()->setText(" 一级护理 ");
        e->okButton()->click();
        QCOMPARE(t.messages.last(), QStringLiteral("护理类别名称不能重复！"));
        QVERIFY(e->isVisible());
        e->nameField()->setText("特级护理");
        e->careFeeField()->setValue(320);
        e->managementFeeField()->setValue(30);
        e->okButton()->click();
        QVERIFY(!e->isVisible());
        QCOMPARE(ui::column(w->categoryGrid(), "护理类别"), QStringList({ "一级护理", "特级护理" }));

        // Double-click opens the category with its name locked; the new fees show at once.
        w->categoryGrid()->query()->setCurrentRow(0);
        // The signal is emitted directly, without a mouse click that would move the selection, so
        // the current row has to be set first.
        emit w->categoryGrid()->rowActivated(0);
        QVERIFY(e->isVisible() && !e->nameField()->isEnabled());
        QCOMPARE(e->careFeeField()->value(), 180.0);
        e->careFeeField()->setValue(190);
        e->okButton()->click();
        QCOMPARE(ui::column(w->categoryGrid(), "日护理费"), QStringList({ "190.00", "320.00" }));

        // The customer archive offers the new category the next time it opens.
        w->reject();
        // The settings window is closed before the archive opens, and the archive's list must
        // include a category that was added after the program started.
        t.app().mainForm()->runCommand("archive");
        LookupCombo* categories = CustomerWindows::of(t.app()).khzlForm()->careCategoryList();
        QVERIFY(categories->findText("特级护理") > 0);
        CustomerWindows::of(t.app()).khzlForm()->reject();

        w = settings(t);
        // One answer is queued, a refusal. The second click finds none queued and goes through, so
        // an unqueued question counts as confirmed.
        t.messages.answers = { false };
        w->button("deleteCategory")->click();
        QCOMPARE(t.messages.last(), QStringLiteral("确定删除该收费标准吗？"));
        QCOMPARE(t.count("护理类别信息"), 2);
        // Recording starts after the refused attempt, so the one commit expected comes from the
        // confirmed delete.
        ChangeRecorder changes(t.db());
        w->button("deleteCategory")->click();
        QCOMPARE(t.count("护理类别信息"), 1);
        // The delete is published like any other write of the settings.
        QCOMPARE(changes.commits.size(), 1);
        QVERIFY(touches(changes.commits.first(), Subject::Settings, "护理类别信息"));
        QCOMPARE(w->categoryGrid()->model()->rowCount(), 1);
    }

    void specialFeesTab()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.exec("delete from [特殊费用信息]");
        t.exec("insert into [特殊费用信息] values('02','陪诊',80,'')");
        ui::signIn(t);
        TxtszForm* w = settings(t);
        QVERIFY(w);
        TtsfyszForm* e = SettingsWindows::of(t.app()).tsfyszForm();
        w->button("addFee")->click();
        e->codeField()->setText("02");
        e->itemField()->setText("理发");
        e->okButton()->click();
        QCOMPARE(t.messages.last(), QStringLiteral("费用编码不能重复！"));
        e->codeField()->setText("01");
        // A name of blanks counts as empty. The code is corrected first, since a duplicate code
        // would be reported instead.
        e->itemField()->setText(" ");
        e->okButton()->click();
        QCOMPARE(t.messages.last(), QStringLiteral("费用名称不能为空！"));
        e->itemField()->setText("理发");
        e->priceField()->setValue(25);
        e->okButton()->click();
        QVERIFY(!e->isVisible());
        // The new fee was added last but is listed first, because the grid is ordered by code.
        QCOMPARE(ui::column(w->feeGrid(), "编码"), QStringList({ "01", "02" }));
        w->feeGrid()->query()->setCurrentRow(1);
        w->button("modifyFee")->click();
        QVERIFY(!e->codeField()->isEnabled());
        QCOMPARE(e->itemField()->text(), QStringLiteral("陪诊"));
        e->priceField()->setValue(90);
        e->okButton()->click();
        QCOMPARE(ui::column(w->feeGrid(), "价格"), QStringList({ "25.00", "90.00" }));
        // The current row is still the second one after the edit, so the delete takes fee 02 and
        // leaves 01.
        w->button("deleteFee")->click();
        QCOMPARE(t.messages.last(), QStringLiteral("确定删除该特殊费用吗？"));
        QCOMPARE(ui::column(w->feeGrid(), "编码"), QStringList({ "01" }));
    }

    void lookupListsTab()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.exec("delete from [事故类别]");
        ui::signIn(t);
        TxtszForm* w = settings(t);
        QVERIFY(w);
        QCOMPARE(w->listTree()->topLevelItemCount(), 20);
        QCOMPARE(w->selectedListName(), QStringLiteral("本人成分"));
        QCOMPARE(w->listGrid()->visibleFields(), QStringList({ "内容" }));

        // Looked up by name, so the test does not depend on the order of the lists.
        const int education = int(systemsettings::lookupListNames().indexOf("学历"));
        w->selectList(education);
        QCOMPARE(w->selectedListName(), QStringLiteral("学历"));
        const int before = w->listGrid()->model()->rowCount();
        TsjzdsForm* e = SettingsWindows::of(t.app()).sjzdsForm();
        // The blank text is refused and leaves the editor open, " 博士后 " is trimmed and stored, and
        // the third text is stored although it repeats the second. Unlike categories and fees,
        // entries may be duplicates, so one message and two new rows are expected.
        for (const char* text : { "  ", " 博士后 ", "博士后" }) {
            w->button("addEntry")->click();
            QCOMPARE(e->heading()->text(), QStringLiteral("学历"));
            e->entryField()->setText(QString::fromUtf8(text));
            e->okButton()->click();
        }
        QCOMPARE(t.messages.texts(), QStringList({ "项目名称不能为空！" }));
        QCOMPARE(e->isVisible(), false);
        QStringList shown = ui::column(w->listGrid(), "内容");
        QCOMPARE(shown.size(), before + 2);
        QCOMPARE(shown.mid(before), QStringList({ "博士后", "博士后" }));

        // Picks the second of two entries with the same text. Only that one may change, so a row
        // has to be identified by more than its content.
        w->listGrid()->query()->setCurrentRow(before + 1);
        emit w->listGrid()->rowActivated(before + 1);
        QCOMPARE(e->entryField()->text(), QStringLiteral("博士后"));
        e->entryField()->setText("博士");
        e->okButton()->click();
        QCOMPARE(ui::column(w->listGrid(), "内容").mid(before), QStringList({ "博士后", "博士" }));
        w->button("deleteEntry")->click();
        QCOMPARE(t.messages.last(), QStringLiteral("确定删除该项目吗？"));
        // One of the two added entries is left. The delete took a single row even though both
        // texts begin alike.
        QCOMPARE(t.count("学历", "[内容] like '博士%'"), 1);

        // An empty list: modifying and deleting do nothing.
        w->selectList(int(systemsettings::lookupListNames().indexOf("事故类别")));
        t.messages.clear();
        w->button("modifyEntry")->click();
        w->button("deleteEntry")->click();
        QVERIFY(t.messages.entries.isEmpty());
        QVERIFY(!e->isVisible());
        w->reject();
        // Closing the window also closes the datasets behind its grids, so none is left holding
        // old rows.
        QVERIFY(!t.dm().ADODS_xl.isOpen() && !t.dm().ADODS_hllbxx.isOpen());
    }

    void everyListPrintsAndExports()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.exec("delete from [护理类别信息]");
        t.exec("insert into [护理类别信息] values('一级护理',180,20,'')");
        t.exec("insert into [护理类别信息] values('特级护理',320,30,'夜间加护')");
        t.exec("delete from [特殊费用信息]");
        t.exec("insert into [特殊费用信息] values('02','陪诊',80,'')");
        ui::signIn(t);
        TxtszForm* w = settings(t);
        QVERIFY(w);
        w->selectList(int(systemsettings::lookupListNames().indexOf("学历")));
        // One row for each tab with its grid, its two buttons and the title expected. The last
        // title contains the name of the list selected above.
        const struct {
            DataGrid* grid;
            const char* print;
            const char* save;
            QString title;
        } lists[] = { { w->categoryGrid(), "printCategories", "exportCategories", "护理收费标准" },
            { w->feeGrid(), "printFees", "exportFees", "特殊服务费" },
            { w->listGrid(), "printEntries", "exportEntries", "数据字典：学历" } };
        for (const auto& l : lists) {
            QVERIFY(l.grid->model()->rowCount() > 0);
            QVERIFY(w->button(l.print) && w->button(l.save));
            // The preview is found as the top-level window that was not there before the click, so
            // the snapshot has to be taken first.
            const QList<QWidget*> before = QApplication::topLevelWidgets();
            w->button(l.print)->click();
            TQorinPreview* preview = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (!before.contains(top))
                    preview = qobject_cast<TQorinPreview*>(top);
            QVERIFY2(preview, qPrintable(l.title));
            QCOMPARE(preview->document().layout().title, l.title);
            QTemporaryDir dir;
            // The export is called with a path, so no file dialog has to be answered.
            QVERIFY(w->exportList(*l.grid, dir.filePath("list.csv")));
            ui::verifyPrintedAndExported(
                l.grid, preview->document(), dir.filePath("list.csv"), QStringList {});
            preview->close();
        }
        // Ctrl+P prints the list of the tab shown.
        w->tabs()->setCurrentIndex(1);
        w->activateWindow();
        // A key press reaches the shortcut only while the window is active, and activation by the
        // window system takes a moment.
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->feeGrid()->setFocus();
        // A fresh snapshot: a preview closed above may still exist, and comparing with the old
        // list could mistake it for the new one.
        const QList<QWidget*> before = QApplication::topLevelWidgets();
        QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
        TQorinPreview* preview = nullptr;
        const auto opened = [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (!before.contains(top))
                    preview = qobject_cast<TQorinPreview*>(top);
            return preview != nullptr;
        };
        QTRY_VERIFY(opened()); // the button is pressed for a moment first
        QCOMPARE(preview->document().layout().title, QStringLiteral("特殊服务费"));
        preview->close();
        w->reject();
    }

    void reminderSwitchDecidesTheSignInReminder_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void reminderSwitchDecidesTheSignInReminder()
    {
        QFETCH(bool, on);
        TestProgram t;
        QVERIFY(t.start());
        // Paid up until today, so the reminder has a customer to show and its absence can only
        // come from the switch.
        rows::addCustomer(t, { .paidUp = QDate::currentDate().toString("yyyy-MM-dd") });
        // Stores the opposite of the wanted value. For "on" the row starts at 0 and must end at 1,
        // so a save that does nothing would be noticed.
        t.exec("update [系统参数] set [每日提醒]=:m", { { "m", on ? 0 : 1 } });
        // Opened directly, since nobody has signed in yet: the sign-in below is the one under test
        // and must come after the save.
        TxtszForm* w = SettingsWindows::of(t.app()).xtszForm();
        w->openFromMain();
        QCOMPARE(w->reminderBox()->isChecked(), !on);
        w->reminderBox()->setChecked(on);
        w->button("saveParameters")->click();
        QCOMPARE(t.messages.last(), QStringLiteral("系统参数保存成功！"));
        QCOMPARE(t.messages.entries.last().kind, Messages::Exclamation);
        QVERIFY(w->isVisible());
        QCOMPARE(t.scalar("select [每日提醒] from [系统参数]").toInt(), on ? 1 : 0);
        w->button("close")->click();
        t.signIn();
        QCOMPARE(FeeWindows::of(t.app()).mrtxForm()->isVisible(), on);
        FeeWindows::of(t.app()).mrtxForm()->hide();
        // Opening the window again makes the box show the stored value, not the one left from the
        // click.
        t.app().mainForm()->runCommand("settings");
        QCOMPARE(SettingsWindows::of(t.app()).xtszForm()->reminderBox()->isChecked(), on);
    }
};

// The tests show windows and send key presses, so this main creates a full widget application.
QTEST_MAIN(TestSettingsWindow)
#include "test_settings_window.moc"
