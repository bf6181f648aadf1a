/*
 * Exercises backup, retention, restore, compaction and clean-up on real encrypted database files
 * in temporary folders. The tests write marker rows or files, call the maintenance functions, then
 * read back rows, bytes, permissions or published commits to see which state survived. Failures
 * are provoked from outside by a file size limit, a rename that reports an error, overwritten
 * pages, a competing reader or an injected statement error, and the earlier data must still be in
 * place afterwards. The size limit and the umask belong to the whole process, so they have to be
 * put back before later steps create files.
 */
#include "admin/deploy.h"
#include "db/db_error.h"
#include "db/deployment.h"
#include "db/private_files.h"
#include "db/schema.h"
#include "maint/backup.h"
#include "maint/compaction.h"
#include "maint/restore.h"
#include "maint_rows.h"
#include "support/change_recorder.h"
#include <QDir>
#include <QFileInfo>
#include <QtTest>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace maintrows;

// Backups, retention, restore, compaction and clean-up on the light fixture.
class TestMaintenance : public QObject {
    Q_OBJECT

    static QString dbPath(TestDatabase& t) { return deployment::databasePath(t.dir()); }

    // Overwrites a stretch in the middle of a closed database file: pages that no longer decrypt.
    static void damage(const QString& file)
    {
        // The overwritten stretch starts at half the file and is 16 KiB long. A file above 64 KiB
        // has its middle past 32 KiB, so the stretch ends well inside it and the beginning stays
        // as it was. A failed check returns from this helper only, not from the test that called
        // it.
        QByteArray data = readAll(file);
        QVERIFY(data.size() > 64 * 1024);
        for (int i = 0; i < 16 * 1024; ++i)
            data[data.size() / 2 + i] = char(i * 31);
        QVERIFY(writeAll(file, data));
    }

    // Writes past `bytes` fail while it lives, as on a full disk (without a signal).
    struct FileSizeLimit {
        // The limit found at construction, which the destructor puts back. It holds for the whole
        // process, so an object should live just around the call that is meant to fail.
        rlimit old {};
        explicit FileSizeLimit(rlim_t bytes)
        {
            // The default action of SIGXFSZ ends the process. Once it is ignored, a write beyond
            // the limit fails with EFBIG, which the code under test can report. The destructor
            // restores the limit but leaves the signal ignored.
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &old);
            // Only the soft limit drops. An unprivileged process may raise its soft limit no
            // further than the hard one, so lowering both would keep the destructor from restoring
            // the old value.
            const rlimit l { bytes, old.rlim_max };
            setrlimit(RLIMIT_FSIZE, &l);
        }
        ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
    };

    static int mode(const QString& path)
    {
        struct stat st { };
        // The mask drops the file type bits, so a regular file with st_mode 0100600 comes back as
        // 0600. A failed stat gives -1, which equals no real mode, so a missing file fails the
        // comparison.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }

private slots:
    void expiredBackupsStayWhenTodaysFails()
    {
        TestDatabase t;
        QVERIFY(t.start());
        // The bulk rows take the database past 16 KiB. Without them the copy could fit under the
        // limit set below and the backup would succeed.
        addBulk(t);
        QTemporaryDir home;
        const QString folder = home.filePath("qzbak");
        QVERIFY(QDir().mkpath(folder));
        const QDate today = QDate::currentDate();
        QStringList expired;
        // Both ages lie beyond the thirty days that are kept, so a successful backup would delete
        // these files. They must outlive a failed one, or the operator could end up with no backup
        // at all.
        for (int days : { 31, 60 }) {
            expired.append(QDir(folder).filePath(maint::exitBackupName(today.addDays(-days))));
            QVERIFY(writeAll(expired.last(), "an old backup"));
        }
        {
            // The limit ends with this block, because the second backup further down has to
            // succeed.
            const FileSizeLimit full(16 * 1024);
            QVERIFY(!maint::exitBackup(t.db(), folder, today));
        }
        for (const QString& f : expired)
            QVERIFY2(QFileInfo::exists(f), qPrintable(f));
        // Hidden files are counted as well, so a temporary file left in this folder would raise
        // the number above the two expired backups.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2); // no half-written file
        // The same call with room to write: pruning now follows the successful copy, so both old
        // files go and today's is the only one left.
        QVERIFY(maint::exitBackup(t.db(), folder, today));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList { maint::exitBackupName(today) });
    }

    void restoreOnAFullDiskNamesTheReason()
    {
        TestDatabase t;
        QVERIFY(t.start());
        addBulk(t);
        QTemporaryDir out;
        const QString backup = maint::manualBackupPath(out.path());
        maint::copyDatabase(t.db(), backup);
        // This row is missing from the backup. Finding it after the failed restore proves that the
        // live database was kept.
        addConsultation(t, "恢复前");
        QString text;
        try {
            // Declared inside the try block, so unwinding lifts the limit before the handler and
            // the checks run.
            const FileSizeLimit full(16 * 1024);
            maint::restoreFrom(t.dm(), backup);
        } catch (const maint::MaintenanceError& e) {
            text = e.text();
        }
        // The message is a fixed prefix followed by the system's own reason. Here that is EFBIG,
        // the error the size limit produces, where a disk that is really full would give ENOSPC.
        QCOMPARE(text, QStringLiteral("复制恢复文件失败：") + QString::fromLocal8Bit(std::strerror(EFBIG)));
        QVERIFY(t.db().isOpen());
        QCOMPARE(consultations(t, "恢复前"), 1);
        QVERIFY(!QFileInfo::exists(dbPath(t) + ".restore"));
    }

    void failedRenameLeavesTheUnchangedDatabaseAndSaysItWasReplaced()
    {
        TestDatabase t;
        QVERIFY(t.start());
        QTemporaryDir out;
        const QString backup = maint::manualBackupPath(out.path());
        maint::copyDatabase(t.db(), backup);
        addConsultation(t, "恢复前");
        ChangeRecorder changes(t.db());
        QString text;
        try {
            // The last argument takes the place of the rename and returns an errno value. The
            // restore therefore fails when the files are exchanged, not while copying, and the
            // message is the bare system text without the copy prefix.
            maint::restoreFrom(t.dm(), backup, {}, [](const QString&, const QString&) { return EACCES; });
        } catch (const maint::MaintenanceError& e) {
            text = e.text();
        }
        QCOMPARE(text, QString::fromLocal8Bit(std::strerror(EACCES)));
        QVERIFY(t.db().isOpen());
        QCOMPARE(consultations(t, "恢复前"), 1);
        // Listeners are sent a replacing commit although the rows are the same as before, so code
        // that handles it must cope with rereading unchanged data.
        QVERIFY(std::any_of(changes.commits.cbegin(), changes.commits.cend(), replacesDatabase));
        QVERIFY(!QFileInfo::exists(dbPath(t) + ".restore"));
    }

    void restoreTellsWhetherTheOperatorIsStillThere_data()
    {
        // SQL that runs between the backup and the restore. An empty string means that nothing
        // changes in between.
        QTest::addColumn<QString>("afterBackup");
        QTest::addColumn<bool>("unchanged");
        QTest::newRow("same operator") << QString() << true;
        QTest::newRow("made after the backup")
            << "insert into [操作人员] ([操作人员],[操作密码]) values('小王','x')" << false;
        QTest::newRow("password changed after the backup")
            << "update [操作人员] set [操作密码]='changed' where [操作人员]='小王'" << false;
    }
    void restoreTellsWhetherTheOperatorIsStillThere()
    {
        QFETCH(QString, afterBackup);
        QFETCH(bool, unchanged);
        TestDatabase t;
        QVERIFY(t.start());
        // The row that inserts the operator later must not have him here: he would already be in
        // the backup, and the case of an operator unknown to it would be lost. The empty string
        // does not start with "insert", so the first row does create him.
        if (!afterBackup.startsWith("insert"))
            t.exec("insert into [操作人员] ([操作人员],[操作密码]) values('小王','x')");
        QTemporaryDir out;
        const QString backup = maint::manualBackupPath(out.path());
        maint::copyDatabase(t.db(), backup);
        if (!afterBackup.isEmpty())
            t.exec(afterBackup);
        const maint::OperatorCheck check = maint::restoreFrom(t.dm(), backup, "小王");
        // After the restore the operator is either missing or has his former password 'x' back.
        // Both must give something other than Unchanged; which value it is stays open here.
        QCOMPARE(check == maint::OperatorCheck::Unchanged, unchanged);
    }

    void leftoversOfInterruptedWorkAreRemovedAtStart_data()
    {
        QTest::addColumn<QString>("file"); // relative to the program directory
        QTest::addColumn<bool>("removed");
        QTest::newRow("restore copy") << "data/dispatch.kvd.restore" << true;
        QTest::newRow("restore copy journal") << "data/dispatch.kvd.restore-journal" << true;
        QTest::newRow("old compaction target") << "data/dispatch1.kvd" << true;
        QTest::newRow("manual backup") << "backup/dispatch.kvb.tmp" << true;
        QTest::newRow("manual backup journal") << "backup/dispatch.kvb.tmp-journal" << true;
        QTest::newRow("exit backup") << "qzbak/dispatch250101.kvb.tmp" << true;
        QTest::newRow("exit backup journal") << "qzbak/dispatch250101.kvb.tmp-journal" << true;
        // This journal belongs to the live database. An interrupted transaction is rolled back
        // from it, so deleting it at start could leave half-written pages behind for good.
        QTest::newRow("database journal") << "data/dispatch.kvd-journal" << false;
        QTest::newRow("finished backup") << "backup/dispatch.kvb" << false;
        QTest::newRow("finished exit backup") << "qzbak/dispatch250101.kvb" << false;
        // The suffix alone does not make a file a leftover. In the exit backup folder the name
        // before it must also be that of an exit backup, so files put there by others stay.
        QTest::newRow("someone else's file") << "qzbak/notes.kvb.tmp" << false;
    }
    void leftoversOfInterruptedWorkAreRemovedAtStart()
    {
        QFETCH(QString, file);
        QFETCH(bool, removed);
        QTemporaryDir home;
        // The trailing slash lets the relative names of the data rows be appended as they are.
        const QString dir = home.path() + "/";
        for (const char* f : { "data", "backup", "qzbak" })
            QVERIFY(QDir().mkpath(dir + f));
        QVERIFY(writeAll(dir + file, "left behind"));
        maint::removeLeftovers(dir, { dir + "backup", dir + "qzbak" });
        QCOMPARE(!QFileInfo::exists(dir + file), removed);
    }

    void everyFileMadeIsTheOwnersOnly_data()
    {
        QTest::addColumn<int>("umask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 000") << 0;
    }
    void everyFileMadeIsTheOwnersOnly()
    {
        QFETCH(int, umask);
        // The local variable hides the function of the same name, hence the leading colons. The
        // former mask is kept so that it can be put back after the last file is made. A file
        // created with mode 0666 ends up as 0644 under 022 and as 0666 under 000, so neither mask
        // yields the expected 0600 by itself.
        const mode_t before = ::umask(mode_t(umask));
        QTemporaryDir home;
        const QString dir = home.path() + "/";
        QString error;
        QVERIFY2(deploy::initDatabase(dir, TestDatabase::kKey, "admin-pw", &error), qPrintable(error));
        TvelmoraDMForm dm;
        dm.mainADOC.open(deployment::databasePath(dir), TestDatabase::kKey);
        const QString backups = dir + "backup";
        QVERIFY(QDir().mkpath(backups));
        maint::copyDatabase(dm.mainADOC, maint::manualBackupPath(backups));
        QVERIFY(maint::exitBackup(dm.mainADOC, dir + "qzbak", QDate::currentDate()));
        const QString exitFile = QDir(dir + "qzbak").filePath(maint::exitBackupName(QDate::currentDate()));
        maint::restoreFrom(dm, maint::manualBackupPath(backups));
        // Read at this point because the file is loosened to 0644 next and then compacted. A check
        // at the end would say nothing about the restore.
        const int restored = mode(deployment::databasePath(dir));
        ::chmod(QFile::encodeName(deployment::databasePath(dir)).constData(),
            0644); // as earlier versions left it
        maint::compact(dm.mainADOC);
        ::umask(before);
        // A folder needs the execute bit before its owner can reach the files in it, so 0700 is
        // the counterpart of 0600 here.
        QCOMPARE(mode(QFileInfo(deployment::databasePath(dir)).absolutePath()), 0700);
        QCOMPARE(mode(deployment::keyFilePath(dir)), 0600);
        QCOMPARE(restored, 0600);
        QCOMPARE(mode(deployment::databasePath(dir)), 0600); // after the compaction
        QCOMPARE(mode(maint::manualBackupPath(backups)), 0600);
        QCOMPARE(mode(exitFile), 0600);
    }

    void backupHoldsExactlyTheCommittedState()
    {
        TestDatabase t;
        QVERIFY(t.start());
        addConsultation(t, "已保存");
        QTemporaryDir out;
        const QString target = maint::manualBackupPath(out.path());
        QVERIFY(writeAll(target, "an earlier backup"));
        // The second row is written inside a transaction that stays open during the copy and is
        // rolled back only afterwards. Copying the connection's own view, with its pending
        // changes, would carry that row into the backup.
        Transaction open(t.db());
        addConsultation(t, "未提交");
        int calls = 0;
        // QVERIFY returns from the lambda only, so the copy runs on after a failed check, but the
        // test is still recorded as failed.
        maint::copyDatabase(t.db(), target, [&calls](int done, int total) {
            ++calls;
            QVERIFY(done <= total);
        });
        open.rollback();
        QVERIFY(calls > 0);
        QCOMPARE(consultationsIn(target, TestDatabase::kKey, "已保存"), 1);
        QCOMPARE(consultationsIn(target, TestDatabase::kKey, "未提交"), 0);
        // A wrong key gives -1, not 0. The 0 for the uncommitted row above therefore means that
        // the file was readable and the row absent.
        QCOMPARE(consultationsIn(target, "another key", "已保存"), -1);
        QVERIFY(!QFileInfo::exists(target + ".tmp"));
        QCOMPARE(QFileInfo(target).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
            QFileDevice::Permissions());
    }

    void failedBackupLeavesTheEarlierOne()
    {
        TestDatabase t;
        QVERIFY(t.start());
        QTemporaryDir out;
        const QString target = maint::manualBackupPath(out.path());
        QVERIFY(writeAll(target, "an earlier backup"));
        // The temporary name is taken by a folder that cannot be removed.
        QVERIFY(QDir().mkpath(target + ".tmp/inside"));
        // Not even a part of the new copy may reach the target before the copy is complete, so the
        // old bytes must compare equal.
        QVERIFY_THROWS_EXCEPTION(maint::MaintenanceError, maint::copyDatabase(t.db(), target));
        QCOMPARE(readAll(target), QByteArray("an earlier backup"));
        // A folder below a plain file cannot be written at all.
        QVERIFY_THROWS_EXCEPTION(
            maint::MaintenanceError, maint::copyDatabase(t.db(), maint::manualBackupPath(target + "/sub")));
    }

    void retentionKeepsThirtyDaysAndForeignFiles()
    {
        QTemporaryDir dir;
        // Thirty days back from 31 March 2024 is 1 March, which is kept; 31 days back is 29
        // February, the first to expire, and 400 days back is 25 February 2023. The other names
        // miss the pattern: one digit or seven instead of six, another suffix, a capital D, or a
        // month 13.
        const QDate today(2024, 3, 31);
        const QStringList names { maint::exitBackupName(today.addDays(-29)),
            maint::exitBackupName(today.addDays(-30)), maint::exitBackupName(today.addDays(-31)),
            maint::exitBackupName(today.addDays(-400)), "notes.kvb", "dispatch1.kvb", "dispatch2402011.kvb",
            "dispatch240101.kvb.tmp", "Dispatch240101.kvb", "dispatch241399.kvb" };
        for (const QString& n : names)
            QVERIFY(writeAll(dir.filePath(n), "x"));
        QVERIFY(QDir(dir.path()).mkdir("dispatch240101.kvb.d"));
        QStringList expired = maint::expiredExitBackups(dir.path(), today);
        for (QString& e : expired)
            e = QFileInfo(e).fileName();
        // The names come back in ascending order. With the date written as year, month and day,
        // that is also oldest first.
        QCOMPARE(expired, (QStringList { "dispatch230225.kvb", "dispatch240229.kvb" }));
        QCOMPARE(maint::exitBackupName(QDate(2011, 3, 8)), QString("dispatch110308.kvb"));
    }

    void exitBackupReplacesTheDaysFileAndPrunes()
    {
        TestDatabase t;
        QVERIFY(t.start());
        QTemporaryDir home;
        const QString folder = home.filePath("qzbak");
        const QDate today = QDate::currentDate();
        const QString old = QDir(folder).filePath(maint::exitBackupName(today.addDays(-31)));
        const QString kept = QDir(folder).filePath(maint::exitBackupName(today.addDays(-30)));
        addConsultation(t, "第一次");
        // The folder does not exist yet, so this first backup has to create it. The two older
        // files can be written only after that.
        QVERIFY(maint::exitBackup(t.db(), folder, today));
        QVERIFY(writeAll(old, "old"));
        QVERIFY(writeAll(kept, "kept"));
        addConsultation(t, "第二次");
        // The second run on the same day overwrites the day's file, so it holds the later row, and
        // it removes the file of 31 days ago while the one of 30 days ago stays.
        QVERIFY(maint::exitBackup(t.db(), folder, today));
        const QString todays = QDir(folder).filePath(maint::exitBackupName(today));
        QCOMPARE(consultationsIn(todays, TestDatabase::kKey, "第二次"), 1);
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(kept));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
    }

    void exitBackupFailsSilently()
    {
        TestDatabase t;
        QVERIFY(t.start());
        QTemporaryDir home;
        QVERIFY(writeAll(home.filePath("plain"), "a file, not a folder"));
        // Unlike copyDatabase, which throws, exitBackup reports failure by returning false. A
        // folder below a plain file cannot be created, and a connection that was never opened has
        // nothing to copy.
        QVERIFY(!maint::exitBackup(t.db(), home.filePath("plain/qzbak"), QDate::currentDate()));
        Connection closed;
        QVERIFY(!maint::exitBackup(closed, home.filePath("qzbak"), QDate::currentDate()));
    }

    void damagedDatabaseIsNotBackedUp()
    {
        TestDatabase t;
        QVERIFY(t.start());
        addBulk(t);
        QTemporaryDir home;
        const QString folder = home.filePath("qzbak");
        const QString todays = QDir(folder).filePath(maint::exitBackupName(QDate::currentDate()));
        QVERIFY(maint::exitBackup(t.db(), folder, QDate::currentDate()));
        const QByteArray good = readAll(todays);
        QVERIFY(maint::quickCheck(t.db()).isEmpty());
        // The connection lets go of the file before its bytes are replaced and then reopens it, so
        // the check reads the damaged pages from disk.
        t.db().close();
        damage(dbPath(t));
        t.db().reopen();
        QVERIFY(!maint::quickCheck(t.db()).isEmpty());
        QVERIFY(!maint::exitBackup(t.db(), folder, QDate::currentDate()));
        // Today's name is already taken by a good backup, so this comparison shows that the
        // refused run did not touch it.
        QCOMPARE(readAll(todays), good);
    }

    void restoreReplacesTheDatabaseWithAValidBackup()
    {
        TestDatabase t;
        QVERIFY(t.start());
        addConsultation(t, "备份前");
        QTemporaryDir out;
        const QString backup = maint::manualBackupPath(out.path());
        maint::copyDatabase(t.db(), backup);
        {
            // A backup written by an earlier version is brought up to this one's as it comes back.
            Connection earlier;
            earlier.openWithKeyOf(t.db(), backup);
            earlier.execScript(QStringLiteral("update [%1] set [版本]=1").arg(schema::versionTable()));
        }
        addConsultation(t, "备份后");
        // An open dataset still holds rows of the database about to be replaced. The restore has
        // to close it, as checked below.
        t.dm().ADODS_zxjd.open();
        maint::restoreFrom(t.dm(), backup);
        QVERIFY(t.db().isOpen());
        QCOMPARE(schema::storedVersion(t.db()), schema::kVersion);
        QVERIFY(!t.dm().ADODS_zxjd.isOpen());
        QCOMPARE(consultations(t, "备份前"), 1);
        QCOMPARE(consultations(t, "备份后"), 0);
        QVERIFY(!QFileInfo::exists(dbPath(t) + ".restore"));
        QCOMPARE(QFileInfo(dbPath(t)).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
            QFileDevice::Permissions());
    }

    void restoreRefusesWhatIsNoBackup_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("corrupt") << "corrupt";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("other key") << "key";
        QTest::newRow("plain text") << "text";
        QTest::newRow("empty") << "empty";
        QTest::newRow("no customer table") << "foreign";
        QTest::newRow("missing") << "missing";
        QTest::newRow("a newer program's format") << "newer";
    }
    void restoreRefusesWhatIsNoBackup()
    {
        QFETCH(QString, kind);
        TestDatabase t;
        QVERIFY(t.start());
        addBulk(t);
        addConsultation(t, "当前");
        QTemporaryDir out;
        // Every kind starts from a valid copy, which the branches below then spoil or replace, so
        // a refusal comes from that one change.
        const QString file = out.filePath("dispatch.kvb");
        maint::copyDatabase(t.db(), file);
        if (kind == "corrupt") {
            damage(file);
        } else if (kind == "truncated") {
            QVERIFY(writeAll(file, readAll(file).left(40960)));
        } else if (kind == "key" || kind == "foreign") {
            QFile::remove(file);
            Connection other;
            // Each of the two files has a single fault: "key" has the customer table under another
            // key, and "foreign" has the right key but no customer table.
            other.create(file, kind == "key" ? QByteArray("another key") : TestDatabase::kKey);
            other.execScript(kind == "key" ? "create table [客户信息](x)" : "create table [其它](x)");
        } else if (kind == "text") {
            QVERIFY(writeAll(file, QByteArray("合同号,姓名\n010001,张桂兰\n").repeated(500)));
        } else if (kind == "empty") {
            QVERIFY(writeAll(file, {}));
        } else if (kind == "newer") {
            Connection newer;
            newer.openWithKeyOf(t.db(), file);
            newer.execScript(QStringLiteral("update [%1] set [版本]=%2")
                                 .arg(schema::versionTable())
                                 .arg(schema::kVersion + 1));
        } else {
            QFile::remove(file);
        }
        // The whole file is compared later, so a refused restore may not even rewrite the live
        // database with equal rows.
        const QByteArray before = readAll(dbPath(t));
        try {
            maint::restoreFrom(t.dm(), file);
            // Reached only if nothing was thrown. QFAIL also returns, so the checks below do not
            // run on a replaced database.
            QFAIL("restored");
        } catch (const maint::MaintenanceError& e) {
            QVERIFY(!e.text().isEmpty());
            // The text is shown to the operator, so the database key must not appear in it.
            QVERIFY(!e.text().contains(TestDatabase::kKey));
            if (kind == "newer")
                QVERIFY2(e.text().contains(QStringLiteral("比本程序的（%1）新").arg(schema::kVersion)),
                    qPrintable(e.text()));
        }
        QVERIFY(t.db().isOpen());
        QCOMPARE(consultations(t, "当前"), 1);
        QCOMPARE(readAll(dbPath(t)), before);
        QVERIFY(!QFileInfo::exists(dbPath(t) + ".restore"));
    }

    void compactionShrinksAndKeepsTheKey()
    {
        TestDatabase t;
        QVERIFY(t.start());
        addBulk(t);
        addConsultation(t, "留下");
        t.exec("delete from [咨询接待] where [姓名] like '批量%'");
        const QString leftover = QFileInfo(dbPath(t)).dir().filePath("dispatch1.kvd");
        QVERIFY(writeAll(leftover, "left by an earlier version"));
        // Measured after the delete. Deleted rows free space inside the file without making it
        // shorter, so the drop below half is the work of the compaction.
        const qint64 before = QFileInfo(dbPath(t)).size();
        maint::compact(t.db());
        QVERIFY(QFileInfo(dbPath(t)).size() < before / 2);
        QVERIFY(!QFileInfo::exists(leftover));
        QCOMPARE(consultations(t, "留下"), 1);
        // Closing first makes the next check open the compacted file afresh, with the key given
        // explicitly instead of a connection already set up.
        t.db().close();
        QCOMPARE(consultationsIn(dbPath(t), TestDatabase::kKey, "留下"), 1);
        QCOMPARE(consultationsIn(dbPath(t), QByteArray(), "留下"), -1);
    }

    void compactionFailsWhileAnotherProgramReads()
    {
        TestDatabase t;
        QVERIFY(t.start());
        addBulk(t, 500);
        t.exec("delete from [咨询接待]");
        addConsultation(t, "留下");
        const QByteArray before = readAll(dbPath(t));
        Connection other;
        other.open(dbPath(t), TestDatabase::kKey);
        // A begin alone locks nothing yet; the select takes the read lock, and the open
        // transaction holds it until the commit below.
        other.execScript("begin; select count(*) from [咨询接待];");
        QVERIFY_THROWS_EXCEPTION(maint::MaintenanceError, maint::compact(t.db()));
        other.execScript("commit");
        QCOMPARE(readAll(dbPath(t)), before);
        QCOMPARE(consultations(t, "留下"), 1);
        // The failed compaction must also leave the connection fit for writing, which reading the
        // old row would not show.
        addConsultation(t, "之后");
        QCOMPARE(consultations(t, "之后"), 1);
    }

    void cleanUpIsAllOrNothing()
    {
        TestDatabase t;
        QVERIFY(t.start());
        t.exec("insert into [客户信息] ([合同号],[姓名],[状态]) values('010001','张桂兰','上工')");
        t.exec("insert into [员工信息] ([编号],[姓名],[状态]) values('H001','李秀英','上岗')");
        t.exec("insert into [商品信息] ([商品编号],[商品名称],[库存数量]) values('S1','纸尿裤',12)");
        t.exec("insert into [商品进退单] ([开单日期],[商品编号],[数量],[进退单]) "
               "values('2024-03-01','S1',12,1)");
        addConsultation(t, "咨询");
        // Every statement that names this table now fails. The counts below are still 1 for the
        // other tables too, so whatever was deleted before the failure has been rolled back.
        t.db().setFailureInjector([](const QString& sql) { return sql.contains("[咨询接待]"); });
        QVERIFY_THROWS_EXCEPTION(DbError, maint::cleanUp(t.dm()));
        t.db().setFailureInjector({});
        QCOMPARE(t.count("客户信息"), 1);
        QCOMPARE(t.count("商品进退单"), 1);
        QCOMPARE(t.count("咨询接待"), 1);

        // Created after the failed run, so the single commit expected below belongs to the
        // successful one.
        ChangeRecorder changes(t.db());
        maint::cleanUp(t.dm());
        for (const QString& table : maint::cleanedTables())
            QCOMPARE(t.count(table), 0);
        QCOMPARE(t.count("员工信息"), 1);
        // Deleting the stock movements does not undo their effect: the movement of 12 is gone, yet
        // the quantity in stock is still 12.
        QCOMPARE(t.scalar("select [库存数量] from [商品信息] where [商品编号]='S1'").toInt(), 12);
        QVERIFY(t.count("操作人员") > 0);
        QCOMPARE(changes.commits.size(), 1);
        QVERIFY(touches(changes.commits.first(), Subject::Customer));
        QVERIFY(touches(changes.commits.first(), Subject::Consultation));
        maint::cleanUp(t.dm()); // a second run deletes nothing and does not fail
        QCOMPARE(t.count("员工信息"), 1);
    }
};

// No widgets are used here, so a main without a GUI application is enough and the tests run
// without a display.
QTEST_GUILESS_MAIN(TestMaintenance)
#include "test_maintenance.moc"
