#pragma once
#include "db/filter.h"
#include <QDialog>

class App;
class DataGrid;
class DateField;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TQorinPreview;

// "特殊服务统计": the special services of a period, narrowed by customer name and status.
class TtsfwForm : public QDialog {
    Q_OBJECT
public:
    explicit TtsfwForm(App& app);

    // From the first of this month up to today, every status.
    void openFromMain();
    void query(); // "查询"
    // The status list's change: its condition alone replaces the filter at once.
    void statusChanged();
    void addService(); // "服务"
    void editService(); // "修改" and a double-click
    void deleteService(); // "删除"
    TQorinPreview* print(); // "打印"

    DateField* fromField() const { return m_from; }
    DateField* toField() const { return m_to; }
    QLineEdit* nameField() const { return m_name; }
    QComboBox* statusList() const { return m_status; }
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
    QComboBox* m_status;
    QPushButton* m_query;
    DataGrid* m_grid;
};
