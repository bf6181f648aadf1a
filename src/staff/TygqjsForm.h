#pragma once
#include "customers/entry_employee.h"
#include "customers/pickers.h"
#include "leave.h"
#include <QDialog>

class App;
class DateField;
class QLineEdit;
class QPlainTextEdit;
class Query;

// "员工请假": adds or modifies one leave.
class TygqjsForm : public QDialog, public EmployeePickTarget {
    Q_OBJECT
public:
    explicit TygqjsForm(App& app);

    void openForAdd();
    // The current row of `list`; nothing happens when it is closed or empty.
    void openForModify(const Query& list);
    void pickEmployee(); // "选择员工"
    void save(); // "确定"
    void employeePicked(const QString& name, const QString& number) override;

    bool isAdding() const { return m_frame->isAdding(); }
    QString employeeNumber() const { return m_employee->number(); }
    QLineEdit* nameField() const { return m_employee->name(); }
    QLineEdit* reasonField() const { return m_reason; }
    DateField* fromField() const { return m_from; }
    DateField* untilField() const { return m_until; }
    QPlainTextEdit* noteField() const { return m_note; }

private:
    App& m_app;
    RecordEditor<leave::LeaveEntry>* m_frame;
    std::unique_ptr<EntryEmployee<leave::LeaveEntry>> m_employee;
    QLineEdit* m_reason;
    DateField* m_from;
    DateField* m_until;
    QPlainTextEdit* m_note;
};
