#pragma once
#include <QDate>
#include <QDialog>

class App;
class DataGrid;
class DateField;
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

    DateField* fromField() const { return m_from; }
    DateField* toField() const { return m_to; }
    QLineEdit* goodsField() const { return m_goods; }
    QPushButton* queryButton() const { return m_query; }
    QTabWidget* tabs() const { return m_tabs; }
    DataGrid* inGrid() const { return m_inGrid; }
    DataGrid* outGrid() const { return m_outGrid; }
    QToolButton* toolButton(const QString& objectName) const;

    void done(int result) override;

private:
    void openPeriod(Query& q);
    DataGrid* shownGrid() const;

    App& m_app;
    DateField* m_from;
    DateField* m_to;
    QLineEdit* m_goods;
    QPushButton* m_query;
    QTabWidget* m_tabs;
    DataGrid* m_inGrid;
    DataGrid* m_outGrid;
    QDate m_openedFrom;
    QDate m_openedTo;
};
