#pragma once
#include "auth/access.h"
#include "auth/session.h"
#include "db/change_hub.h"
#include "db/data_module.h"
#include "ui/input_methods.h"
#include <QObject>
#include <QPointer>
#include <memory>

class Messages;
class ModalRunner;
class QSplashScreen;
class QWidget;
class TLoginForm;
class TbackupForm;
class TbqxxForm;
class TrestoreForm;
class TsjqlForm;
class TsjysForm;
class TxtjsForm;
class TysgcForm;
class TfyjsForm;
class ThljlForm;
class ThljlsForm;
class ThlysgForm;
class ThlyxgForm;
class TkhjfmxForm;
class TkhjftjForm;
class TkhjsForm;
class TmrtxForm;
class TsxgcxForm;
class TtsfwForm;
class TtsfwsForm;
class TkhxxsForm;
class TkhzlForm;
class TqsxxForm;
class TchangemmForm;
class TczszForm;
class TgzrysingleForm;
class TmainForm;
class TreloginForm;
class TsrfForm;
class TuserinfoForm;
class TxzkhForm;
class TxzygForm;
class ThljbszForm;
class ThpdaForm;
class TsjzdsForm;
class TspjthForm;
class TspjthcxForm;
class TspxxForm;
class TtsfyszForm;
class TxtszForm;
class TzxjdsForm;

// Owns the data module, the session, the settings, the change hub and every window of the program,
// created once by start() (app_start.cpp, the only part that links the window libraries).
class App : public QObject {
    Q_OBJECT
public:
    App(Messages& messages, ModalRunner& modal, QObject* parent = nullptr);
    ~App() override;

    // Qt's own Chinese texts, so that standard buttons read "确定" and "取消".
    static void installChineseTranslations();

    // Shows the splash, opens the connection, creates the windows and applies the input method.
    // Returns false when the connection failed; the engine's text has then been shown.
    bool start(const QString& programDir, bool withSplash = true);
    void showSignIn();

    const QString& programDir() const { return m_programDir; }
    QString settingsPath() const;
    TvelmoraDMForm& dm() { return m_dm; }
    Session& session() { return m_session; }
    Messages& messages() { return m_messages; }
    ModalRunner& modal() { return m_modal; }
    AccessControl& access() { return m_access; }
    InputMethods& inputMethods() { return m_inputMethods; }
    // Every commit's changes; lists and the desk subscribe to reload themselves.
    ChangeHub& changes() { return m_changes; }

    TLoginForm* loginForm() const { return m_login; }
    TmainForm* mainForm() const { return m_main; }
    TfyjsForm* fyjsForm() const { return m_fyjs; }
    TkhjfmxForm* khjfmxForm() const { return m_khjfmx; }
    ThlysgForm* hlysgForm() const { return m_hlysg; }
    TkhjsForm* khjsForm() const { return m_khjs; }
    TtsfwsForm* tsfwsForm() const { return m_tsfws; }
    ThljlsForm* hljlsForm() const { return m_hljls; }
    TtsfwForm* tsfwForm() const { return m_tsfw; }
    ThljlForm* hljlForm() const { return m_hljl; }
    TmrtxForm* mrtxForm() const { return m_mrtx; }
    TkhjftjForm* khjftjForm() const { return m_khjftj; }
    TsxgcxForm* sxgcxForm() const { return m_sxgcx; }
    ThlyxgForm* hlyxgForm() const { return m_hlyxg; }
    TkhxxsForm* khxxsForm() const { return m_khxxs; }
    TkhzlForm* khzlForm() const { return m_khzl; }
    TqsxxForm* qsxxForm() const { return m_qsxx; }
    TreloginForm* reloginForm() const { return m_relogin; }
    TsrfForm* srfForm() const { return m_srf; }
    TuserinfoForm* userinfoForm() const { return m_userinfo; }
    TchangemmForm* changemmForm() const { return m_changemm; }
    TczszForm* czszForm() const { return m_czsz; }
    TgzrysingleForm* gzrysingleForm() const { return m_gzrysingle; }
    TxzygForm* xzygForm() const { return m_xzyg; }
    TxzkhForm* xzkhForm() const { return m_xzkh; }
    TrestoreForm* restoreForm() const { return m_restore; }
    TbackupForm* backupForm() const { return m_backup; }
    TsjysForm* sjysForm() const { return m_sjys; }
    TsjqlForm* sjqlForm() const { return m_sjql; }
    TysgcForm* ysgcForm() const { return m_ysgc; }
    TbqxxForm* bqxxForm() const { return m_bqxx; }
    TxtjsForm* xtjsForm() const { return m_xtjs; }
    TxtszForm* xtszForm() const { return m_xtsz; }
    TsjzdsForm* sjzdsForm() const { return m_sjzds; }
    TtsfyszForm* tsfyszForm() const { return m_tsfysz; }
    ThljbszForm* hljbszForm() const { return m_hljbsz; }
    ThpdaForm* hpdaForm() const { return m_hpda; }
    TspxxForm* spxxForm() const { return m_spxx; }
    TspjthForm* spjthForm() const { return m_spjth; }
    TspjthcxForm* spjthcxForm() const { return m_spjthcx; }
    TzxjdsForm* zxjdsForm() const { return m_zxjds; }

    void hideSplash();
    // Runs the reminder of due customers after a sign-in, when the system parameter asks for it.
    void runDailyReminder();
    // Closes the connection and ends the event loop.
    void quit();

signals:
    // After a sign-in: the reminder window (wired at start-up) decides whether to open.
    void dailyReminderDue();

private:
    void createWindows();
    template <class W> W* make();

    Messages& m_messages;
    ModalRunner& m_modal;
    TvelmoraDMForm m_dm;
    ChangeHub m_changes;
    Session m_session;
    AccessControl m_access;
    InputMethods m_inputMethods;
    QString m_programDir;
    std::unique_ptr<QSplashScreen> m_splash;
    QList<QWidget*> m_windows;

    TLoginForm* m_login = nullptr;
    TmainForm* m_main = nullptr;
    TfyjsForm* m_fyjs = nullptr;
    TkhjfmxForm* m_khjfmx = nullptr;
    ThlysgForm* m_hlysg = nullptr;
    TkhjsForm* m_khjs = nullptr;
    TtsfwsForm* m_tsfws = nullptr;
    ThljlsForm* m_hljls = nullptr;
    TtsfwForm* m_tsfw = nullptr;
    ThljlForm* m_hljl = nullptr;
    TmrtxForm* m_mrtx = nullptr;
    TkhjftjForm* m_khjftj = nullptr;
    TsxgcxForm* m_sxgcx = nullptr;
    ThlyxgForm* m_hlyxg = nullptr;
    TkhxxsForm* m_khxxs = nullptr;
    TkhzlForm* m_khzl = nullptr;
    TqsxxForm* m_qsxx = nullptr;
    TreloginForm* m_relogin = nullptr;
    TsrfForm* m_srf = nullptr;
    TuserinfoForm* m_userinfo = nullptr;
    TchangemmForm* m_changemm = nullptr;
    TczszForm* m_czsz = nullptr;
    TgzrysingleForm* m_gzrysingle = nullptr;
    TxzygForm* m_xzyg = nullptr;
    TxzkhForm* m_xzkh = nullptr;
    TrestoreForm* m_restore = nullptr;
    TbackupForm* m_backup = nullptr;
    TsjysForm* m_sjys = nullptr;
    TsjqlForm* m_sjql = nullptr;
    TysgcForm* m_ysgc = nullptr;
    TbqxxForm* m_bqxx = nullptr;
    TxtjsForm* m_xtjs = nullptr;
    TxtszForm* m_xtsz = nullptr;
    TsjzdsForm* m_sjzds = nullptr;
    TtsfyszForm* m_tsfysz = nullptr;
    ThljbszForm* m_hljbsz = nullptr;
    ThpdaForm* m_hpda = nullptr;
    TspxxForm* m_spxx = nullptr;
    TspjthForm* m_spjth = nullptr;
    TspjthcxForm* m_spjthcx = nullptr;
    TzxjdsForm* m_zxjds = nullptr;
};
