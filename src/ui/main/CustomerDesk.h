#pragma once
#include "app/desk.h"
#include "db/change.h"
#include "desk_summary.h"
#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

class App;
class DataGrid;
class Query;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TQorinPreview;

// "上工管理": page 1 of the main window. The operator finds a customer, chooses it from the floating
// customer list and sees its summary and seven tabs; the tab buttons act on the chosen customer.
class CustomerDesk : public QWidget, public Desk {
    Q_OBJECT
public:
    explicit CustomerDesk(App& app, QWidget* parent = nullptr);

    // The chosen customer; empty contract number when none is chosen.
    const ChosenCustomer& chosen() const override { return m_chosen; }
    QString chosenName() const override;
    QWidget* widget() override { return this; }
    // Refuses with "请首先选择客户！" when no customer is chosen and, when mustBeActive, with
    // "客户已下工，不能再进行此项操作！" when the chosen customer is settled.
    bool requireCustomer(bool mustBeActive);
    // Forgets the chosen customer: empty summary and notes, empty tab grids.
    void clearCustomer();
    // Re-reads the chosen customer's summary and remembered values after another window changed it
    // (the notes being typed are left alone); forgets the customer when it no longer exists.
    void reloadChosen();
    // Re-reads the tab grids for the chosen customer (the empty key when none is chosen).
    void reopenDetails();
    void reopenDetail(Tab tab);
    DataGrid* detailGrid(Tab tab) const;
    // "打印" and "导出" of a tab: the rows it shows. The export asks for the file when `path` is empty.
    TQorinPreview* printDetail(Tab tab);
    bool exportDetail(Tab tab, const QString& path = QString());
    Query& detailQuery(Tab tab) const override;

    // What a desk command (main_commands.h, deskCommands) does once its check and the customer
    // requirement passed. Commands without an action stop there.
    void setCommandAction(const QString& id, std::function<void()> action) override;
    void runCommand(const QString& id);

    // The customer list.
    void browseCustomers(); // "浏览客户"
    void chooseCustomer() override; // "确定" or a double-click on the list
    void cancelList(); // "取消"
    bool isListShown() const;
    void saveNotes(); // "保存" on "备注信息"

    QLineEdit* searchField() const { return m_search; }
    QLineEdit* listSearchField() const { return m_listSearch; }
    DataGrid* listGrid() const { return m_list; }
    QFrame* listPanel() const { return m_panel; }
    QPlainTextEdit* notesField() const { return m_notes; }
    QTabWidget* tabs() const { return m_tabs; }
    // The value label of a summary caption, e.g. "客户状态：".
    QLabel* summaryValue(const QString& caption) const { return m_summary.value(caption); }
    // Buttons by object name: "desk_<command id>", "browseCustomers", "addCustomer", "clearCustomer",
    // "saveNotes", "chooseCustomer", "cancelList".
    QPushButton* button(const QString& objectName) const;

signals:
    // "添加客户": the same command as the toolbar's "客户登记".
    void addCustomerRequested();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // A caregiver started work with the chosen customer: the desk remembers that caregiver's number
    // and name and shows the name as "护理员：" until another customer is chosen. The customer row
    // keeps the caregiver it was registered with.
    void caregiverStarted(const QString& number, const QString& name);
    // After a placement changed: the newest placement at work names the caregiver the desk remembers.
    void followCaregiverAtWork();
    QWidget* buildSearchLine();
    QWidget* buildSummary();
    QWidget* buildTabs();
    void buildListPanel();
    QPushButton* commandButton(const QString& id, const QString& caption, QWidget* parent);
    void showSummary(const DeskSummary& s);
    // Re-reads the summary and the tabs of the chosen customer that a commit changed.
    void applyChanges(const ChangeList& changes);
    void searchChanged(const QString& text);
    void listSearchChanged(const QString& text);
    void showPanel();
    void hidePanel();
    void placePanel();
    Query& customers() const;
    void guarded(const std::function<void()>& f);

    App& m_app;
    ChosenCustomer m_chosen;
    struct Caregiver {
        QString number, name;
    };
    std::optional<Caregiver> m_startedCaregiver; // the last one started with the chosen customer
    QLineEdit* m_search = nullptr;
    QLineEdit* m_listSearch = nullptr;
    QWidget* m_searchLine = nullptr;
    QHash<QString, QLabel*> m_summary;
    QTabWidget* m_tabs = nullptr;
    QList<DataGrid*> m_grids;
    QPlainTextEdit* m_notes = nullptr;
    QFrame* m_panel = nullptr;
    DataGrid* m_list = nullptr;
    QHash<QString, std::function<void()>> m_actions;
    bool m_refreshQueued = false;
};
