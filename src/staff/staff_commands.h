#pragma once
#include <QList>
#include <QObject>

class App;
class TdrxyxxForm;
class TphotoForm;
class TsrtxForm;
class TygglForm;
class TygjcForm;
class TygjcsForm;
class TygqjForm;
class TygqjsForm;
class TygxxsForm;
class QWidget;

// The staff windows, created once at start-up (the module is the App's child; the App owns and deletes
// the windows it creates), and the commands of the main window and the desk that open them.
class StaffWindows : public QObject {
    Q_OBJECT
public:
    static StaffWindows* create(App& app);
    // The record editor and its viewer, created early with the other editors.
    QList<QWidget*> createEditors();
    // The import, the list windows and their editors, in their order after the editors.
    QList<QWidget*> createLists();

    // Connects the windows to the main window's toolbar, pages and menu and to the desk's "奖惩登记"
    // buttons.
    void installCommands();

    // The staff windows of a started App.
    static StaffWindows& of(App& app);

    TygxxsForm* ygxxsForm() const { return m_ygxxs; }
    TphotoForm* photoForm() const { return m_photo; }
    TygglForm* ygglForm() const { return m_yggl; }
    TygqjForm* ygqjForm() const { return m_ygqj; }
    TygqjsForm* ygqjsForm() const { return m_ygqjs; }
    TygjcForm* ygjcForm() const { return m_ygjc; }
    TygjcsForm* ygjcsForm() const { return m_ygjcs; }
    TsrtxForm* srtxForm() const { return m_srtx; }
    TdrxyxxForm* drxyxxForm() const { return m_drxyxx; }

private:
    explicit StaffWindows(App& app);

    App& m_app;
    TygxxsForm* m_ygxxs = nullptr;
    TphotoForm* m_photo = nullptr;
    TygglForm* m_yggl = nullptr;
    TygqjForm* m_ygqj = nullptr;
    TygqjsForm* m_ygqjs = nullptr;
    TygjcForm* m_ygjc = nullptr;
    TygjcsForm* m_ygjcs = nullptr;
    TsrtxForm* m_srtx = nullptr;
    TdrxyxxForm* m_drxyxx = nullptr;
};
