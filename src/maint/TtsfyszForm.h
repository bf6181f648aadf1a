#pragma once
#include "system_settings.h"
#include "ui/editor_frame.h"
#include <QDialog>

class App;
class MoneyField;
class QLineEdit;
class QPushButton;
class Query;

// "特殊费用设置": a special-fee item with its default price.
class TtsfyszForm : public QDialog {
    Q_OBJECT
public:
    explicit TtsfyszForm(App& app);

    void openForAdd(); // empty fields, price 0, code open for typing
    void openForModify(const Query& items); // the current item, code locked

    bool adding() const { return m_frame->isAdding(); }
    QLineEdit* codeField() const { return m_code; }
    QLineEdit* itemField() const { return m_item; }
    MoneyField* priceField() const { return m_price; }
    QLineEdit* noteField() const { return m_note; }
    QPushButton* okButton() const { return m_frame->okButton(); }

    void accept() override; // "确定"

private:
    RecordEditor<systemsettings::FeeItem>* m_frame;
    QLineEdit* m_code;
    QLineEdit* m_item;
    MoneyField* m_price;
    QLineEdit* m_note;
};
