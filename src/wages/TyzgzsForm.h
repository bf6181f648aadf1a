/*
 * Extends the shared employee entry editor, instantiated for the advance entry, with an amount and
 * a note.
 */
#pragma once
#include "advances.h"
#include "customers/entry_employee.h"

class App;
class MoneyField;

// "预支工资": records or changes one wage advance.
class TyzgzsForm : public EmployeeEntryEditor<advances::AdvanceEntry> {
    Q_OBJECT
public:
    explicit TyzgzsForm(App& app);

    MoneyField* amountField() const { return m_amount; }
    QLineEdit* noteField() const { return m_note; }

private:
    MoneyField* m_amount;
    QLineEdit* m_note;
};
