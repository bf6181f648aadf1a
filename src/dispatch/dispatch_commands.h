#pragma once
#include <QList>
#include <QObject>

class App;
class ThlysgForm;
class ThlyxgForm;
class TsxgcxForm;
class QWidget;

// The placement windows and the on/off-work query, created once at start-up (the module is the App's
// child; the App owns and deletes the windows it creates), and the commands of the main window and the
// desk that open them.
class DispatchWindows : public QObject {
    Q_OBJECT
public:
    static DispatchWindows* create(App& app);
    // Start of work, the on/off-work query, end of work.
    QList<QWidget*> createWindows();
    void installCommands();

    // The placement windows of a started App.
    static DispatchWindows& of(App& app);

    ThlysgForm* hlysgForm() const { return m_hlysg; }
    TsxgcxForm* sxgcxForm() const { return m_sxgcx; }
    ThlyxgForm* hlyxgForm() const { return m_hlyxg; }

private:
    explicit DispatchWindows(App& app);

    App& m_app;
    ThlysgForm* m_hlysg = nullptr;
    TsxgcxForm* m_sxgcx = nullptr;
    ThlyxgForm* m_hlyxg = nullptr;
};
