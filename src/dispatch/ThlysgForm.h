#pragma once
#include "customers/pickers.h"
#include <QDialog>

class App;
class DateField;
class QLineEdit;
class QPushButton;
class QToolButton;
class TimeField;

// "护理员上工": places a further caregiver with the customer chosen on the desk.
class ThlysgForm : public QDialog, public EmployeePickTarget {
    Q_OBJECT
public:
    explicit ThlysgForm(App& app);

    // Empty caregiver, today and the current minute, for the customer of that contract.
    void openFor(const QString& contractNumber);
    const QString& contractNumber() const { return m_contract; }
    const QString& employeeNumber() const { return m_employee; }

    void employeePicked(const QString& name, const QString& number) override;
    void pickCaregiver(); // the small button: the employee picker
    void save(); // "确定"

    QLineEdit* caregiverField() const { return m_caregiver; }
    QToolButton* pickButton() const { return m_pick; }
    DateField* dateField() const { return m_date; }
    TimeField* timeField() const { return m_time; }
    QPushButton* okButton() const { return m_ok; }

private:
    App& m_app;
    QString m_contract;
    QString m_employee;
    QLineEdit* m_caregiver;
    QToolButton* m_pick;
    DateField* m_date;
    TimeField* m_time;
    QPushButton* m_ok = nullptr;
};
