#pragma once
#include <QList>
#include <QObject>

class App;
class ThljlForm;
class ThljlsForm;
class TtsfwForm;
class TtsfwsForm;
class QWidget;

// The special-service and care windows, created once at start-up (the module is the App's child; the
// App owns and deletes the windows it creates), and the page buttons, menu entries and desk tabs
// "特殊服务" and "护理记录" that open them.
class CareWindows : public QObject {
    Q_OBJECT
public:
    static CareWindows* create(App& app);
    // The two editors, then the two statistics windows.
    QList<QWidget*> createWindows();
    void installCommands();

    // The care windows of a started App.
    static CareWindows& of(App& app);

    TtsfwsForm* tsfwsForm() const { return m_tsfws; }
    ThljlsForm* hljlsForm() const { return m_hljls; }
    TtsfwForm* tsfwForm() const { return m_tsfw; }
    ThljlForm* hljlForm() const { return m_hljl; }

private:
    explicit CareWindows(App& app);

    App& m_app;
    TtsfwsForm* m_tsfws = nullptr;
    ThljlsForm* m_hljls = nullptr;
    TtsfwForm* m_tsfw = nullptr;
    ThljlForm* m_hljl = nullptr;
};
