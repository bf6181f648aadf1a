#pragma once
// "毛利统计": per contract, the fees earned in a period against the care wages of the same days.
#include "db/query.h"
#include "ui/period_list_window.h" // QPushButton, QToolButton

class App;
class DateField;
class QComboBox;
class QLineEdit;

class MarginListForm : public PeriodListWindow {
    Q_OBJECT
public:
    explicit MarginListForm(App& app);

    void query() override; // "查询"

    DateField* fromField() const;
    DateField* toField() const;
    QLineEdit* caregiverField() const;
    QComboBox* categoryList() const;
    Query& rows() { return m_rows; }

protected:
    bool beforeOpening() override;

private:
    App& m_app;
    Query m_rows;
};
