#pragma once
#include <QDialog>

class App;
class DataGrid;
class ListFrame;
class TdrxyxxForm;
class TQorinPreview;
class TygxxsForm;

// "员工管理": every employee, narrowed by conditions; adds, modifies, deletes, imports, prints.
class TygglForm : public QDialog {
    Q_OBJECT
public:
    TygglForm(App& app, TygxxsForm& editor, TdrxyxxForm& importWindow);

    // All conditions cleared, the whole list.
    void openFromMain();
    void applyConditions(); // "条件查询"
    void add(); // "增加"
    void modify(); // "修改" and a double-click
    void remove(); // "删除"
    void import(); // "导入"
    TQorinPreview* print(); // "打印"

    ListFrame* frame() const { return m_frame; }
    DataGrid* grid() const;

private:
    void reopen();

    App& m_app;
    TygxxsForm& m_editor;
    TdrxyxxForm& m_import;
    ListFrame* m_frame = nullptr;
};
