/*
 * Runs the whole App for a test over its own copy of the delivered database. The constructor
 * prepares the directory and environment and makes the App, start() opens it, and only then can
 * signIn() go through the real sign-in window. Operators are written straight into the tables,
 * with passwords hashed by the program's own function.
 */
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

// The same as TestDatabase's: both copy the one delivered database.
const QString TestProgram::kAdminPassword = QStringLiteral("admin-初始");
const QByteArray TestProgram::kKey = QByteArrayLiteral("test-key-9f3");

TestProgram::TestProgram()
{
    qunsetenv("DISPATCH_DB_PASSWORD");
    // Windows under test look as in the program: its font and its read-only fields.
    if (auto* a = qobject_cast<QApplication*>(QCoreApplication::instance()))
        look::install(*a);
    m_dirPath = m_dir.path() + QLatin1Char('/');
    TestDatabase::deliverInto(m_dirPath);
    // The automatic backup at exit goes below the home folder: a temporary one, never the tester's.
    QDir().mkpath(m_dirPath + QStringLiteral("home"));
    // Set before the App is made. It holds for the whole process, so the next fixture replaces it
    // with its own folder.
    qputenv("HOME", QFile::encodeName(m_dirPath + QStringLiteral("home")));
    m_app = std::make_unique<App>(messages, modal);
}

TestProgram::~TestProgram()
{
    // The App holds on to messages and modal and works in the temporary directory, so it ends
    // while they still exist.
    m_app.reset();
}

bool TestProgram::start()
{
    return m_app->start(m_dirPath, false);
}

void TestProgram::restart()
{
    // The old App ends before the new one is made, so two never share the directory. References
    // taken earlier from app(), dm() or db() are dangling after this.
    m_app.reset();
    m_app = std::make_unique<App>(messages, modal);
}

void TestProgram::signIn(const QString& name, const QString& password)
{
    TLoginForm* login = m_app->loginForm();
    QVERIFY(login);
    const int i = login->operatorList()->findText(name);
    QVERIFY2(i >= 0, qPrintable(name));
    login->operatorList()->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt sends only when the user picks an entry.
    emit login->operatorList()->activated(i);
    login->passwordField()->setText(password);
    // Messages from earlier steps stay in the list, so a refusal is recognised by the count
    // growing.
    const int before = int(messages.entries.size());
    login->signIn();
    QCOMPARE(int(messages.entries.size()), before);
    QCOMPARE(m_app->session().currentOperator, name);
}

void TestProgram::addOperator(const QString& name, const QString& password, const QStringList& allowed)
{
    exec(QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values(:n,:p)"),
        { { QStringLiteral("n"), name }, { QStringLiteral("p"), passwords::hash(password) } });
    // Each function of the catalogue gets a row, 1 or 0. A name in allowed that the catalogue
    // lacks is silently left out.
    for (const auto& p : permissionCatalogue())
        exec(QStringLiteral("insert into [工作人员操作权限] "
                            "([操作人员],[系统功能类别],[系统功能名称],[操作权限]) values(:n,:c,:f,:a)"),
            { { QStringLiteral("n"), name }, { QStringLiteral("c"), p.category },
                { QStringLiteral("f"), p.function },
                { QStringLiteral("a"), allowed.contains(p.function) ? 1 : 0 } });
}
