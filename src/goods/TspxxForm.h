#pragma once
#include "articles.h"
#include "ui/editor_frame.h"

class App;
class MoneyField;
class QLineEdit;

// "商品信息": one article of the catalogue. Added with empty texts and prices 0, the number open for
// typing; modified from the current row of the catalogue list with the number locked. "确定" checks,
// stores and closes; a refusal keeps the window open.
class TspxxForm : public RecordEditorWindow<articles::Article> {
    Q_OBJECT
public:
    explicit TspxxForm(App& app);

    QLineEdit* numberField() const { return m_number; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* modelField() const { return m_model; }
    QLineEdit* unitField() const { return m_unit; }
    MoneyField* purchaseField() const { return m_purchase; }
    MoneyField* saleField() const { return m_sale; }
    QLineEdit* makerField() const { return m_maker; }
    QLineEdit* noteField() const { return m_note; }

private:
    QLineEdit* m_number;
    QLineEdit* m_name;
    QLineEdit* m_model;
    QLineEdit* m_unit;
    MoneyField* m_purchase;
    MoneyField* m_sale;
    QLineEdit* m_maker;
    QLineEdit* m_note;
};
