#pragma once
#include <QDialog>

class App;
class DataGrid;
class ListFrame;
class TQorinPreview;

// "客户缴费明细": every ledger row of one customer, newest receipt first.
class TkhjfmxForm : public QDialog {
    Q_OBJECT
public:
    explicit TkhjfmxForm(App& app);
    void openFor(const QString& contractNumber);
    DataGrid* grid() const;
    // "打印" and "导出": the payments listed; the export asks for the file when `path` is empty.
    TQorinPreview* print();
    bool exportList(const QString& path = QString());
    void done(int result) override;

private:
    QString heading() const;

    App& m_app;
    ListFrame* m_frame = nullptr;
};
