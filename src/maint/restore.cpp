#include "restore.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

namespace maint {
namespace {

QString refusal(const QString& cause)
{
    return QStringLiteral("所选文件不是本系统的备份文件，或已经损坏，不能恢复。当前数据没有改变。\n") + cause;
}

QString firstColumn(Connection& c, const QString& sql)
{
    sqlite3_stmt* st = c.prepare(sql);
    QString value;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    const QString error = rc == SQLITE_ROW || rc == SQLITE_DONE ? QString() : c.lastError();
    sqlite3_finalize(st);
    if (!error.isEmpty())
        throw DbError(error, sql);
    return value;
}

bool syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

QString checkBackup(const Connection& db, const QString& file)
{
    try {
        Connection c;
        c.openWithKeyOf(db, file);
        const QString integrity = firstColumn(c, QStringLiteral("pragma integrity_check"));
        if (integrity != QLatin1String("ok"))
            return integrity;
        if (firstColumn(c,
                QStringLiteral("select count(*) from sqlite_master where type='table' and name='客户信息'"))
            != QLatin1String("1"))
            return QStringLiteral("文件中没有客户信息。");
    } catch (const DbError& e) {
        return e.engineText();
    }
    return {};
}

void restoreFrom(TvelmoraDMForm& dm, const QString& file)
{
    Connection& db = dm.mainADOC;
    if (!db.isOpen())
        throw MaintenanceError(QStringLiteral("数据库未打开。"));
    if (db.inTransaction())
        throw MaintenanceError(QStringLiteral("数据正在保存，请稍后再试。"));
    if (!QFileInfo(file).isFile())
        throw MaintenanceError(QStringLiteral("恢复文件不存在：%1").arg(QDir::toNativeSeparators(file)));
    const QString database = db.path();
    const QString temp = database + QStringLiteral(".restore");
    if (QFileInfo::exists(temp) && !QFile::remove(temp))
        throw MaintenanceError(QStringLiteral("无法写入 %1").arg(QDir::toNativeSeparators(temp)));
    // The copy, not the chosen file, is checked: it is what replaces the database.
    QFile source(file);
    if (!source.copy(temp)) {
        const QString why = source.errorString();
        QFile::remove(temp);
        throw MaintenanceError(QStringLiteral("复制恢复文件失败：") + why);
    }
    QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString problem = checkBackup(db, temp);
    if (!problem.isEmpty()) {
        QFile::remove(temp);
        throw MaintenanceError(refusal(problem));
    }
    if (!syncFile(temp)) {
        const int err = errno;
        QFile::remove(temp);
        throw MaintenanceError(QString::fromLocal8Bit(std::strerror(err)));
    }
    dm.closeAll();
    db.close();
    const bool renamed
        = std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(database).constData()) == 0;
    const int err = errno;
    db.reopen();
    if (!renamed) {
        QFile::remove(temp);
        throw MaintenanceError(QString::fromLocal8Bit(std::strerror(err)));
    }
}

} // namespace maint
