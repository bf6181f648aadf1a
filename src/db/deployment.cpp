/*
 * Derives the paths of the database, key and settings files from one program directory, and reads,
 * writes and restricts the key file. The path functions only join text, so they need the trailing
 * slash that programDirectory adds. A key in the environment wins over the file; takeDatabaseKey
 * consumes that variable, so a later databaseKey call reads the file.
 */
#include "deployment.h"
#include "private_files.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace deployment {

QString programDirectory()
{
    QString dir = qEnvironmentVariable("DISPATCH_HOME");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    // A relative path is resolved against the current directory at the time of the call. cleanPath
    // drops a trailing slash except for the root, so "/srv/app/" and "/srv/app" both end as
    // "/srv/app/", while "/" stays as it is.
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString databasePath(const QString& programDir)
{
    return programDir + QStringLiteral("data/dispatch.kvd");
}

QString keyFilePath(const QString& programDir)
{
    return programDir + QStringLiteral("data/dispatch.key");
}

QString settingsPath(const QString& programDir)
{
    return programDir + QStringLiteral("dispatch.INI");
}

QString deliveredFile(const QString& programDir, const QString& name, const QString& executableDir)
{
    const QString own = QDir(programDir).filePath(name);
    // An empty executableDir must stop here, because QDir would take it as the current directory.
    if (QFileInfo(own).isFile() || executableDir.isEmpty())
        return own;
    const QString beside = QDir(executableDir).filePath(name);
    return QFileInfo(beside).isFile() ? beside : own;
}

QString deliveredFile(const QString& programDir, const QString& name)
{
    return deliveredFile(
        programDir, name, QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
}

QByteArray databaseKey(const QString& programDir)
{
    // A variable that is set but empty still counts: the key is then empty and the file is not
    // read.
    if (qEnvironmentVariableIsSet("DISPATCH_DB_PASSWORD"))
        return qgetenv("DISPATCH_DB_PASSWORD");
    QFile f(keyFilePath(programDir));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray k = f.readAll();
    // Drops the line end that writeKeyFile or an editor adds, so "abc\r\n" gives "abc"; other
    // blanks stay part of the key.
    while (k.endsWith('\n') || k.endsWith('\r'))
        k.chop(1);
    return k;
}

QByteArray takeDatabaseKey(const QString& programDir, QString* problem)
{
    if (qEnvironmentVariableIsSet("DISPATCH_DB_PASSWORD")) {
        const QByteArray k = qgetenv("DISPATCH_DB_PASSWORD");
        privatefiles::scrubEnvironment("DISPATCH_DB_PASSWORD");
        return k;
    }
    const QString path = QDir::toNativeSeparators(keyFilePath(programDir));
    // Tested apart from reading so that a missing file and an empty or unreadable one get
    // different messages. Unlike writeKeyFile's error, problem must not be null.
    if (!QFileInfo::exists(keyFilePath(programDir))) {
        *problem = QStringLiteral("找不到数据库密钥文件：%1\n没有它就不能打开数据库。").arg(path);
        return {};
    }
    const QByteArray k = databaseKey(programDir);
    if (k.isEmpty())
        *problem = QStringLiteral("数据库密钥文件是空的或不能读取：%1\n没有密钥就不能打开数据库。").arg(path);
    return k;
}

void protectFiles(const QString& programDir)
{
    privatefiles::restrict(QFileInfo(databasePath(programDir)).absolutePath());
    privatefiles::restrict(databasePath(programDir));
    privatefiles::restrict(keyFilePath(programDir));
}

bool writeKeyFile(const QString& programDir, const QByteArray& key, QString* error)
{
    const QString path = keyFilePath(programDir);
    privatefiles::makeFolder(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file that replaces the old key only on commit, so a failure
    // leaves the old key in place. It also remembers write errors, which is why only commit is
    // checked.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // Narrowed before the key is written, so the temporary file never holds it under wider
    // permissions.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(key);
    f.write("\n");
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace deployment
