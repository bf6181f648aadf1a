#pragma once
#include <QDialog>

class App;
class LookupCombo;
class QLineEdit;
class QPushButton;

// "亲属信息": edits one relative of the customer being edited, in the work table 临时客户亲属.
class TqsxxForm : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };
    explicit TqsxxForm(App& app);

    // Empty fields and the relation list refilled with its first entry chosen.
    void openForAdd();
    // The current row of the work table; nothing happens when the work table has no rows.
    void openForModify();
    // "确定": checks the name and telephone, stores the row in the work table and closes.
    void confirm();
    Mode mode() const { return m_mode; }

    QLineEdit* nameField() const { return m_name; }
    LookupCombo* relationList() const { return m_relation; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* idNumberField() const { return m_idNumber; }
    QLineEdit* employerField() const { return m_employer; }
    QLineEdit* addressField() const { return m_address; }
    QLineEdit* remarkField() const { return m_remark; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void fillRelations();
    App& m_app;
    Mode m_mode = Mode::Modify;
    int m_row = -1; // the work-table row being modified
    QLineEdit* m_name;
    LookupCombo* m_relation;
    QLineEdit* m_phone;
    QLineEdit* m_idNumber;
    QLineEdit* m_employer;
    QLineEdit* m_address;
    QLineEdit* m_remark;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
