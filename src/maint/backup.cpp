/*
 * Writes backups of the database and clears away old or unfinished ones. copyDatabase opens two
 * connections with the key of the open one and lets copyPages move the pages; writeBackupFile
 * wraps this, so that a target name appears only for a file that is complete and synced.
 * exitBackup adds a check of the source before the copy and the removal of expired files after it.
 * Errors travel as MaintenanceError, which exitBackup turns into false. The file names made here
 * are the ones that the expiry and leftover patterns recognise, so they must change together.
 */
#include "backup.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/deployment.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace maint {
namespace {

// Pages copied per step, so a long copy can report its progress.
constexpr int kPagesPerStep = 256;

QString systemText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Forces the written file to the disk before it is renamed over a good one.
bool syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void copyPages(Connection& source, Connection& target, const Progress& progress)
{
    // The copy writes every page once: its own cache is kept small, so it does not hold a second
    // full cache of the database beside the program's.
    target.execScript(QStringLiteral("pragma cache_size=-2048"));
    sqlite3_backup* b = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    // SQLite records the error of a backup in the destination connection, so the text is taken
    // from the target.
    if (!b)
        throw MaintenanceError(target.lastError());
    int rc = SQLITE_OK;
    // SQLITE_OK means that pages remain; any other result ends the loop. A database of 600 pages
    // reports 256, 512 and 600 of 600, the last together with SQLITE_DONE.
    do {
        rc = sqlite3_backup_step(b, kPagesPerStep);
        if (progress) {
            const int total = sqlite3_backup_pagecount(b);
            progress(total - sqlite3_backup_remaining(b), total);
        }
    } while (rc == SQLITE_OK);
    // Must run after a failed step too, as it releases the backup object; only then may the error
    // be thrown.
    const int finish = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE || finish != SQLITE_OK)
        throw MaintenanceError(target.lastError());
}

} // namespace

QString manualBackupPath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("dispatch.kvb"));
}

QString exitBackupName(const QDate& day)
{
    // 5 March 2024 gives "dispatch240305.kvb". A second backup on that day has the same name and
    // replaces the first.
    return QStringLiteral("dispatch") + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".kvb");
}

QString defaultBackupFolder(const QString& programDir)
{
    return QDir(programDir).filePath(QStringLiteral("backup"));
}

QString exitBackupFolder(const QString& setting, const QString& programDir)
{
    const QString s = setting.trimmed();
    if (s.isEmpty())
        return QDir::home().filePath(QStringLiteral("qzbak"));
    // An absolute setting is kept, a relative one starts at the program directory: "../bak" under
    // /opt/app becomes /opt/bak.
    return QDir::cleanPath(QDir(programDir).absoluteFilePath(s));
}

QString quickCheck(Connection& db)
{
    try {
        sqlite3_stmt* st = db.prepare(QStringLiteral("pragma quick_check"));
        QStringList problems;
        int rc;
        // A sound database gives the single row "ok"; every other row describes a problem. A step
        // that ends with an error counts as a problem as well, so an empty result always means
        // that the check ran to its end.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const QString line = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (line != QLatin1String("ok"))
                problems.append(line);
        }
        if (rc != SQLITE_DONE)
            problems.append(db.lastError());
        sqlite3_finalize(st);
        return problems.join(QLatin1Char('\n'));
    } catch (const DbError& e) {
        return e.engineText();
    }
}

void writeBackupFile(const QString& target, const std::function<void(const QString& temp)>& write)
{
    const QString temp = target + QStringLiteral(".tmp");
    if (QFileInfo::exists(temp) && !QFile::remove(temp))
        throw MaintenanceError(QStringLiteral("无法写入 %1").arg(QDir::toNativeSeparators(temp)));
    try {
        write(temp);
    } catch (const DbError& e) {
        QFile::remove(temp);
        throw MaintenanceError(e.engineText());
    } catch (const MaintenanceError&) {
        QFile::remove(temp);
        throw;
    }
    // Readable by its owner only, like the database.
    QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!syncFile(temp)) {
        // Saved first, because removing the file may overwrite errno.
        const int err = errno;
        QFile::remove(temp);
        throw MaintenanceError(systemText(err));
    }
    // The temporary file lies beside the target, so the rename stays within one file system and
    // replaces an earlier backup in one step.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        const int err = errno;
        QFile::remove(temp);
        throw MaintenanceError(systemText(err));
    }
}

void copyDatabase(Connection& db, const QString& target, const Progress& progress)
{
    if (!db.isOpen())
        throw MaintenanceError(QStringLiteral("数据库未打开。"));
    writeBackupFile(target, [&](const QString& temp) {
        // Both connections live only inside the lambda, so they are gone before writeBackupFile
        // syncs and renames the file.
        Connection source;
        source.openWithKeyOf(db, db.path());
        Connection copy;
        copy.openWithKeyOf(db, temp, true);
        copyPages(source, copy, progress);
    });
}

QStringList expiredExitBackups(const QString& folder, const QDate& today)
{
    static const QRegularExpression name(QStringLiteral("^dispatch(\\d{6})\\.kvb$"));
    QStringList expired;
    // On 31 March the limit is 1 March: the backup of 1 March stays, the one of 28 February is
    // listed.
    const QDate limit = today.addDays(-30);
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& f : files) {
        const QRegularExpressionMatch m = name.match(f.fileName());
        if (!m.hasMatch())
            continue;
        // yymmdd: the years of this century.
        QDate day = QDate::fromString(m.captured(1), QStringLiteral("yyMMdd"));
        if (!day.isValid())
            continue;
        // Qt reads a two-digit year as 19yy, so "240305" first becomes 1924 and is then moved to
        // 2024.
        if (day.year() < 2000)
            day = day.addYears(100);
        if (day < limit)
            expired.append(f.absoluteFilePath());
    }
    return expired;
}

bool exitBackup(Connection& db, const QString& folder, const QDate& today)
{
    if (!QDir().mkpath(folder))
        return false;
    // A damaged database is not copied over the last good backups.
    if (!db.isOpen() || !quickCheck(db).isEmpty())
        return false;
    try {
        copyDatabase(db, QDir(folder).filePath(exitBackupName(today)));
    } catch (const MaintenanceError&) {
        // Without today's backup the older ones are all there is (a full disk, for example).
        return false;
    }
    for (const QString& f : expiredExitBackups(folder, today))
        QFile::remove(f);
    return true;
}

QStringList leftoverFiles(const QString& programDir, const QStringList& backupFolders)
{
    QStringList found;
    // Takes a path and its journal, each only if it is an existing file and not yet listed.
    auto add = [&found](const QString& path) {
        for (const QString& p : { path, path + QStringLiteral("-journal") })
            if (QFileInfo(p).isFile() && !found.contains(p))
                found.append(p);
    };
    const QDir data = QFileInfo(deployment::databasePath(programDir)).dir();
    add(deployment::databasePath(programDir) + QStringLiteral(".restore"));
    add(data.filePath(QStringLiteral("dispatch1.kvd")));
    // The ".tmp" part is required, so a finished backup never matches, with or without a date in
    // its name.
    static const QRegularExpression name(QStringLiteral("^dispatch(\\d{6})?\\.kvb\\.tmp(-journal)?$"));
    for (const QString& folder : backupFolders) {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo& f : files)
            if (name.match(f.fileName()).hasMatch() && !found.contains(f.absoluteFilePath()))
                found.append(f.absoluteFilePath());
    }
    return found;
}

void removeLeftovers(const QString& programDir, const QStringList& backupFolders)
{
    for (const QString& f : leftoverFiles(programDir, backupFolders))
        QFile::remove(f);
}

} // namespace maint
