#pragma once
#include "pickers.h"
#include <QList>
#include <QObject>
#include <QString>

class App;
class TkhxxsForm;
class TkhzlForm;
class TqsxxForm;
class TxzkhForm;
class TxzygForm;
class QWidget;

// The customer windows and the two pickers, created once at start-up (the module is the App's child; the
// App owns and deletes the windows it creates), and the commands of the main window and the desk that
// open them. Provides the pickers and the customer editor to the other subsystems.
class CustomerWindows : public QObject, public Pickers {
    Q_OBJECT
public:
    static CustomerWindows* create(App& app);
    // The registration window, created first among the subsystems' windows.
    QList<QWidget*> createEditor();
    // The employee picker, then the customer picker.
    QList<QWidget*> createPickers();
    // The archive and the relatives' editor, after the staff lists.
    QList<QWidget*> createLists();
    // Connects the windows to the main window's toolbar and the desk.
    void installCommands();

    // The customer windows of a started App.
    static CustomerWindows& of(App& app);

    TkhxxsForm* khxxsForm() const { return m_khxxs; }
    TkhzlForm* khzlForm() const { return m_khzl; }
    TqsxxForm* qsxxForm() const { return m_qsxx; }
    TxzygForm* xzygForm() const { return m_xzyg; }
    TxzkhForm* xzkhForm() const { return m_xzkh; }

    void pickCustomer(CustomerPickMode mode, CustomerPickTarget& target) override;
    void pickEmployee(EmployeePickMode mode, EmployeePickTarget& target) override;

private:
    explicit CustomerWindows(App& app);

    App& m_app;
    TkhxxsForm* m_khxxs = nullptr;
    TkhzlForm* m_khzl = nullptr;
    TqsxxForm* m_qsxx = nullptr;
    TxzygForm* m_xzyg = nullptr;
    TxzkhForm* m_xzkh = nullptr;
};

// Makes the customer the desk's chosen one, as choosing it from the desk's customer list does.
void chooseOnDesk(App& app, const QString& contractNumber);
