#pragma once
#include "db/filter.h"
#include <QDialog>

class App;
class DataGrid;
class DateField;
class QLineEdit;
class QPushButton;
class QToolButton;
class TQorinPreview;

// "客户护理统计": the care notes of a period, narrowed by customer name.
class ThljlForm : public QDialog {
    Q_OBJECT
public:
    explicit ThljlForm(App& app);

    // From the first of this month up to today, every status.
    void openFromMain();
    void query(); // "查询"
    void addRecord(); // "护理"
    void editRecord(); // "修改" and a double-click
    void deleteRecord(); // "删除"
    TQorinPreview* print(); // "打印"

    DateField* fromField() const { return m_from; }
    DateField* toField() const { return m_to; }
    QLineEdit* nameField() const { return m_name; }
    QPushButton* queryButton() const { return m_query; }
    DataGrid* grid() const { return m_grid; }
    QToolButton* toolButton(const QString& objectName) const;

    void done(int result) override;

private:
    // Re-runs the period query with the window's dates; the filter in force stays.
    void openPeriod();
    void reload();

    App& m_app;
    DateField* m_from;
    DateField* m_to;
    QLineEdit* m_name;
    QPushButton* m_query;
    DataGrid* m_grid;
};
