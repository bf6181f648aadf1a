/*
 * Drives the permission window and the operator window of a started test program by clicks and
 * keys, then compares the messages, the queries behind the grids and the stored tables. The usual
 * path is start, sign in, add operators and only then open the window, so that its list already
 * holds them. Ticks stay in the query ADOQ_czqx until the window closes, another operator is
 * chosen or a new one is added; allowed() reads the table itself and so tells a stored tick from a
 * held one.
 */
#include "auth/TczszForm.h"
#include "auth/TgzrysingleForm.h"
#include "auth/auth_commands.h"
#include "auth/operators.h"
#include "auth/passwords.h"
#include "auth/permissions.h"
#include "print/TQorinPreview.h"
#include "support/fixture.h"
#include "support/window_support.h"
#include "ui/grid.h"
#include "ui/input_methods.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Operators and their permissions: the permission window, the operator window and the writes behind them.
class TestPermissions : public QObject {
    Q_OBJECT

    static QStringList column(Query& q, const QString& field)
    {
        // Values come in row order with repeats kept, so a comparison with a list also checks the
        // sorting.
        QStringList out;
        for (int r = 0; r < q.recordCount(); ++r)
            out.append(q.value(r, field).toString());
        return out;
    }

    static QSet<QString> distinct(Query& q, const QString& field)
    {
        // Folds repeats, so a set of one name shows that all rows belong to one operator: 40 rows
        // of 王五 give { 王五 }.
        const QStringList c = column(q, field);
        return QSet<QString>(c.begin(), c.end());
    }

    static int rowOf(Query& q, const QString& field, const QString& value)
    {
        for (int r = 0; r < q.recordCount(); ++r)
            if (q.value(r, field).toString() == value)
                return r;
        return -1;
    }

    // A mouse click on the cell of `field` in `row`, as the operator makes it.
    static void clickCell(DataGrid* grid, int row, const QString& field)
    {
        // The query's field index doubles as the model's column number, so a field is found by
        // name whatever its place in the grid.
        const int col = grid->query()->fieldIndex(field);
        QVERIFY(col >= 0);
        const QModelIndex idx = grid->model()->index(row, col);
        // Brought into view first: a permission row further down may lie outside the viewport,
        // where its rectangle could not be clicked.
        grid->scrollTo(idx);
        const QRect r = grid->visualRect(idx);
        QVERIFY(r.isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }

    static TczszForm* openWindow(TestProgram& t)
    {
        TczszForm* w = AuthWindows::of(t.app()).czszForm();
        w->openPermissions();
        // The QtTest check macros leave by a bare return, which a function returning a pointer
        // cannot use. Null is handed back instead, and each caller tests it with QVERIFY(w).
        if (!QTest::qWaitForWindowExposed(w))
            return nullptr;
        return w;
    }

    int allowed(TestProgram& t, const QString& name, const QString& function)
    {
        // Asks the table and not ADOQ_czqx, whose rows already show ticks that are not yet
        // written.
        return t
            .scalar("select [操作权限] from [工作人员操作权限] where [操作人员]=:n and [系统功能名称]=:f",
                { { "n", name }, { "f", function } })
            .toInt();
    }

    // Clicks the 操作权限 cell of a function in the permission grid.
    void tick(TczszForm* w, const QString& function)
    {
        Query& q = *w->permissionGrid()->query();
        const int r = rowOf(q, "系统功能名称", function);
        QVERIFY2(r >= 0, qPrintable(function));
        // The click flips the value, it does not set it: on a function granted beforehand it takes
        // the permission away.
        clickCell(w->permissionGrid(), r, "操作权限");
    }

private slots:
    // Opening has to fill both grids, the list without 超级用户 and the permissions of the first name
    // in it; closing has to close both queries again.
    void openingShowsTheFirstOperatorAndNeverTheSuperUser()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        t.addOperator("王五", "1");
        t.addOperator("赵六", "1");
        TczszForm* w = openWindow(t);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("操作人员权限设置"));
        Query& list = t.dm().ADODS_gzry;
        QCOMPARE(column(list, "操作人员"), (QStringList { "王五", "赵六" }));
        QCOMPARE(w->operatorGrid()->visibleFields(), QStringList { "操作人员" });
        // The given widths are the least; columns widen to their titles and content.
        QVERIFY(w->operatorGrid()->columnWidth(list.fieldIndex("操作人员")) >= 80);
        Query& perms = t.dm().ADOQ_czqx;
        // One operator's full set. Without the filter on the name, two operators would give 80
        // rows.
        QCOMPARE(perms.recordCount(), 40);
        QCOMPARE(distinct(perms, "操作人员"), QSet<QString> { "王五" });
        QCOMPARE(w->permissionGrid()->visibleFields(),
            (QStringList { "系统功能类别", "系统功能名称", "操作权限" }));
        QVERIFY(w->permissionGrid()->columnWidth(perms.fieldIndex("系统功能类别")) >= 125);
        QVERIFY(w->permissionGrid()->columnWidth(perms.fieldIndex("系统功能名称")) >= 150);
        QVERIFY(w->permissionGrid()->columnWidth(perms.fieldIndex("操作权限")) >= 80);
        w->close();
        QVERIFY(!list.isOpen());
        QVERIFY(!perms.isOpen());
    }

    void theOperatorListPrintsAndExports()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        t.addOperator("王五", "1");
        t.addOperator("赵六", "1");
        TczszForm* w = openWindow(t);
        QVERIFY(w);
        QVERIFY(w->findChild<QPushButton*>("print") && w->findChild<QPushButton*>("export"));
        TQorinPreview* preview = w->printOperators();
        QVERIFY(preview);
        QCOMPARE(preview->document().layout().title, QStringLiteral("操作人员"));
        // The folder is deleted when dir goes out of scope, so the exported file has to be read
        // within this test.
        QTemporaryDir dir;
        QVERIFY(w->exportOperators(dir.filePath("操作人员.csv")));
        ui::verifyPrintedAndExported(w->operatorGrid(), preview->document(), dir.filePath("操作人员.csv"));
        // The heading is the first line, followed by one line for each operator in the order of
        // the grid.
        QCOMPARE(ui::csvLines(dir.filePath("操作人员.csv")), (QStringList { "操作人员", "王五", "赵六" }));
        preview->close();
        w->close();
    }

    void addingRefusesInOrderAndWritesNothing()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        t.addOperator("Tom", "1");
        TczszForm* w = openWindow(t);
        QVERIFY(w);
        w->addButton()->click();
        TgzrysingleForm* f = AuthWindows::of(t.app()).gzrysingleForm();
        QVERIFY(f->isVisible());
        QCOMPARE(f->passwordField()->echoMode(), QLineEdit::Password);
        QCOMPARE(f->confirmField()->echoMode(), QLineEdit::Password);

        struct Case {
            QString name, password, confirm;
            QString message;
            Messages::Kind kind;
            QString nameAfter, passwordAfter, confirmAfter;
        };
        // The three right-hand texts state what a refusal leaves in the fields. An empty name or
        // password leaves them as typed, a mismatch clears both passwords but keeps the name, and
        // a name already taken clears all three. In the last case "1" and " 1 " count as equal
        // once trimmed, so it is the name that is refused, "tom" against the stored "Tom".
        const QList<Case> cases {
            { "  ", "1", "1", "操作人员不能为空！", Messages::Error, "  ", "1", "1" },
            { "张三", "   ", "", "操作密码不能为空！", Messages::Error, "张三", "   ", "" },
            { "张三", "123", "124", "两次密码不同，请重新输入！", Messages::Exclamation, "张三", "", "" },
            { " 超级用户 ", "1", "1", "请输入不同的操作人员！", Messages::Error, "", "", "" },
            // Names are told apart without regard to case, as the unique index does.
            { "tom", "1", " 1 ", "请输入不同的操作人员！", Messages::Error, "", "", "" },
        };
        const int operatorsBefore = t.count("操作人员");
        const int rowsBefore = t.count("工作人员操作权限");
        for (const Case& c : cases) {
            // Emptied for each case, so that texts() holds this refusal alone and entries[0] is
            // its entry.
            t.messages.clear();
            // All three fields are set anew, because the refusal before may have cleared some of
            // them.
            f->nameField()->setText(c.name);
            f->passwordField()->setText(c.password);
            f->confirmField()->setText(c.confirm);
            f->okButton()->click();
            QCOMPARE(t.messages.texts(), QStringList { c.message });
            QCOMPARE(t.messages.entries[0].kind, c.kind);
            QCOMPARE(f->nameField()->text(), c.nameAfter);
            QCOMPARE(f->passwordField()->text(), c.passwordAfter);
            QCOMPARE(f->confirmField()->text(), c.confirmAfter);
            QVERIFY(f->isVisible());
        }
        // The counts were taken before the loop, so a row left by any of the refused cases would
        // show here.
        QCOMPARE(t.count("操作人员"), operatorsBefore);
        QCOMPARE(t.count("工作人员操作权限"), rowsBefore);
    }

    void addingStoresTheTrimmedOperatorWithEveryPermissionOff()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        t.addOperator("王五", "1");
        TczszForm* w = openWindow(t);
        QVERIFY(w);
        w->addButton()->click();
        TgzrysingleForm* f = AuthWindows::of(t.app()).gzrysingleForm();
        // Blanks are put around the name and only one of the two passwords: the pair must still
        // match, and the name must be stored as 李四.
        f->nameField()->setText(" 李四 ");
        f->passwordField()->setText(" pw1 ");
        f->confirmField()->setText("pw1");
        f->okButton()->click();
        QVERIFY(t.messages.entries.isEmpty());
        QVERIFY(!f->isVisible());

        const QString stored
            = t.scalar("select [操作密码] from [操作人员] where [操作人员]='李四'").toString();
        QVERIFY(stored.startsWith("$argon2"));
        QVERIFY(passwords::verify(stored, "pw1"));
        // The hash was made from "pw1", and verify() does not trim what it is given, so the text
        // as typed into the form no longer fits.
        QVERIFY(!passwords::verify(stored, " pw1 "));
        QCOMPARE(t.count("工作人员操作权限", "[操作人员]='李四'"), 40);
        QCOMPARE(t.count("工作人员操作权限", "[操作人员]='李四' and [操作权限]<>0"), 0);
        // The join needs function and category to agree with 操作权限集合表. A row copied with the wrong
        // category would drop out and bring the count below 40.
        QCOMPARE(t.scalar("select count(*) from [工作人员操作权限] p join [操作权限集合表] c on "
                          "c.[系统功能名称]=p.[系统功能名称] and c.[系统功能类别]=p.[系统功能类别] where "
                          "p.[操作人员]='李四'")
                     .toInt(),
            40);
        // The list is reloaded and shows the first operator again.
        QCOMPARE(distinct(t.dm().ADODS_gzry, "操作人员"), (QSet<QString> { "王五", "李四" }));
        // Adding puts the list back on row 0. The shown operator must be the one in that row, or
        // the permission grid would belong to somebody other than the marked name.
        QCOMPARE(t.dm().ADODS_gzry.currentRow(), 0);
        QCOMPARE(w->shownOperator(), t.dm().ADODS_gzry.value(0, "操作人员").toString());

        // Reopening the window clears the fields.
        w->addButton()->click();
        // It is the same form object as before, f still points to it, so the texts of the last
        // adding would stay if opening did not clear them.
        QCOMPARE(f->nameField()->text(), QString());
        QCOMPARE(f->passwordField()->text(), QString());
    }

    void aNewOperatorIsDeniedEverythingUntilTicked()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        operators::add(t.dm(), "新人", "1");
        // Set straight in the session, without the sign-in window, because only the name the
        // access checks use matters here.
        t.app().session().currentOperator = "新人";
        QStringList denials;
        for (const auto& p : permissionCatalogue())
            QVERIFY2(!t.app().access().check(p.function), qPrintable(p.function));
        // Collected in catalogue order, the order of the checks above. Comparing the whole list
        // shows that each refused check gave one message, and the text belonging to its own
        // function.
        for (const auto& p : permissionCatalogue())
            denials.append(p.denial);
        QCOMPARE(t.messages.texts(), denials);

        t.app().session().currentOperator = superUserName();
        TczszForm* w = openWindow(t);
        QVERIFY(w);
        // 新人 is the only ordinary operator, so the window has opened on its permissions.
        tick(w, "员工管理");
        // The tick is stored by closing; the checks that follow depend on it.
        w->close();
        t.app().session().currentOperator = "新人";
        QVERIFY(t.app().access().isAllowed("员工管理"));
        QVERIFY(!t.app().access().isAllowed("员工请假"));
        // A function the operator has no row for (added to the catalogue later) is denied.
        t.exec("delete from [工作人员操作权限] where [系统功能名称]='员工管理'");
        // This was allowed a moment ago. The row was deleted behind the program's back, so the
        // answer has to come from the table as it is now and not from a remembered result.
        QVERIFY(!t.app().access().isAllowed("员工管理"));
    }

    void theSuperUserPassesWithoutAnyPermissionRow()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        // With no rows stored under this name, the passes below can only come from the exemption
        // of the super user.
        QCOMPARE(t.count("工作人员操作权限", "[操作人员]='超级用户'"), 0);
        for (const auto& p : permissionCatalogue())
            QVERIFY(t.app().access().check(p.function));
        QVERIFY(t.app().access().checkSuperUser());
        QVERIFY(t.messages.entries.isEmpty());
    }

    void aTickIsCachedAndStoredWhenTheWindowCloses()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        t.addOperator("王五", "1", { "客户档案" });
        TczszForm* w = openWindow(t);
        QVERIFY(w);
        // The two ticks go opposite ways: 护工上工 from 0 to 1, and 客户档案, granted when the operator
        // was added, from 1 to 0. After closing, exactly one row may be non-zero.
        tick(w, "护工上工");
        tick(w, "客户档案");
        // A click on another column changes nothing.
        clickCell(w->permissionGrid(), rowOf(t.dm().ADOQ_czqx, "系统功能名称", "续交费用"), "系统功能名称");
        QCOMPARE(
            t.dm().ADOQ_czqx.value(rowOf(t.dm().ADOQ_czqx, "系统功能名称", "护工上工"), "操作权限").toInt(),
            1);
        // The grid shows 1 by now, the table still 0: the tick is only held.
        QCOMPARE(allowed(t, "王五", "护工上工"), 0);
        w->close();
        QVERIFY(!w->isVisible());
        QCOMPARE(allowed(t, "王五", "护工上工"), 1);
        QCOMPARE(allowed(t, "王五", "客户档案"), 0);
        QCOMPARE(allowed(t, "王五", "续交费用"), 0);
        QCOMPARE(t.count("工作人员操作权限", "[操作人员]='王五' and [操作权限]<>0"), 1);

        // Escape closes the window too, and writes as well.
        w = openWindow(t);
        QVERIFY(w);
        tick(w, "续交费用");
        // In a Qt dialog Escape leads to reject() without a close event, so the writing has to
        // cover this way out as well as close().
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(allowed(t, "王五", "续交费用"), 1);
    }

    void spaceTicksThePermissionOfTheRowAndItIsStored()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        t.addOperator("王五", "1", { "客户档案" });
        TczszForm* w = openWindow(t);
        QVERIFY(w);
        DataGrid* grid = w->permissionGrid();
        Query& q = t.dm().ADOQ_czqx;
        const int on = rowOf(q, "系统功能名称", "客户档案");
        const int off = rowOf(q, "系统功能名称", "护工上工");
        // This column number hides the helper tick() inside the test; the ticks here are made with
        // the keyboard.
        const int tick = q.fieldIndex("操作权限");
        QCOMPARE(grid->model()->index(off, tick).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        w->activateWindow();
        // Only a widget in the active window can really hold the keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(w));
        grid->setFocus();
        // Space works from any cell of the row.
        grid->setCurrentIndex(grid->model()->index(off, q.fieldIndex("系统功能名称")));
        QTest::keyClick(grid, Qt::Key_Space);
        // The second press starts from the tick column itself and on a granted row, so both
        // directions are covered.
        grid->setCurrentIndex(grid->model()->index(on, tick));
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(grid->model()->index(off, tick).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(grid->model()->index(on, tick).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        w->close();
        QCOMPARE(allowed(t, "王五", "护工上工"), 1);
        QCOMPARE(allowed(t, "王五", "客户档案"), 0);
    }

    void choosingAnotherOperatorWritesPendingChangesFirst()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        t.addOperator("王五", "1");
        t.addOperator("赵六", "1");
        TczszForm* w = openWindow(t);
        QVERIFY(w);
        tick(w, "数据备份");
        // Row 1 is 赵六. The held tick must be written before the query is reloaded, since
        // afterwards the rows of 王五 are no longer in it.
        clickCell(w->operatorGrid(), 1, "操作人员");
        QCOMPARE(allowed(t, "王五", "数据备份"), 1);
        QCOMPARE(w->shownOperator(), QStringLiteral("赵六"));
        QCOMPARE(distinct(t.dm().ADOQ_czqx, "操作人员"), QSet<QString> { "赵六" });
        // The same function stays off for 赵六: a held tick must not move over to the operator
        // chosen next.
        QCOMPARE(
            t.dm().ADOQ_czqx.value(rowOf(t.dm().ADOQ_czqx, "系统功能名称", "数据备份"), "操作权限").toInt(),
            0);

        // Ticks survive the adding of another operator.
        tick(w, "数据恢复");
        w->addButton()->click();
        TgzrysingleForm* f = AuthWindows::of(t.app()).gzrysingleForm();
        f->nameField()->setText("孙七");
        f->passwordField()->setText("1");
        f->confirmField()->setText("1");
        f->okButton()->click();
        // Adding reloads the list and goes back to the first operator, so the tick of 赵六 would be
        // lost if it were not written before.
        QCOMPARE(allowed(t, "赵六", "数据恢复"), 1);
        w->close();
    }

    void deletingRemovesTheOperatorWithItsRows()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        t.addOperator("王五", "1");
        t.addOperator("赵六", "1");
        TczszForm* w = openWindow(t);
        QVERIFY(w);

        // Answers the coming question with no, and nothing may be deleted.
        t.messages.answers = { false };
        w->deleteButton()->click();
        QCOMPARE(t.messages.entries.size(), 1);
        QCOMPARE(t.messages.entries[0].kind, Messages::Question);
        QCOMPARE(t.messages.entries[0].text, QStringLiteral("您确定删除本记录吗？"));
        QCOMPARE(t.messages.entries[0].title, QStringLiteral("删除"));
        // The super user and the two added here. The 80 permission rows are 2 x 40, as the super
        // user has none.
        QCOMPARE(t.count("操作人员"), 3);
        QCOMPARE(t.count("工作人员操作权限"), 80);

        // A tick not yet written for the deleted operator goes with it.
        tick(w, "数据清理");
        t.messages.answers = { true };
        w->deleteButton()->click();
        QCOMPARE(t.count("操作人员", "[操作人员]='王五'"), 0);
        QCOMPARE(t.count("工作人员操作权限", "[操作人员]='王五'"), 0);
        // All 40 are still 0, so the tick held for 王五 was not written to the operator that took
        // its place in the window.
        QCOMPARE(t.count("工作人员操作权限", "[操作人员]='赵六' and [操作权限]=0"), 40);
        QCOMPARE(column(t.dm().ADODS_gzry, "操作人员"), QStringList { "赵六" });
        QCOMPARE(w->shownOperator(), QStringLiteral("赵六"));
        QCOMPARE(t.dm().ADOQ_czqx.recordCount(), 40);

        // The last ordinary operator: an empty permission grid that keeps its columns.
        w->deleteButton()->click();
        QCOMPARE(t.count("操作人员"), 1);
        QCOMPARE(t.count("工作人员操作权限"), 0);
        QVERIFY(t.dm().ADODS_gzry.isEmpty());
        QVERIFY(t.dm().ADOQ_czqx.isOpen());
        QCOMPARE(t.dm().ADOQ_czqx.recordCount(), 0);
        // The name held when the list is empty. No permission row carries it, so the query stays
        // open with 0 records and the grid keeps its fields.
        QCOMPARE(w->shownOperator(), QStringLiteral("XXXYYYZZZ"));
        QCOMPARE(w->permissionGrid()->visibleFields(),
            (QStringList { "系统功能类别", "系统功能名称", "操作权限" }));

        // With nobody left, delete asks nothing and clicks change nothing.
        t.messages.clear();
        w->deleteButton()->click();
        // Called directly, because an empty grid has no cell to click.
        w->permissionClicked(0, "操作权限");
        w->chooseOperator(0);
        QVERIFY(t.messages.entries.isEmpty());
        QCOMPARE(t.count("操作人员", "[操作人员]='超级用户'"), 1);
        w->close();
    }

    void deletingTheOperatorInTheMiddleShowsTheOneThatTookItsPlace()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        for (const char* n : { "甲", "乙", "丙" })
            t.addOperator(n, "1");
        TczszForm* w = openWindow(t);
        QVERIFY(w);
        // Taken from the list as shown, so the test works on the middle row in the program's own
        // order.
        QStringList names = column(t.dm().ADODS_gzry, "操作人员");
        QCOMPARE(names.size(), 3);
        clickCell(w->operatorGrid(), 1, "操作人员");
        QCOMPARE(w->shownOperator(), names[1]);
        w->deleteButton()->click();
        QCOMPARE(t.count("操作人员", "[操作人员]=:n", { { "n", names[1] } }), 0);
        // Follows the deletion in the copy: of 甲, 乙, 丙 the first and last remain, and 丙 moves from
        // index 2 to 1. Row 1 therefore stays the current one, and names[1] now means the operator
        // that moved up.
        names.removeAt(1);
        QCOMPARE(column(t.dm().ADODS_gzry, "操作人员"), names);
        QCOMPARE(t.dm().ADODS_gzry.currentRow(), 1);
        QCOMPARE(w->shownOperator(), names[1]);
        w->close();
    }

    void aFailureHalfWayLeavesNothingHalfDone()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        t.addOperator("王五", "1");
        const int operatorsBefore = t.count("操作人员");
        const int rowsBefore = t.count("工作人员操作权限");

        // Adding: the twentieth permission row fails.
        int seen = 0;
        // The && counts only inserts into the permission table, so 19 of them pass and the
        // twentieth fails, about half way through the 40. The counter is held by reference, so the
        // injector has to be taken out before seen goes out of scope.
        t.db().setFailureInjector([&seen](const QString& sql) {
            return sql.startsWith("insert into [工作人员操作权限]") && ++seen == 20;
        });
        TczszForm* w = openWindow(t);
        QVERIFY(w);
        w->addButton()->click();
        TgzrysingleForm* f = AuthWindows::of(t.app()).gzrysingleForm();
        f->nameField()->setText("李四");
        f->passwordField()->setText("1");
        f->confirmField()->setText("1");
        f->okButton()->click();
        QCOMPARE(t.messages.entries.size(), 1);
        QCOMPARE(t.messages.entries[0].kind, Messages::Error);
        QVERIFY(f->isVisible());
        t.db().setFailureInjector({});
        // Back to the old counts: neither the new operator nor the 19 rows that went in before the
        // failure may remain.
        QCOMPARE(t.count("操作人员"), operatorsBefore);
        QCOMPARE(t.count("工作人员操作权限"), rowsBefore);
        // The failure left the form open with its entries, so it is dismissed before the window
        // behind it is used again.
        f->reject();

        // Deleting: removing the operator row fails after its permission rows went.
        t.db().setFailureInjector(
            [](const QString& sql) { return sql.startsWith("delete from [操作人员]"); });
        t.messages.clear();
        // No answer is queued in this test, and still the deletion runs on into its error: a
        // question without a prepared answer counts as yes.
        w->deleteButton()->click();
        t.db().setFailureInjector({});
        QCOMPARE(t.messages.entries.size(), 2); // the question, then the engine's text
        QCOMPARE(t.messages.entries[1].kind, Messages::Error);
        QCOMPARE(t.count("操作人员"), operatorsBefore);
        QCOMPARE(t.count("工作人员操作权限"), rowsBefore);
        // The list must still show the operator, since the deletion was undone in the table.
        QCOMPARE(column(t.dm().ADODS_gzry, "操作人员"), QStringList { "王五" });
        w->close();
    }

    void theOperatorNameTakesTheInputMethod()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.app().inputMethods().apply("pinyin");
        QCOMPARE(InputMethods::preferredOf(AuthWindows::of(t.app()).gzrysingleForm()->nameField()),
            QStringLiteral("pinyin"));
        // The chosen input method goes to the name field only; the password field must stay
        // without one.
        QCOMPARE(
            InputMethods::preferredOf(AuthWindows::of(t.app()).gzrysingleForm()->passwordField()), QString());
    }
};

// Makes a full widget application, which the forms need.
QTEST_MAIN(TestPermissions)
#include "test_permissions.moc"
