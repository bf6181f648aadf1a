#pragma once
#include "customers/pickers.h"
#include "editor_opener.h"
#include <QDate>
#include <QDialog>

class App;
class DateField;
class MoneyField;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class Query;

// "特殊服务": adds or changes one special service of a customer.
class TtsfwsForm : public QDialog, public CustomerPickTarget, public EmployeePickTarget {
    Q_OBJECT
public:
    // A row of 客户特殊服务 as the editor shows it.
    struct Row {
        int number = 0; // 编号
        QString customer, contract; // 客户, 合同号
        QString caregiver, caregiverNumber; // 护理员, 护工编号
        QString item; // 服务项目
        Money amount; // 金额
        QString note; // 说明
        QDate date; // 服务日期
        static Row fromCurrentRow(const Query& q);
    };

    explicit TtsfwsForm(App& app);

    // Add mode: no item, amount 0, empty description, today; customer and caregiver as given.
    void openForAdd(EditorOpener opener, const QString& customer, const QString& contract,
        const QString& caregiver, const QString& caregiverNumber);
    // Modify mode: the row's values; its item is selected by name (none when the catalogue no longer
    // has it) without taking the catalogue's amount and description.
    void openForModify(EditorOpener opener, const Row& row);

    bool isAdding() const { return m_adding; }
    int recordNumber() const { return m_number; }
    const QString& contractNumber() const { return m_contract; }
    const QString& employeeNumber() const { return m_employee; }
    EditorOpener opener() const { return m_opener; }

    // The operator chose an item: its catalogue amount and description replace the fields'.
    void chooseItem(int index);
    void pickCustomer(); // "选择客户"
    void pickCaregiver(); // "选择护理员"
    void customerPicked(const PickedCustomer& customer) override;
    void employeePicked(const QString& name, const QString& number) override;
    void save(); // "确定"

    QLineEdit* customerField() const { return m_customer; }
    QToolButton* customerButton() const { return m_pickCustomer; }
    DateField* dateField() const { return m_date; }
    QComboBox* itemList() const { return m_item; }
    MoneyField* amountField() const { return m_amount; }
    QLineEdit* caregiverField() const { return m_caregiver; }
    QToolButton* caregiverButton() const { return m_pickCaregiver; }
    QLineEdit* noteField() const { return m_note; }
    QPushButton* okButton() const { return m_ok; }

private:
    bool loadItems(const QString& selected);
    void show(EditorOpener opener);

    App& m_app;
    // When created: modify mode, record number 0, no numbers, no opener.
    bool m_adding = false;
    int m_number = 0;
    QString m_contract;
    QString m_employee;
    EditorOpener m_opener = EditorOpener::None;
    QLineEdit* m_customer;
    QToolButton* m_pickCustomer;
    DateField* m_date;
    QComboBox* m_item;
    MoneyField* m_amount;
    QLineEdit* m_caregiver;
    QToolButton* m_pickCaregiver;
    QLineEdit* m_note;
    QPushButton* m_ok;
};
