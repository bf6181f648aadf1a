#pragma once
#include <QDialog>

class App;
class QLineEdit;
class QPushButton;

// "更改密码": an operator changes his or her own password.
class TchangemmForm : public QDialog {
    Q_OBJECT
public:
    explicit TchangemmForm(App& app);

    // Empties the three fields and shows the window for the operator named.
    void openFor(const QString& operatorName);

    const QString& operatorName() const { return m_operator; }
    QLineEdit* oldField() const { return m_old; }
    QLineEdit* newField() const { return m_new; }
    QLineEdit* confirmField() const { return m_confirm; }
    QPushButton* okButton() const { return m_ok; }

    // "确定": checks the old password and stores the new one.
    void accept() override;

private:
    App& m_app;
    QString m_operator;
    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_confirm;
    QPushButton* m_ok;
};
