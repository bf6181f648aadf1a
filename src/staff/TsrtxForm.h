#pragma once
#include <QDialog>

class App;
class DataGrid;
class QComboBox;
class TQorinPreview;

// "生日提醒": the employees still employed whose birthday falls in a chosen month, with their age.
class TsrtxForm : public QDialog {
    Q_OBJECT
public:
    explicit TsrtxForm(App& app);

    void openFromMain(); // the current month
    void count(); // "统计": the month chosen
    TQorinPreview* print(); // "打印"

    QComboBox* monthList() const { return m_month; }
    DataGrid* grid() const { return m_grid; }
    void done(int result) override;

private:
    bool fill(int month);

    App& m_app;
    QComboBox* m_month;
    DataGrid* m_grid;
    int m_filledMonth = 0;
};
