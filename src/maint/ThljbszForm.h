#pragma once
#include "system_settings.h"
#include "ui/editor_frame.h"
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

    bool adding() const { return m_frame->isAdding(); }
    QLineEdit* nameField() const { return m_name; }
    MoneyField* careFeeField() const { return m_careFee; }
    MoneyField* managementFeeField() const { return m_managementFee; }
    QLineEdit* noteField() const { return m_note; }
    QPushButton* okButton() const { return m_frame->okButton(); }

    void accept() override; // "确定"

private:
    RecordEditor<systemsettings::CareCategory>* m_frame;
    QLineEdit* m_name;
    MoneyField* m_careFee;
    MoneyField* m_managementFee;
    QLineEdit* m_note;
};
