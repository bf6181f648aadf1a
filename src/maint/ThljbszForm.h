#pragma once
#include <QDialog>

class App;
class MoneyField;
class QLineEdit;
class QPushButton;
class Query;

// "护理类别设置": a care category with its daily care and management fees.
class ThljbszForm : public QDialog {
    Q_OBJECT
public:
    explicit ThljbszForm(App& app);

    void openForAdd(); // empty fields, fees 0, name open for typing
    void openForModify(const Query& categories); // the current category, name locked

    bool adding() const { return m_adding; }
    QLineEdit* nameField() const { return m_name; }
    MoneyField* careFeeField() const { return m_careFee; }
    MoneyField* managementFeeField() const { return m_managementFee; }
    QLineEdit* noteField() const { return m_note; }
    QPushButton* okButton() const { return m_ok; }

    void accept() override; // "确定"

private:
    App& m_app;
    bool m_adding = true;
    QLineEdit* m_name;
    MoneyField* m_careFee;
    MoneyField* m_managementFee;
    QLineEdit* m_note;
    QPushButton* m_ok;
};
