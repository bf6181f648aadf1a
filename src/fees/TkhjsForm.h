#pragma once
#include "customers/pickers.h"
#include "settlement.h"
#include <QDialog>

class App;
class DataGrid;
class DateField;
class MoneyField;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TimeField;

// "客户结算": settles a customer's account when the service ends.
class TkhjsForm : public QDialog, public CustomerPickTarget {
    Q_OBJECT
public:
    explicit TkhjsForm(App& app);

    // The main window's button: no customer yet; the picker button is shown.
    void openFromMain();
    // The desk's button: the chosen customer as stored, figured against now.
    void openForCustomer(const QString& contractNumber);
    // The on/off-work query's button: the customer of the selected placement, from the customer's start.
    void openFromOnOffWork(const PickedCustomer& customer);

    void customerPicked(const PickedCustomer& customer) override;
    void pickCustomer(); // "选择客户"
    void recompute(); // "重新计费": figures up to the settlement time in the window
    void save(); // "缴费保存"

    // What the window keeps beside its fields.
    const PickedCustomer& customer() const { return m_customer; }
    qint64 days() const { return m_days; }

    QLineEdit* nameField() const { return m_name; }
    QToolButton* pickButton() const { return m_pick; }
    QLineEdit* contractField() const { return m_contract; }
    QLineEdit* placeField() const { return m_place; }
    DateField* dateField() const { return m_date; }
    TimeField* timeField() const { return m_time; }
    QPushButton* recomputeButton() const { return m_recompute; }
    MoneyField* careField() const { return m_care; }
    MoneyField* overtimeField() const { return m_overtime; }
    MoneyField* totalField() const { return m_total; }
    MoneyField* managementField() const { return m_management; }
    MoneyField* extraManagementField() const { return m_extraManagement; }
    MoneyField* paidField() const { return m_paid; }
    QLabel* balanceCaption() const { return m_balanceCaption; }
    MoneyField* balanceField() const { return m_balance; }
    QLineEdit* noteField() const { return m_note; }
    QRadioButton* methodButton(const QString& method) const;
    DataGrid* linesGrid() const { return m_lines; }
    QPushButton* saveButton() const { return m_save; }

    void done(int result) override;

private:
    void reset(bool withPicker);
    void takeCustomer(const PickedCustomer& c);
    bool figure(const QDateTime& end);
    void showTotals();
    QString paymentMethod() const;
    bool settlementTime(QDateTime* at);

    App& m_app;
    PickedCustomer m_customer;
    Money m_specialServices;
    qint64 m_days = 0;

    QLineEdit* m_name;
    QToolButton* m_pick;
    QLineEdit* m_contract;
    QLineEdit* m_place;
    DateField* m_date;
    TimeField* m_time;
    QPushButton* m_recompute;
    MoneyField* m_care;
    MoneyField* m_overtime;
    MoneyField* m_total;
    MoneyField* m_management;
    MoneyField* m_extraManagement;
    MoneyField* m_paid;
    QLabel* m_balanceCaption;
    MoneyField* m_balance;
    QLineEdit* m_note;
    QButtonGroup* m_methods;
    DataGrid* m_lines;
    QPushButton* m_save;
};
