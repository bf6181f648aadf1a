#pragma once
#include "ui/period_list_window.h" // QPushButton, QToolButton

class App;
class DateField;
class QLineEdit;

// "客户护理统计": the care notes of a period, narrowed by customer name.
class ThljlForm : public PeriodListWindow {
    Q_OBJECT
public:
    explicit ThljlForm(App& app);

    void addRecord(); // "护理"
    void editRecord(); // "修改" and a double-click
    void deleteRecord(); // "删除"

    DateField* fromField() const;
    DateField* toField() const;
    QLineEdit* nameField() const;
    QPushButton* queryButton() const;
    QToolButton* toolButton(const QString& objectName) const;

private:
    App& m_app;
};
