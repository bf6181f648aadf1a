#pragma once
#include <QList>
#include <QObject>

class App;
class ThljbszForm;
class TsjzdsForm;
class TtsfyszForm;
class TxtszForm;
class QWidget;

// The system-settings window and its three editors, created once at start-up (the module is the App's
// child; the App owns and deletes the windows it creates), and the main window's "系统设置".
class SettingsWindows : public QObject {
    Q_OBJECT
public:
    static SettingsWindows* create(App& app);
    // The settings window, then the lookup, special-fee and care-category editors.
    QList<QWidget*> createWindows();
    void installCommands();

    // The settings windows of a started App.
    static SettingsWindows& of(App& app);

    TxtszForm* xtszForm() const { return m_xtsz; }
    TsjzdsForm* sjzdsForm() const { return m_sjzds; }
    TtsfyszForm* tsfyszForm() const { return m_tsfysz; }
    ThljbszForm* hljbszForm() const { return m_hljbsz; }

private:
    explicit SettingsWindows(App& app);

    App& m_app;
    TxtszForm* m_xtsz = nullptr;
    TsjzdsForm* m_sjzds = nullptr;
    TtsfyszForm* m_tsfysz = nullptr;
    ThljbszForm* m_hljbsz = nullptr;
};
