#pragma once
#include "picker_frame.h"
#include "pickers.h"

class App;
class LookupCombo;
class QComboBox;
class QLineEdit;

// "选择员工" / "选择护理员": the employee picker of the staff, wage, dispatch and customer editors.
class TxzygForm : public PickerWindow<EmployeePickMode, EmployeePickTarget> {
    Q_OBJECT
public:
    explicit TxzygForm(App& app);

    // Lists every employee, refills the condition lists, sets the caption for the mode and shows
    // the picker for the opener.
    void openFor(EmployeePickMode mode, EmployeePickTarget& target);

    void applyConditions() override;
    void clearConditions() override;

    LookupCombo* statusList() const { return m_status; }
    QComboBox* sexList() const { return m_sex; }
    LookupCombo* departmentList() const { return m_department; }
    QLineEdit* nameField() const { return m_name; }
    LookupCombo* educationList() const { return m_education; }
    LookupCombo* specialityList() const { return m_speciality; }

private:
    void hand(EmployeePickTarget& target, const Query& row) override;

    App& m_app;
    LookupCombo* m_status;
    QComboBox* m_sex;
    LookupCombo* m_department;
    QLineEdit* m_name;
    LookupCombo* m_education;
    LookupCombo* m_speciality;
};
