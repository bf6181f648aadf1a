#pragma once
#include "system_settings.h"
#include "ui/editor_frame.h"

class App;
class MoneyField;
class QLineEdit;

// "特殊费用设置": a special-fee item with its default price.
// Added with empty fields and price 0, the code open for typing; modified with the code locked.
class TtsfyszForm : public RecordEditorWindow<systemsettings::FeeItem> {
    Q_OBJECT
public:
    explicit TtsfyszForm(App& app);

    QLineEdit* codeField() const { return m_code; }
    QLineEdit* itemField() const { return m_item; }
    MoneyField* priceField() const { return m_price; }
    QLineEdit* noteField() const { return m_note; }

private:
    QLineEdit* m_code;
    QLineEdit* m_item;
    MoneyField* m_price;
    QLineEdit* m_note;
};
