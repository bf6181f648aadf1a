#pragma once
#include <QList>
#include <QObject>

class App;
class TchangemmForm;
class TczszForm;
class TgzrysingleForm;
class TreloginForm;
class TuserinfoForm;
class QWidget;

// The operator windows, created once at start-up (the module is the App's child; the App owns and
// deletes the windows it creates), and the commands of the main window that open them.
class AuthWindows : public QObject {
    Q_OBJECT
public:
    static AuthWindows* create(App& app);
    // The profile, shift change, password, permissions and add-operator windows, in this order.
    QList<QWidget*> createWindows();
    void installCommands();

    // The operator windows of a started App.
    static AuthWindows& of(App& app);

    TuserinfoForm* userinfoForm() const { return m_userinfo; }
    TreloginForm* reloginForm() const { return m_relogin; }
    TchangemmForm* changemmForm() const { return m_changemm; }
    TczszForm* czszForm() const { return m_czsz; }
    TgzrysingleForm* gzrysingleForm() const { return m_gzrysingle; }

private:
    explicit AuthWindows(App& app);

    App& m_app;
    TuserinfoForm* m_userinfo = nullptr;
    TreloginForm* m_relogin = nullptr;
    TchangemmForm* m_changemm = nullptr;
    TczszForm* m_czsz = nullptr;
    TgzrysingleForm* m_gzrysingle = nullptr;
};
