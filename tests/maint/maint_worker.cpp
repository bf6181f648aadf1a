// Runs one maintenance operation over and over on a program directory's database, for the
// reliability check that kills it at random moments (kill_check.sh). "check" opens the database
// with its key and prints the engine's integrity check.
#include "db/connection.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/deployment.h"
#include "maint/backup.h"
#include "maint/compaction.h"
#include "maint/restore.h"
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <sqlcipher/sqlite3.h>

namespace {

QString integrity(Connection& c)
{
    sqlite3_stmt* st = c.prepare(QStringLiteral("pragma integrity_check"));
    QString r = sqlite3_step(st) == SQLITE_ROW
        ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
        : c.lastError();
    // The text was copied into r first, because the pointer from sqlite3_column_text dies with the
    // statement.
    sqlite3_finalize(st);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as the first argument, so three means a directory and an operation.
    // The later arguments are read with value(), which gives an empty string when one is missing.
    if (args.size() < 3) {
        std::fprintf(
            stderr, "usage: maint_worker <program dir> check|backup <dir>|restore <a> <b>|compact\n");
        return 2;
    }
    const QString dir = QDir(args[1]).absolutePath() + QLatin1Char('/');
    const QString op = args[2];
    TvelmoraDMForm dm;
    try {
        dm.mainADOC.open(deployment::databasePath(dir), deployment::databaseKey(dir));
        if (op == QLatin1String("check")) {
            const QString r = integrity(dm.mainADOC);
            const bool customers
                = dm.mainADOC.prepare(QStringLiteral("select count(*) from [客户信息]")) != nullptr;
            std::printf("%s\n", qPrintable(r));
            return r == QLatin1String("ok") && customers ? 0 : 1;
        }
        // The loop has no end of its own: it runs until the process is killed, an operation throws
        // or the operation name is unknown.
        for (int round = 0;; ++round) {
            if (op == QLatin1String("backup")) {
                maint::copyDatabase(dm.mainADOC, maint::manualBackupPath(args.value(3)));
            } else if (op == QLatin1String("restore")) {
                // Even rounds restore the first file and odd rounds the second, so with two
                // different files every round really changes the content.
                maint::restoreFrom(dm, args.value(3 + round % 2));
            } else if (op == QLatin1String("compact")) {
                // Rows to write and delete, so every compaction has pages to give back.
                Transaction t(dm.mainADOC);
                // The copies carry the name 压缩 so that the delete below finds exactly these rows.
                // They are committed first, and compact runs after the delete, because SQLite
                // refuses to vacuum inside an open transaction.
                dm.mainADOC.execScript(QStringLiteral(
                    "insert into [咨询接待] ([状态],[姓名],[特殊要求]) select '新增','压缩',[特殊要求] "
                    "from [咨询接待] limit 2000"));
                t.commit();
                dm.mainADOC.execScript(QStringLiteral("delete from [咨询接待] where [姓名]='压缩'"));
                maint::compact(dm.mainADOC);
            } else {
                return 2;
            }
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.engineText()));
        return 1;
    } catch (const maint::MaintenanceError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
