#pragma once
#include <QDate>
#include <QDialog>

class App;
class DataGrid;
class ListFrame;
class TQorinPreview;
class TygjcsForm;
struct Filter;

// "员工奖惩": the rewards and penalties of a period, narrowed by name, type and status.
class TygjcForm : public QDialog {
    Q_OBJECT
public:
    TygjcForm(App& app, TygjcsForm& editor);

    void openFromMain(); // this month up to today
    void query(); // "查询"
    void add(); // "奖惩"
    void modify(); // "修改" and a double-click
    void remove(); // "删除"
    TQorinPreview* print(); // "打印"

    ListFrame* frame() const { return m_frame; }
    DataGrid* grid() const;

private:
    // Type and status only: what choosing in either drop-down applies at once.
    void applyChoices();

    App& m_app;
    TygjcsForm& m_editor;
    ListFrame* m_frame = nullptr;
};
