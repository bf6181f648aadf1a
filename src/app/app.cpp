/*
 * Ties the application's shared state to its windows: it stores the commands the modules install,
 * announces session changes as signals and shuts everything down in order. Windows react to the
 * signals, so the session must be updated before one is emitted.
 */
#include "app.h"
#include "db/deployment.h"
#include "ui/window_layouts.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSplashScreen>
#include <QTranslator>
#include <QWidget>

App::App(Messages& messages, ModalRunner& modal, QObject* parent)
    : QObject(parent)
    , m_messages(messages)
    , m_modal(modal)
    , m_access(m_dm, m_session, messages)
{
    m_changes.attach(m_dm.mainADOC);
}

// The order matters: the change observer is removed before the data closes, windows are deleted
// newest first, and the connection closes after the last of them is gone.
App::~App()
{
    // Windows hidden while the App goes are not closed by the operator: their layout is not kept.
    m_layoutKeeper.reset();
    m_dm.mainADOC.setChangeObserver({});
    m_dm.closeAll();
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
        delete *it;
    m_dm.mainADOC.close();
}

// Needs the QApplication to exist. Later calls do nothing, even if loading failed the first time.
void App::installChineseTranslations()
{
    static QTranslator* translator = nullptr;
    if (translator)
        return;
    translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

QString App::settingsPath() const
{
    return deployment::settingsPath(m_programDir);
}

void App::hideSplash()
{
    if (m_splash) {
        m_splash->hide();
        m_splash.reset();
    }
}

void App::setCommandAction(const QString& id, std::function<void()> action)
{
    m_commands.insert(id, std::move(action));
}

std::function<void()> App::commandAction(const QString& id) const
{
    // An unknown id gives an empty function, which the caller must test before calling.
    return m_commands.value(id);
}

void App::signedIn()
{
    emit sessionUpdated();
    emit mainWindowEntered();
    runDailyReminder();
}

void App::sessionChanged()
{
    if (m_layoutKeeper)
        m_layoutKeeper->followOperator();
    emit sessionUpdated();
}

void App::signInAgain()
{
    m_session.currentOperator.clear();
    emit signInRequired();
}

void App::setVendorStatus(const QString& text)
{
    emit vendorStatusChanged(text);
}

void App::runDailyReminder()
{
    emit dailyReminderDue();
}

void App::quit()
{
    // Layouts are recorded while the windows are still showing and the connection is open.
    if (m_layoutKeeper)
        m_layoutKeeper->keepShown();
    m_dm.closeAll();
    m_dm.mainADOC.close();
    QApplication::quit();
}
