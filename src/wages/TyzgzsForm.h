#pragma once
#include "advances.h"
#include "customers/entry_employee.h"
#include "customers/pickers.h"
#include <QDialog>

class App;
class MoneyField;
class QLineEdit;
class Query;

// "预支工资": records or changes one wage advance.
class TyzgzsForm : public QDialog, public EmployeePickTarget {
    Q_OBJECT
public:
    explicit TyzgzsForm(App& app);

    void openForAdd(); // "预支"
    // The current row of the advance list.
    void openForModify(const Query& list);
    void pickEmployee(); // "选择员工"
    void save(); // "确定"
    void employeePicked(const QString& name, const QString& number) override;

    bool isAdding() const { return m_frame->isAdding(); }
    int recordNumber() const { return m_employee->recordNumber(); }
    QString employeeNumber() const { return m_employee->number(); }
    QLineEdit* nameField() const { return m_employee->name(); }
    MoneyField* amountField() const { return m_amount; }
    QLineEdit* noteField() const { return m_note; }

private:
    App& m_app;
    RecordEditor<advances::AdvanceEntry>* m_frame;
    std::unique_ptr<EntryEmployee<advances::AdvanceEntry>> m_employee;
    MoneyField* m_amount;
    QLineEdit* m_note;
};
