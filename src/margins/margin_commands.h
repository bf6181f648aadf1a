#pragma once
#include <QList>
#include <QObject>

class App;
class MarginListForm;
class QWidget;

// The margin windows, created once at start-up (the module is the App's child; the App owns and
// deletes the windows it creates), and the menu entry "毛利统计" that opens the list.
class MarginWindows : public QObject {
    Q_OBJECT
public:
    static MarginWindows* create(App& app);
    QList<QWidget*> createWindows();
    void installCommands();

    // The margin windows of a started App.
    static MarginWindows& of(App& app);

    MarginListForm* marginListForm() const { return m_list; }

private:
    explicit MarginWindows(App& app);

    App& m_app;
    MarginListForm* m_list = nullptr;
};
