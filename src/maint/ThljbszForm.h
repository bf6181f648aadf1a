#pragma once
#include "system_settings.h"
#include "ui/editor_frame.h"

class App;
class MoneyField;
class QLineEdit;

// "护理类别设置": a care category with its daily care and management fees.
// Added with empty fields and fees 0, the name open for typing; modified with the name locked.
class ThljbszForm : public RecordEditorWindow<systemsettings::CareCategory> {
    Q_OBJECT
public:
    explicit ThljbszForm(App& app);

    QLineEdit* nameField() const { return m_name; }
    MoneyField* careFeeField() const { return m_careFee; }
    MoneyField* managementFeeField() const { return m_managementFee; }
    QLineEdit* noteField() const { return m_note; }

private:
    QLineEdit* m_name;
    MoneyField* m_careFee;
    MoneyField* m_managementFee;
    QLineEdit* m_note;
};
