#pragma once
#include <QDialog>

class App;
class DataGrid;
class ListFrame;
class QLineEdit;
class QToolButton;
class TQorinPreview;

// "货品档案": the goods catalogue with quick search, its editor and its report.
class ThpdaForm : public QDialog {
    Q_OBJECT
public:
    explicit ThpdaForm(App& app);

    void openFromMain();
    void search(); // quick search on every change of the field
    void add(); // "添加"
    void modify(); // "修改" and double-click
    void remove(); // "删除"
    TQorinPreview* print(); // "打印"

    QLineEdit* searchField() const;
    DataGrid* grid() const;
    QToolButton* toolButton(const QString& objectName) const;

private:
    void reopen();

    App& m_app;
    ListFrame* m_frame;
};
