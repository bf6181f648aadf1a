/*
 * Copies a whole agency between the encrypted file and a server, in either direction, and keeps
 * the result only if a comparison of both sides agrees. Each direction brings the source schema up
 * to date, creates an empty target schema, copies, compares and then makes the target final. The
 * target stays provisional until then: an open transaction on the server, a temporary file on
 * disk.
 */
#include "migrate.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/deployment.h"
#include "db/schema.h"
#include "db/server_connection.h"
#include "db/server_copy.h"
#include "db/server_schema.h"
#include "maint/backup.h"
#include <QFileInfo>
#include <QTextStream>

namespace migrate {

// The source file stays in place after a successful move. Every early return or exception leaves
// before the commit, which is what discards the server's tables and rows.
bool toServer(const QString& programDir, const QByteArray& key, const QString& conninfo,
    const QByteArray& serverPassword, QTextStream& out, QString* error, const BeforeCheck& beforeCheck)
{
    const QString path = deployment::databasePath(programDir);
    auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QFileInfo::exists(path))
        return refuse(QStringLiteral("没有数据库文件：%1").arg(path));
    try {
        Connection file;
        file.open(path, key);
        // The step the program takes when it opens the file; a file of a newer program is refused.
        schema::upgrade(file);
        // A damaged file is refused before the server is even contacted.
        const QString damage = maint::quickCheck(file);
        if (!damage.isEmpty())
            return refuse(QStringLiteral("数据库文件检查未通过，不能迁移：%1").arg(damage));
        ServerConnection server;
        server.open(conninfo, serverPassword);
        // Opened before the emptiness test, so that the test, the new tables and the rows share
        // one transaction.
        ServerTransaction tx(server);
        if (!serverschema::isEmpty(server))
            return refuse(
                QStringLiteral("数据库服务器 %1 上的数据库不是空的：只能迁入空数据库，没有做任何改动。")
                    .arg(server.serverName()));
        serverschema::create(server);
        // The file read in one transaction of its own: one consistent state of it.
        Transaction reading(file);
        servercopy::fileToServer(file, server);
        if (beforeCheck)
            beforeCheck(server);
        // Runs on the same server connection, so it sees the copied rows although they are not
        // committed yet.
        const auto check = servercopy::compare(file, server);
        out << check.printed();
        out.flush();
        if (!check.same()) {
            tx.rollback();
            return refuse(
                QStringLiteral("核对发现不同（见上表）：迁移已全部撤销，数据库服务器 %1 上没有留下任何数据。")
                    .arg(server.serverName()));
        }
        tx.commit();
        out << QStringLiteral("核对全部相同：数据库文件 %1 已迁移到数据库服务器 %2。\n")
                   .arg(path, server.serverName());
    } catch (const std::exception& e) {
        return refuse(QStringLiteral("迁移没有完成，数据库服务器上没有留下任何数据：%1")
                          .arg(QString::fromUtf8(e.what())));
    }
    return true;
}

// The upgrade below may change the server's schema even if the copy later fails; the copy itself
// only reads there.
bool fromServer(const QString& conninfo, const QByteArray& serverPassword, const QString& target,
    const QByteArray& key, QTextStream& out, QString* error)
{
    auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (QFileInfo::exists(target))
        return refuse(QStringLiteral("文件已存在，不能覆盖：%1").arg(target));
    if (key.isEmpty())
        return refuse(QStringLiteral("文件的密码不能为空"));
    try {
        ServerConnection server;
        server.open(conninfo, serverPassword);
        // Has to pass before the upgrade, so that a database of another kind is not altered.
        server.requireAgencySchema();
        // The step the program takes on the server at start-up; a newer database is refused.
        serverschema::upgrade(server);
        ServerTransaction snapshot(server);
        // Must be the first statement of the transaction, since PostgreSQL refuses to change the
        // isolation level after a query. Being read only, it also has to follow the upgrade.
        server.execScript(QStringLiteral("set transaction isolation level repeatable read, read only"));
        servercopy::Check check;
        // The copy is built and compared at the temporary path, and the connection is destroyed
        // when the lambda ends, before the helper carries on with the file.
        maint::writeBackupFile(target, [&](const QString& temp) {
            Connection file;
            file.create(temp, key);
            schema::create(file);
            servercopy::serverToFile(server, file);
            check = servercopy::compare(file, server);
            out << check.printed();
            out.flush();
            // A return would merely leave the lambda and look like success; the exception makes
            // the helper stop and reaches the handler below.
            if (!check.same())
                throw maint::MaintenanceError(QStringLiteral("核对发现不同（见上表），没有写出文件。"));
        });
        snapshot.commit();
        out << QStringLiteral("核对全部相同：数据库服务器 %1 的数据已写入文件 %2。\n")
                   .arg(server.serverName(), target);
    } catch (const maint::MaintenanceError& e) {
        return refuse(e.text());
    } catch (const std::exception& e) {
        return refuse(QString::fromUtf8(e.what()));
    }
    return true;
}

} // namespace migrate
