#pragma once
#include "customers/pickers.h"
#include "editor_opener.h"
#include <QDate>
#include <QDialog>

class App;
class DateField;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class Query;

// "护理记录": adds or changes one care note of a customer.
class ThljlsForm : public QDialog, public CustomerPickTarget {
    Q_OBJECT
public:
    // A row of 客户护理 as the editor shows it.
    struct Row {
        int number = 0; // 编号
        QString customer, contract; // 客户, 合同号
        QDate date; // 日期
        QString health, care; // 健康情况, 护理及用药情况
        static Row fromCurrentRow(const Query& q);
    };

    explicit ThljlsForm(App& app);

    // Add mode: empty notes and today, for the customer given (none from the statistics window).
    void openForAdd(EditorOpener opener, const QString& customer, const QString& contract);
    void openForModify(EditorOpener opener, const Row& row);

    bool isAdding() const { return m_adding; }
    int recordNumber() const { return m_number; }
    const QString& contractNumber() const { return m_contract; }
    EditorOpener opener() const { return m_opener; }

    void pickCustomer(); // "选择客户"
    void customerPicked(const PickedCustomer& customer) override;
    void save(); // "确定"

    QLineEdit* customerField() const { return m_customer; }
    QToolButton* customerButton() const { return m_pickCustomer; }
    DateField* dateField() const { return m_date; }
    QLineEdit* healthField() const { return m_health; }
    QPlainTextEdit* careField() const { return m_care; }
    QPushButton* okButton() const { return m_ok; }

private:
    void show(EditorOpener opener);

    App& m_app;
    // When created: modify mode, record number 0, no contract number, no opener.
    bool m_adding = false;
    int m_number = 0;
    QString m_contract;
    EditorOpener m_opener = EditorOpener::None;
    QLineEdit* m_customer;
    QToolButton* m_pickCustomer;
    DateField* m_date;
    QLineEdit* m_health;
    QPlainTextEdit* m_care;
    QPushButton* m_ok;
};
