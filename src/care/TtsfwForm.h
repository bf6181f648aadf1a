#pragma once
#include "ui/period_list_window.h" // QPushButton, QToolButton

class App;
class DateField;
class QComboBox;
class QLineEdit;

// "特殊服务统计": the special services of a period, narrowed by customer name and status.
class TtsfwForm : public PeriodListWindow {
    Q_OBJECT
public:
    explicit TtsfwForm(App& app);

    void query() override; // "查询"
    // The status list's change: its condition alone replaces the filter at once.
    void statusChanged();
    void addService(); // "服务"
    void editService(); // "修改" and a double-click
    void deleteService(); // "删除"

    DateField* fromField() const;
    DateField* toField() const;
    QLineEdit* nameField() const;
    QComboBox* statusList() const;
    QPushButton* queryButton() const;
    QToolButton* toolButton(const QString& objectName) const;

private:
    App& m_app;
};
