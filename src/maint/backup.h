#pragma once
#include "maintenance_error.h"
#include <QDate>
#include <QString>
#include <QStringList>

class Connection;

// Backups of the open database: a consistent copy of its committed state, written under a
// temporary name and renamed over the target only when complete.
namespace maint {

// "dispatch.kvb" in the folder.
QString manualBackupPath(const QString& folder);
// "dispatch" + yymmdd + ".kvb": one automatic backup per day.
QString exitBackupName(const QDate& day);
// The program's default folder for manual backups: program directory + "backup".
QString defaultBackupFolder(const QString& programDir);
// The automatic backups' folder: the setting when given (relative to the program directory),
// else "qzbak" in the user's home.
QString exitBackupFolder(const QString& setting, const QString& programDir);

// Empty when the open database passes the engine's quick check, else the engine's report.
QString quickCheck(Connection& db);

// Copies what the open database has committed (another connection reads it, so a transaction
// of `db` still open is not in the copy) to `target`. Throws MaintenanceError naming the cause;
// an earlier file at `target` then stays as it was.
void copyDatabase(Connection& db, const QString& target, const Progress& progress = {});
// The way every backup file is written: `write` fills a new file at the temporary name it is given
// (and closes it); only then is the file made owner-only, forced to the disk and renamed over
// `target`. Throws MaintenanceError (a DbError of `write` becomes one); the temporary file is then
// removed and an earlier file at `target` stays as it was.
void writeBackupFile(const QString& target, const std::function<void(const QString& temp)>& write);

// The automatic backups in the folder whose date (from the name) is more than 30 days before
// `today`. Files named otherwise are never listed.
QStringList expiredExitBackups(const QString& folder, const QDate& today);

// The backup made at exit: creates the folder when missing, skips a damaged database, copies and,
// only once today's backup is written, removes the expired backups. Never throws; false when no
// backup was written (the expired ones then stay).
bool exitBackup(Connection& db, const QString& folder, const QDate& today);

// What an interrupted backup, restore or compaction left behind: the restore's copy beside the
// database ("dispatch.kvd.restore"), the old compaction target ("dispatch1.kvd"), the unfinished
// backups ("dispatch.kvb.tmp", "dispatch<yymmdd>.kvb.tmp") in the backup folders, and the journals of
// each. The database's own journal is never among them: it may be needed to undo a broken write.
QStringList leftoverFiles(const QString& programDir, const QStringList& backupFolders);
// Removes them; run at start-up before the database is opened.
void removeLeftovers(const QString& programDir, const QStringList& backupFolders);

} // namespace maint
