#pragma once
#include "auth/access.h"
#include "auth/session.h"
#include "db/change_hub.h"
#include "db/data_module.h"
#include "ui/input_methods.h"
#include <QObject>
#include <QPointer>
#include <memory>

class CustomerFees;
class Messages;
class ModalRunner;
class Pickers;
class QSplashScreen;
class QWidget;
class TLoginForm;
class TkhxxsForm;
class TmainForm;
class TsrfForm;

// Owns the data module, the session, the settings, the change hub, the sign-in, main and input-method
// windows and one module per subsystem (its child, `XxxWindows::of(app)`), which owns that subsystem's
// windows and commands. start() (app_start.cpp, the only part that links the window libraries) creates
// them once, in their order.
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
    TsrfForm* srfForm() const { return m_srf; }

    // What the windows of one subsystem use of another, provided by the modules at start-up.
    // The customer and employee pickers with their hand-over to the opening editor.
    Pickers& pickers() const { return *m_pickers; }
    // The customer registration / modification window.
    TkhxxsForm& customerEditor() const { return *m_customerEditor; }
    // Renewing and settling a given customer.
    CustomerFees& fees() const { return *m_fees; }
    void provide(Pickers& pickers) { m_pickers = &pickers; }
    void provide(TkhxxsForm& customerEditor) { m_customerEditor = &customerEditor; }
    void provide(CustomerFees& fees) { m_fees = &fees; }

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
    TsrfForm* m_srf = nullptr;
    Pickers* m_pickers = nullptr;
    TkhxxsForm* m_customerEditor = nullptr;
    CustomerFees* m_fees = nullptr;
};
