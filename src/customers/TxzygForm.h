#pragma once
#include "pickers.h"
#include <QDialog>

class App;
class DataGrid;
class LookupCombo;
class QComboBox;
class QLineEdit;
class QPushButton;

// "选择员工" / "选择护理员": the employee picker of the staff, wage, dispatch and customer editors.
class TxzygForm : public QDialog {
    Q_OBJECT
public:
    explicit TxzygForm(App& app);

    // Lists every employee, refills the condition lists, sets the caption for the mode and shows
    // the picker for the opener.
    void openFor(EmployeePickMode mode, EmployeePickTarget& target);
    EmployeePickMode mode() const { return m_mode; }

    // "条件查询": narrows the loaded list to the filled conditions.
    void applyConditions();
    // "清除条件": back to "所有" and an empty name; the list stays as it is.
    void clearConditions();
    // Hands the current row to the opener and closes; nothing happens on an empty list.
    void pickCurrent();

    LookupCombo* statusList() const { return m_status; }
    QComboBox* sexList() const { return m_sex; }
    LookupCombo* departmentList() const { return m_department; }
    QLineEdit* nameField() const { return m_name; }
    LookupCombo* educationList() const { return m_education; }
    LookupCombo* specialityList() const { return m_speciality; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* queryButton() const { return m_query; }
    DataGrid* grid() const { return m_grid; }

    void done(int result) override;

private:
    App& m_app;
    EmployeePickMode m_mode = EmployeePickMode::None;
    EmployeePickTarget* m_target = nullptr;
    LookupCombo* m_status;
    QComboBox* m_sex;
    LookupCombo* m_department;
    QLineEdit* m_name;
    LookupCombo* m_education;
    LookupCombo* m_speciality;
    QPushButton* m_clear;
    QPushButton* m_query;
    DataGrid* m_grid;
};
