#include "app/TsrfForm.h"
#include "app/settings_file.h"
#include "auth/TLoginForm.h"
#include "db/deployment.h"
#include "db/schema.h"
#include "support/fixture.h"
#include "ui/input_methods.h"
#include "ui/main/TmainForm.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Start-up: connection failures end the program with the engine's text; the settings file and the
// input-method window.
class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void startsAndCreatesItsWindows()
    {
        TestProgram t;
        QVERIFY(t.start());
        QVERIFY(t.app().loginForm());
        QVERIFY(t.app().mainForm());
        // The main window exists right after the start but stays hidden.
        QVERIFY(!t.app().mainForm()->isVisible());
        QCOMPARE(t.app().loginForm()->windowTitle(), QStringLiteral("澄栎月嫂家政派工管理系统"));
        QCOMPARE(t.app().mainForm()->windowTitle(), QStringLiteral("澄栎月嫂家政派工管理系统"));
        QVERIFY(t.messages.entries.isEmpty());
        QCOMPARE(t.app().inputMethods().applied(), QString());
    }

    void standardButtonsReadChinese()
    {
        // Must come before the button box is built, because the standard buttons take their texts
        // on creation.
        App::installChineseTranslations();
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    }

    void connectionFailuresShowTheEngineText_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("wrong password") << "key";
        QTest::newRow("not a database") << "garbage";
    }
    // Each row damages one thing in a fresh installation, so the single message can only come from
    // that damage.
    void connectionFailuresShowTheEngineText()
    {
        QFETCH(QString, breakage);
        TestProgram t;
        const QString db = deployment::databasePath(t.dir());
        if (breakage == "missing")
            QFile::remove(db);
        if (breakage == "key") {
            QFile k(deployment::keyFilePath(t.dir()));
            QVERIFY(k.open(QIODevice::WriteOnly | QIODevice::Truncate));
            k.write("wrong\n");
        }
        if (breakage == "garbage") {
            QFile f(db);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // A full block of filler without a valid database header, so the file exists and can
            // be read but is not a database.
            f.write(QByteArray(4096, 'x'));
        }
        QVERIFY(!t.start());
        // Exactly one message: the failure must not be reported again on the way out.
        QCOMPARE(t.messages.entries.size(), 1);
        QCOMPARE(t.messages.entries[0].kind, Messages::Error);
        const QString text = t.messages.entries[0].text;
        // A wrong key and a garbage file share the same expected text, because an encrypted
        // database read with the wrong key looks like no database at all.
        QVERIFY2(
            text.contains(breakage == "missing" ? "unable to open" : "not a database"), qPrintable(text));
        // The message is shown on screen, so it must not carry the key.
        QVERIFY(!text.contains(QString::fromUtf8(TestProgram::kKey)));
        QVERIFY(!t.app().loginForm());
        // Opening must not create an empty database in place of the missing one. The second half
        // lets the other two rows pass, as their file does exist.
        QVERIFY(!QFile::exists(db) || breakage != "missing");
    }

    // A file written by a newer program ends the start with the reason; one of an earlier release
    // (no version kept) is brought to this program's version.
    void theFormatVersionIsCheckedAndBroughtUpToDate()
    {
        {
            TestProgram t;
            {
                // The inner scope closes this connection before the program opens the same file.
                Connection c;
                c.open(deployment::databasePath(t.dir()), TestProgram::kKey);
                // One above the program's own version is the smallest value that counts as newer.
                c.execScript(QStringLiteral("update [%1] set [版本]=%2")
                                 .arg(schema::versionTable())
                                 .arg(schema::kVersion + 1));
            }
            QVERIFY(!t.start());
            QCOMPARE(t.messages.texts(), QStringList { schema::newerThanProgram(schema::kVersion + 1) });
            QVERIFY(!t.app().loginForm());
        }
        TestProgram t;
        {
            Connection c;
            c.open(deployment::databasePath(t.dir()), TestProgram::kKey);
            // Zero stands for a file from before versions were kept; the start has to raise it to
            // kVersion without a message.
            c.execScript(QStringLiteral("update [%1] set [版本]=0").arg(schema::versionTable()));
        }
        QVERIFY(t.start());
        QVERIFY(t.messages.entries.isEmpty());
        QCOMPARE(schema::storedVersion(t.db()), schema::kVersion);
    }

    // The variable wins over the key file and is gone from the environment once read, so no
    // program started later (a backup tool, a browser for help) inherits the password.
    void environmentOverridesTheKeyFile()
    {
        TestProgram t;
        // The key file still holds the right key here, so a failing start proves that the variable
        // was used instead.
        qputenv("DISPATCH_DB_PASSWORD", "not-the-key");
        const bool ok = t.start();
        // Results are kept in variables and the environment is cleared before any check, because a
        // failing QVERIFY returns at once and would leave the variable set for later tests.
        const bool left = qEnvironmentVariableIsSet("DISPATCH_DB_PASSWORD");
        qunsetenv("DISPATCH_DB_PASSWORD");
        QVERIFY(!ok);
        QVERIFY(!left);
        TestProgram u;
        qputenv("DISPATCH_DB_PASSWORD", TestProgram::kKey);
        // Without a key file only the variable can supply the key, so a successful start shows
        // that it is enough on its own.
        QFile::remove(deployment::keyFilePath(u.dir()));
        const bool ok2 = u.start();
        const bool left2 = qEnvironmentVariableIsSet("DISPATCH_DB_PASSWORD");
        qunsetenv("DISPATCH_DB_PASSWORD");
        QVERIFY(ok2);
        QVERIFY(!left2);
        QVERIFY(u.messages.entries.isEmpty());
    }

    void keyFileProblemsAreNamed_data()
    {
        // The dash is needed because an empty array already means a key file that exists but has
        // no content.
        QTest::addColumn<QByteArray>("content"); // "-": no key file at all
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << QByteArray("-") << "找不到数据库密钥文件：%1\n没有它就不能打开数据库。";
        QTest::newRow("empty") << QByteArray()
                               << "数据库密钥文件是空的或不能读取：%1\n没有密钥就不能打开数据库。";
        // A lone line end has to count as empty, which shows that the line end is not taken as
        // part of the key.
        QTest::newRow("only a line end")
            << QByteArray("\n") << "数据库密钥文件是空的或不能读取：%1\n没有密钥就不能打开数据库。";
    }
    void keyFileProblemsAreNamed()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        TestProgram t;
        const QString key = deployment::keyFilePath(t.dir());
        QFile::remove(key);
        if (content != "-") {
            QFile f(key);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QVERIFY(!t.start());
        // The expected text has its %1 replaced by the full path, so the message must name the
        // very file that was looked for.
        QCOMPARE(t.messages.texts(), QStringList { text.arg(key) });
        QCOMPARE(t.messages.entries[0].kind, Messages::Error);
        QVERIFY(!t.app().loginForm());
    }

    // The input methods of an fcitx5 profile are its groups' items; the groups' names are not listed.
    void fcitx5ProfileListsInputMethodsOnly()
    {
        const QString profile
            = QStringLiteral("[Groups/0]\n# Group Name\nName=默认\nDefault Layout=us\n"
                             "DefaultIM=pinyin\n\n[Groups/0/Items/0]\nName=keyboard-us\n"
                             "Layout=\n\n[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n"
                             "[Groups/1]\nName=Other\n\n[Groups/1/Items/0]\nName=rime\n"
                             "[Groups/1/Items/1]\nName=pinyin\n\n[GroupOrder]\n0=默认\n1=Other\n");
        // pinyin appears in both groups but is listed once, at its first position. 默认 and Other
        // are names of groups and must not show up.
        QCOMPARE(InputMethods::fcitx5Methods(profile), (QStringList { "keyboard-us", "pinyin", "rime" }));
    }

    // IBus is asked in the background: the caller goes on at once and gets the engines later.
    void ibusEnginesArriveWithoutHoldingUpTheCaller()
    {
        QTemporaryDir bin;
        {
            QFile f(bin.filePath("ibus"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n[ \"$1 $2\" = \"list-engine --name-only\" ] || exit 1\nprintf "
                    "'libpinyin\\nrime\\n\\n'\n");
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH"), home = qgetenv("HOME");
        qputenv("PATH", bin.path().toUtf8() + ":" + path);
        qputenv("HOME", bin.path().toUtf8()); // no fcitx5 profile there
        QEventLoop loop;
        bool called = false;
        QStringList names;
        InputMethods::findInstalled(&loop, [&](const QStringList& n) {
            called = true;
            names = n;
            loop.quit();
        });
        // Saved before the event loop runs; afterwards the flag could no longer tell an immediate
        // call from a later one.
        const bool calledAtOnce = called;
        // If the callback had already run, its quit() would have come too early and exec() would
        // wait forever.
        if (!called)
            loop.exec();
        // Restored before the checks, since a failing one leaves the function and later tests
        // would inherit the changed paths.
        qputenv("PATH", path);
        qputenv("HOME", home);
        QVERIFY(!calledAtOnce);
        QCOMPARE(names, (QStringList { "libpinyin", "rime" }));
    }

    void settingsFileCases()
    {
        QTemporaryDir d;
        const QString ini = d.filePath("dispatch.INI");
        // A file that does not exist reads as an empty setting, not as an error.
        QCOMPARE(settingsfile::readInput(ini), QString());
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The same key in a foreign section must be ignored when reading and left untouched
            // when writing.
            f.write("[other]\r\nInput=wrong\r\nx=1\r\n");
        }
        QCOMPARE(settingsfile::readInput(ini), QString());
        QString err;
        QVERIFY(settingsfile::writeInput(ini, "拼音", &err));
        QCOMPARE(settingsfile::readInput(ini), QStringLiteral("拼音"));
        // Clearing the setting keeps the key with an empty value, as the file text below confirms.
        QVERIFY(settingsfile::writeInput(ini, "", &err));
        QCOMPARE(settingsfile::readInput(ini), QString());
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // The foreign section survives both writes with its CRLF line ends.
        QVERIFY(text.contains("[other]\r\nInput=wrong\r\nx=1"));
        QVERIFY(text.contains("[velmora]\r\nInput=\r\n"));
        // The second write has to replace the value in the existing section instead of adding
        // another one.
        QCOMPARE(text.count("[velmora]"), 1);
    }

    void configuredInputMethodIsAppliedAtStart()
    {
        TestProgram t;
        QString err;
        // The surrounding blanks check that the value is trimmed on its way from the file to the
        // fields.
        QVERIFY(settingsfile::writeInput(deployment::settingsPath(t.dir()), " 五笔 ", &err));
        QVERIFY(t.start());
        QCOMPARE(t.app().inputMethods().applied(), QStringLiteral("五笔"));
        QWidget field;
        t.app().inputMethods().registerField(&field);
        // A field registered after the start also receives the configured method.
        QCOMPARE(InputMethods::preferredOf(&field), QStringLiteral("五笔"));
    }

    void inputMethodWindowWritesTheKeyForTheNextStart()
    {
        TestProgram t;
        QVERIFY(t.start());
        QWidget field;
        t.app().inputMethods().registerField(&field);
        TsrfForm* w = t.app().srfForm();
        QCOMPARE(w->windowTitle(), QStringLiteral("设置输入法"));
        QCOMPARE(w->methodList()->currentIndex(), -1);
        // Nothing selected: an empty value is written.
        w->findChild<QPushButton*>("ok")->click();
        // Confirming without a choice still creates the file, so the empty result below is a
        // stored value and not a missing file.
        QVERIFY(QFile::exists(t.app().settingsPath()));
        QCOMPARE(settingsfile::readInput(t.app().settingsPath()), QString());
        // A chosen name is written trimmed; the running fields keep what they had.
        w->methodList()->addItem(" 双拼 ");
        w->methodList()->setCurrentIndex(w->methodList()->count() - 1);
        w->findChild<QPushButton*>("ok")->click();
        QCOMPARE(settingsfile::readInput(t.app().settingsPath()), QStringLiteral("双拼"));
        // The window only writes the file; a field that is already registered changes at the next
        // start.
        QCOMPARE(InputMethods::preferredOf(&field), QString());
        // Cancel writes nothing.
        w->methodList()->setCurrentIndex(-1);
        w->findChild<QPushButton*>("cancel")->click();
        QCOMPARE(settingsfile::readInput(t.app().settingsPath()), QStringLiteral("双拼"));
    }

    void unwritableSettingsFileIsReported()
    {
        TestProgram t;
        QVERIFY(t.start());
        // A directory in the file's place cannot be replaced, whoever runs the test.
        QVERIFY(QDir().mkpath(t.app().settingsPath()));
        TsrfForm* w = t.app().srfForm();
        w->show();
        w->findChild<QPushButton*>("ok")->click();
        QCOMPARE(t.messages.entries.size(), 1);
        QCOMPARE(t.messages.entries[0].kind, Messages::Error);
        QVERIFY(!t.messages.last().isEmpty());
        // After a failed save the window stays open, so the choice is not lost.
        QVERIFY(w->isVisible());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
