#pragma once
#include "customers/entry_employee.h"
#include "customers/pickers.h"
#include "rewards.h"
#include <QDialog>

class App;
class DateField;
class LookupCombo;
class MoneyField;
class QLineEdit;
class QPlainTextEdit;
class Query;

// "员工奖惩": adds or modifies one reward or penalty, from the list window or the customer desk.
class TygjcsForm : public QDialog, public EmployeePickTarget {
    Q_OBJECT
public:
    explicit TygjcsForm(App& app);

    // An empty entry for the employee given (none from the list window) and the contract (empty
    // from the list window).
    void openForAdd(
        const QString& employeeName, const QString& employeeNumber, const QString& contractNumber);
    // The current row of `list`; nothing happens when it is closed or empty.
    void openForModify(const Query& list);
    void pickEmployee(); // "选择员工"
    void save(); // "确定"
    void employeePicked(const QString& name, const QString& number) override;

    bool isAdding() const { return m_frame->isAdding(); }
    QString employeeNumber() const { return m_employee->number(); }
    QString contractNumber() const { return m_frame->record().contractNumber; }
    QLineEdit* nameField() const { return m_employee->name(); }
    DateField* dateField() const { return m_date; }
    LookupCombo* typeList() const { return m_type; }
    QLineEdit* reasonField() const { return m_reason; }
    MoneyField* amountField() const { return m_amount; }
    QPlainTextEdit* noteField() const { return m_note; }

private:
    App& m_app;
    RecordEditor<rewards::RewardEntry>* m_frame;
    std::unique_ptr<EntryEmployee<rewards::RewardEntry>> m_employee;
    DateField* m_date;
    LookupCombo* m_type;
    QLineEdit* m_reason;
    MoneyField* m_amount;
    QPlainTextEdit* m_note;
};
