#pragma once
#include "customers/entry_employee.h"
#include "rewards.h"

class App;
class DateField;
class LookupCombo;
class MoneyField;
class QPlainTextEdit;

// "员工奖惩": adds or modifies one reward or penalty, from the list window or the customer desk.
class TygjcsForm : public EmployeeEntryEditor<rewards::RewardEntry> {
    Q_OBJECT
public:
    explicit TygjcsForm(App& app);

    // An empty entry for the employee given (none from the list window) and the contract (empty
    // from the list window).
    void openForAdd(
        const QString& employeeName, const QString& employeeNumber, const QString& contractNumber);

    QString contractNumber() const { return frame().record().contractNumber; }
    DateField* dateField() const { return m_date; }
    LookupCombo* typeList() const { return m_type; }
    QLineEdit* reasonField() const { return m_reason; }
    MoneyField* amountField() const { return m_amount; }
    QPlainTextEdit* noteField() const { return m_note; }

private:
    DateField* m_date;
    LookupCombo* m_type;
    QLineEdit* m_reason;
    MoneyField* m_amount;
    QPlainTextEdit* m_note;
};
