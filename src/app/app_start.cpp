// Start-up: the connection, then every window of the program in its order, then the commands.
#include "TsrfForm.h"
#include "app.h"
#include "auth/TLoginForm.h"
#include "auth/auth_commands.h"
#include "auth/sign_in.h"
#include "care/care_commands.h"
#include "consult/consult_commands.h"
#include "customers/customer_commands.h"
#include "db/db_error.h"
#include "db/deployment.h"
#include "db/schema.h"
#include "dispatch/dispatch_commands.h"
#include "fees/fee_commands.h"
#include "goods/goods_commands.h"
#include "layout_store.h"
#include "maint/backup.h"
#include "maint/maint_commands.h"
#include "maint/settings_commands.h"
#include "margins/margin_commands.h"
#include "settings_file.h"
#include "splash.h"
#include "staff/staff_commands.h"
#include "ui/grid.h"
#include "ui/main/TmainForm.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "wages/wage_commands.h"
#include <QApplication>
#include <QFileInfo>
#include <QSplashScreen>

bool App::start(const QString& programDir, bool withSplash)
{
    m_programDir = programDir;
    QApplication::setApplicationName(QStringLiteral("澄栎月嫂家政派工管理系统"));
    if (withSplash) {
        m_splash = std::make_unique<QSplashScreen>(splashPicture());
        m_splash->show();
        m_splash->repaint();
        QApplication::processEvents();
    }
    // A missing database file is the engine's to report; a missing key is ours.
    const QString path = deployment::databasePath(m_programDir);
    QString keyProblem;
    const QByteArray key = deployment::takeDatabaseKey(m_programDir, &keyProblem);
    if (!keyProblem.isEmpty() && QFileInfo::exists(path)) {
        hideSplash();
        m_messages.error(keyProblem);
        return false;
    }
    // What an interrupted backup, restore or compaction left behind goes before the file is opened;
    // files of earlier versions become the owner's only.
    maint::removeLeftovers(m_programDir,
        { maint::defaultBackupFolder(m_programDir),
            maint::exitBackupFolder(
                settingsfile::readValue(settingsPath(), QStringLiteral("BackupDir")), m_programDir) });
    deployment::protectFiles(m_programDir);
    try {
        m_dm.mainADOC.close();
        m_dm.mainADOC.open(path, key);
        // A file of an earlier release gains what the format added since; a newer one is refused.
        schema::upgrade(m_dm.mainADOC);
        signin::hashPlainPasswords(m_dm);
    } catch (const DbError& e) {
        hideSplash();
        m_messages.error(e.engineText());
        return false;
    }
    try {
        createWindows();
    } catch (const DbError& e) {
        hideSplash();
        m_messages.error(e.engineText());
        return false;
    }
    m_inputMethods.apply(settingsfile::readInput(settingsPath()));
    keepLayouts();
    return true;
}

void App::createWindows()
{
    // One module per subsystem, children of the App; their constructors have no effects.
    AuthWindows* auth = AuthWindows::create(*this);
    CustomerWindows* customers = CustomerWindows::create(*this);
    ConsultWindows* consult = ConsultWindows::create(*this);
    StaffWindows* staff = StaffWindows::create(*this);
    FeeWindows* fees = FeeWindows::create(*this);
    CareWindows* care = CareWindows::create(*this);
    DispatchWindows* dispatch = DispatchWindows::create(*this);
    GoodsWindows* goods = GoodsWindows::create(*this);
    MaintWindows* maint = MaintWindows::create(*this);
    SettingsWindows* settings = SettingsWindows::create(*this);
    WagesWindows* wages = WagesWindows::create(*this);
    MarginWindows* margins = MarginWindows::create(*this);

    // The windows in the order the program has always created them: several read the database or bind
    // a shared query in their constructor and rely on the connection being open and on the windows
    // before them. The App deletes them in reverse order.
    m_windows.append(m_login = new TLoginForm(*this));
    m_windows.append(m_main = new TmainForm(*this));
    m_mainWindow = m_main;
    m_windows += customers->createEditor();
    m_windows += consult->createWindows();
    m_windows += staff->createEditors();
    m_windows += customers->createPickers();
    m_windows += auth->createWindows();
    m_windows += maint->createWindows();
    m_windows += settings->createWindows();
    m_windows += goods->createWindows();
    m_windows += staff->createLists();
    m_windows += customers->createLists();
    m_windows += fees->createWindows();
    m_windows += care->createWindows();
    m_windows += dispatch->createWindows();
    m_windows += wages->createWindows();
    m_windows += margins->createWindows();
    m_windows.append(m_srf = new TsrfForm(*this));

    setCommandAction(QStringLiteral("inputMethod"), [this] { m_modal.run(*m_srf); });
    auth->installCommands();
    customers->installCommands();
    dispatch->installCommands();
    fees->installCommands();
    maint->installCommands(maint::exitBackupFolder(
        settingsfile::readValue(settingsPath(), QStringLiteral("BackupDir")), m_programDir));
    care->installCommands();
    goods->installCommands();
    settings->installCommands();
    consult->installCommands();
    staff->installCommands();
    wages->installCommands();
    margins->installCommands();
}

void App::keepLayouts()
{
    if (!m_layoutKeeper) {
        m_layoutStore = std::make_unique<SettingsLayoutStore>(*this);
        m_layoutKeeper = std::make_unique<WindowLayoutKeeper>(*m_layoutStore);
    }
    // The windows with lists; the main window fills the screen, so only its grids are kept.
    for (QWidget* w : std::as_const(m_windows))
        if (w->findChild<DataGrid*>())
            m_layoutKeeper->watch(
                w, w == m_main ? WindowLayoutKeeper::GridsOnly : WindowLayoutKeeper::WholeLayout);
}

void App::showSignIn()
{
    m_login->show();
    m_login->raise();
    m_login->activateWindow();
}
