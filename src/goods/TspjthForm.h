#pragma once
#include "stock.h"
#include <QDialog>

class App;
class DataGrid;
class MoneyField;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// "商品进退货": one stock-in ("货品入库") or stock-out ("货品出库") of one article.
class TspjthForm : public QDialog {
    Q_OBJECT
public:
    explicit TspjthForm(App& app);

    // Empties the article, quantity "1", price and total 0, picker hidden; mode 1 stock in, 2 out.
    void openForMode(stock::Direction direction);

    void showPicker(); // the small button beside "货品编号："
    void pick(); // "确定" or double-click in the picker
    void cancelPicker();
    void recomputeTotal();

    stock::Direction direction() const { return m_direction; }
    QLineEdit* numberField() const { return m_number; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* purchaseField() const { return m_purchase; }
    QLineEdit* saleField() const { return m_sale; }
    QLineEdit* unitField() const { return m_unit; }
    QLineEdit* stockField() const { return m_stock; }
    QLineEdit* quantityField() const { return m_quantity; }
    MoneyField* priceField() const { return m_price; }
    MoneyField* totalField() const { return m_total; }
    QLineEdit* noteField() const { return m_note; }
    QToolButton* pickerButton() const { return m_pickButton; }
    QWidget* picker() const { return m_picker; }
    DataGrid* pickerGrid() const { return m_pickerGrid; }
    QPushButton* okButton() const { return m_ok; }

    // "确定": checks, asks, books the movement and closes.
    void accept() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void quantityLeft();

    App& m_app;
    stock::Direction m_direction = stock::Direction::In;
    QLineEdit* m_number;
    QToolButton* m_pickButton;
    QLineEdit* m_name;
    QLineEdit* m_purchase;
    QLineEdit* m_sale;
    QLineEdit* m_unit;
    QLineEdit* m_stock;
    QLineEdit* m_quantity;
    MoneyField* m_price;
    MoneyField* m_total;
    QLineEdit* m_note;
    QPushButton* m_ok;
    QWidget* m_form;
    QWidget* m_picker;
    DataGrid* m_pickerGrid;
};
