#pragma once
#include <QWidget>

class QLabel;

// The progress note shown while a maintenance operation runs: borderless, one pale green panel.
// It cannot be closed by the operator.
class TysgcForm : public QWidget {
    Q_OBJECT
public:
    explicit TysgcForm(QWidget* parent = nullptr);

    // Shows the note centred on the screen and paints it at once.
    void begin(const QString& title, const QString& text);
    void end();
    QString text() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QLabel* m_text;
    bool m_ending = false;
};

// Shows the progress note for the lifetime of the object.
class ProgressNote {
public:
    ProgressNote(TysgcForm& form, const QString& title, const QString& text)
        : m_form(form)
    {
        m_form.begin(title, text);
    }
    ~ProgressNote() { m_form.end(); }
    ProgressNote(const ProgressNote&) = delete;
    ProgressNote& operator=(const ProgressNote&) = delete;

private:
    TysgcForm& m_form;
};
