#pragma once
#include <QDialog>

class App;
class DataGrid;
class ListFrame;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class ReminderTabs;
class TQorinPreview;

// "每日提醒": running customers whose paid-up day is today or earlier.
class TmrtxForm : public QDialog {
    Q_OBJECT
public:
    explicit TmrtxForm(App& app);

    // After a sign-in: shown only when the daily reminder is switched on and someone is due.
    // Returns whether the window was shown.
    bool openAtSignIn();
    // The main window's buttons: always shown, the box showing the stored switch.
    void openFromMain();

    void closeAndStore(); // "关闭": stores the box, then closes
    TQorinPreview* print(); // "打印"

    DataGrid* grid() const;
    QCheckBox* showAtStartBox() const { return m_showAtStart; }
    QLabel* picture() const { return m_picture; }
    QTimer* blinkTimer() const { return m_blink; }
    QPushButton* closeButton() const { return m_close; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool reminderSwitchedOn();
    void openList();
    void fitOpeningWidth();

    App& m_app;
    ListFrame* m_frame;
    QCheckBox* m_showAtStart;
    QLabel* m_picture;
    ReminderTabs* m_tabs = nullptr;
    QTimer* m_blink;
    QPushButton* m_close;
};
