#pragma once
#include <QDate>
#include <QDialog>

class App;
class DataGrid;
class ListFrame;
class TQorinPreview;

// "领取工资统计": the wage collections of a payout period, narrowed by paying operator and name.
class TlqgztjForm : public QDialog {
    Q_OBJECT
public:
    explicit TlqgztjForm(App& app);

    void openFromMain(); // this month up to today
    void query(); // "查询"
    TQorinPreview* print(); // "打印"

    ListFrame* frame() const { return m_frame; }
    DataGrid* grid() const;

private:
    App& m_app;
    ListFrame* m_frame = nullptr;
};
