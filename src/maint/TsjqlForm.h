#pragma once
#include <QDialog>

class App;
class QPlainTextEdit;
class QPushButton;
class TysgcForm;

// "数据清理": empties the business tables, keeping the master data.
class TsjqlForm : public QDialog {
    Q_OBJECT
public:
    TsjqlForm(App& app, TysgcForm& progress);

    void openFromMain();
    // "开始清理".
    void cleanUp();

    QPushButton* startButton() const { return m_start; }
    QPlainTextEdit* noteField() const { return m_note; }

private:
    App& m_app;
    TysgcForm& m_progress;
    QPushButton* m_start;
    QPlainTextEdit* m_note;
};
