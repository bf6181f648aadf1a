#pragma once
#include <QDialog>

class App;
class QLineEdit;
class QPushButton;

// "用户信息设置": the profile of the organisation that uses the program.
class TuserinfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TuserinfoForm(App& app);

    // Reads the stored profile into the fields and shows the window. The caller has made the
    // super-user-only check.
    void openProfile();

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* websiteField() const { return m_website; }
    QLineEdit* addressField() const { return m_address; }
    QPushButton* okButton() const { return m_ok; }

    // "确定": stores the profile and puts the name on the main window at once.
    void accept() override;

private:
    App& m_app;
    QLineEdit* m_name;
    QLineEdit* m_phone;
    QLineEdit* m_email;
    QLineEdit* m_website;
    QLineEdit* m_address;
    QPushButton* m_ok;
};
