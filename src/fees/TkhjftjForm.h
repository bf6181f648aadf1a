#pragma once
#include "db/filter.h"
#include <QDate>
#include <QDialog>

class App;
class DataGrid;
class DateField;
class LookupCombo;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TQorinPreview;

// "客户缴费统计": the ledger rows of a period, narrowed by method, operator and customer.
class TkhjftjForm : public QDialog {
    Q_OBJECT
public:
    explicit TkhjftjForm(App& app);

    // This month up to today, every method and operator.
    void openFromMain();
    void query(); // "查询"
    Filter conditions() const;
    TQorinPreview* print(); // "打印"

    DateField* fromField() const { return m_from; }
    DateField* toField() const { return m_to; }
    QLineEdit* nameField() const { return m_name; }
    QComboBox* methodList() const { return m_method; }
    LookupCombo* operatorList() const { return m_operator; }
    QPushButton* queryButton() const { return m_query; }
    DataGrid* grid() const { return m_grid; }
    QToolButton* toolButton(const QString& objectName) const;

    void done(int result) override;

private:
    void openPeriod();

    App& m_app;
    DateField* m_from;
    DateField* m_to;
    QLineEdit* m_name;
    QComboBox* m_method;
    LookupCombo* m_operator;
    QPushButton* m_query;
    DataGrid* m_grid;
    // The period the query was last opened for (the fields may have changed since), for the report.
    QDate m_openedFrom;
    QDate m_openedTo;
};
