#pragma once
#include <QDialog>

class App;
class DataGrid;
class DateField;
class ListFrame;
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

    DateField* fromField() const;
    DateField* toField() const;
    QLineEdit* nameField() const;
    QPushButton* queryButton() const;
    DataGrid* grid() const;
    QToolButton* toolButton(const QString& objectName) const;
    ListFrame* frame() const { return m_frame; }

private:
    App& m_app;
    ListFrame* m_frame;
};
