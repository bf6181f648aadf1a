#pragma once
#include <QDialog>

class App;
class MoneyField;
class QLineEdit;
class QPushButton;
class Query;

// "商品信息": one article of the catalogue, added or modified.
class TspxxForm : public QDialog {
    Q_OBJECT
public:
    explicit TspxxForm(App& app);

    // Empty texts, prices 0, the number open for typing.
    void openForAdd();
    // Filled from the current row of the catalogue list, the number locked.
    void openForModify(const Query& list);

    bool adding() const { return m_adding; }
    QLineEdit* numberField() const { return m_number; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* modelField() const { return m_model; }
    QLineEdit* unitField() const { return m_unit; }
    MoneyField* purchaseField() const { return m_purchase; }
    MoneyField* saleField() const { return m_sale; }
    QLineEdit* makerField() const { return m_maker; }
    QLineEdit* noteField() const { return m_note; }
    QPushButton* okButton() const { return m_ok; }

    // "确定": checks, stores and closes; a refusal keeps the window open.
    void accept() override;

private:
    App& m_app;
    bool m_adding = true;
    QLineEdit* m_number;
    QLineEdit* m_name;
    QLineEdit* m_model;
    QLineEdit* m_unit;
    MoneyField* m_purchase;
    MoneyField* m_sale;
    QLineEdit* m_maker;
    QLineEdit* m_note;
    QPushButton* m_ok;
};
