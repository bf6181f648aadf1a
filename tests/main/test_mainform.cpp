/*
 * Drives the whole program through its main window and checks what an operator sees and can reach.
 * Tests that need the program build a TestProgram, start it, sign in where the case needs an
 * operator, press real buttons or menu actions, and then read the recorded messages, the open
 * windows or the grid. The guarded commands are not listed by hand: they are gathered from the
 * same toolbar, page and menu tables the window is checked against, and paired with the expected
 * refusals. Recorded messages accumulate, so a test clears them before it checks a new press.
 */
#include "app/TsrfForm.h"
#include "auth/TLoginForm.h"
#include "auth/TchangemmForm.h"
#include "auth/TczszForm.h"
#include "auth/TreloginForm.h"
#include "auth/TuserinfoForm.h"
#include "auth/auth_commands.h"
#include "support/fixture.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/list_frame.h"
#include "ui/main/ConsultationPage.h"
#include "ui/main/CustomerDesk.h"
#include "ui/main/NavigationPicture.h"
#include "ui/main/TmainForm.h"
#include "ui/main/main_commands.h"
#include "ui/main/navigation.h"
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

// Records the URLs the main window asks the platform to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // In order of arrival; a test that presses twice clears the list in between so that its second
    // comparison sees just the new URL.
    QList<QUrl> urls;
public slots:
    // Called by name through QDesktopServices::setUrlHandler, so it has to stay a slot taking one
    // QUrl, and renaming it means changing the string passed there.
    void open(const QUrl& u) { urls.append(u); }
};

// The main window: navigation, picture-button layout, every guarded command, menu, help and exit.
class TestMainForm : public QObject {
    Q_OBJECT

    // Every guarded place (toolbar button, page button, menu entry) with the message an operator
    // without the permission gets.
    struct Guarded {
        // Used in a failure message to tell apart places that run the same command, for example a
        // toolbar button and a menu entry.
        QString where;
        // Holds a bare pointer to a button or action of the window, so it may be called only while
        // the TestProgram that owns that window is alive.
        std::function<void()> press;
        QString denial;
    };

    // Serves twice: as the lookup for expected refusals and, through its keys, as the full list of
    // functions that can be granted to an operator. The texts are written out because they do not
    // follow one pattern: 续交费用 gets 操作 appended, 上下工查询 gets nothing, and 操作权限 gets 设置. A new
    // guarded function needs a row here, or guardedPlaces reports it as having no denial.
    static const QHash<QString, QString>& denials()
    {
        // Function name → denial message, as the operator reads it.
        static const QHash<QString, QString> d {
            { "上下工查询", "对不起，您无权进行上下工查询！" },
            { "增加客户信息", "对不起，您无权进行增加客户信息！" },
            { "续交费用", "对不起，您无权进行续交费用操作！" },
            { "客户结算", "对不起，您无权进行客户结算操作！" },
            { "客户欠费提醒", "对不起，您无权进行客户欠费提醒！" },
            { "系统设置", "对不起，您无权进行系统设置操作！" },
            { "客户档案", "对不起，您无权进行客户档案操作！" },
            { "客户缴费统计", "对不起，您无权进行客户缴费统计！" },
            { "特殊服务统计", "对不起，您无权进行特殊服务统计！" },
            { "经营概况", "对不起，您无权进行经营概况操作！" },
            { "客户护理统计", "对不起，您无权进行客户护理统计！" },
            { "预支工资", "对不起，您无权进行预支工资操作！" },
            { "支付工资", "对不起，您无权进行支付工资操作！" },
            { "护工领取工资", "对不起，您无权进行护工领取工资操作！" },
            { "领取工资统计", "对不起，您无权进行领取工资统计操作！" },
            { "员工管理", "对不起，您无权进行员工管理操作！" },
            { "员工请假", "对不起，您无权进行员工请假操作！" },
            { "员工奖惩", "对不起，您无权进行员工奖惩操作！" },
            { "生日提醒", "对不起，您无权进行生日提醒操作！" },
            { "货品档案", "对不起，您无权进行货品档案操作！" },
            { "入库管理", "对不起，您无权进行入库管理操作！" },
            { "出库管理", "对不起，您无权进行出库管理操作！" },
            { "出入库统计", "对不起，您无权进行出入库统计操作！" },
            { "操作权限", "对不起，您无权进行操作权限设置！" },
            { "数据备份", "对不起，您无权进行数据备份操作！" },
            { "数据恢复", "对不起，您无权进行数据恢复操作！" },
            { "数据压缩", "对不起，您无权进行数据压缩操作！" },
            { "数据清理", "对不起，您无权进行数据清理操作！" },
        };
        return d;
    }

    // Walks the toolbar, both columns of each button page and the menus, and keeps the places
    // whose command has a check. A command reachable from several places yields one entry for
    // each, since each has to be guarded. The order is toolbar, pages, menus.
    static QList<Guarded> guardedPlaces(TmainForm* w)
    {
        QList<Guarded> out;
        // QVERIFY2 returns from this lambda only: a failure is recorded and the place is left out,
        // while the walk goes on to the next one.
        auto add = [&](const QString& where, const QString& id, std::function<void()> press) {
            const MainCommand* c = findMainCommand(id);
            QVERIFY2(c, qPrintable(id));
            if (c->guard == MainCommand::NoCheck)
                return;
            // The super-user check has one fixed text whatever the command; other checks are
            // looked up by the command's function name, not by its id or caption.
            const QString denial = c->guard == MainCommand::SuperUserCheck
                ? QStringLiteral("对不起，只有超级用户可以进行此操作！")
                : denials().value(c->function);
            // value() gives an empty string for an unknown function, so this catches a command
            // whose function has no row in denials().
            QVERIFY2(!denial.isEmpty(), qPrintable(c->function));
            out.append({ where, std::move(press), denial });
        };
        for (const auto& p : toolbarPlaces()) {
            QToolButton* b = w->toolbarButton(p.id);
            add("toolbar " + p.caption, p.id, [b] { b->click(); });
        }
        for (const auto& bp : buttonPages())
            for (const auto* col : { &bp.left, &bp.right })
                for (const auto& p : *col) {
                    QToolButton* b = w->pageButton(p.id);
                    add("page " + p.caption, p.id, [b] { b->click(); });
                }
        for (const auto& m : menus())
            for (const auto& e : m.entries) {
                QAction* a = w->menuAction(e.id);
                add("menu " + m.title + " " + e.caption, e.id, [a] { a->trigger(); });
            }
        return out;
    }

    // Creates an operator holding just the permissions in allowed, none by default, and signs in
    // as that operator. The callers have already started the program, so the new name is put into
    // the login form's list by hand before signing in.
    static void signInAs(TestProgram& t, const QString& name, const QStringList& allowed = {})
    {
        t.addOperator(name, "pw", allowed);
        t.app().loginForm()->operatorList()->addItem(name);
        t.signIn(name, "pw");
    }

private slots:
    // Supplies the rows for navigationHitTable, which Qt Test finds by the _data suffix and runs
    // once per row. The expected item counts from 0, and -1 means the point hits nothing.
    void navigationHitTable_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("item");
        // The rows pin both sides of each limit they test. Horizontally an item covers x 10 to 176
        // inclusive. Vertically item n, counted from 0, covers 51 + 80n to 94 + 80n inclusive:
        // item 1 is 131 to 174, item 4 is 371 to 414. The row names count items from 1.
        QTest::newRow("left of the items") << 5 << 70 << -1;
        QTest::newRow("left edge") << 10 << 70 << 0;
        QTest::newRow("right edge") << 176 << 70 << 0;
        QTest::newRow("right of the items") << 180 << 70 << -1;
        QTest::newRow("above item 1") << 100 << 50 << -1;
        QTest::newRow("item 1 top") << 100 << 51 << 0;
        QTest::newRow("item 1 bottom") << 100 << 94 << 0;
        QTest::newRow("below item 1") << 100 << 95 << -1;
        QTest::newRow("between items") << 100 << 100 << -1;
        QTest::newRow("above item 2") << 100 << 130 << -1;
        QTest::newRow("item 2 top") << 100 << 131 << 1;
        QTest::newRow("item 2 bottom") << 100 << 174 << 1;
        QTest::newRow("below item 2") << 100 << 175 << -1;
        QTest::newRow("item 3 top") << 100 << 211 << 2;
        QTest::newRow("item 3 bottom") << 100 << 254 << 2;
        QTest::newRow("below item 3") << 100 << 255 << -1;
        QTest::newRow("above item 4") << 100 << 290 << -1;
        QTest::newRow("item 4 top") << 100 << 291 << 3;
        QTest::newRow("item 4 bottom") << 100 << 334 << 3;
        QTest::newRow("item 5 top") << 100 << 371 << 4;
        QTest::newRow("item 5 bottom") << 100 << 414 << 4;
        QTest::newRow("below item 5") << 100 << 415 << -1;
        QTest::newRow("item 5 left edge out") << 9 << 400 << -1;
        QTest::newRow("item 5 right edge out") << 177 << 400 << -1;
    }
    void navigationHitTable()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, item);
        QCOMPARE(navigation::itemAt(x, y), item);
    }

    // Clicks the picture itself, so the hit table, the page switch and the highlight are checked
    // together; all three indexes must agree after each click.
    void pressingTheNavigationPictureChangesPageAndHighlight()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        TmainForm* w = t.app().mainForm();
        NavigationPicture* nav = w->navigationPicture();
        QCOMPARE(nav->size(), QSize(186, 442));
        QCOMPARE(w->currentPage(), 0);
        QCOMPARE(nav->highlighted(), 0);
        // Kept as an image of the first item's highlight, to be compared with another item's
        // picture at the end.
        const QImage first = nav->currentPicture().toImage();
        // The presses build on one another: a click that misses expects the page of the press
        // before it. After (100, 131) opens page 1, the gap at (100, 100) and the margins at x 5
        // and x 180 must leave page 1 in place, and (100, 50) must leave page 4.
        const struct {
            QPoint at;
            int page;
        } presses[] = { { { 100, 131 }, 1 }, { { 100, 100 }, 1 }, { { 5, 250 }, 1 }, { { 180, 250 }, 1 },
            { { 10, 254 }, 2 }, { { 176, 291 }, 3 }, { { 100, 414 }, 4 }, { { 100, 50 }, 4 },
            { { 100, 51 }, 0 } };
        for (const auto& p : presses) {
            QTest::mouseClick(nav, Qt::LeftButton, {}, p.at);
            QCOMPARE(w->currentPage(), p.page);
            QCOMPARE(nav->highlighted(), p.page);
            QCOMPARE(w->pages()->currentIndex(), p.page);
        }
        // Each item has a picture of its own.
        QTest::mouseClick(nav, Qt::LeftButton, {}, { 100, 300 });
        // The click at y 300 lies within 291 to 334, so item 3 is highlighted and its picture must
        // differ from that of item 0.
        QVERIFY(nav->currentPicture().toImage() != first);
        // Object names count from 1 while page indexes count from 0, so index 3 is page4.
        QCOMPARE(w->pages()->currentWidget()->objectName(), QStringLiteral("page4"));
    }

    // Checks the column arithmetic first on plain numbers, then that the real buttons land where
    // it says.
    void pictureButtonsAreCentredInTwoColumns()
    {
        // Two buttons with a gap of one button width take 3 * 162 = 486. The rest is halved with
        // the fraction dropped: (801 - 486) / 2 = 157, and the right column starts two widths
        // further, at 157 + 324 = 481.
        const auto c = navigation::buttonColumns(801, 162);
        QCOMPARE(c.left, 157);
        QCOMPARE(c.right, 481);
        QCOMPARE(navigation::buttonColumns(800, 162).left, 157); // (800 - 486) / 2 = 157
        // The narrowest width that holds both columns, with no margin left.
        QCOMPARE(navigation::buttonColumns(486, 162).left, 0);

        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        TmainForm* w = t.app().mainForm();
        // Leaves any maximised state first, so that the size set next is the one in force.
        w->showNormal();
        w->resize(1200, 760);
        // Called directly so that the positions below do not depend on when the resize event
        // arrives.
        w->layoutPageButtons();
        // The columns are centred in the page stack, so its own width counts and not the 1200
        // given to the window.
        const int W = w->pages()->width();
        const auto cols = navigation::buttonColumns(W, 162);
        for (const auto& bp : buttonPages()) {
            for (int k = 0; k < bp.left.size(); ++k) {
                QToolButton* b = w->pageButton(bp.left[k].id);
                QCOMPARE(b->size(), QSize(162, 50));
                // pos() is relative to the parent, so this means a place on the page only together
                // with the parent check that follows.
                QCOMPARE(b->pos(), QPoint(cols.left, navigation::kButtonRows[k]));
                QCOMPARE(b->parentWidget(), w->pages()->widget(bp.page));
            }
            for (int k = 0; k < bp.right.size(); ++k)
                QCOMPARE(
                    w->pageButton(bp.right[k].id)->pos(), QPoint(cols.right, navigation::kButtonRows[k]));
        }
        QCOMPARE(w->pageButton("arrears")->toolTip(), QStringLiteral("客户欠费提醒"));
        // The loop compares rows with kButtonRows itself and would follow a change to that table;
        // this fixed number pins one row to an actual pixel position.
        QCOMPARE(w->pageButton("stockStats")->pos().y(), 356);
    }

    // Compares whole ordered lists, so a caption that is added, lost or moved fails the test.
    // Nobody signs in, because nothing here runs a command.
    void toolbarAndMenuInOrder()
    {
        TestProgram t;
        QVERIFY(t.start());
        TmainForm* w = t.app().mainForm();
        QStringList captions;
        for (const auto& p : toolbarPlaces()) {
            QToolButton* b = w->toolbarButton(p.id);
            QVERIFY(b);
            QCOMPARE(b->size(), QSize(70, 62));
            QVERIFY(b->autoRaise());
            QVERIFY(!b->icon().isNull());
            captions.append(b->text());
        }
        QCOMPARE(captions,
            (QStringList { "上下工查询", "客户登记", "续交费用", "客户结算", "欠费提醒", "系统设置",
                "软件帮助", "更改密码", "用户信息", "换班登录", "退出系统" }));
        QCOMPARE(w->findChild<QWidget*>("toolbar")->height(), 81);

        // Every caption carries its Alt key after it: "客户管理(&C)"; menu entries their number.
        static const QRegularExpression mnemonic(QStringLiteral("\\(&([A-Z0-9])\\)$"));
        QStringList bar;
        QMap<QString, QStringList> entries;
        // Alt keys strung together in display order, by the object name of the menu they belong
        // to; the empty name stands for the menu bar.
        QMap<QString, QString> keys;
        // Returns the text without its mnemonic and, as a side effect, adds the key to keys, so it
        // must run exactly once per action and in display order. A text without a mnemonic comes
        // back marked, which makes the list comparison fail and show the entry at fault.
        auto caption = [&](QAction* a) {
            const QRegularExpressionMatch m = mnemonic.match(a->text());
            if (!m.hasMatch())
                return QStringLiteral("no mnemonic: ") + a->text();
            QString c = a->text().left(m.capturedStart());
            // A menu's title action belongs to the menu and not to the bar, so having a menu also
            // counts as being on the bar. Other actions are filed under their parent's object
            // name, such as mn_customers.
            keys[a->parent() == w->menuBar() || a->menu() ? QString() : a->parent()->objectName()]
                += m.captured(1);
            return c;
        };
        for (QAction* a : w->menuBar()->actions()) {
            const QString title = caption(a);
            bar.append(title);
            if (a->menu())
                for (QAction* e : a->menu()->actions())
                    entries[title].append(caption(e));
        }
        // One letter for each of the nine bar titles, in order; Alt keys on the bar must differ to
        // be usable.
        QCOMPARE(keys.value(QString()), QStringLiteral("CWSKBMHIX"));
        QCOMPARE(keys.value("mn_customers"), QStringLiteral("123456"));
        QCOMPARE(bar,
            (QStringList { "客户管理", "工资管理", "护工管理", "库存管理", "经营概况", "系统维护", "帮助",
                "输入法", "退出系统" }));
        QCOMPARE(entries["客户管理"],
            (QStringList {
                "客户档案", "客户缴费统计", "特殊服务统计", "客户护理统计", "上下工查询", "客户欠费提醒" }));
        QCOMPARE(
            entries["工资管理"], (QStringList { "预支工资", "支付工资", "护工领取工资", "领取工资统计" }));
        QCOMPARE(entries["护工管理"], (QStringList { "员工管理", "员工请假", "员工奖惩", "生日提醒" }));
        QCOMPARE(entries["库存管理"], (QStringList { "货品档案", "入库管理", "出库管理", "出入库统计" }));
        QCOMPARE(entries["系统维护"],
            (QStringList { "操作权限", "数据备份", "数据恢复", "数据压缩", "数据清理" }));
        QCOMPARE(entries["帮助"], (QStringList { "版权信息", "系统介绍" }));
        // These two are plain actions on the bar without entries below them. contains() is used
        // because operator[] would insert the missing key.
        QVERIFY(!entries.contains("输入法") && !entries.contains("退出系统"));

        // The program's own keys are in the buttons' hints and run the command.
        QCOMPARE(w->toolbarButton("help")->toolTip(), QStringLiteral("软件帮助 (F1)"));
        QCOMPARE(w->toolbarButton("exit")->toolTip(), QStringLiteral("退出系统 (Ctrl+Q)"));
        QCOMPARE(w->toolbarButton("settle")->toolTip(), QStringLiteral("客户结算"));
        QCOMPARE(w->menuAction("exit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        // F1 sits on an action of its own, found by object name, whereas Ctrl+Q belongs to the
        // exit menu entry.
        QAction* help = w->findChild<QAction*>("key_help");
        QVERIFY(help);
        QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
    }

    void everyGuardedCommandIsRefusedWithItsMessage()
    {
        TestProgram t;
        QVERIFY(t.start());
        // An operator without a single permission, so each guarded place must refuse.
        signInAs(t, "值班员");
        const QList<Guarded> places = guardedPlaces(t.app().mainForm());
        // The fixed count notices a command that has lost its check: guardedPlaces would skip it
        // silently and the loop below would still pass.
        QCOMPARE(places.size(), 7 + 18 + 24); // toolbar, page buttons, menu entries with a check
        for (const auto& g : places) {
            t.messages.clear();
            g.press();
            // Comparing the whole list also proves that a refused press gives one message and no
            // second one from the command itself.
            QCOMPARE(t.messages.texts(), QStringList { g.denial });
            QCOMPARE(t.messages.entries[0].kind, Messages::Error);
            QCOMPARE(t.messages.entries[0].title, QStringLiteral("提示信息"));
        }
    }

    void superUserPassesWithoutPermissionRows()
    {
        TestProgram t;
        QVERIFY(t.start());
        // Done before signing in, so that permissions are missing whether they are read at sign-in
        // or at each press.
        t.exec("delete from [工作人员操作权限]");
        t.signIn();
        for (const auto& g : guardedPlaces(t.app().mainForm())) {
            t.messages.clear();
            g.press();
            // Covers the places reserved for the super user too. The text names the place and the
            // message that came up, since one loop covers them all.
            QVERIFY2(t.messages.entries.isEmpty(), qPrintable(g.where + ": " + t.messages.last()));
        }
    }

    // Shows that a missing permission row means refusal, that it affects only its own function,
    // and that holding every listed permission does not make an operator the super user.
    void operatorWithEveryPermissionButOneRow()
    {
        TestProgram t;
        QVERIFY(t.start());
        QStringList all;
        for (const auto& f : denials().keys())
            all.append(f);
        signInAs(t, "老李", all);
        // A function added to the catalogue after the operator was made: no row at all.
        t.exec("delete from [工作人员操作权限] where [操作人员]='老李' and [系统功能名称]='客户档案'");
        TmainForm* w = t.app().mainForm();
        // The same command is tried from the page and from the menu, because each place must lead
        // through the check.
        w->pageButton("archive")->click();
        QCOMPARE(t.messages.texts(), QStringList { "对不起，您无权进行客户档案操作！" });
        t.messages.clear();
        w->menuAction("archive")->trigger();
        QCOMPARE(t.messages.texts(), QStringList { "对不起，您无权进行客户档案操作！" });
        t.messages.clear();
        // One command each from a page, the menu and the toolbar, all with their rows still
        // present, must pass without a message.
        w->pageButton("paymentStats")->click();
        w->menuAction("arrears")->trigger();
        w->toolbarButton("settings")->click();
        QVERIFY(t.messages.entries.isEmpty());
        // The organisation profile is the super user's alone, whatever the permissions.
        w->toolbarButton("profile")->click();
        QCOMPARE(t.messages.texts(), QStringList { "对不起，只有超级用户可以进行此操作！" });
    }

    // The operator has no permissions at all, so whatever opens here opens without a check.
    void commandsWithoutCheckOpenTheirWindows()
    {
        TestProgram t;
        QVERIFY(t.start());
        signInAs(t, "值班员");
        TmainForm* w = t.app().mainForm();
        w->toolbarButton("shiftChange")->click();
        // click() has already returned while the window is still up, so the command shows it
        // without waiting for it to close. Each window is rejected before the next command is
        // tried.
        QVERIFY(AuthWindows::of(t.app()).reloginForm()->isVisible());
        QCOMPARE(AuthWindows::of(t.app()).reloginForm()->operatorList()->count(), 2);
        AuthWindows::of(t.app()).reloginForm()->reject();
        w->menuAction("inputMethod")->trigger();
        QVERIFY(t.app().srfForm()->isVisible());
        t.app().srfForm()->reject();
        w->toolbarButton("changePassword")->click();
        QVERIFY(AuthWindows::of(t.app()).changemmForm()->isVisible());
        AuthWindows::of(t.app()).changemmForm()->reject();
        // For these two entries the test asks only that no message appears.
        w->menuAction("about")->trigger();
        w->menuAction("intro")->trigger();
        QVERIFY(t.messages.entries.isEmpty());
    }

    void guardedCommandsOpenTheirWindowsOncePassed()
    {
        TestProgram t;
        QVERIFY(t.start());
        // Holds exactly the one permission needed for the first command, which leaves the profile
        // command to be refused.
        signInAs(t, "管理员", { "操作权限" });
        TmainForm* w = t.app().mainForm();
        w->menuAction("permissions")->trigger();
        QVERIFY(AuthWindows::of(t.app()).czszForm()->isVisible());
        QCOMPARE(AuthWindows::of(t.app()).czszForm()->windowTitle(), QStringLiteral("操作人员权限设置"));
        AuthWindows::of(t.app()).czszForm()->reject();
        w->toolbarButton("profile")->click();
        QVERIFY(!AuthWindows::of(t.app()).userinfoForm()->isVisible());
        QCOMPARE(t.messages.texts(), QStringList { "对不起，只有超级用户可以进行此操作！" });
        // Changes the operator in the running session without a new sign-in. The same button then
        // works, so the check looks at the session at the moment of the press.
        t.app().session().currentOperator = QStringLiteral("超级用户");
        w->toolbarButton("profile")->click();
        QVERIFY(AuthWindows::of(t.app()).userinfoForm()->isVisible());
        AuthWindows::of(t.app()).userinfoForm()->reject();
    }

    // Checks the order of the search for the manual: the program directory first, then the
    // directory of the executable, and the error message only if neither has it.
    void helpOpensTheManualOrSaysItIsMissing()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        UrlCatcher catcher;
        // Takes over file URLs for the whole process, so the press is recorded and no browser
        // opens during the test. The registration is withdrawn at the end of the test.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        TmainForm* w = t.app().mainForm();
        // The program directory has no manual: the one delivered beside the executable opens, and
        // only without that one the manual is missing.
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("readme.htm");
        w->toolbarButton("help")->click();
        // Whether a manual lies beside the test executable depends on the build, so both outcomes
        // are accepted, each with its own result.
        if (QFileInfo(beside).isFile()) {
            QVERIFY(t.messages.entries.isEmpty());
            QCOMPARE(catcher.urls, QList<QUrl> { QUrl::fromLocalFile(beside) });
        } else {
            QCOMPARE(t.messages.texts(), QStringList { "操作手册不存在！" });
            QCOMPARE(t.messages.entries[0].kind, Messages::Error);
            QVERIFY(catcher.urls.isEmpty());
        }
        catcher.urls.clear();
        // The name is appended directly, which relies on dir() ending with a separator.
        QFile f(t.dir() + "readme.htm");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html><body>操作手册</body></html>");
        // Closed before the press so that the content is on disk when the manual is looked up.
        f.close();
        t.messages.clear();
        w->toolbarButton("help")->click();
        QVERIFY(t.messages.entries.isEmpty());
        // The manual in the program directory wins even if another one lies beside the executable.
        QCOMPARE(catcher.urls, QList<QUrl> { QUrl::fromLocalFile(t.dir() + "readme.htm") });
        QDesktopServices::unsetUrlHandler("file");
    }

    void exitAsksAndCancelKeepsTheWindow()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        TmainForm* w = t.app().mainForm();
        // One prepared answer for each of the three ways out tried below: toolbar, menu and close
        // box. False stands for cancel.
        t.messages.answers = { false, false, false };
        w->toolbarButton("exit")->click();
        w->menuAction("exit")->trigger();
        // close() returns false when the window refuses the close event, which is how a cancelled
        // question shows here.
        QVERIFY(!w->close()); // the close box
        QVERIFY(w->isVisible());
        // Exactly three equal questions: each way out asks once, and none asks twice by passing
        // through another.
        QCOMPARE(t.messages.texts(), QStringList(3, "您确定退出本系统吗？"));
        QCOMPARE(t.messages.entries[0].kind, Messages::Question);
        // Cancelling must leave the connection usable, not just the window visible.
        QVERIFY(t.db().isOpen());
        // OK ends the program: the window goes and the connection closes.
        t.messages.answers = { true };
        w->toolbarButton("exit")->click();
        QVERIFY(!w->isVisible());
        QVERIFY(!t.db().isOpen());
    }

    void consultationPageIsPrepared()
    {
        TestProgram t;
        QVERIFY(t.start());
        // Rows written after the window was made: reopening shows them.
        t.exec("insert into [咨询接待] ([状态],[咨询日期],[姓名],[日护理费]) "
               "values('咨询','2025-03-01','张阿姨',120)");
        t.exec("insert into [咨询接待] ([状态],[咨询日期],[姓名]) values('上工','2025-03-02','李大爷')");
        ConsultationPage* p = t.app().mainForm()->consultationPage();
        // Loads the list and then resets the conditions; the rows above were written after
        // start(), so they appear only through this read.
        p->openList();
        p->prepareConditions();
        QCOMPARE(p->statusFilter()->currentText(), QStringLiteral("所有"));
        QStringList status;
        for (int i = 0; i < p->statusFilter()->count(); ++i)
            status.append(p->statusFilter()->itemText(i));
        QCOMPARE(status, (QStringList { "所有", "咨询", "上工" }));
        auto items = [](QComboBox* c) {
            QStringList s;
            for (int i = 0; i < c->count(); ++i)
                s.append(c->itemText(i));
            return s;
        };
        // Builds the expected choices straight from the lookup table with 所有 in front, so the test
        // follows the table's content and does not repeat it.
        auto column = [&t](const QString& sql) {
            Query q(t.db(), sql);
            q.open();
            QStringList s { "所有" };
            for (int r = 0; r < q.recordCount(); ++r)
                s.append(q.value(r, 0).toString());
            return s;
        };
        QCOMPARE(items(p->careKindFilter()), column("select [护理类别] from [护理类别信息]"));
        QCOMPARE(items(p->sexWantedFilter()), column("select [内容] from [性别要求] order by [编号]"));
        QCOMPARE(items(p->selfCareFilter()), column("select [内容] from [自理情况] order by [编号]"));
        // With empty lookup tables both sides above would hold just 所有 and match without proving
        // anything, so at least one real choice is required.
        QVERIFY(p->careKindFilter()->count() > 1 && p->sexWantedFilter()->count() > 1
            && p->selfCareFilter()->count() > 1);
        // The casts give the braced list a single element type. Index 0 is 所有, meaning no
        // restriction.
        for (QComboBox* c : { (QComboBox*)p->careKindFilter(), (QComboBox*)p->sexWantedFilter(),
                 (QComboBox*)p->selfCareFilter() })
            QCOMPARE(c->currentIndex(), 0);
        for (DateField* d : { p->consultedFrom(), p->consultedTo(), p->plannedFrom(), p->plannedTo() }) {
            QVERIFY(d->isEmptyDate());
            QCOMPARE(d->dateText(), QString());
        }
        QVERIFY(p->customerFilter()->text().isEmpty() && p->illnessFilter()->text().isEmpty()
            && p->placeFilter()->text().isEmpty());
        QVERIFY(!p->validBookingsOnly()->isChecked());
        QCOMPARE(p->grid()->visibleFields(),
            (QStringList { "状态", "咨询日期", "姓名", "性别", "年龄", "联系电话", "自理情况", "特殊要求",
                "体重", "病情", "护理地点", "科室", "房间号", "咨询方式", "次数", "媒介渠道", "计划用工",
                "用工类别", "性别要求", "日护理费", "接待人", "备注" }));
        // The grid column is addressed by the field's index in the dataset, not by its position
        // among the visible fields.
        QCOMPARE(p->grid()->columnWidth(t.dm().ADODS_zxjd.fieldIndex("备注")), 150);
        QCOMPARE(p->grid()->columnWidth(t.dm().ADODS_zxjd.fieldIndex("房间号")), 60);
        QCOMPARE(p->grid()->model()->rowCount(), 2);
        // Row 0 is 张阿姨, whose fee was written as 120 and must be shown with two decimals; the
        // other row has no fee.
        QCOMPARE(p->grid()->model()->index(0, t.dm().ADODS_zxjd.fieldIndex("日护理费")).data().toString(),
            QStringLiteral("120.00"));
    }

    // The consultation list reloads itself from a published consultation change, keeping its
    // conditions; while its page is hidden it waits for the page to be shown.
    void consultationListFollowsPublishedChanges()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        TmainForm* w = t.app().mainForm();
        ConsultationPage* p = w->consultationPage();
        w->showPage(TmainForm::ConsultationPageIndex);
        QVERIFY(p->isVisible());
        // Waits for the first fill, which comes on the event loop; otherwise a late fill could be
        // mistaken for a reload caused by a note.
        QTRY_VERIFY(p->isFilled());
        // The condition that has to survive the reloads: only rows with status 咨询 may be counted
        // from here on.
        t.dm().ADODS_zxjd.setFilter(Filter().equals("状态", "咨询"));
        // Writes a row directly and publishes nothing, so the list can learn of it only through
        // the notes sent separately below.
        const auto add = [&t](const char* status, const char* name) {
            t.exec("insert into [咨询接待] ([状态],[咨询日期],[姓名]) values(:zt,'2025-03-01',:xm)",
                { { "zt", QString::fromUtf8(status) }, { "xm", QString::fromUtf8(name) } });
        };
        add("咨询", "张阿姨");
        QCOMPARE(p->grid()->model()->rowCount(), 0); // written without a note: not read yet
        t.db().note(Subject::Customer, "010001");
        QCOMPARE(p->grid()->model()->rowCount(), 0); // another subject
        t.db().note(Subject::Consultation, "1");
        // Checked without waiting, so a visible list has to reload within the call to note().
        QCOMPARE(p->grid()->model()->rowCount(), 1);
        add("上工", "李大爷");
        add("咨询", "王奶奶");
        w->showPage(TmainForm::DeskPage);
        t.db().note(Subject::Consultation, "3");
        // Hidden list: the note is taken but nothing is read, so the old count of 1 stays.
        QCOMPARE(p->grid()->model()->rowCount(), 1);
        w->showPage(TmainForm::ConsultationPageIndex);
        // Showing the page catches up at once. Three rows exist, but 李大爷 has status 上工 and the
        // condition drops it, which leaves 张阿姨 and 王奶奶.
        QCOMPARE(p->grid()->model()->rowCount(), 2);
    }

    // The page shows before its list is read and fills right after on the event loop; whatever
    // needs the rows before that (a command, "条件查询", "导出") reads them first.
    void consultationPageFillsAfterItShows()
    {
        {
            TestProgram t;
            QVERIFY(t.start());
            t.exec("insert into [咨询接待] ([状态],[咨询日期],[姓名]) values('咨询','2025-03-01','张阿姨')");
            t.exec("insert into [咨询接待] ([状态],[咨询日期],[姓名]) values('上工','2025-03-02','李大爷')");
            t.signIn();
            TmainForm* w = t.app().mainForm();
            ConsultationPage* p = w->consultationPage();
            // Created before the page is shown, so that the signal of the first fill cannot be
            // missed.
            QSignalSpy filled(p, &ConsultationPage::filled);
            w->showPage(TmainForm::ConsultationPageIndex);
            QVERIFY(p->isVisible());
            // No events have been processed since showPage, so the page must be visible and still
            // unread at this point.
            QVERIFY(!p->isFilled());
            QVERIFY(filled.wait(2000));
            QVERIFY(p->isFilled());
            QCOMPARE(p->grid()->model()->rowCount(), 2);
            // Gives a second read, if one were queued, time to run and be counted.
            QTest::qWait(100);
            QCOMPARE(filled.count(), 1); // read once only
        }
        {
            // A fresh program, because the first one has already filled its list.
            TestProgram t;
            QVERIFY(t.start());
            t.exec("insert into [咨询接待] ([状态],[咨询日期],[姓名]) values('咨询','2025-03-01','张阿姨')");
            t.signIn();
            ConsultationPage* p = t.app().mainForm()->consultationPage();
            QSignalSpy filled(p, &ConsultationPage::filled);
            t.app().mainForm()->showPage(TmainForm::ConsultationPageIndex);
            QVERIFY(!p->isFilled());
            const QString file = t.dir() + "zx.csv";
            // Called before the event loop has run, so the export itself must read the rows; an
            // unread list would give a file without the customer.
            QVERIFY(p->frame()->exportList(file));
            QVERIFY(p->isFilled());
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(QString::fromUtf8(f.readAll()).contains(QStringLiteral("张阿姨")));
            QTest::qWait(100);
            // The fill queued by showPage comes due during the wait and must find the list already
            // read, so the signal stays at one.
            QCOMPARE(filled.count(), 1);
        }
    }

    void mainWindowFieldsTakeTheInputMethod()
    {
        TestProgram t;
        QVERIFY(t.start());
        // Applied once for the program; the fields below must then report it as their preferred
        // method.
        t.app().inputMethods().apply("pinyin");
        TmainForm* w = t.app().mainForm();
        CustomerDesk* d = w->desk();
        ConsultationPage* p = w->consultationPage();
        // The list type is spelled out because the fields need not share one class, and a braced
        // list cannot deduce a common base.
        for (QWidget* f : std::initializer_list<QWidget*> { d->searchField(), d->listSearchField(),
                 d->notesField(), p->customerFilter(), p->illnessFilter(), p->placeFilter() })
            QCOMPARE(InputMethods::preferredOf(f), QStringLiteral("pinyin"));
    }
};

// Generates main() with a GUI application and runs the private slots as tests. The moc include
// after it is needed because the Q_OBJECT classes are declared in a .cpp; without it their
// meta-object code is missing at link time.
QTEST_MAIN(TestMainForm)
#include "test_mainform.moc"
