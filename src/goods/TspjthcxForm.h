#pragma once
#include "print/report_layout.h"
#include <QDate>
#include <QDialog>

class App;
class DataGrid;
class DateField;
class ListFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class Query;
class TQorinPreview;

// "货品出入库统计": the stock-in and stock-out movements of a period, on two tabs.
class TspjthcxForm : public QDialog {
    Q_OBJECT
public:
    explicit TspjthcxForm(App& app);

    // This month up to today, no goods text, first tab.
    void openFromMain();
    void query(); // "查询"
    TQorinPreview* print(); // "打印": the list of the tab shown

    DateField* fromField() const;
    DateField* toField() const;
    QLineEdit* goodsField() const;
    QPushButton* queryButton() const;
    QTabWidget* tabs() const { return m_tabs; }
    DataGrid* inGrid() const;
    DataGrid* outGrid() const;
    QToolButton* toolButton(const QString& objectName) const;

private:
    void openPeriod(Query& q);
    ListFrame* shown() const;
    ReportLayout report(bool stockIn) const;

    App& m_app;
    QTabWidget* m_tabs;
    ListFrame* m_in; // the tool bar, the conditions and the stock-in grid
    ListFrame* m_out; // the stock-out grid
    QDate m_openedFrom;
    QDate m_openedTo;
};
