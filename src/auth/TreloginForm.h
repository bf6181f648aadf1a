#pragma once
#include <QDialog>

class App;
class QComboBox;
class QLineEdit;
class QPushButton;

// "换班登录": another operator takes over without restarting.
class TreloginForm : public QDialog {
    Q_OBJECT
public:
    explicit TreloginForm(App& app);
    // Refills the operator list, selects the first name, clears the password and shows the window.
    void openForShiftChange();
    QComboBox* operatorList() const { return m_operators; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* loginButton() const { return m_login; }
    void changeOperator();

private:
    App& m_app;
    QComboBox* m_operators;
    QLineEdit* m_password;
    QPushButton* m_login;
};
