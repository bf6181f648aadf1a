#pragma once
#include <QDialog>

class App;
class QPlainTextEdit;

// "软件简介": the introduction of the program, read-only.
class TxtjsForm : public QDialog {
    Q_OBJECT
public:
    explicit TxtjsForm(App& app);
    void openFromMain();
    QPlainTextEdit* textField() const { return m_text; }

private:
    App& m_app;
    QPlainTextEdit* m_text;
};
