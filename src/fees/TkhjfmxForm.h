#pragma once
#include <QDialog>

class App;
class DataGrid;

// "客户缴费明细": every ledger row of one customer, newest receipt first.
class TkhjfmxForm : public QDialog {
    Q_OBJECT
public:
    explicit TkhjfmxForm(App& app);
    void openFor(const QString& contractNumber);
    DataGrid* grid() const { return m_grid; }
    void done(int result) override;

private:
    App& m_app;
    DataGrid* m_grid;
};
