#pragma once
#include "customers/pickers.h"
#include "rewards.h"
#include <QDialog>

class App;
class DateField;
class LookupCombo;
class MoneyField;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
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

    bool isAdding() const { return m_adding; }
    const QString& employeeNumber() const { return m_employeeNumber; }
    const QString& contractNumber() const { return m_contractNumber; }
    QLineEdit* nameField() const { return m_name; }
    DateField* dateField() const { return m_date; }
    LookupCombo* typeList() const { return m_type; }
    QLineEdit* reasonField() const { return m_reason; }
    MoneyField* amountField() const { return m_amount; }
    QPlainTextEdit* noteField() const { return m_note; }

private:
    bool loadTypes();
    void present();

    App& m_app;
    bool m_adding = false;
    int m_recordNumber = 0;
    QString m_employeeNumber;
    QString m_contractNumber;
    QLineEdit* m_name;
    QToolButton* m_pick;
    DateField* m_date;
    LookupCombo* m_type;
    QLineEdit* m_reason;
    MoneyField* m_amount;
    QPlainTextEdit* m_note;
};
