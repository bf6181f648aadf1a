#pragma once
#include <QDialog>

class App;
class QLineEdit;
class QPushButton;

// "操作人员": a new operator with name and password, opened by "增加" of the permission window.
class TgzrysingleForm : public QDialog {
    Q_OBJECT
public:
    explicit TgzrysingleForm(App& app);

    // Clears the three fields and shows the window.
    void openForAdd();

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* confirmField() const { return m_confirm; }
    QPushButton* okButton() const { return m_ok; }

    // "确定": checks, stores the operator with all permissions off, and closes.
    void accept() override;

private:
    App& m_app;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QLineEdit* m_confirm;
    QPushButton* m_ok;
};
