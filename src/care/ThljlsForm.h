#pragma once
#include "care_records.h"
#include "customers/pickers.h"
#include "editor_opener.h"
#include "ui/editor_frame.h"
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
    struct Row : carerecords::Record {
        static Row fromCurrentRow(const Query& q);
    };

    explicit ThljlsForm(App& app);

    // Add mode: empty notes and today, for the customer given (none from the statistics window).
    void openForAdd(EditorOpener opener, const QString& customer, const QString& contract);
    void openForModify(EditorOpener opener, const Row& row);

    bool isAdding() const { return m_frame->isAdding(); }
    int recordNumber() const { return m_frame->record().number; }
    QString contractNumber() const { return m_frame->record().contract; }
    EditorOpener opener() const { return m_opener; }

    void pickCustomer(); // "选择客户"
    void customerPicked(const PickedCustomer& customer) override;
    void save(); // "确定"

    QLineEdit* customerField() const { return m_customer; }
    QToolButton* customerButton() const { return m_pickCustomer; }
    DateField* dateField() const { return m_date; }
    QLineEdit* healthField() const { return m_health; }
    QPlainTextEdit* careField() const { return m_care; }
    QPushButton* okButton() const { return m_frame->okButton(); }

private:
    void setOpener(EditorOpener opener);

    App& m_app;
    RecordEditor<carerecords::Record>* m_frame;
    EditorOpener m_opener = EditorOpener::None;
    QLineEdit* m_customer;
    QToolButton* m_pickCustomer;
    DateField* m_date;
    QLineEdit* m_health;
    QPlainTextEdit* m_care;
};
