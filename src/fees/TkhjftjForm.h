#pragma once
#include "ui/fields.h"
#include "ui/list_frame.h"
#include <QDate>
#include <QDialog>

class App;
class QPushButton;
class QToolButton;

// "客户缴费统计": the ledger rows of a period, narrowed by method, operator and customer.
class TkhjftjForm : public QDialog {
    Q_OBJECT
public:
    explicit TkhjftjForm(App& app);

    // This month up to today, every method and operator.
    void openFromMain();
    void query(); // "查询"
    TQorinPreview* print(); // "打印"

    DateField* fromField() const { return m_frame->field<DateField>(QStringLiteral("from")); }
    DateField* toField() const { return m_frame->field<DateField>(QStringLiteral("to")); }
    QLineEdit* nameField() const { return m_frame->field<QLineEdit>(QStringLiteral("customerName")); }
    QComboBox* methodList() const { return m_frame->field<QComboBox>(QStringLiteral("method")); }
    LookupCombo* operatorList() const { return m_frame->field<LookupCombo>(QStringLiteral("operator")); }
    QPushButton* queryButton() const { return m_frame->searchButton(); }
    DataGrid* grid() const { return m_frame->grid(); }
    QToolButton* toolButton(const QString& objectName) const;

private:
    void openPeriod();

    App& m_app;
    ListFrame* m_frame;
    // The period the query was last opened for (the fields may have changed since), for the report.
    QDate m_openedFrom;
    QDate m_openedTo;
};
