#pragma once
#include <QDialog>
#include <functional>

class App;
class QLineEdit;
class QPushButton;

// "导入员工信息": new employees from the sheet "sheet1" of a workbook (.xls, .xlsx) or a .csv file.
class TdrxyxxForm : public QDialog {
    Q_OBJECT
public:
    explicit TdrxyxxForm(App& app);

    // The file name emptied, shown modally.
    void openEmpty();
    void chooseFile(); // "选择Execl文件"
    void import(); // "导入"
    // The folder "导入文件" below the program directory, created when missing.
    QString importFolder() const;

    QLineEdit* fileField() const { return m_file; }
    // The file dialog of "选择Execl文件" (replaced by tests).
    void setFileChooser(std::function<QString(QWidget*, const QString& folder)> chooser)
    {
        m_chooser = std::move(chooser);
    }

private:
    App& m_app;
    QLineEdit* m_file;
    std::function<QString(QWidget*, const QString&)> m_chooser;
};
