/*
 * Drives the maintenance windows of a running program through menu commands and button clicks,
 * then checks the messages shown, which windows stay open and what the database or backup file
 * holds. Tests that need a program build their own TestProgram, seed it, start it and sign in;
 * settings and vendor files are written before start. Windows are reached through
 * MaintWindows::of, and the customer desk and consultation list show whether the main window
 * follows a change of data. Recorded messages pile up in the program's message list, so a test
 * clears them before it compares the texts of a second step.
 */
#include "auth/TLoginForm.h"
#include "db/deployment.h"
#include "maint/TbackupForm.h"
#include "maint/TbqxxForm.h"
#include "maint/TrestoreForm.h"
#include "maint/TsjqlForm.h"
#include "maint/TsjysForm.h"
#include "maint/TxtjsForm.h"
#include "maint/TysgcForm.h"
#include "maint/backup.h"
#include "maint/maint_commands.h"
#include "maint/restore.h"
#include "maint/vendor_details.h"
#include "maint_rows.h"
#include "support/fixture.h"
#include "ui/grid.h"
#include "ui/main/ConsultationPage.h"
#include "ui/main/CustomerDesk.h"
#include "ui/main/TmainForm.h"
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace maintrows;

// Takes the addresses the desktop is asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by its name with a QUrl, so name and signature must match
    // the setUrlHandler call.
    void open(const QUrl& u) { urls.append(u); }
};

// The maintenance windows through their buttons: what the operator is told and what is stored.
class TestMaintWindows : public QObject {
    Q_OBJECT

    static void customer(TestProgram& t, const QString& contract, const QString& name)
    {
        t.exec("insert into [客户信息] ([合同号],[状态],[姓名],[上工日期]) values(:h,'上工',:x,'2024-03-01 "
               "08:00:00')",
            { { "h", contract }, { "x", name } });
    }

    // Picks a customer as the operator does: type the contract number, wait for the list to show,
    // press the button. A failing check here returns only from this helper; the calling test is
    // marked failed but runs on.
    static void choose(CustomerDesk* d, const QString& contract)
    {
        d->searchField()->setText(contract);
        QVERIFY(d->isListShown());
        d->button("chooseCustomer")->click();
        QCOMPARE(d->chosen().contract, contract);
    }

    static QString dbPath(TestProgram& t) { return deployment::databasePath(t.dir()); }

    // Opening for writing empties the file, so these lines replace all earlier settings. Callers
    // do this before start().
    static void writeBackupDir(TestProgram& t, const QString& folder)
    {
        QFile f(deployment::settingsPath(t.dir()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("[velmora]\nInput=\nBackupDir=" + folder + "\n").toUtf8());
    }

private slots:
    void commandsOpenTheWindowsWithTheirDefaults()
    {
        TestProgram t;
        QVERIFY(t.start());
        t.signIn();
        TmainForm* w = t.app().mainForm();
        w->runCommand("backup");
        QVERIFY(MaintWindows::of(t.app()).backupForm()->isVisible());
        QCOMPARE(MaintWindows::of(t.app()).backupForm()->windowTitle(), QStringLiteral("数据备份"));
        // The field may show native separators, so the path is turned back to forward slashes
        // before comparing.
        QCOMPARE(QDir::fromNativeSeparators(MaintWindows::of(t.app()).backupForm()->pathField()->text()),
            QDir(t.dir()).filePath("backup"));
        w->runCommand("restore");
        QVERIFY(MaintWindows::of(t.app()).restoreForm()->isVisible());
        QCOMPARE(QDir::fromNativeSeparators(MaintWindows::of(t.app()).restoreForm()->fileField()->text()),
            QDir(t.dir()).filePath("backup"));
        w->runCommand("compact");
        QCOMPARE(MaintWindows::of(t.app()).sjysForm()->windowTitle(), QStringLiteral("数据压缩"));
        w->runCommand("cleanup");
        QCOMPARE(MaintWindows::of(t.app()).sjqlForm()->windowTitle(), QStringLiteral("数据清理"));
        w->runCommand("intro");
        TxtjsForm* intro = MaintWindows::of(t.app()).xtjsForm();
        QVERIFY(intro->isVisible());
        QCOMPARE(intro->windowTitle(), QStringLiteral("软件简介"));
        QVERIFY(intro->textField()->isReadOnly());
        QVERIFY(intro->textField()->toPlainText().startsWith(
            "\n    澄栎月嫂家政派工管理系统是专门为家政行业开发的一款集客户管理"));
        QVERIFY(intro->textField()->toPlainText().endsWith(
            "是您进行信息化管理、提高工作效率和顾客满意度的强大工具。"));
        // Typing into the field proves that a key press leaves the text alone, beyond the
        // read-only flag checked above.
        QTest::keyClicks(intro->textField(), "edit");
        QVERIFY(!intro->textField()->toPlainText().contains("edit"));
        QVERIFY(t.messages.entries.isEmpty());
    }

    // A round trip: the customer is saved as 备份前, then renamed and joined by a second customer.
    // The restore has to bring the old name back and drop the newcomer.
    void backupAndRestoreThroughTheWindows()
    {
        TestProgram t;
        QVERIFY(t.start());
        customer(t, "010001", "备份前");
        t.signIn();
        TbackupForm* b = MaintWindows::of(t.app()).backupForm();
        QTemporaryDir usb;
        QString asked;
        // Stands in for the folder dialog. It records the folder the dialog would start in and
        // answers with the temporary directory.
        b->setChooser([&](QWidget*, const QString& start) {
            asked = start;
            return usb.path();
        });
        t.app().mainForm()->runCommand("backup");
        b->findChild<QPushButton*>("choosePath")->click();
        QCOMPARE(asked, QDir(t.dir()).filePath("backup"));
        QCOMPARE(QDir::fromNativeSeparators(b->pathField()->text()), usb.path());
        b->backupButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "恭喜，您已经备份数据成功！" });
        QVERIFY(!b->isVisible());
        const QString file = maint::manualBackupPath(usb.path());
        // Zero is the good answer here: the file opened with the key and passed its integrity
        // check, but has no consultation named x. A bad file would give -1.
        QCOMPARE(consultationsIn(file, TestProgram::kKey, "x"), 0);

        t.exec("update [客户信息] set [姓名]='备份后' where [合同号]='010001'");
        customer(t, "010002", "之后登记");
        CustomerDesk* d = t.app().mainForm()->desk();
        // The customer chosen before the restore is the one missing from the backup, so the desk
        // has to let go of a row that will no longer exist.
        choose(d, "010002");
        t.messages.clear();
        TrestoreForm* r = MaintWindows::of(t.app()).restoreForm();
        t.app().mainForm()->runCommand("restore");
        // A name of blanks alone counts as empty: the operator gets a message and the window stays
        // open for another try.
        r->fileField()->setText("  ");
        r->restoreButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "恢复文件名称不能为空！" });
        QVERIFY(r->isVisible());
        t.messages.clear();
        r->setChooser([&](QWidget*, const QString&) { return file; });
        r->findChild<QPushButton*>("chooseFile")->click();
        r->restoreButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "恭喜，您已经恢复数据成功！" });
        QVERIFY(!r->isVisible());
        // The desk forgets its choice after a restore, and the consultation list must have its
        // query open again on the restored data.
        QCOMPARE(d->chosen().contract, QString());
        QVERIFY(t.app().mainForm()->consultationPage()->findChild<DataGrid*>()->query()->isOpen());
        choose(d, "010001");
        QCOMPARE(d->summaryValue("客户姓名：")->text(), QStringLiteral("备份前"));
        QCOMPARE(t.count("客户信息", "[合同号]='010002'"), 0);
    }

    void restoreWithoutTheSignedInOperatorAsksToSignInAgain()
    {
        TestProgram t;
        QVERIFY(t.start());
        const QString file = maint::manualBackupPath(t.dir() + "backup");
        QVERIFY(QDir().mkpath(t.dir() + "backup"));
        // Taken before 小王 is added, so restoring this copy removes the very operator who is signed
        // in.
        maint::copyDatabase(t.dm().mainADOC, file); // before the operator was made
        t.addOperator("小王", "pw", { "数据恢复" });
        // The operator was added after the program started, so the login form's list is filled
        // again before signing in under that name.
        t.app().loginForm()->refillOperators();
        t.signIn("小王", "pw");
        TmainForm* main = t.app().mainForm();
        QVERIFY(main->isVisible());
        TrestoreForm* r = MaintWindows::of(t.app()).restoreForm();
        main->runCommand("restore");
        r->fileField()->setText(file);
        r->restoreButton()->click();
        QCOMPARE(t.messages.texts(),
            QStringList({ "恭喜，您已经恢复数据成功！",
                "恢复的数据中没有当前操作人员，或其密码已经改变，请重新登录！" }));
        // Success is reported first, then the operator is signed out: the main window hides, the
        // login form returns, and its list no longer offers 小王, as findText gives -1 for no match.
        QVERIFY(!t.app().session().signedIn());
        QVERIFY(!main->isVisible());
        TLoginForm* login = t.app().loginForm();
        QVERIFY(login->isVisible());
        QCOMPARE(login->operatorList()->findText("小王"), -1);
    }

    void failedRestoreRenameLeavesTheDeskAndListsUsable()
    {
        TestProgram t;
        QVERIFY(t.start());
        customer(t, "010001", "原有");
        t.signIn();
        const QString file = maint::manualBackupPath(t.dir() + "backup");
        QVERIFY(QDir().mkpath(t.dir() + "backup"));
        maint::copyDatabase(t.dm().mainADOC, file);
        CustomerDesk* d = t.app().mainForm()->desk();
        choose(d, "010001");
        // The rename step is replaced by a function that reports EXDEV, the error for a move
        // between file systems, so the restore fails at swapping the files.
        QVERIFY_THROWS_EXCEPTION(maint::MaintenanceError,
            maint::restoreFrom(t.app().dm(), file, {}, [](const QString&, const QString&) { return EXDEV; }));
        // The choice is dropped even though the restore failed. The detail and list queries have
        // to be open again, and choosing the customer anew must show the unchanged name.
        QCOMPARE(d->chosen().contract, QString());
        QVERIFY(d->detailQuery(Desk::Placements).isOpen());
        QVERIFY(t.app().mainForm()->consultationPage()->findChild<DataGrid*>()->query()->isOpen());
        choose(d, "010001");
        QCOMPARE(d->summaryValue("客户姓名：")->text(), QStringLiteral("原有"));
    }

    void refusedRestoreKeepsTheCurrentData()
    {
        TestProgram t;
        QVERIFY(t.start());
        customer(t, "010001", "当前客户");
        t.signIn();
        QTemporaryDir out;
        const QString file = out.filePath("dispatch.kvb");
        // Repeats 22 bytes 400 times, giving 8800 bytes of plain text that cannot open as a
        // database.
        QVERIFY(writeAll(file, QByteArray("not a database at all ").repeated(400)));
        TrestoreForm* r = MaintWindows::of(t.app()).restoreForm();
        t.app().mainForm()->runCommand("restore");
        r->fileField()->setText(file);
        r->restoreButton()->click();
        // Exactly one error is shown and the window stays open, so the operator can pick another
        // file. The customer can still be chosen because the current database was not replaced.
        QCOMPARE(t.messages.entries.size(), 1);
        QCOMPARE(t.messages.entries[0].kind, Messages::Error);
        QVERIFY(t.messages.last().startsWith("恢复失败："));
        QVERIFY(r->isVisible());
        choose(t.app().mainForm()->desk(), "010001");
        QCOMPARE(t.count("客户信息"), 1);
    }

    void damagedDatabaseIsReportedNotBackedUp()
    {
        TestProgram t;
        QVERIFY(t.start());
        addBulk(t);
        t.signIn();
        QTemporaryDir usb;
        const QString file = maint::manualBackupPath(usb.path());
        // This text marks an earlier backup at the same path. Finding it unchanged at the end
        // proves that the failed backup did not overwrite it.
        QVERIFY(writeAll(file, "the last good backup"));
        // The connection is closed while the file is changed underneath it, so that after
        // reopening the pages are read from the damaged file and not from a cache.
        t.db().close();
        QByteArray data = readAll(dbPath(t));
        // Overwrites 16384 bytes from the middle on, which needs a file of at least twice that
        // size; the bulk rows see to it. The start of the file stays intact, so it still opens
        // with its key and the damage shows only when later pages are read.
        for (int i = 0; i < 16 * 1024; ++i)
            data[data.size() / 2 + i] = char(i * 7);
        QVERIFY(writeAll(dbPath(t), data));
        t.db().reopen();
        TbackupForm* b = MaintWindows::of(t.app()).backupForm();
        t.app().mainForm()->runCommand("backup");
        b->pathField()->setText(usb.path());
        b->backupButton()->click();
        QCOMPARE(t.messages.entries.size(), 1);
        QVERIFY(t.messages.last().startsWith("数据库文件已损坏"));
        QCOMPARE(readAll(file), QByteArray("the last good backup"));
    }

    void compactionShowsProgressAndItsMessages()
    {
        TestProgram t;
        QVERIFY(t.start());
        addBulk(t, 500);
        t.signIn();
        bool shown = false;
        // The injector is used here as a probe: it returns false, so nothing fails, but it sees
        // the vacuum statement at the moment it runs and notes whether the progress window is up
        // with its text.
        t.db().setFailureInjector([&](const QString& sql) {
            if (sql == "vacuum")
                shown = MaintWindows::of(t.app()).ysgcForm()->isVisible()
                    && MaintWindows::of(t.app()).ysgcForm()->text() == "正在压缩，请稍候......";
            return false;
        });
        Connection other;
        other.open(dbPath(t), TestProgram::kKey);
        // A plain begin takes no lock in SQLite; the select does, and the open transaction keeps
        // it. That stops the vacuum, as another running program would.
        other.execScript("begin; select count(*) from [咨询接待];");
        TsjysForm* w = MaintWindows::of(t.app()).sjysForm();
        t.app().mainForm()->runCommand("compact");
        w->startButton()->click();
        QCOMPARE(t.messages.texts(),
            QStringList { "压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。" });
        QCOMPARE(t.messages.entries[0].kind, Messages::Exclamation);
        QVERIFY(shown);
        QVERIFY(w->isVisible());
        QVERIFY(!MaintWindows::of(t.app()).ysgcForm()->isVisible());
        // Ending the transaction and closing the second connection frees the database for the next
        // attempt.
        other.execScript("commit");
        other.close();
        // Writing after the failed attempt shows that the connection is still usable, and choosing
        // this customer at the end shows that the row survived the compaction.
        customer(t, "010001", "压缩后");
        t.messages.clear();
        w->startButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "恭喜，您已经压缩数据成功！" });
        QVERIFY(!w->isVisible());
        choose(t.app().mainForm()->desk(), "010001");
    }

    void cleanUpRollsBackOnFailureAndClearsOnSuccess()
    {
        TestProgram t;
        QVERIFY(t.start());
        customer(t, "010001", "张桂兰");
        addConsultation(t, "咨询者");
        t.exec("insert into [员工信息] ([编号],[姓名],[状态]) values('H001','李秀英','上岗')");
        t.signIn();
        CustomerDesk* d = t.app().mainForm()->desk();
        choose(d, "010001");
        bool shown = false;
        // Runs for each statement, so shown holds the state at the last one seen. Returning true
        // makes the statement that names this table fail, which breaks the clean-up off partway.
        t.db().setFailureInjector([&](const QString& sql) {
            shown = MaintWindows::of(t.app()).ysgcForm()->isVisible()
                && MaintWindows::of(t.app()).ysgcForm()->text() == "正在清理，请稍候......";
            return sql.contains("[员工预支工资]");
        });
        TsjqlForm* w = MaintWindows::of(t.app()).sjqlForm();
        t.app().mainForm()->runCommand("cleanup");
        w->startButton()->click();
        QVERIFY(shown);
        QCOMPARE(t.messages.texts(), QStringList { "injected failure" });
        // Both rows are still there, so whatever was deleted before the failure has been rolled
        // back.
        QCOMPARE(t.count("客户信息"), 1);
        QCOMPARE(t.count("咨询接待"), 1);
        QVERIFY(w->isVisible());
        // An empty function removes the injector, and the same button then goes through.
        t.db().setFailureInjector({});
        t.messages.clear();
        w->startButton()->click();
        QCOMPARE(t.messages.texts(), QStringList { "数据清理完毕！" });
        // Customers are cleared while the employee stays. The desk and the list on screen must
        // follow: no customer chosen and no consultations shown.
        QCOMPARE(t.count("客户信息"), 0);
        QCOMPARE(t.count("员工信息"), 1);
        QCOMPARE(d->chosen().contract, QString());
        QCOMPARE(t.app().mainForm()->consultationPage()->findChild<DataGrid*>()->query()->recordCount(), 0);
    }

    void exitBacksUpIntoTheConfiguredFolder()
    {
        TestProgram t;
        QTemporaryDir out;
        // The folder auto is only named here, not created, so the backup on exit has to make it.
        writeBackupDir(t, out.filePath("auto"));
        QVERIFY(t.start());
        addConsultation(t, "退出前");
        t.signIn();
        t.app().mainForm()->runCommand("exit");
        const QString file = QDir(out.filePath("auto")).filePath(maint::exitBackupName(QDate::currentDate()));
        // The copy must open with the program's key and hold the row added during this session.
        QCOMPARE(consultationsIn(file, TestProgram::kKey, "退出前"), 1);
        QVERIFY(!t.app().mainForm()->isVisible());
    }

    void exitWithAnUnwritableFolderStillEnds()
    {
        TestProgram t;
        QTemporaryDir out;
        QVERIFY(writeAll(out.filePath("plain"), "a file"));
        // The parent in this path is an ordinary file, so no folder can be created below it,
        // whatever rights the user running the test has.
        writeBackupDir(t, out.filePath("plain/qzbak"));
        QVERIFY(t.start());
        t.signIn();
        QVERIFY(t.app().mainForm()->exitProgram());
        // The confirmation question is the only message: the failed backup neither stops the exit
        // nor is reported to the operator.
        QCOMPARE(t.messages.texts(), QStringList { "您确定退出本系统吗？" });
        QVERIFY(!t.app().mainForm()->isVisible());
        QVERIFY(!t.app().loginForm()->isVisible());
    }

    void defaultExitFolderIsInTheHome()
    {
        // An empty setting falls back to qzbak in the home directory. A relative one is trimmed
        // and placed under the program directory, so " bak " with "/opt/p/" gives "/opt/p/bak",
        // and an absolute one is kept as it is.
        QCOMPARE(maint::exitBackupFolder("", "/opt/p/"), QDir::home().filePath("qzbak"));
        QCOMPARE(maint::exitBackupFolder(" bak ", "/opt/p/"), QString("/opt/p/bak"));
        QCOMPARE(maint::exitBackupFolder("/srv/bak", "/opt/p/"), QString("/srv/bak"));
    }

    void aboutAndStatusBarReadTheDeploymentFile()
    {
        TestProgram t;
        // Written before start(), so the status bar already shows these details when the main
        // window is first looked at.
        QFile f(t.dir() + "about.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[about]\nName=测试工作室\nAddress=某路 1 号\nTelephone=400-000-0009\nWeb=www.example.org\n"
                "Email=a@example.org, b@example.org\n");
        f.close();
        QVERIFY(t.start());
        t.signIn();
        TmainForm* w = t.app().mainForm();
        QCOMPARE(w->statusPanel(0)->text(), QStringLiteral("测试工作室  服务热线：400-000-0009"));
        w->runCommand("about");
        TbqxxForm* a = MaintWindows::of(t.app()).bqxxForm();
        QVERIFY(a->isVisible());
        QCOMPARE(a->windowTitle(), QStringLiteral("版权信息"));
        const QString html = a->detailsLabel()->text();
        for (const char* part :
            { "测试工作室", "某路 1 号", "400-000-0009", "href=\"http://www.example.org\"",
                "href=\"mailto:a@example.org\"", "href=\"mailto:b@example.org\"" })
            QVERIFY2(html.contains(QString::fromUtf8(part)), part);
        UrlCatcher catcher;
        // Sends mailto addresses to the catcher instead of a mail program on the desktop. Emitting
        // linkActivated then stands for a click on the link, and the handler is taken off again
        // before the result is compared.
        QDesktopServices::setUrlHandler("mailto", &catcher, "open");
        emit a->detailsLabel()->linkActivated("mailto:a@example.org");
        QDesktopServices::unsetUrlHandler("mailto");
        QCOMPARE(catcher.urls, QList<QUrl> { QUrl("mailto:a@example.org") });
    }

    void shippedFilesAreInstalledBesideTheProgram()
    {
        // The installed files are looked for in the bin directory beside the one holding the test
        // program, so this test depends on the build's directory layout and starts no TestProgram.
        const QString bin = QCoreApplication::applicationDirPath() + "/../bin/";
        const QString manual = QString::fromUtf8(readAll(bin + "readme.htm"));
        for (const char* part :
            { "登录", "客户工作台", "客户登记", "续交费用", "客户结算", "工资", "数据备份" })
            QVERIFY2(manual.contains(QString::fromUtf8(part)), part);
        // Reads the vendor file that ships with the program, unlike the test above, which writes
        // its own.
        const VendorDetails d = maint::readVendorDetails(bin);
        QCOMPARE(d.statusText(), QStringLiteral("澄栎软件工作室  服务热线：400-000-0000"));
    }
};

// Supplies main() and runs each private slot as a test. Because the Q_OBJECT classes are declared
// in a source file, their generated moc code has to be included after them.
QTEST_MAIN(TestMaintWindows)
#include "test_maint_windows.moc"
