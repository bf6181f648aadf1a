/*
 * Declares the dialog for one leave record; the accessors hand out widgets that the dialog creates
 * as its own children, so callers may use them but must not delete them.
 */
#pragma once
#include "customers/entry_employee.h"
#include "leave.h"

class App;
class DateField;
class QPlainTextEdit;

// "员工请假": adds or modifies one leave.
class TygqjsForm : public EmployeeEntryEditor<leave::LeaveEntry> {
    Q_OBJECT
public:
    explicit TygqjsForm(App& app);

    QLineEdit* reasonField() const { return m_reason; }
    DateField* fromField() const { return m_from; }
    DateField* untilField() const { return m_until; }
    QPlainTextEdit* noteField() const { return m_note; }

private:
    QLineEdit* m_reason;
    DateField* m_from;
    DateField* m_until;
    QPlainTextEdit* m_note;
};
