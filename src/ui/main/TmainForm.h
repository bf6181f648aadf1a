#pragma once
#include <QHash>
#include <QMainWindow>
#include <functional>

class App;
class ConsultationPage;
class CustomerDesk;
class NavigationPicture;
class QAction;
class QLabel;
class QStackedWidget;
class QToolButton;

// "澄栎月嫂家政派工管理系统": the operator's workplace after sign-in: toolbar, navigation picture,
// five pages (customer desk, consultation register, three pages of picture buttons), menu and
// status bar.
class TmainForm : public QMainWindow {
    Q_OBJECT
public:
    enum Page { DeskPage, ConsultationPageIndex, CustomersPage, WagesPage, OtherPage };

    explicit TmainForm(App& app);

    // Title and third status panel after sign-in or a change of the organisation profile.
    void setOrganisation(const QString& name);
    // Second status panel.
    void setOperatorPanel(const QString& name);
    QLabel* statusPanel(int i) const;
    // Places the picture buttons of the button pages in the width of the main area.
    void layoutPageButtons();
    // Asks, then ends the program.
    bool exitProgram();

    // Runs a command of main_commands.h: its check, then what it opens.
    void runCommand(const QString& id);
    // What a command opens once its check passed (held by the App); commands without an action stop
    // after the check.
    void setCommandAction(const QString& id, std::function<void()> action);
    // "软件帮助": readme.htm of the program directory in the platform's viewer.
    void showHelp();

    CustomerDesk* desk() const { return m_desk; }
    ConsultationPage* consultationPage() const { return m_consultation; }
    NavigationPicture* navigationPicture() const { return m_navigation; }
    QStackedWidget* pages() const { return m_pages; }
    void showPage(int page);
    int currentPage() const;
    QToolButton* toolbarButton(const QString& id) const;
    QToolButton* pageButton(const QString& id) const;
    QAction* menuAction(const QString& id) const;

signals:
    // The operator answered the exit question with OK; the program ends once the handlers return.
    void exitConfirmed();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* buildToolbar();
    QWidget* buildLeftPanel();
    QWidget* buildMainArea();
    void buildMenu();
    void buildStatusBar();
    void installActions();

    App& m_app;
    QList<QLabel*> m_panels;
    bool m_exiting = false;
    NavigationPicture* m_navigation = nullptr;
    QStackedWidget* m_pages = nullptr;
    CustomerDesk* m_desk = nullptr;
    ConsultationPage* m_consultation = nullptr;
};
