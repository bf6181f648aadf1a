#pragma once
#include <QMainWindow>

class App;
class QLabel;

// "澄栎月嫂家政派工管理系统": the operator's workplace after sign-in.
class TmainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TmainForm(App& app);

    // Title and third status panel after sign-in or a change of the organisation profile.
    void setOrganisation(const QString& name);
    // Second status panel.
    void setOperatorPanel(const QString& name);
    QLabel* statusPanel(int i) const;
    // Places the picture buttons of the button pages; run after every sign-in.
    void layoutPageButtons();
    // Asks, then ends the program.
    bool exitProgram();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    App& m_app;
    QList<QLabel*> m_panels;
    bool m_exiting = false;
};
