/*
 * Gives each test its own database by copying a template that is created on first use and kept
 * until the process ends. The query helpers of TestData run on whatever connection db() returns,
 * so they serve both this light fixture and the one with the App. A test constructs the fixture,
 * which copies the files, and calls start() before its first statement.
 */
#include "test_database.h"
#include "admin/deploy.h"
#include "db/db_error.h"
#include "db/deployment.h"
#include <QDir>
#include <QFile>
#include <QtTest>

const QString TestDatabase::kAdminPassword = QStringLiteral("admin-初始");
const QByteArray TestDatabase::kKey = QByteArrayLiteral("test-key-9f3");

namespace {

// The delivered database is made once per test process and copied for every test.
const QString& templateDir()
{
    static QTemporaryDir dir;
    // A static initialised by a lambda runs once, on the first call. Without a template no test
    // could run, so a failure ends the process.
    static const bool made = [] {
        QString error;
        const QString d = dir.path() + QLatin1Char('/');
        if (!deploy::initDatabase(d, TestDatabase::kKey, TestDatabase::kAdminPassword, &error))
            qFatal("cannot create the test database: %s", qPrintable(error));
        return true;
    }();
    Q_UNUSED(made);
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

} // namespace

QVariant TestData::scalar(const QString& sql, const QVariantMap& params)
{
    Query q(db(), sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    // Takes the first column of the first row; further ones are ignored.
    return q.isEmpty() ? QVariant() : q.field(0);
}

int TestData::count(const QString& table, const QString& where, const QVariantMap& params)
{
    // The table name is passed without brackets. The condition goes into the statement as written,
    // so its values belong in params.
    const QString sql = QStringLiteral("select count(*) from [%1]%2")
                            .arg(table, where.isEmpty() ? QString() : QStringLiteral(" where ") + where);
    return scalar(sql, params).toInt();
}

int TestData::exec(const QString& sql, const QVariantMap& params)
{
    Query q(db(), sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    return q.exec();
}

void TestDatabase::deliverInto(const QString& dir)
{
    qunsetenv("DISPATCH_DB_PASSWORD");
    // QFile::copy neither creates folders nor overwrites, so the data folder comes first and the
    // target must be new. The path is simply appended to, so dir must end in a slash.
    QDir().mkpath(dir + QStringLiteral("data"));
    const QString t = templateDir();
    QFile::copy(deployment::databasePath(t), deployment::databasePath(dir));
    QFile::copy(deployment::keyFilePath(t), deployment::keyFilePath(dir));
}

TestDatabase::TestDatabase()
{
    m_dirPath = m_dir.path() + QLatin1Char('/');
    deliverInto(m_dirPath);
}

TestDatabase::~TestDatabase()
{
    // The data module's closeAll comes before its connection closes, and both before the temporary
    // directory is removed with the members.
    m_dm.closeAll();
    m_dm.mainADOC.close();
}

bool TestDatabase::start()
{
    try {
        m_dm.mainADOC.open(deployment::databasePath(m_dirPath), deployment::databaseKey(m_dirPath));
    } catch (const DbError& e) {
        qWarning("cannot open the test database: %s", qPrintable(e.engineText()));
        return false;
    }
    return true;
}
