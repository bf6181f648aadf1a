#include "fixture.h"
#include "admin/deploy.h"
#include "auth/TLoginForm.h"
#include "auth/passwords.h"
#include "auth/permissions.h"
#include "db/deployment.h"
#include "ui/look.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

const QString TestProgram::kAdminPassword = QStringLiteral("admin-初始");
const QByteArray TestProgram::kKey = QByteArrayLiteral("test-key-9f3");

namespace {

// The delivered database is made once per test process and copied for every TestProgram.
const QString& templateDir()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        QString error;
        const QString d = dir.path() + QLatin1Char('/');
        if (!deploy::initDatabase(d, TestProgram::kKey, TestProgram::kAdminPassword, &error))
            qFatal("cannot create the test database: %s", qPrintable(error));
        return true;
    }();
    Q_UNUSED(made);
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

} // namespace

TestProgram::TestProgram()
{
    qunsetenv("DISPATCH_DB_PASSWORD");
    // Windows under test look as in the program: its font and its read-only fields.
    if (auto* a = qobject_cast<QApplication*>(QCoreApplication::instance()))
        look::install(*a);
    m_dirPath = m_dir.path() + QLatin1Char('/');
    QDir().mkpath(m_dirPath + QStringLiteral("data"));
    const QString t = templateDir();
    QFile::copy(deployment::databasePath(t), deployment::databasePath(m_dirPath));
    QFile::copy(deployment::keyFilePath(t), deployment::keyFilePath(m_dirPath));
    m_app = std::make_unique<App>(messages, modal);
}

TestProgram::~TestProgram()
{
    m_app.reset();
}

bool TestProgram::start()
{
    return m_app->start(m_dirPath, false);
}

void TestProgram::signIn(const QString& name, const QString& password)
{
    TLoginForm* login = m_app->loginForm();
    QVERIFY(login);
    const int i = login->operatorList()->findText(name);
    QVERIFY2(i >= 0, qPrintable(name));
    login->operatorList()->setCurrentIndex(i);
    emit login->operatorList()->activated(i);
    login->passwordField()->setText(password);
    const int before = int(messages.entries.size());
    login->signIn();
    QCOMPARE(int(messages.entries.size()), before);
    QCOMPARE(m_app->session().currentOperator, name);
}

void TestProgram::addOperator(const QString& name, const QString& password, const QStringList& allowed)
{
    exec(QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values(:n,:p)"),
        { { QStringLiteral("n"), name }, { QStringLiteral("p"), passwords::hash(password) } });
    for (const auto& p : permissionCatalogue())
        exec(QStringLiteral("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) values(:n,:c,:f,:a)"),
            { { QStringLiteral("n"), name }, { QStringLiteral("c"), p.category }, { QStringLiteral("f"), p.function },
                { QStringLiteral("a"), allowed.contains(p.function) ? 1 : 0 } });
}

QVariant TestProgram::scalar(const QString& sql, const QVariantMap& params)
{
    Query q(db(), sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0);
}

int TestProgram::count(const QString& table, const QString& where, const QVariantMap& params)
{
    const QString sql = QStringLiteral("select count(*) from [%1]%2").arg(table, where.isEmpty() ? QString() : QStringLiteral(" where ") + where);
    return scalar(sql, params).toInt();
}

int TestProgram::exec(const QString& sql, const QVariantMap& params)
{
    Query q(db(), sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    return q.exec();
}
