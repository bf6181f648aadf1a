#pragma once
#include <QList>
#include <QObject>

class App;
class ThglqgzForm;
class TlqgztjForm;
class TszgzzeForm;
class TyzgzForm;
class TyzgzsForm;
class TzfgzForm;
class TzfgzsForm;
class QWidget;

// The wage windows, created once at start-up (owned by the App as its child) and the commands of the
// main window that open them.
class WagesWindows : public QObject {
    Q_OBJECT
public:
    // The module, a child of the App; the App owns and deletes the windows it creates.
    static WagesWindows* create(App& app);
    // The wage windows in their start-up order.
    QList<QWidget*> createWindows();

    // Connects the windows to the main window's toolbar, "工资管理" page and menu.
    void installCommands();

    // The wage windows of a started App.
    static WagesWindows& of(App& app);

    TyzgzForm* yzgzForm() const { return m_yzgz; }
    TyzgzsForm* yzgzsForm() const { return m_yzgzs; }
    TzfgzForm* zfgzForm() const { return m_zfgz; }
    TszgzzeForm* szgzzeForm() const { return m_szgzze; }
    TzfgzsForm* zfgzsForm() const { return m_zfgzs; }
    ThglqgzForm* hglqgzForm() const { return m_hglqgz; }
    TlqgztjForm* lqgztjForm() const { return m_lqgztj; }

private:
    explicit WagesWindows(App& app);

    App& m_app;
    TyzgzForm* m_yzgz = nullptr;
    TyzgzsForm* m_yzgzs = nullptr;
    TzfgzForm* m_zfgz = nullptr;
    TszgzzeForm* m_szgzze = nullptr;
    TzfgzsForm* m_zfgzs = nullptr;
    ThglqgzForm* m_hglqgz = nullptr;
    TlqgztjForm* m_lqgztj = nullptr;
};
