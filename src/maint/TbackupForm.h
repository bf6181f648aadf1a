#pragma once
#include <QDialog>
#include <functional>

class App;
class QLineEdit;
class QPushButton;
class TysgcForm;

// "数据备份": a copy of the database to a folder the operator chooses.
class TbackupForm : public QDialog {
    Q_OBJECT
public:
    TbackupForm(App& app, TysgcForm& progress);

    // Sets the path to the program's backup folder and shows the window.
    void openFromMain();
    // "备份": checks the database, then copies it to "dispatch.kvb" in the folder of the field.
    void backup();
    // "选择路径".
    void choosePath();

    // The folder dialog; tests replace it.
    using Chooser = std::function<QString(QWidget* parent, const QString& start)>;
    void setChooser(Chooser c) { m_chooser = std::move(c); }

    QLineEdit* pathField() const { return m_path; }
    QPushButton* backupButton() const { return m_backup; }

private:
    App& m_app;
    TysgcForm& m_progress;
    Chooser m_chooser;
    QLineEdit* m_path;
    QPushButton* m_choose;
    QPushButton* m_backup;
    QPushButton* m_cancel;
};
