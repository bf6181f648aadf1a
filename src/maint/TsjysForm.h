/*
 * Declares the compaction dialog, where openFromMain() shows the window and compact() does the
 * work when the button is pressed.
 */
#pragma once
#include <QDialog>

class App;
class QPlainTextEdit;
class QPushButton;
class TysgcForm;

// "数据压缩": rewrites the database file so it shrinks.
class TsjysForm : public QDialog {
    Q_OBJECT
public:
    TsjysForm(App& app, TysgcForm& progress);

    void openFromMain();
    // "开始压缩".
    void compact();

    QPushButton* startButton() const { return m_start; }
    QPlainTextEdit* noteField() const { return m_note; }

private:
    // Both are held by reference and must outlive the dialog.
    App& m_app;
    TysgcForm& m_progress;
    QPushButton* m_start;
    QPlainTextEdit* m_note;
};
