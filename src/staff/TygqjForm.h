#pragma once
#include <QDate>
#include <QDialog>

class App;
class DataGrid;
class ListFrame;
class TQorinPreview;
class TygqjsForm;

// "员工请假": the leave taken in a period, narrowed by the employee's name.
class TygqjForm : public QDialog {
    Q_OBJECT
public:
    TygqjForm(App& app, TygqjsForm& editor);

    void openFromMain(); // this month up to today
    void query(); // "查询"
    void add(); // "请假"
    void modify(); // "修改" and a double-click
    void remove(); // "删除"
    TQorinPreview* print(); // "打印"

    ListFrame* frame() const { return m_frame; }
    DataGrid* grid() const;

private:
    App& m_app;
    TygqjsForm& m_editor;
    ListFrame* m_frame = nullptr;
};
