/*
 * Drives the password, shift change and profile windows of a running test program, then checks the
 * messages shown, the fields and the database rows. Each test starts its own program, and most
 * sign in before they open a window. Refused input must leave both the window open and the stored
 * data as it was; accepted input closes the window and is stored trimmed. The message recorder
 * gathers entries until it is cleared, so the tests clear it or count on from what is there. The
 * missing-row test calls the profile functions directly, without a window.
 */
#include "auth/TLoginForm.h"
#include "auth/TchangemmForm.h"
#include "auth/TreloginForm.h"
#include "auth/TuserinfoForm.h"
#include "auth/auth_commands.h"
#include "auth/operators.h"
#include "auth/passwords.h"
#include "support/fixture.h"
#include "ui/input_methods.h"
#include "ui/main/TmainForm.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Changing one's password, and the organisation profile.
class TestPasswordProfile : public QObject {
    Q_OBJECT

    static QString storedHash(TestProgram& t, const QString& name)
    {
        // The hash is read straight from the table, so the checks do not depend on what the
        // windows believe they have saved.
        return t.scalar("select [操作密码] from [操作人员] where [操作人员]=:n", { { "n", name } })
            .toString();
    }

private slots:
    void passwordRefusalsKeepTheStoredPassword()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.addOperator("王五", "old");
        // The operator is added after the program has started, so the name is put into the sign-in
        // list by hand.
        t.app().loginForm()->operatorList()->addItem("王五");
        t.signIn("王五", "old");
        TchangemmForm* w = AuthWindows::of(t.app()).changemmForm();
        w->openFor("王五");
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("更改密码"));
        for (QLineEdit* f : { w->oldField(), w->newField(), w->confirmField() })
            QCOMPARE(f->echoMode(), QLineEdit::Password);
        const QString before = storedHash(t, "王五");

        // A case holds what is typed, the one message expected with its kind, and what each field
        // must contain afterwards.
        struct Case {
            QString oldTyped, newTyped, confirm;
            QString message;
            Messages::Kind kind;
            QString oldAfter, newAfter, confirmAfter;
        };
        // " old" fails on its leading space and empties just the old field. Three spaces count as
        // an empty new password, and all fields stay. "new" against "new2" clears both new fields
        // but keeps the old password, so that only the pair is typed again.
        const QList<Case> cases {
            // The old password is checked exactly as typed.
            { " old", "new", "new", "原密码不正确，不能更改密码！", Messages::Error, "", "new", "new" },
            { "old", "   ", "", "操作密码不能为空！", Messages::Error, "old", "   ", "" },
            { "old", "new", "new2", "两次密码不同，请重新输入！", Messages::Exclamation, "old", "", "" },
        };
        for (const Case& c : cases) {
            // Without this, entries[0] would still be the message of the case before. The window
            // stays open from case to case, so all three fields are set anew each time.
            t.messages.clear();
            w->oldField()->setText(c.oldTyped);
            w->newField()->setText(c.newTyped);
            w->confirmField()->setText(c.confirm);
            w->okButton()->click();
            QCOMPARE(t.messages.texts(), QStringList { c.message });
            QCOMPARE(t.messages.entries[0].kind, c.kind);
            QCOMPARE(w->oldField()->text(), c.oldAfter);
            QCOMPARE(w->newField()->text(), c.newAfter);
            QCOMPARE(w->confirmField()->text(), c.confirmAfter);
            QVERIFY(w->isVisible());
            // An Argon2 hash carries a random salt, so even saving the same password again would
            // change the text. Equal text therefore shows that nothing was written.
            QCOMPARE(storedHash(t, "王五"), before);
        }
    }

    void theTrimmedNewPasswordIsNeededAtTheNextSignIn()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        TchangemmForm* w = AuthWindows::of(t.app()).changemmForm();
        // Text is left in the field on purpose, to show that opening the window clears what was
        // typed before.
        w->oldField()->setText("leftover");
        w->openFor("超级用户");
        QCOMPARE(w->oldField()->text(), QString());
        w->oldField()->setText(TestProgram::kAdminPassword);
        // The spaced new password matches the plain confirmation, so both are compared after
        // trimming, and 新密码1 is what gets stored.
        w->newField()->setText("  新密码1 ");
        w->confirmField()->setText("新密码1");
        w->okButton()->click();
        QVERIFY(t.messages.entries.isEmpty());
        QVERIFY(!w->isVisible());
        const QString stored = storedHash(t, "超级用户");
        QVERIFY(stored.startsWith("$argon2"));
        // The salt makes the stored text unpredictable, so the password is verified against it
        // rather than compared with an expected hash.
        QVERIFY(passwords::verify(stored, "新密码1"));

        TLoginForm* login = t.app().loginForm();
        login->passwordField()->setText(TestProgram::kAdminPassword);
        login->signIn();
        QCOMPARE(t.messages.texts(), QStringList { "您输入的密码不对，不能登录！" });
        // Signing in does not trim: the same text that was accepted as a new password is refused
        // here and adds a second message. The operator has to type the trimmed form.
        login->passwordField()->setText("  新密码1 ");
        login->signIn();
        QCOMPARE(t.messages.texts().size(), 2);
        t.messages.clear();
        t.signIn("超级用户", "新密码1");

        TreloginForm* relogin = AuthWindows::of(t.app()).reloginForm();
        // The shift change window must follow the new password too. The old one adds a message;
        // the new one adds none, so the count stays at 1 and the window closes.
        relogin->openForShiftChange();
        relogin->passwordField()->setText(TestProgram::kAdminPassword);
        relogin->changeOperator();
        QCOMPARE(t.messages.texts(), QStringList { "您输入的密码不正确，不能换班登录！" });
        relogin->passwordField()->setText("新密码1");
        relogin->changeOperator();
        QCOMPARE(t.messages.texts().size(), 1);
        QVERIFY(!relogin->isVisible());
    }

    void enterMovesThroughThePasswordFields()
    {
        TestProgram t;
        QVERIFY(t.start());
        TchangemmForm* w = AuthWindows::of(t.app()).changemmForm();
        w->openFor("超级用户");
        // A field can have the focus only in an active window, so without this wait the hasFocus()
        // checks could fail for no fault of the key handling.
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->oldField()->setFocus();
        QTest::keyClick(w->oldField(), Qt::Key_Return);
        QVERIFY(w->newField()->hasFocus());
        QTest::keyClick(w->newField(), Qt::Key_Return);
        QVERIFY(w->confirmField()->hasFocus());
        // The fields are empty, so pressing OK would have brought up a refusal. No message means
        // that Enter only moved the focus.
        QVERIFY(t.messages.entries.isEmpty());
        w->reject();
    }

    void onlyTheSuperUserReachesTheProfile()
    {
        TestProgram t;
        QVERIFY(t.start());
        // The operator is given two rights, yet the check still refuses: it goes by being the
        // super user, not by rights held.
        t.addOperator("王五", "1", { "操作权限", "系统设置" });
        t.app().loginForm()->operatorList()->addItem("王五");
        t.signIn("王五", "1");
        QVERIFY(!t.app().access().checkSuperUser());
        QCOMPARE(t.messages.texts(), QStringList { "对不起，只有超级用户可以进行此操作！" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Error);
        QCOMPARE(t.messages.entries[0].title, QStringLiteral("提示信息"));
    }

    void savingTheProfileStoresItTrimmedAndRenamesTheMainWindow()
    {
        TestProgram t;
        QVERIFY(t.start());
        // The e-mail address is null here to show that the window displays a null as empty text.
        t.exec("update [用户信息] set "
               "[用户名称]='旧单位',[联系电话]='010-1',[电子邮箱]=null,[公司网址]='w',[联系地址]='a'");
        t.signIn();
        TuserinfoForm* w = AuthWindows::of(t.app()).userinfoForm();
        w->openProfile();
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("用户信息设置"));
        QCOMPARE(w->nameField()->text(), QStringLiteral("旧单位"));
        QCOMPARE(w->phoneField()->text(), QStringLiteral("010-1"));
        QCOMPARE(w->emailField()->text(), QString());

        w->nameField()->setText("   ");
        w->okButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "用户名称不能为空！" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Error);
        QVERIFY(w->isVisible());
        // The refused save must leave the old name in the table, not just keep the window open.
        QCOMPARE(t.scalar("select [用户名称] from [用户信息]").toString(), QStringLiteral("旧单位"));

        t.messages.clear();
        w->nameField()->setText(" 安康家政 ");
        w->phoneField()->setText(" 0571-8888 ");
        w->emailField()->setText(" a@b.cn ");
        w->websiteField()->setText(" www.ak.cn ");
        w->addressField()->setText(" 杭州市 ");
        w->okButton()->click();
        QVERIFY(t.messages.entries.isEmpty());
        QVERIFY(!w->isVisible());
        // A count of one shows that the existing row was changed rather than a second one added.
        // The next check then finds that row only if all five columns were trimmed.
        QCOMPARE(t.count("用户信息"), 1);
        QCOMPARE(t.count("用户信息",
                     "[用户名称]='安康家政' and [联系电话]='0571-8888' and [电子邮箱]='a@b.cn' and "
                     "[公司网址]='www.ak.cn' and [联系地址]='杭州市'"),
            1);
        // The new name must reach the title, the status panel and the session at once, with no new
        // sign-in.
        TmainForm* main = t.app().mainForm();
        QCOMPARE(main->windowTitle(), QStringLiteral("澄栎月嫂家政派工管理系统5.0版     用户名称：安康家政"));
        QCOMPARE(main->statusPanel(2)->text(), QStringLiteral(" 本软件使用单位：安康家政"));
        QCOMPARE(t.app().session().organisationName, QStringLiteral("安康家政"));
    }

    void aMissingProfileRowIsMadeOnSave()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.exec("delete from [用户信息]");
        QVERIFY(operators::readProfile(t.dm()).name.isEmpty());
        // A blank name is refused before any row is made, so the table is still empty afterwards.
        QVERIFY(!operators::saveProfile(t.dm(), { " ", "1", "", "", "" }));
        QCOMPARE(t.count("用户信息"), 0);
        QVERIFY(operators::saveProfile(t.dm(), { "新单位", "", "", "", "" }));
        QCOMPARE(t.count("用户信息", "[用户名称]='新单位'"), 1);
        // The first save had to add the row; this one finds it and changes it, so the count stays
        // at 1 while the name becomes 又一个.
        QVERIFY(operators::saveProfile(t.dm(), { "又一个", "", "", "", "" }));
        QCOMPARE(t.count("用户信息"), 1);
        QCOMPARE(operators::readProfile(t.dm()).name, QStringLiteral("又一个"));
    }

    void theProfileFieldsTakeTheInputMethod()
    {
        TestProgram t;
        QVERIFY(t.start());
        // The input method is applied before the window is fetched, and each of the five fields
        // must then report it as its own.
        t.app().inputMethods().apply("wubi");
        TuserinfoForm* w = AuthWindows::of(t.app()).userinfoForm();
        for (QLineEdit* f :
            { w->nameField(), w->phoneField(), w->emailField(), w->websiteField(), w->addressField() })
            QCOMPARE(InputMethods::preferredOf(f), QStringLiteral("wubi"));
    }
};

QTEST_MAIN(TestPasswordProfile)
#include "test_password_profile.moc"
