#pragma once
#include <QDialog>

class App;
class DataGrid;
class DateField;
class ListFrame;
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

    DateField* fromField() const;
    DateField* toField() const;
    QLineEdit* nameField() const;
    QComboBox* statusList() const;
    QPushButton* queryButton() const;
    DataGrid* grid() const;
    QToolButton* toolButton(const QString& objectName) const;
    ListFrame* frame() const { return m_frame; }

private:
    App& m_app;
    ListFrame* m_frame;
};
