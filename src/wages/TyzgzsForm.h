#pragma once
#include "customers/pickers.h"
#include <QDialog>

class App;
class MoneyField;
class QLineEdit;
class QToolButton;
class Query;

// "预支工资": records or changes one wage advance.
class TyzgzsForm : public QDialog, public EmployeePickTarget {
    Q_OBJECT
public:
    explicit TyzgzsForm(App& app);

    void openForAdd(); // "预支"
    // The current row of the advance list.
    void openForModify(const Query& list);
    void pickEmployee(); // "选择员工"
    void save(); // "确定"
    void employeePicked(const QString& name, const QString& number) override;

    bool isAdding() const { return m_adding; }
    int recordNumber() const { return m_recordNumber; }
    const QString& employeeNumber() const { return m_employeeNumber; }
    QLineEdit* nameField() const { return m_name; }
    MoneyField* amountField() const { return m_amount; }
    QLineEdit* noteField() const { return m_note; }

private:
    void present();

    App& m_app;
    bool m_adding = false;
    int m_recordNumber = 0;
    QString m_employeeNumber;
    QLineEdit* m_name;
    QToolButton* m_pick;
    MoneyField* m_amount;
    QLineEdit* m_note;
};
