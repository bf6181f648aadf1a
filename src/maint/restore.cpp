#include "restore.h"
#include "db/connection.h"
#include "db/data_module.h"
#include "db/db_error.h"
#include "db/private_files.h"
#include "db/query.h"
#include "db/schema.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>
#include <vector>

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

QString systemText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Copies the file to a new owner-only file and forces it to the disk; empty on success, else the
// system's reason (a full disk names itself).
QString copyPrivately(const QString& from, const QString& to)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return systemText(errno);
    QString why;
    if (!privatefiles::create(to, &why)) {
        ::close(in);
        return why;
    }
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return systemText(err);
    }
    std::vector<char> buffer(1 << 16);
    int err = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        for (ssize_t done = 0; done < n && !err;) {
            const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
            if (w < 0 && errno != EINTR)
                err = errno;
            else if (w > 0)
                done += w;
        }
        if (err)
            break;
    }
    if (!err && ::fsync(out) != 0)
        err = errno;
    if (::close(out) != 0 && !err)
        err = errno;
    ::close(in);
    return err ? systemText(err) : QString();
}

// The signed-in operator's stored password (its hash), invalid when the operator is not there.
QVariant storedPassword(Connection& db, const QString& name)
{
    Query q(db, QStringLiteral("select [操作密码] from [操作人员] where [操作人员]=:czry"));
    q.setParam(QStringLiteral("czry"), name);
    q.open();
    if (q.isEmpty())
        return {};
    const QVariant v = q.value(0, 0);
    return v.isNull() ? QVariant(QString()) : QVariant(v.toString());
}

int backupVersion(const Connection& db, const QString& file)
{
    Connection c;
    c.openWithKeyOf(db, file);
    return schema::storedVersion(c);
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

OperatorCheck restoreFrom(
    TvelmoraDMForm& dm, const QString& file, const QString& signedInOperator, const ReplaceFile& replace)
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
    const QString why = copyPrivately(file, temp);
    if (!why.isEmpty()) {
        QFile::remove(temp);
        throw MaintenanceError(QStringLiteral("复制恢复文件失败：") + why);
    }
    const QString problem = checkBackup(db, temp);
    if (!problem.isEmpty()) {
        QFile::remove(temp);
        throw MaintenanceError(refusal(problem));
    }
    // A backup of a newer program's format would be refused at the next start: it is refused now.
    if (const int version = backupVersion(db, temp); version > schema::kVersion) {
        QFile::remove(temp);
        throw MaintenanceError(schema::newerThanProgram(version) + QStringLiteral("\n当前数据没有改变。"));
    }
    const QVariant before = signedInOperator.isEmpty() ? QVariant() : storedPassword(db, signedInOperator);
    dm.closeAll();
    db.close();
    int err = 0;
    if (replace)
        err = replace(temp, database);
    else if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(database).constData()) != 0)
        err = errno;
    const bool renamed = err == 0;
    if (!renamed)
        QFile::remove(temp);
    db.reopen();
    // A backup of an earlier layout is brought up to this program's before anything reads it.
    std::exception_ptr failed;
    if (renamed) {
        try {
            schema::upgrade(db);
        } catch (const DbError&) {
            failed = std::current_exception();
        }
    }
    // Every shared query was closed: the desk and the lists read afresh, from the restored file or,
    // when the rename failed, from the unchanged one.
    db.note(Subject::Database, {});
    if (!renamed)
        throw MaintenanceError(systemText(err));
    if (failed)
        std::rethrow_exception(failed);
    if (signedInOperator.isEmpty())
        return OperatorCheck::Unchanged;
    const QVariant after = storedPassword(db, signedInOperator);
    return after.isValid() && after == before ? OperatorCheck::Unchanged : OperatorCheck::GoneOrChanged;
}

} // namespace maint
