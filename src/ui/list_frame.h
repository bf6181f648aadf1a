#pragma once
#include "db/change.h"
#include "db/filter.h"
#include "print/report_layout.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/totals_line.h"
#include <QDate>
#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QStyle>
#include <functional>
#include <optional>

class ChangeHub;
class QBoxLayout;
class QGridLayout;
class QPushButton;
class QToolBar;
class QToolButton;
class Query;
class TQorinPreview;

// The frame of a list window (archives, queries, statistics): a tool bar, a condition box and the
// grid of one query, built from a small description. The window keeps its own handlers and lays
// the parts out (addTo() puts them one under the other).
//
//     ListDescription d;
//     d.conditionTitle = QStringLiteral("查询条件");
//     d.conditions = {
//         ListCondition::choice("status", "状态：", "状态", { "所有", "上工", "下工" }, { 0, 1 }),
//         ListCondition::contains("name", "姓名：", { "姓名" }, { 0, 3 }),
//         ListCondition::period("startFrom", "startTo", "上工：", "上工日期", { 1, 1, 3 }),
//         ListCondition::flag("due", "续费到期", [](Filter& f) { f.period("提醒日期", {},
//         QDate::currentDate()); },
//             { 0, 4 }),
//     };
//     d.search = ListButton { "query", "条件查询", { 0, 5 }, [this] { applyConditions(); } };
//     d.clear = ListButton { "clear", "清除条件", { 1, 5 } };
//     d.tools = { ListTool::print(), ListTool::exportList(), ListTool::close("quit"),
//         ListTool { "add", "增加", QStyle::SP_FileDialogNewFolder, [this] { add(); } } };
//     d.columns = { { "合同号", 70 }, { "姓名", 80 } };
//     d.exportName = QStringLiteral("客户资料");
//     d.report = [] { return SomeReportForm::layout(); };
//     m_frame = new ListFrame(*this, app.dm().ADODS_khxx, app.messages(), std::move(d));
//     m_frame->addTo(*new QVBoxLayout(this));
//     ...
//     void applyConditions() { query.setFilter(m_frame->filter()); m_frame->grid()->applyLayout(); }
//
// Texts typed into conditions are always values, never syntax. Enter in a condition runs the search
// button; the clear button empties the conditions (the list stays as it is until the next search).
// When the window is a dialog, closing it drops the query's filter and closes the query.

// The cell of a condition's field in the condition grid; its caption goes in the column before.
struct ListCell {
    int row = 0;
    int column = 1;
    int columnSpan = 1;
};

struct ListCondition {
    enum Kind {
        Contains, // a line edit: one of `columns` holds the trimmed text as a plain substring
        Equals, // a line edit: the first column equals the trimmed text (letter case aside)
        Choice, // a drop-down: the first column equals the entry; the first entry ("所有") is no condition
        Period, // two date fields "from 至 to": both end days included, an empty end leaves that side open
        Flag, // a check box: when ticked, `whenChecked` adds its condition
    };
    Kind kind = Contains;
    QString objectName; // the field's (a period's first date)
    QString caption; // the label before the field; a flag's own text
    QStringList columns; // none: the field filters nothing (the window reads it, e.g. for parameters)
    ListCell cell;
    QStringList items; // Choice: initial entries (a window may refill the drop-down, e.g. from a list)
    int resetIndex = 0; // Choice: the entry the conditions are cleared to
    QString toObjectName; // Period: the second date
    std::function<void(Filter&)> whenChecked; // Flag
    int fixedWidth = 0; // of the field (of each date of a period); 0: as the layout gives
    int minimumWidth = 0;

    static ListCondition contains(
        const QString& objectName, const QString& caption, const QStringList& columns, ListCell cell);
    static ListCondition equals(
        const QString& objectName, const QString& caption, const QString& column, ListCell cell);
    static ListCondition choice(const QString& objectName, const QString& caption, const QString& column,
        const QStringList& items, ListCell cell);
    static ListCondition period(const QString& fromName, const QString& toName, const QString& caption,
        const QString& column, ListCell cell);
    static ListCondition flag(const QString& objectName, const QString& caption,
        std::function<void(Filter&)> whenChecked, ListCell cell);
    // The dates "from" and "to" of a query that takes its period as parameters (openPeriod()): they
    // filter nothing in memory.
    static ListCondition ownPeriod(const QString& caption, ListCell cell = { 0, 1, 3 });

    ListCondition& resetTo(int index)
    {
        resetIndex = index;
        return *this;
    }
    ListCondition& width(int fixed)
    {
        fixedWidth = fixed;
        return *this;
    }
    ListCondition& atLeast(int minimum)
    {
        minimumWidth = minimum;
        return *this;
    }
};

// A push button of the condition box; `run` empty on the clear button means "clear the conditions".
struct ListButton {
    QString objectName;
    QString caption;
    ListCell cell;
    std::function<void()> run {};
};

// A button of the tool bar. print(), exportList() and close() are the frame's own.
struct ListTool {
    enum Kind { Run, Print, Export, Close };
    QString objectName;
    QString caption;
    QStyle::StandardPixmap icon = QStyle::SP_FileIcon;
    std::function<void()> run {};
    Kind kind = Run;
    QKeySequence key {}; // none: the usual key of its caption (usualToolKey())

    static ListTool print(const QString& objectName = QStringLiteral("print")); // "打印"
    static ListTool exportList(const QString& objectName = QStringLiteral("export")); // "导出"
    static ListTool close(const QString& objectName = QStringLiteral("quit")); // "退出"
    // The tools of a list of records with their editor: `addCaption` ("请假", "奖惩", …), "修改",
    // "删除", then print, export and close.
    static QList<ListTool> records(const QString& addCaption, std::function<void()> add,
        std::function<void()> modify, std::function<void()> remove,
        const QString& modifyName = QStringLiteral("modify"));
};

struct ListDescription {
    QString conditionTitle; // the condition box's title; empty: the conditions without a box
    QString conditionBoxName = QStringLiteral("conditions");
    QList<ListCondition> conditions;
    QList<std::pair<int, int>> columnStretches; // condition grid column, stretch
    std::optional<ListButton> search;
    std::optional<ListButton> clear;
    QList<ListTool> tools; // none: no tool bar
    QString gridName = QStringLiteral("grid");
    QList<GridColumn> columns;
    QString exportName; // the file name "导出" suggests
    std::function<ReportLayout()> report; // the layout "打印" previews
    std::function<void()> activate; // a double-click or Enter on a row (e.g. "修改")
    // Run before "打印" and "导出" read the rows (a list filled after it shows completes itself).
    std::function<void()> beforeOutput;
    // A line under the grid with the rows listed and the sums over exactly those rows, kept up to
    // date as the rows or the filter change (TotalsLine). Summed: `totalSums` when given (none:
    // the count alone), else the columns the report sums when it sums any, else the grid's amount
    // columns.
    bool totals = false;
    std::optional<QList<TotalsLine::Sum>> totalSums;
};

class ListFrame : public QObject {
    Q_OBJECT
public:
    ListFrame(QWidget& window, Query& query, Messages& messages, ListDescription description);

    // Adds the tool bar, the condition box and the grid (taking the room left) to `layout`.
    void addTo(QBoxLayout& layout);
    // The frame as the whole window: its parts one under the other with small margins, the window
    // opening at `size` and resizable from there.
    void fillWindow(QSize size);
    // Opens the period again (and lays the grid out) when a change of one of `subjects` is noted
    // while the window is shown with its list open; changes while it is hidden are dropped (it
    // opens afresh).
    void reloadOn(ChangeHub& hub, const QList<Subject>& subjects);

    QToolBar* toolBar() const { return m_toolBar; }
    QWidget* conditionBox() const { return m_box; }
    QGridLayout* conditionGrid() const { return m_grid; }
    DataGrid* grid() const { return m_dataGrid; }
    TotalsLine* totalsLine() const { return m_totals; } // null without totals
    QPushButton* searchButton() const { return m_search; }
    QPushButton* clearButton() const { return m_clear; }
    const QList<QToolButton*>& toolButtons() const { return m_toolButtons; }
    Query& query() const { return m_query; }

    // A condition's field by object name, e.g. field<DateField>("startFrom"); null when absent.
    template <class W> W* field(const QString& objectName) const
    {
        return qobject_cast<W*>(m_fields.value(objectName));
    }
    // The line edits of the conditions (for the preferred input method).
    QList<QWidget*> textFields() const;

    // The filled conditions as a filter, in the order described.
    Filter filter() const;
    // Empties the texts and dates, unticks the flags, sets each drop-down to its reset entry.
    void clear();

    // For a query that takes its period as :time1/:time2: sets the period of the dates `fromName` and
    // `toName` to the first of this month up to today, or opens the query for the period they hold
    // (both end days included, an empty end open). openPeriod() shows the engine's text and returns
    // false when the query cannot be opened; openedFrom()/openedTo() are the dates last opened for.
    void setThisMonth(
        const QString& fromName = QStringLiteral("from"), const QString& toName = QStringLiteral("to"));
    bool openPeriod(
        const QString& fromName = QStringLiteral("from"), const QString& toName = QStringLiteral("to"));
    // "查询" of a statistics list: opens the period keeping only the rows that meet the conditions
    // (applied while the rows are read, so the rows left out are neither held nor sorted); the
    // conditions stay in force when the list is opened again. openPeriod() after clearConditions()
    // lists the whole period again.
    bool searchPeriod(
        const QString& fromName = QStringLiteral("from"), const QString& toName = QStringLiteral("to"));
    void clearConditions();
    // The opening from the main window: conditions cleared, this month up to today, the grid laid
    // out. False when the query cannot be opened (the engine's text was shown).
    bool openThisMonth();
    // searchPeriod() and openPeriod() with the grid laid out again.
    bool search();
    bool reload();
    QDate openedFrom() const { return m_openedFrom; }
    QDate openedTo() const { return m_openedTo; }

    // "打印": previews the report over the list; null when the list is not open or there is no report.
    TQorinPreview* print();
    // "导出": the listed rows and visible columns; asks for the file when `path` is empty.
    bool exportList(const QString& path = QString());
    // Drops the filter and closes the query (when the window closes).
    void release();

    // The list is open and has a current row.
    bool hasCurrentRow() const;
    // "删除" of a record list: with a current row, asks `question` and runs the operation `remove`
    // for that row; an engine error is shown with the engine's text (as `engineError`).
    void removeCurrent(const QString& question, const std::function<void(const Query&)>& remove,
        Messages::Kind engineError = Messages::Error);

private:
    struct Built {
        const ListCondition* condition;
        QWidget* field;
        QWidget* to; // Period
    };
    void buildConditions();
    QToolBar* buildToolBar();
    void runTool(const ListTool& tool);
    QList<TotalsLine::Sum> totalSums() const;

    QWidget& m_window;
    Query& m_query;
    Messages& m_messages;
    const ListDescription m_d;
    QToolBar* m_toolBar = nullptr;
    QWidget* m_box = nullptr;
    QGridLayout* m_grid = nullptr;
    DataGrid* m_dataGrid = nullptr;
    TotalsLine* m_totals = nullptr;
    bool m_sumsChosen = false;
    QPushButton* m_search = nullptr;
    QPushButton* m_clear = nullptr;
    QList<QToolButton*> m_toolButtons;
    QList<Built> m_built;
    QHash<QString, QWidget*> m_fields;
    QDate m_openedFrom;
    QDate m_openedTo;
};
