#pragma once
#include "auth/access.h"
#include "auth/session.h"
#include "db/change_hub.h"
#include "db/data_module.h"
#include "ui/input_methods.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class ConsultationList;
class CustomerFees;
class Desk;
class Messages;
class ModalRunner;
class Pickers;
class QSplashScreen;
class QWidget;
class TLoginForm;
class TkhxxsForm;
class TmainForm;
class TsrfForm;
class WindowLayoutKeeper;
class LayoutStore;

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
    // The main window as a parent for what opens over it.
    QWidget* mainWindow() const { return m_mainWindow; }

    // What a command of the main window (main_commands.h) opens once its check passed; the modules
    // install them at start-up, the main window runs them. Commands without an action stop after
    // the check.
    void setCommandAction(const QString& id, std::function<void()> action);
    std::function<void()> commandAction(const QString& id) const;
    // The customer desk and the consultation page of the main window, as the commands use them;
    // the main window provides them when it is made.
    Desk* desk() const { return m_desk; }
    ConsultationList* consultations() const { return m_consultations; }
    void provide(Desk& desk) { m_desk = &desk; }
    void provide(ConsultationList& consultations) { m_consultations = &consultations; }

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
    // The sign-in window accepted the operator (the session holds it and the organisation): the
    // main window shows itself for them, then the daily reminder runs.
    void signedIn();
    // The session's operator or organisation changed (shift change, profile); the windows showing
    // take the layout of the operator now signed in.
    void sessionChanged();
    // The signed-in operator is no longer valid (a restore replaced the operators): the session ends,
    // the main window hides and the sign-in window shows itself with the operators read afresh.
    void signInAgain();
    // The vendor panel of the status bar.
    void setVendorStatus(const QString& text);
    // Runs the reminder of due customers after a sign-in, when the system parameter asks for it.
    void runDailyReminder();
    // Keeps the layout of the windows showing, closes the connection and ends the event loop.
    void quit();

signals:
    // After a sign-in: the reminder window (wired at start-up) decides whether to open.
    void dailyReminderDue();
    // The main window follows these.
    void mainWindowEntered();
    void sessionUpdated();
    void signInRequired();
    void vendorStatusChanged(const QString& text);
    // The operator answered the exit question with OK; the program ends once the handlers return.
    void exitConfirmed();

private:
    void createWindows();
    void keepLayouts();

    Messages& m_messages;
    ModalRunner& m_modal;
    TvelmoraDMForm m_dm;
    ChangeHub m_changes;
    Session m_session;
    AccessControl m_access;
    InputMethods m_inputMethods;
    QString m_programDir;
    std::unique_ptr<QSplashScreen> m_splash;
    // Keeps each operator's window sizes, positions, column widths and sorts (made at start-up).
    std::unique_ptr<LayoutStore> m_layoutStore;
    std::unique_ptr<WindowLayoutKeeper> m_layoutKeeper;
    QList<QWidget*> m_windows;

    TLoginForm* m_login = nullptr;
    TmainForm* m_main = nullptr;
    TsrfForm* m_srf = nullptr;
    QWidget* m_mainWindow = nullptr;
    QHash<QString, std::function<void()>> m_commands;
    Desk* m_desk = nullptr;
    ConsultationList* m_consultations = nullptr;
    Pickers* m_pickers = nullptr;
    TkhxxsForm* m_customerEditor = nullptr;
    CustomerFees* m_fees = nullptr;
};
