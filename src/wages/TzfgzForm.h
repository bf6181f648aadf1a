#pragma once
#include "print/report_layout.h"
#include <QDate>
#include <QDialog>

class App;
class DataGrid;
class ListFrame;
class QGroupBox;
class TotalsLine;
class TszgzzeForm;
class TzfgzsForm;

// "支付工资": the placements of a period with their wage state and, below, the payments of the
// selected placement.
class TzfgzForm : public QDialog {
    Q_OBJECT
public:
    TzfgzForm(App& app, TszgzzeForm& setWage, TzfgzsForm& payment);

    void openFromMain(); // this month up to today, unfiltered
    void query(); // "查询"
    void setWageTotal(); // "设置本单工资"
    void pay(); // "支付本次工资" and a double-click
    void showDetail(); // the payments of the current placement
    // "打印": the placements listed, under the period and the conditions they were listed for.
    ReportLayout report() const;

    ListFrame* frame() const { return m_frame; }
    DataGrid* grid() const;
    DataGrid* detailGrid() const { return m_detail; }
    QGroupBox* detailBox() const { return m_detailBox; }
    TotalsLine* detailTotals() const { return m_detailTotals; }

private:
    bool listHasRow() const;

    App& m_app;
    TszgzzeForm& m_setWage;
    TzfgzsForm& m_payment;
    ListFrame* m_frame = nullptr;
    QGroupBox* m_detailBox = nullptr;
    DataGrid* m_detail = nullptr;
    TotalsLine* m_detailTotals = nullptr;
};
