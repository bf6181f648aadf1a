// Start-up: the connection, then every window of the program in its order, then the commands.
#include "TsrfForm.h"
#include "app.h"
#include "auth/TLoginForm.h"
#include "auth/TchangemmForm.h"
#include "auth/TczszForm.h"
#include "auth/TgzrysingleForm.h"
#include "auth/TreloginForm.h"
#include "auth/TuserinfoForm.h"
#include "auth/auth_commands.h"
#include "auth/sign_in.h"
#include "care/ThljlForm.h"
#include "care/ThljlsForm.h"
#include "care/TtsfwForm.h"
#include "care/TtsfwsForm.h"
#include "care/care_commands.h"
#include "consult/TzxjdsForm.h"
#include "consult/consult_commands.h"
#include "customers/TkhxxsForm.h"
#include "customers/TkhzlForm.h"
#include "customers/TqsxxForm.h"
#include "customers/TxzkhForm.h"
#include "customers/TxzygForm.h"
#include "customers/customer_commands.h"
#include "db/db_error.h"
#include "db/deployment.h"
#include "dispatch/ThlysgForm.h"
#include "dispatch/ThlyxgForm.h"
#include "dispatch/TsxgcxForm.h"
#include "dispatch/dispatch_commands.h"
#include "fees/TfyjsForm.h"
#include "fees/TkhjfmxForm.h"
#include "fees/TkhjftjForm.h"
#include "fees/TkhjsForm.h"
#include "fees/TmrtxForm.h"
#include "fees/fee_commands.h"
#include "maint/TbackupForm.h"
#include "maint/TbqxxForm.h"
#include "maint/TrestoreForm.h"
#include "maint/TsjqlForm.h"
#include "maint/TsjysForm.h"
#include "maint/TxtjsForm.h"
#include "maint/TysgcForm.h"
#include "maint/backup.h"
#include "maint/maint_commands.h"
#include "goods/ThpdaForm.h"
#include "goods/TspjthForm.h"
#include "goods/TspjthcxForm.h"
#include "goods/TspxxForm.h"
#include "goods/goods_commands.h"
#include "maint/ThljbszForm.h"
#include "maint/TsjzdsForm.h"
#include "maint/TtsfyszForm.h"
#include "maint/TxtszForm.h"
#include "maint/settings_commands.h"
#include "settings_file.h"
#include "splash.h"
#include "staff/staff_commands.h"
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
    try {
        m_dm.mainADOC.close();
        m_dm.mainADOC.open(path, key);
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
    return true;
}

template <class W> W* App::make()
{
    W* w = new W(*this);
    m_windows.append(w);
    return w;
}

void App::createWindows()
{
    // The order in which the windows are created is the order the program has always used;
    // windows that read the database in their constructor rely on the connection being open.
    m_login = make<TLoginForm>();
    m_main = make<TmainForm>();
    m_khxxs = make<TkhxxsForm>();
    m_zxjds = make<TzxjdsForm>();
    StaffWindows* staff = StaffWindows::create(*this);
    m_windows += staff->createEditors();
    m_xzyg = make<TxzygForm>();
    m_fyjs = make<TfyjsForm>();
    m_xzkh = make<TxzkhForm>();
    m_userinfo = make<TuserinfoForm>();
    m_relogin = make<TreloginForm>();
    m_changemm = make<TchangemmForm>();
    // The progress note is made first: the windows that show it hold on to it.
    m_ysgc = new TysgcForm;
    m_restore = new TrestoreForm(*this, *m_ysgc);
    m_windows.append(m_restore);
    m_czsz = make<TczszForm>();
    m_backup = new TbackupForm(*this, *m_ysgc);
    m_windows.append(m_backup);
    m_gzrysingle = make<TgzrysingleForm>();
    m_sjys = new TsjysForm(*this, *m_ysgc);
    m_windows.append(m_sjys);
    m_sjql = new TsjqlForm(*this, *m_ysgc);
    m_windows.append(m_sjql);
    m_windows.append(m_ysgc);
    m_bqxx = make<TbqxxForm>();
    m_xtjs = make<TxtjsForm>();
    m_xtsz = make<TxtszForm>();
    m_sjzds = make<TsjzdsForm>();
    m_tsfysz = make<TtsfyszForm>();
    m_hljbsz = make<ThljbszForm>();
    m_hpda = make<ThpdaForm>();
    m_spxx = make<TspxxForm>();
    m_spjth = make<TspjthForm>();
    m_spjthcx = make<TspjthcxForm>();
    m_windows += staff->createLists();
    m_khzl = make<TkhzlForm>();
    m_qsxx = make<TqsxxForm>();
    m_khjfmx = make<TkhjfmxForm>();
    m_tsfws = make<TtsfwsForm>();
    m_hljls = make<ThljlsForm>();
    m_hlysg = make<ThlysgForm>();
    m_khjs = make<TkhjsForm>();
    m_tsfw = make<TtsfwForm>();
    m_hljl = make<ThljlForm>();
    m_mrtx = make<TmrtxForm>();
    m_khjftj = make<TkhjftjForm>();
    m_sxgcx = make<TsxgcxForm>();
    WagesWindows* wages = WagesWindows::create(*this);
    m_windows += wages->createWindows();
    m_hlyxg = make<ThlyxgForm>();
    m_srf = make<TsrfForm>();
    connect(this, &App::dailyReminderDue, m_mrtx, &TmrtxForm::openAtSignIn);
    m_main->setCommandAction(QStringLiteral("inputMethod"), [this] { m_modal.run(*m_srf); });
    installAuthCommands(*this);
    installCustomerCommands(*this);
    installDispatchCommands(*this);
    installFeeCommands(*this);
    installMaintCommands(*this,
        maint::exitBackupFolder(
            settingsfile::readValue(settingsPath(), QStringLiteral("BackupDir")), m_programDir));
    installCareCommands(*this);
    installGoodsCommands(*this);
    installSettingsCommands(*this);
    installConsultationCommands(*this);
    installStaffCommands(*this);
    installWageCommands(*this);
}

void App::showSignIn()
{
    m_login->show();
    m_login->raise();
    m_login->activateWindow();
}
