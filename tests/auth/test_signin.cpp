/*
 * Checks who gets into the program and what the rest of it sees afterwards. Most tests start a
 * TestProgram, work the login form or the shift-change form, and compare the messages, the
 * session's current operator and the windows. A refusal or an engine error must leave the session
 * as it was. Rows that have to be there at start-up go in through beforeStart(), ahead of
 * t.start(); later changes are made with t.exec() while the forms are already loaded, which is how
 * several failures are brought about.
 */
#include "auth/TLoginForm.h"
#include "auth/TczszForm.h"
#include "auth/TreloginForm.h"
#include "auth/auth_commands.h"
#include "auth/passwords.h"
#include "db/deployment.h"
#include "support/fixture.h"
#include "ui/grid.h"
#include "ui/main/TmainForm.h"
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Sign-in and shift change through their windows.
class TestSignIn : public QObject {
    Q_OBJECT

    static void choose(QComboBox* list, const QString& name)
    {
        const int i = list->findText(name);
        QVERIFY(i >= 0);
        list->setCurrentIndex(i);
        // Qt sends activated only when a user picks an entry, not on setCurrentIndex(), so it is
        // sent by hand to set off whatever listens to it.
        emit list->activated(i);
    }

    // Writes straight into the file before the program starts, as an earlier installation left it.
    static void beforeStart(TestProgram& t, const QStringList& operators, const QStringList& storedPasswords)
    {
        // A connection of its own to the program's file, with the same key. It goes out of scope
        // on return, before the callers start the program.
        Connection c;
        c.open(deployment::databasePath(t.dir()), TestProgram::kKey);
        // The two lists run side by side, so there must be a password for each name. The values go
        // in as given, hashed or plain, and in list order.
        for (int i = 0; i < operators.size(); ++i) {
            Query q(c, "insert into [操作人员] ([操作人员],[操作密码]) values(:n,:p)");
            q.setParam("n", operators[i]);
            q.setParam("p", storedPasswords[i]);
            q.exec();
        }
    }

    static QStringList items(const QComboBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out.append(list->itemText(i));
        return out;
    }

private slots:
    // The lists follow the order the operators were made in; the unique index on the name (which
    // sorts "Anna", "王五" and "赵六" before "超级用户") does not decide it.
    void operatorListsAreInTheOrderOperatorsWereMade()
    {
        TestProgram t;
        const QStringList made { "王五", "Anna", "赵六" };
        beforeStart(t, made, { passwords::hash("1"), passwords::hash("2"), passwords::hash("3") });
        QVERIFY(t.start());
        TLoginForm* login = t.app().loginForm();
        // The super user comes first because its row was in the file before these three were
        // inserted.
        QCOMPARE(items(login->operatorList()), QStringList { "超级用户" } + made);
        QCOMPARE(login->operatorList()->currentText(), QStringLiteral("超级用户"));
        // Named for screen readers, and labelled by its label (the way they find it on this platform).
        QCOMPARE(login->operatorList()->accessibleName(), QStringLiteral("操作人员"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(login->operatorList());
        QVERIFY(a);
        QStringList labels;
        // Asks for whatever labels the list, as a screen reader would. There must be exactly one
        // label, and its own text must be the name.
        for (const auto& [label, relation] : a->relations(QAccessible::Label))
            labels.append(label->text(QAccessible::Name));
        QCOMPARE(labels, QStringList { "操作人员" });
        t.signIn();
        AuthWindows::of(t.app()).reloginForm()->openForShiftChange();
        QCOMPARE(
            items(AuthWindows::of(t.app()).reloginForm()->operatorList()), QStringList { "超级用户" } + made);
        // Left without a sign-in, so the super user stays signed in for the permission window.
        AuthWindows::of(t.app()).reloginForm()->reject();
        TczszForm* w = AuthWindows::of(t.app()).czszForm();
        w->openPermissions();
        Query& list = *w->operatorGrid()->query();
        QStringList listed;
        for (int r = 0; r < list.recordCount(); ++r)
            listed.append(list.value(r, "操作人员").toString());
        // Here the super user is missing and the rest keep their order.
        QCOMPARE(listed, made);
        w->reject();
    }

    void signInShowsTheMainWindowWithTitleAndPanels()
    {
        TestProgram t;
        QVERIFY(t.start());
        // Changed after the start but before the sign-in, so the title and the panels are right
        // only if the name is read when signing in.
        t.exec("update [用户信息] set [用户名称]='安心家政'");
        TLoginForm* login = t.app().loginForm();
        QCOMPARE(login->operatorList()->currentText(), QStringLiteral("超级用户"));
        QCOMPARE(login->passwordField()->echoMode(), QLineEdit::Password);
        t.signIn();
        TmainForm* main = t.app().mainForm();
        QVERIFY(main->isVisible());
        QVERIFY(!login->isVisible());
        QCOMPARE(main->windowTitle(), QStringLiteral("澄栎月嫂家政派工管理系统5.0版     用户名称：安心家政"));
        QCOMPARE(main->statusPanel(1)->text(), QStringLiteral(" 操作人员：超级用户"));
        QCOMPARE(main->statusPanel(2)->text(), QStringLiteral(" 本软件使用单位：安心家政"));
        QCOMPARE(t.app().session().organisationName, QStringLiteral("安心家政"));
    }

    void closingTheSignInWindowClosesTheConnection()
    {
        TestProgram t;
        QVERIFY(t.start());
        TLoginForm* login = t.app().loginForm();
        login->show();
        login->closeButton()->click();
        QVERIFY(!login->isVisible());
        QVERIFY(!t.db().isOpen());
    }

    void refusals()
    {
        TestProgram t;
        QVERIFY(t.start());
        TLoginForm* login = t.app().loginForm();
        login->passwordField()->setText("wrong");
        login->signIn();
        QCOMPARE(t.messages.texts(), QStringList { "您输入的密码不对，不能登录！" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Error);
        QCOMPARE(t.messages.entries[0].title, QStringLiteral("提示信息"));
        QCOMPARE(login->passwordField()->text(), QString());
        QVERIFY(!t.app().session().signedIn());
        // The chosen operator was removed meanwhile.
        t.exec("update [操作人员] set [操作人员]='别人' where [操作人员]='超级用户'");
        login->passwordField()->setText(TestProgram::kAdminPassword);
        t.messages.clear();
        login->signIn();
        QCOMPARE(t.messages.texts(), QStringList { "查无此人！" });
        // The name no longer exists, so the choice is taken back and the operator has to pick
        // again.
        QCOMPARE(login->operatorList()->currentIndex(), -1);
        QVERIFY(!t.app().session().signedIn());
        QVERIFY(!t.app().mainForm()->isVisible());
    }

    void enterInThePasswordFieldSignsIn()
    {
        TestProgram t;
        QVERIFY(t.start());
        TLoginForm* login = t.app().loginForm();
        login->show();
        QVERIFY(QTest::qWaitForWindowExposed(login));
        login->passwordField()->setFocus();
        login->passwordField()->setText(TestProgram::kAdminPassword);
        // Return alone has to sign in; signIn() is not called here. In the shift-change window the
        // same key only moves on to the button.
        QTest::keyClick(login->passwordField(), Qt::Key_Return);
        QCOMPARE(t.app().session().currentOperator, QStringLiteral("超级用户"));
        QVERIFY(t.messages.entries.isEmpty());
    }

    void storedPasswordsAreTrimmedAndCheckedExactly()
    {
        TestProgram t;
        QVERIFY(t.start());
        // How the operator and password windows store a password typed with blanks.
        t.addOperator("张三", QStringLiteral(" 1234 ").trimmed());
        TLoginForm* login = t.app().loginForm();
        // The form's list was loaded before 张三 was added, so the entry is put in by hand for
        // choose() to find.
        login->operatorList()->addItem("张三");
        choose(login->operatorList(), "张三");
        // What is typed at sign-in is not trimmed: " 1234 " is refused against the stored "1234",
        // and only the exact text passes.
        login->passwordField()->setText(" 1234 ");
        login->signIn();
        QCOMPARE(t.messages.texts(), QStringList { "您输入的密码不对，不能登录！" });
        login->passwordField()->setText("1234");
        login->signIn();
        QCOMPARE(t.app().session().currentOperator, QStringLiteral("张三"));
    }

    // Every password an earlier installation kept in plain form is hashed when the program starts,
    // before anyone signs in, and still opens the door afterwards.
    void plainPasswordsAreHashedAtStartUp()
    {
        TestProgram t;
        const QString kept = passwords::hash("kept");
        beforeStart(t, { "老王", "老李", "老张" }, { "abc", "李 1 ", kept });
        QVERIFY(t.start());
        Query q(t.db(), "select [操作人员],[操作密码] from [操作人员] order by [编号]");
        q.open();
        // The super user and the three from beforeStart(). Ordered by 编号 the super user is row 0,
        // so rows 1 to 3 are 老王, 老李 and 老张.
        QCOMPARE(q.recordCount(), 4);
        for (int r = 0; r < q.recordCount(); ++r)
            QVERIFY2(q.value(r, 1).toString().startsWith("$argon2id$"), qPrintable(q.value(r, 0).toString()));
        // Already a hash, so it must stay as it is, character for character. Hashing it again
        // would shut out the operator's real password.
        QCOMPARE(q.value(3, 1).toString(), kept);
        QVERIFY(passwords::verify(q.value(1, 1).toString(), "abc"));
        // Stored as "李 1 ": the blank at the end is cut before hashing, the one inside belongs to
        // the password.
        QVERIFY(passwords::verify(q.value(2, 1).toString(), "李 1"));
        t.signIn("老王", "abc");
    }

    void plainStoredValuesAreComparedExactly_data()
    {
        // The column names and types have to match the QFETCH lines of the test that reads them.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("same") << "abc"
                              << "abc" << true;
        // Blanks at the end of a stored plain value do not count, so "abc  " accepts "abc".
        QTest::newRow("padded by the old engine") << "abc  "
                                                  << "abc" << true;
        // This row and the next differ from the stored value in length only, so comparing just the
        // common part would wrongly accept both.
        QTest::newRow("prefix") << "abc"
                                << "ab" << false;
        QTest::newRow("longer") << "abc"
                                << "abcd" << false;
        QTest::newRow("same length") << "abc"
                                     << "abd" << false;
        QTest::newRow("empty typed") << "abc"
                                     << "" << false;
        QTest::newRow("Chinese") << "密码"
                                 << "密码" << true;
    }
    // Runs once for each row above. verify() has to accept plain stored values as well as hashes.
    void plainStoredValuesAreComparedExactly()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QCOMPARE(passwords::verify(stored, typed), accepted);
    }

    void dailyReminderQueryRunsOnlyWhenSwitchedOn()
    {
        // Taken from the clock, so the first customer is due on whatever day the test runs.
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        const QString tomorrow = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
        {
            // The inner block ends this program before the second one starts, so the customers and
            // the switch of one cannot reach the other.
            TestProgram t;
            QVERIFY(t.start());
            t.exec("update [系统参数] set [每日提醒]=0");
            t.exec("insert into [客户信息] ([合同号],[状态],[提醒日期]) values('010001','上工',:d)",
                { { "d", today } });
            t.signIn();
            // A customer is due today, so it is the switch alone that keeps the query closed.
            QVERIFY(!t.dm().ADOQ_khqftx.isOpen());
        }
        {
            TestProgram t;
            QVERIFY(t.start());
            t.exec("update [系统参数] set [每日提醒]=1");
            t.exec("insert into [客户信息] ([合同号],[状态],[提醒日期]) values('010001','上工',:d)",
                { { "d", today } });
            t.exec("insert into [客户信息] ([合同号],[状态],[提醒日期]) values('010002','上工',:d)",
                { { "d", tomorrow } });
            t.exec(
                "insert into [客户信息] ([合同号],[状态],[提醒日期]) values('010003','下工','2020-01-01')");
            t.signIn();
            QVERIFY(t.dm().ADOQ_khqftx.isOpen());
            // One of three: 010001 is due today, 010002 only tomorrow, and 010003 has another
            // state and a date long past.
            QCOMPARE(t.dm().ADOQ_khqftx.recordCount(), 1);
            QCOMPARE(t.dm().ADOQ_khqftx.field("合同号").toString(), QStringLiteral("010001"));
        }
    }

    void shiftChange()
    {
        TestProgram t;
        QVERIFY(t.start());
        // Added without permissions, unlike the super user, who passes every check. The refusal at
        // the end of this test therefore shows that the access checks follow the new name.
        t.addOperator("李四", "li");
        t.signIn();
        TreloginForm* w = AuthWindows::of(t.app()).reloginForm();
        w->openForShiftChange();
        QCOMPARE(w->windowTitle(), QStringLiteral("换班登录"));
        QCOMPARE(w->operatorList()->currentIndex(), 0);
        QCOMPARE(w->operatorList()->count(), 2);
        // Kept for comparison after the change of shift, which may alter the status panel but not
        // the title.
        const QString title = t.app().mainForm()->windowTitle();
        choose(w->operatorList(), "李四");
        w->passwordField()->setText("wrong");
        w->loginButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "您输入的密码不正确，不能换班登录！" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Exclamation);
        QCOMPARE(t.app().session().currentOperator, QStringLiteral("超级用户"));
        QCOMPARE(w->passwordField()->text(), QString());
        // With no entry chosen there is no name to look up, so even the right password ends in
        // 查无此人.
        w->operatorList()->setCurrentIndex(-1);
        w->passwordField()->setText("li");
        t.messages.clear();
        w->loginButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "查无此人！" });
        // Enter moves from field to field, then presses 登录.
        choose(w->operatorList(), "李四");
        w->passwordField()->setText("li");
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->passwordField()->setFocus();
        // Return only moves the focus to the button; nobody is signed in until it is pressed.
        QTest::keyClick(w->passwordField(), Qt::Key_Return);
        QVERIFY(w->loginButton()->hasFocus());
        w->loginButton()->click();
        QCOMPARE(t.app().session().currentOperator, QStringLiteral("李四"));
        QCOMPARE(t.app().mainForm()->statusPanel(1)->text(), QStringLiteral(" 操作人员：李四"));
        QCOMPARE(t.app().mainForm()->windowTitle(), title);
        QVERIFY(!w->isVisible());
        // Every later check uses the new operator.
        QVERIFY(!t.app().access().isAllowed("客户档案"));
    }

    void engineErrorsAreShownAndNobodyChanges()
    {
        TestProgram t;
        QVERIFY(t.start());
        TLoginForm* login = t.app().loginForm();
        login->show();
        // The password is right, so what fails is the reading of this table during the sign-in.
        t.exec("alter table [用户信息] rename to [旧用户信息]");
        login->passwordField()->setText(TestProgram::kAdminPassword);
        login->signIn();
        QCOMPARE(t.messages.entries.size(), 1);
        QCOMPARE(t.messages.entries[0].kind, Messages::Error);
        // The wording is SQLite's own, so this shows that the engine's text reaches the operator.
        QVERIFY2(t.messages.last().contains("no such table"), qPrintable(t.messages.last()));
        QVERIFY(login->isVisible());
        QVERIFY(!t.app().mainForm()->isVisible());
        // An error part way through must not leave an operator in the session.
        QVERIFY(!t.app().session().signedIn());
        // Put back so that the same program can sign in properly: the failed attempt must not
        // stand in the way of the next.
        t.exec("alter table [旧用户信息] rename to [用户信息]");
        t.messages.clear();
        t.signIn();

        TreloginForm* w = AuthWindows::of(t.app()).reloginForm();
        w->openForShiftChange();
        // Renamed only once the form is open with its operator list filled, so the error comes
        // from the sign-in itself.
        t.exec("alter table [操作人员] rename to [旧操作人员]");
        w->passwordField()->setText(TestProgram::kAdminPassword);
        w->loginButton()->click();
        QCOMPARE(t.messages.entries.size(), 1);
        QCOMPARE(t.messages.entries[0].kind, Messages::Error);
        QVERIFY2(t.messages.last().contains("no such table"), qPrintable(t.messages.last()));
        QVERIFY(w->isVisible());
        // The operator of the running shift stays signed in when the change fails.
        QCOMPARE(t.app().session().currentOperator, QStringLiteral("超级用户"));
    }
};

QTEST_MAIN(TestSignIn)
#include "test_signin.moc"
