/*
 * The first two tests check what the program does to its own process: it takes the key out of the
 * environment and narrows dumps and file rights. They change the test process itself, so the state
 * is captured around the call. The last one checks which of two directories a delivered file's
 * path names.
 */
#include "db/deployment.h"
#include "db/private_files.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <sys/stat.h>

extern char** environ;

// The process's protection of its secrets, and where the delivered files are found.
class TestPrivateFiles : public QObject {
    Q_OBJECT
private slots:
    void keyVariableIsOverwrittenInMemoryOnceRead()
    {
        qputenv("DISPATCH_DB_PASSWORD", "very-secret-key");
        // The raw entry has to be found before the key is taken, since afterwards the variable is
        // unset. 21 is the length of the name with its equals sign, so original + 21 is the first
        // byte of the value.
        const char* original = nullptr;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "DISPATCH_DB_PASSWORD=", 21) == 0)
                original = *e;
        QVERIFY(original);
        QString problem;
        QCOMPARE(
            deployment::takeDatabaseKey(QDir::tempPath() + "/", &problem), QByteArray("very-secret-key"));
        QVERIFY(!qEnvironmentVariableIsSet("DISPATCH_DB_PASSWORD"));
        // The text the variable pointed at no longer holds the key.
        QVERIFY(std::strstr(original + 21, "secret") == nullptr);
        QCOMPARE(original[21], '\0');
    }

    void processIsNotDumpableAndMakesPrivateFiles()
    {
        // umask() returns the old mask only while setting a new one: this call puts in a known
        // 022, and the later one reads what protectProcess() left and restores the first mask.
        const mode_t before = ::umask(022);
        privatefiles::protectProcess();
        const mode_t after = ::umask(before);
        QCOMPARE(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
        // With 077 a file asked for with 0666 is made as 0600.
        QCOMPARE(int(after), 077);
    }

    void deliveredFilesAreFoundBesideTheExecutable_data()
    {
        QTest::addColumn<bool>("inProgramDir");
        QTest::addColumn<bool>("besideExecutable");
        QTest::addColumn<QString>("found"); // "home", "bin"
        QTest::newRow("both: the program directory's") << true << true << "home";
        QTest::newRow("only beside the executable") << false << true << "bin";
        // With no file in either place the path still names the program directory, so the result
        // is not empty.
        QTest::newRow("neither: the program directory's name") << false << false << "home";
    }
    void deliveredFilesAreFoundBesideTheExecutable()
    {
        QFETCH(bool, inProgramDir);
        QFETCH(bool, besideExecutable);
        QFETCH(QString, found);
        QTemporaryDir root;
        const QString home = root.filePath("home/"), bin = root.filePath("bin/");
        QVERIFY(QDir().mkpath(home) && QDir().mkpath(bin));
        for (const auto& [where, wanted] :
            { std::pair { home, inProgramDir }, std::pair { bin, besideExecutable } })
            if (wanted) {
                QFile f(where + "about.ini");
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        QCOMPARE(
            deployment::deliveredFile(home, "about.ini", bin), (found == "home" ? home : bin) + "about.ini");
    }
};

QTEST_GUILESS_MAIN(TestPrivateFiles)
#include "test_private_files.moc"
