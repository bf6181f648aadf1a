#pragma once
#include <QDate>
#include <QDialog>

class App;
class DataGrid;
class ListFrame;
class TQorinPreview;
class TyzgzsForm;

// "预支工资": the wage advances of a period, narrowed by name and status.
class TyzgzForm : public QDialog {
    Q_OBJECT
public:
    TyzgzForm(App& app, TyzgzsForm& editor);

    void openFromMain(); // this month up to today
    void query(); // "查询"
    void add(); // "预支"
    void modify(); // "修改" and a double-click
    void remove(); // "删除"
    TQorinPreview* print(); // "打印"

    ListFrame* frame() const { return m_frame; }
    DataGrid* grid() const;

private:
    App& m_app;
    TyzgzsForm& m_editor;
    ListFrame* m_frame = nullptr;
};
