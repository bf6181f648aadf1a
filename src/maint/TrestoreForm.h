#pragma once
#include <QDialog>
#include <functional>

class App;
class QLineEdit;
class QPushButton;
class TysgcForm;

// "数据恢复": replaces the database by a backup file the operator chooses, once it is checked.
class TrestoreForm : public QDialog {
    Q_OBJECT
public:
    TrestoreForm(App& app, TysgcForm& progress);

    // Sets the field to the program's backup folder and shows the window.
    void openFromMain();
    // "恢复".
    void restore();
    // "选择文件".
    void chooseFile();

    // The file-open dialog; tests replace it.
    using Chooser = std::function<QString(QWidget* parent, const QString& start)>;
    void setChooser(Chooser c) { m_chooser = std::move(c); }

    QLineEdit* fileField() const { return m_file; }
    QPushButton* restoreButton() const { return m_restore; }

private:
    App& m_app;
    TysgcForm& m_progress;
    Chooser m_chooser;
    QLineEdit* m_file;
    QPushButton* m_choose;
    QPushButton* m_restore;
    QPushButton* m_cancel;
};
