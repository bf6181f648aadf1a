#pragma once
#include "customers/pickers.h"
#include <QDialog>

class App;
class DateField;
class DigitsField;
class MoneyField;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// "续交费用": a further payment of a customer for a further number of days.
class TfyjsForm : public QDialog, public CustomerPickTarget {
    Q_OBJECT
public:
    explicit TfyjsForm(App& app);

    // The main window's button: no customer yet; the picker button is shown.
    void openFromMain();
    // The desk's button: the chosen customer as stored.
    void openForCustomer(const QString& contractNumber);
    // The on/off-work query's button: the customer of the selected placement.
    void openFromOnOffWork(const QString& customerName, const QString& contractNumber, const QString& place,
        Money dailyCareFee, const QDate& paidUpDate);

    void customerPicked(const PickedCustomer& customer) override;
    void pickCustomer(); // "选择客户"
    void save(); // "确定"
    void showHistory(); // "查看明细"

    QLineEdit* nameField() const { return m_name; }
    QToolButton* pickButton() const { return m_pick; }
    QLineEdit* contractField() const { return m_contract; }
    QLineEdit* placeField() const { return m_place; }
    DateField* lastPaidField() const { return m_lastPaid; }
    MoneyField* dailyFeeField() const { return m_dailyFee; }
    DigitsField* daysField() const { return m_days; }
    MoneyField* amountField() const { return m_amount; }
    QComboBox* methodList() const { return m_method; }
    QLineEdit* noteField() const { return m_note; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* historyButton() const { return m_history; }

private:
    void reset(bool withPicker);
    void suggestAmount();

    App& m_app;
    QLineEdit* m_name;
    QToolButton* m_pick;
    QLineEdit* m_contract;
    QLineEdit* m_place;
    DateField* m_lastPaid;
    MoneyField* m_dailyFee;
    DigitsField* m_days;
    MoneyField* m_amount;
    QComboBox* m_method;
    QLineEdit* m_note;
    QPushButton* m_ok;
    QPushButton* m_history;
};
