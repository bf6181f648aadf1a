#pragma once
#include <QList>
#include <QObject>

class App;
class TzxjdsForm;
class QWidget;

// The consultation editor, created once at start-up (the module is the App's child; the App owns and
// deletes the windows it creates), and the buttons of the consultation page.
class ConsultWindows : public QObject {
    Q_OBJECT
public:
    static ConsultWindows* create(App& app);
    QList<QWidget*> createWindows();
    void installCommands();

    // The consultation windows of a started App.
    static ConsultWindows& of(App& app);

    TzxjdsForm* zxjdsForm() const { return m_zxjds; }

private:
    explicit ConsultWindows(App& app);

    App& m_app;
    TzxjdsForm* m_zxjds = nullptr;
};

// "咨询转派工": opens the customer registration filled from the current consultation; saving it also
// marks that consultation "上工", in the same transaction. False when nothing was opened.
bool convertCurrentConsultation(App& app);
