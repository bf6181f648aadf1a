/*
 * Creates a separate database on a running PostgreSQL server for one test and drops it again. Two
 * connections are used: the administrator's creates and drops the database, the other works inside
 * it. start() gives an empty database, and startAgency() goes on to fill it.
 */
#include "test_server.h"
#include "admin/deploy.h"
#include <QCoreApplication>
#include <QtTest>

QString TestServer::adminConninfo()
{
    return qEnvironmentVariable("DISPATCH_TEST_SERVER");
}

QString TestServer::withKeyword(const QString& conninfo, const QString& keyword, const QString& value)
{
    auto parts = ServerConnection::parseConninfo(conninfo);
    parts.insert(keyword, value);
    QStringList out;
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        QString v = it.value();
        // Backslashes are doubled first. In the other order the one added before a quote would be
        // doubled too: o'k must become o\'k, not o\\'k.
        v.replace(QLatin1String("\\"), QLatin1String("\\\\"))
            .replace(QLatin1String("'"), QLatin1String("\\'"));
        out.append(QStringLiteral("%1='%2'").arg(it.key(), v));
    }
    // Sorted so that the same keywords give the same text whatever order the map yields.
    out.sort();
    return out.join(QLatin1Char(' '));
}

TestServer::TestServer()
{
    static int made = 0;
    // The process id keeps parallel test programs apart and the counter the fixtures within one,
    // as in dispatch_test_4711_2.
    m_name = QStringLiteral("dispatch_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
}

TestServer::~TestServer()
{
    // Our own connection closes before the drop; force ends any other session still in the
    // database. An exception must not leave a destructor, so a failed drop only warns.
    m_db.close();
    if (m_admin.isOpen()) {
        try {
            m_admin.execScript(QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
        } catch (const std::exception& e) {
            qWarning("test database %s not dropped: %s", qPrintable(m_name), e.what());
        }
    }
}

bool TestServer::start()
{
    try {
        m_admin.open(adminConninfo());
        // Process ids come round again, so an earlier run that was cut short may have left this
        // name behind.
        m_admin.execScript(QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
        m_admin.execScript(
            QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(m_name));
        // The same server and role as the administrator's, with only the database name replaced.
        m_conninfo = withKeyword(adminConninfo(), QStringLiteral("dbname"), m_name);
        m_db.open(m_conninfo);
    } catch (const std::exception& e) {
        qWarning("test server: %s", e.what());
        return false;
    }
    return true;
}

bool TestServer::startAgency(const QString& adminPassword)
{
    if (!start())
        return false;
    QString error;
    if (!deploy::initServer(m_conninfo, {}, adminPassword, &error)) {
        qWarning("test server: %s", qPrintable(error));
        return false;
    }
    return true;
}
