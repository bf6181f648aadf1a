#pragma once
#include <QDialog>

class App;
class QComboBox;
class QLineEdit;
class QPushButton;

// "澄栎月嫂家政派工管理系统": the sign-in window; closing it ends the program.
class TLoginForm : public QDialog {
    Q_OBJECT
public:
    explicit TLoginForm(App& app);
    QComboBox* operatorList() const { return m_operators; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* signInButton() const { return m_signIn; }
    QPushButton* closeButton() const { return m_close; }
    void signIn();
    // Fills the operator list afresh, chooses the first operator and empties the password.
    void refillOperators();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override { }

private:
    App& m_app;
    QComboBox* m_operators;
    QLineEdit* m_password;
    QPushButton* m_signIn;
    QPushButton* m_close;
    QString m_chosen;
};
