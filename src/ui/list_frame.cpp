/*
 * Builds the tool bar, condition fields, grid and optional totals line of a list window from one
 * ListDescription, then turns what the user enters into filters and query openings. Control runs
 * from a button to a handler: the window's own callback, or the frame's print, export, close or
 * clear. filter() reads the built fields back into a Filter; searchPeriod() hands it to the query
 * as its read filter before openPeriod() sets the two date parameters and opens. The query is
 * borrowed, so filters, sorting and parameters set here stay on it until they are replaced or
 * release() resets them. The fields are built once, in the constructor, and found later by object
 * name.
 */
#include "list_frame.h"
#include "change_watch.h"
#include "db/db_error.h"
#include "db/period.h"
#include "fields.h"
#include "messages.h"
#include "print/TQorinPreview.h"
#include "print/exporter.h"
#include "tool_bar.h"
#include "window_geometry.h"
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The base of the other factories: they call it and then change the kind and what differs. Widths
// and the reset entry keep their defaults, to be set by chaining width(), atLeast() or resetTo()
// on the result.
ListCondition ListCondition::contains(
    const QString& objectName, const QString& caption, const QStringList& columns, ListCell cell)
{
    ListCondition c;
    c.kind = Contains;
    c.objectName = objectName;
    c.caption = caption;
    c.columns = columns;
    c.cell = cell;
    return c;
}

ListCondition ListCondition::equals(
    const QString& objectName, const QString& caption, const QString& column, ListCell cell)
{
    ListCondition c = contains(objectName, caption, { column }, cell);
    c.kind = Equals;
    return c;
}

// The order of `items` matters: filter() takes index 0 as no condition, so the first entry must be
// the one that stands for everything.
ListCondition ListCondition::choice(const QString& objectName, const QString& caption, const QString& column,
    const QStringList& items, ListCell cell)
{
    ListCondition c = contains(objectName, caption, { column }, cell);
    c.kind = Choice;
    c.items = items;
    return c;
}

ListCondition ListCondition::period(const QString& fromName, const QString& toName, const QString& caption,
    const QString& column, ListCell cell)
{
    // An empty column name becomes an empty list, not a list holding one empty string: filter()
    // skips a condition by columns.isEmpty() and would otherwise filter on a column without a
    // name.
    ListCondition c
        = contains(fromName, caption, column.isEmpty() ? QStringList() : QStringList { column }, cell);
    c.kind = Period;
    c.toObjectName = toName;
    return c;
}

ListCondition ListCondition::flag(const QString& objectName, const QString& caption,
    std::function<void(Filter&)> whenChecked, ListCell cell)
{
    // A flag has no columns; its effect comes from `whenChecked` alone, which filter() calls
    // before it looks at columns.
    ListCondition c = contains(objectName, caption, {}, cell);
    c.kind = Flag;
    c.whenChecked = std::move(whenChecked);
    return c;
}

// The names "from" and "to" are the defaults of setThisMonth(), openPeriod() and searchPeriod(),
// so a window with this condition can call them, and search() or reload(), without arguments.
ListCondition ListCondition::ownPeriod(const QString& caption, ListCell cell)
{
    return period(QStringLiteral("from"), QStringLiteral("to"), caption, QString(), cell);
}

QList<ListTool> ListTool::records(const QString& addCaption, std::function<void()> add,
    std::function<void()> modify, std::function<void()> remove, const QString& modifyName)
{
    // The add button is named by what it adds ("请假"): its key is given, not read from the caption.
    return { { QStringLiteral("add"), addCaption, QStyle::SP_FileDialogNewFolder, std::move(add), Run,
                 QKeySequence(Qt::CTRL | Qt::Key_N) },
        { modifyName, QStringLiteral("修改"), QStyle::SP_FileDialogContentsView, std::move(modify) },
        { QStringLiteral("delete"), QStringLiteral("删除"), QStyle::SP_TrashIcon, std::move(remove) },
        print(), exportList(), close() };
}

ListTool ListTool::print(const QString& objectName)
{
    return { objectName, QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView, {}, Print };
}

ListTool ListTool::exportList(const QString& objectName)
{
    return { objectName, QStringLiteral("导出"), QStyle::SP_DialogSaveButton, {}, Export };
}

ListTool ListTool::close(const QString& objectName)
{
    return { objectName, QStringLiteral("退出"), QStyle::SP_DialogCloseButton, {}, Close };
}

ListFrame::ListFrame(QWidget& window, Query& query, Messages& messages, ListDescription description)
    : QObject(&window)
    , m_window(window)
    , m_query(query)
    , m_messages(messages)
    , m_d(std::move(description))
{
    // The parts are built from m_d, which is const: handlers and m_built keep references and
    // pointers to its elements, and these stay valid because the lists are never changed after
    // this.
    if (!m_d.tools.isEmpty())
        m_toolBar = buildToolBar();
    if (!m_d.conditions.isEmpty() || m_d.search || m_d.clear)
        buildConditions();
    m_dataGrid = new DataGrid(&window);
    m_dataGrid->setObjectName(m_d.gridName);
    m_dataGrid->setQuery(&query);
    m_dataGrid->setColumns(m_d.columns);
    if (m_d.activate)
        connect(m_dataGrid, &DataGrid::rowActivated, this, [this](int) { m_d.activate(); });
    if (m_d.totals) {
        m_totals = new TotalsLine(&window);
        m_totals->setQuery(&query);
        // The report's layout is asked for once the list is open: its texts may read the window.
        connect(&query, &Query::reset, this, [this] {
            // A reset while the query is closed leaves the flag unset, so the choice waits for the
            // first reset with an open list. After that the sums stay the same for the life of the
            // frame.
            if (!m_sumsChosen && m_query.isOpen()) {
                m_sumsChosen = true;
                m_totals->setSums(totalSums());
            }
        });
    }
    // QDialog emits finished() for accept and reject alike, so either way of closing releases the
    // query. For a window that is not a dialog nothing is connected here, and release() has to be
    // called by its owner.
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        connect(dialog, &QDialog::finished, this, &ListFrame::release);
}

// The window must not have a layout yet, as Qt does not replace an existing one.
void ListFrame::fillWindow(QSize size)
{
    auto* lay = new QVBoxLayout(&m_window);
    lay->setContentsMargins(4, 4, 4, 4);
    addTo(*lay);
    setOpeningSize(&m_window, size);
}

void ListFrame::reloadOn(ChangeHub& hub, const QList<Subject>& subjects)
{
    new ChangeWatch(
        hub, m_window, ChangeWatch::WhileHidden::Drop, [this, subjects](const ChangeList& changes) {
            if (!m_query.isOpen())
                return;
            // Returns at the first subject touched, so a batch of changes that touches several
            // subjects opens the query once, not once per subject.
            for (Subject s : subjects)
                if (touches(changes, s)) {
                    reload();
                    return;
                }
        });
}

QToolBar* ListFrame::buildToolBar()
{
    QToolBar* bar = newWindowToolBar(&m_window);
    for (const ListTool& t : m_d.tools) {
        // `t` is captured by reference to the element in m_d.tools, not to a copy on the stack, so
        // it is still valid when the button is pressed.
        QAction* a = addToolButton(bar, t.objectName, t.caption, t.icon, [this, &t] { runTool(t); });
        if (!t.key.isEmpty())
            giveShortcut(a, m_window, t.key);
        // One entry is added per tool, so an index in m_toolButtons is the same index in
        // m_d.tools.
        m_toolButtons.append(qobject_cast<QToolButton*>(bar->widgetForAction(a)));
    }
    return bar;
}

void ListFrame::runTool(const ListTool& tool)
{
    switch (tool.kind) {
    case ListTool::Run:
        if (tool.run)
            tool.run();
        break;
    case ListTool::Print:
        print();
        break;
    case ListTool::Export:
        exportList();
        break;
    case ListTool::Close:
        // A dialog is rejected rather than just closed so that finished() is emitted and release()
        // runs.
        if (auto* dialog = qobject_cast<QDialog*>(&m_window))
            dialog->reject();
        else
            m_window.close();
        break;
    }
}

void ListFrame::buildConditions()
{
    QWidget* box = m_d.conditionTitle.isEmpty() ? new QWidget(&m_window)
                                                : new QGroupBox(m_d.conditionTitle, &m_window);
    box->setObjectName(m_d.conditionBoxName);
    m_box = box;
    m_grid = new QGridLayout(box);
    if (m_d.conditionTitle.isEmpty())
        m_grid->setContentsMargins(0, 0, 0, 0);

    QList<QWidget*> fields;
    auto place = [](QWidget* w, const ListCondition& c) {
        if (c.fixedWidth > 0)
            w->setFixedWidth(c.fixedWidth);
        if (c.minimumWidth > 0)
            w->setMinimumWidth(c.minimumWidth);
    };
    for (const ListCondition& c : m_d.conditions) {
        // The widget class made for each kind is what filter() and clear() later static_cast to; a
        // new kind or another widget must be changed in all three places.
        Built b { &c, nullptr, nullptr };
        const ListCell& at = c.cell;
        switch (c.kind) {
        case ListCondition::Contains:
        case ListCondition::Equals:
            b.field = new QLineEdit(box);
            break;
        case ListCondition::Choice: {
            auto* combo = new LookupCombo(box);
            combo->addItems(c.items);
            b.field = combo;
            break;
        }
        case ListCondition::Period:
            b.field = new DateField(box);
            b.to = new DateField(box);
            break;
        case ListCondition::Flag:
            b.field = new QCheckBox(c.caption, box);
            break;
        }
        b.field->setObjectName(c.objectName);
        place(b.field, c);
        // Names must be unique among the conditions, both dates of a period included: a second
        // insert under the same name replaces the first, and field() would then find the later
        // widget alone.
        m_fields.insert(c.objectName, b.field);
        fields.append(b.field);
        if (b.to) {
            b.to->setObjectName(c.toObjectName);
            place(b.to, c);
            m_fields.insert(c.toObjectName, b.to);
            fields.append(b.to);
            auto* h = new QHBoxLayout;
            // With a fixed width the dates take no stretch and a trailing stretch keeps them
            // together at the left; otherwise the two dates share the cell's width equally.
            const int stretch = c.fixedWidth > 0 ? 0 : 1;
            h->addWidget(b.field, stretch);
            // The second date is named by its own caption; its description tells which period.
            auto* to = new QLabel(QStringLiteral("至"), box);
            to->setBuddy(b.to);
            b.to->setAccessibleName(to->text());
            // 0xFF1A is the full-width colon: the caption "上工：" is announced as "上工".
            b.to->setAccessibleDescription(QString(c.caption).remove(QChar(0xFF1A)).trimmed());
            h->addWidget(to);
            h->addWidget(b.to, stretch);
            if (c.fixedWidth > 0)
                h->addStretch();
            m_grid->addLayout(h, at.row, at.column, 1, at.columnSpan);
        } else {
            m_grid->addWidget(b.field, at.row, at.column, 1, at.columnSpan);
        }
        if (c.kind != ListCondition::Flag && !c.caption.isEmpty()) {
            auto* label = new QLabel(c.caption, box);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setBuddy(b.field);
            // Named here as well: list pages inside the main window are not named when shown.
            b.field->setAccessibleName(QString(c.caption).remove(QChar(0xFF1A)).trimmed());
            // The label takes the column before the field, so a captioned condition needs a cell
            // column of at least 1. A flag gets no label because its check box shows the caption
            // itself.
            m_grid->addWidget(label, at.row, at.column - 1);
        }
        m_built.append(b);
    }
    auto button = [this, box](const ListButton& d) {
        auto* b = new QPushButton(d.caption, box);
        b->setObjectName(d.objectName);
        // Push buttons in a dialog are auto-default, so Enter in a line edit could press one of
        // them, the clear button for instance. Enter is left to installEnterRunsSearch().
        b->setAutoDefault(false);
        m_grid->addWidget(b, d.cell.row, d.cell.column, 1, d.cell.columnSpan);
        return b;
    };
    if (m_d.clear) {
        m_clear = button(*m_d.clear);
        connect(m_clear, &QPushButton::clicked, this, [this] {
            // A window's own `run` replaces the default entirely; it has to call clear() itself if
            // the fields should be emptied too.
            if (m_d.clear->run)
                m_d.clear->run();
            else
                clear();
        });
    }
    if (m_d.search) {
        m_search = button(*m_d.search);
        connect(m_search, &QPushButton::clicked, this, [this] {
            if (m_d.search->run)
                m_d.search->run();
        });
        installEnterRunsSearch(fields, m_search);
        // F5 runs the search from anywhere in the window, as Enter does in a condition.
        auto* run = new QAction(m_d.search->caption, m_search);
        // Going through click() keeps F5 and the button in step: a disabled button ignores both.
        connect(run, &QAction::triggered, m_search, &QPushButton::click);
        giveShortcut(run, m_window, QKeySequence(Qt::Key_F5));
        m_search->setToolTip(run->toolTip());
        m_search->setProperty("keyGiven", true);
    }
    giveFindKey(m_window, fields);
    for (const auto& [column, stretch] : m_d.columnStretches)
        m_grid->setColumnStretch(column, stretch);
}

void ListFrame::addTo(QBoxLayout& layout)
{
    if (m_toolBar)
        layout.addWidget(m_toolBar);
    if (m_box)
        layout.addWidget(m_box);
    layout.addWidget(m_dataGrid, 1);
    if (m_totals)
        layout.addWidget(m_totals);
}

QList<TotalsLine::Sum> ListFrame::totalSums() const
{
    // Tests whether the list was given, not whether it holds anything, so an empty list ends the
    // choice here instead of falling through to the report or the money columns.
    if (m_d.totalSums)
        return *m_d.totalSums;
    if (m_d.report)
        if (QList<TotalsLine::Sum> sums = TotalsLine::sumsOf(m_d.report()); !sums.isEmpty())
            return sums;
    QList<TotalsLine::Sum> sums;
    for (const auto& c : m_d.columns)
        if (c.format == GridColumn::Money)
            sums.append({ c.field, ReportFormat::Money });
    return sums;
}

QList<QWidget*> ListFrame::textFields() const
{
    QList<QWidget*> out;
    for (const Built& b : m_built)
        if (qobject_cast<QLineEdit*>(b.field))
            out.append(b.field);
    return out;
}

// Reads the widgets at the moment of the call and changes neither them nor the query; the caller
// decides whether the result filters rows in memory or as they are read.
Filter ListFrame::filter() const
{
    Filter f;
    for (const Built& b : m_built) {
        const ListCondition& c = *b.condition;
        // Flags come first because they have no columns and the next test would skip them.
        if (c.kind == ListCondition::Flag) {
            if (static_cast<QCheckBox*>(b.field)->isChecked() && c.whenChecked)
                c.whenChecked(f);
            continue;
        }
        // A field without columns, such as the dates of ownPeriod(), adds nothing here; those
        // dates reach the query as parameters in openPeriod().
        if (c.columns.isEmpty())
            continue;
        switch (c.kind) {
        case ListCondition::Contains:
        case ListCondition::Equals: {
            const QString t = static_cast<QLineEdit*>(b.field)->text().trimmed();
            if (t.isEmpty())
                break;
            if (c.kind == ListCondition::Equals)
                f.equals(c.columns.first(), t);
            else if (c.columns.size() == 1)
                f.contains(c.columns.first(), t);
            else
                f.anyContains(c.columns, t);
            break;
        }
        case ListCondition::Choice:
            // Index 0 is the entry for everything and -1 an empty drop-down; neither adds a
            // condition. With "所有", "上工", "下工" and index 2, the column must equal "下工". The text
            // is compared, so a refilled drop-down works as long as its first entry keeps that
            // meaning.
            if (auto* combo = static_cast<QComboBox*>(b.field); combo->currentIndex() > 0)
                f.equals(c.columns.first(), combo->currentText());
            break;
        case ListCondition::Period:
            f.period(c.columns.first(), static_cast<DateField*>(b.field)->dateValue(),
                static_cast<DateField*>(b.to)->dateValue());
            break;
        case ListCondition::Flag:
            break;
        }
    }
    return f;
}

// Touches the fields alone; filters already on the query stay until clearConditions() or another
// search. A drop-down whose reset entry is not 0 still yields a condition from filter()
// afterwards.
void ListFrame::clear()
{
    for (const Built& b : m_built) {
        switch (b.condition->kind) {
        case ListCondition::Contains:
        case ListCondition::Equals:
            static_cast<QLineEdit*>(b.field)->clear();
            break;
        case ListCondition::Choice: {
            auto* combo = static_cast<QComboBox*>(b.field);
            const int reset = b.condition->resetIndex;
            // A refilled drop-down may be shorter than the reset index. Reset 2 with three entries
            // selects 2, with one entry it falls back to 0, and with none to -1.
            combo->setCurrentIndex(reset < combo->count() ? reset : (combo->count() > 0 ? 0 : -1));
            break;
        }
        case ListCondition::Period:
            static_cast<DateField*>(b.field)->setEmpty();
            static_cast<DateField*>(b.to)->setEmpty();
            break;
        case ListCondition::Flag:
            static_cast<QCheckBox*>(b.field)->setChecked(false);
            break;
        }
    }
}

TQorinPreview* ListFrame::print()
{
    // Runs before the open test, so a callback that opens or completes the list is taken into
    // account.
    if (m_d.beforeOutput)
        m_d.beforeOutput();
    if (!m_query.isOpen() || !m_d.report)
        return nullptr;
    return TQorinPreview::open(m_d.report(), m_query, m_messages, &m_window);
}

bool ListFrame::exportList(const QString& path)
{
    if (m_d.beforeOutput)
        m_d.beforeOutput();
    if (!m_query.isOpen())
        return false;
    // Without a path the grid's own export asks for the file, and an empty result counts as not
    // exported. With a path the file is written without asking, and a failure is shown here.
    if (path.isEmpty())
        return !exporter::exportGridAs(*m_dataGrid, m_messages, &m_window, m_d.exportName).isEmpty();
    QString error;
    if (!exporter::exportList(m_query, exporter::columnsOf(*m_dataGrid), path, &error)) {
        m_messages.error(error, &m_window);
        return false;
    }
    return true;
}

void ListFrame::setThisMonth(const QString& fromName, const QString& toName)
{
    // Read once, so both dates agree even around midnight: on the 17th the period runs from the
    // 1st to the 17th.
    const QDate today = QDate::currentDate();
    field<DateField>(fromName)->setDateValue(QDate(today.year(), today.month(), 1));
    field<DateField>(toName)->setDateValue(today);
}

// Both names must belong to date fields of the description, because the result of field() is used
// without a null test. The query's filters are left as they are.
bool ListFrame::openPeriod(const QString& fromName, const QString& toName)
{
    const QDate from = field<DateField>(fromName)->dateValue();
    const QDate to = field<DateField>(toName)->dateValue();
    // The statements compare date(column) with date(:time1) and date(:time2): the bounds' day counts.
    const PeriodBounds b = periodBounds(from, to, StoredAs::Date);
    try {
        // The new bounds are set between closing and opening, so the statement runs with both. If
        // an engine error stops this, the opened dates below keep their previous values.
        m_query.close();
        m_query.setParam(QStringLiteral("time1"), b.from);
        m_query.setParam(QStringLiteral("time2"), b.to);
        m_query.open();
    } catch (const DbError& e) {
        m_messages.error(e.engineText(), &m_window);
        return false;
    }
    m_openedFrom = from;
    m_openedTo = to;
    return true;
}

bool ListFrame::searchPeriod(const QString& fromName, const QString& toName)
{
    m_query.clearFilter();
    // Set before opening because it acts while rows are read. The in-memory filter is dropped
    // first so that it does not narrow the result further.
    m_query.setReadFilter(filter());
    return openPeriod(fromName, toName);
}

void ListFrame::clearConditions()
{
    m_query.clearFilter();
    m_query.setReadFilter(Filter());
}

bool ListFrame::openThisMonth()
{
    // clear() empties the dates as well, so it must come before setThisMonth(). clearConditions()
    // then removes a read filter left by an earlier search, which openPeriod() would otherwise
    // apply again.
    clear();
    setThisMonth();
    clearConditions();
    if (!openPeriod())
        return false;
    m_dataGrid->applyLayout();
    return true;
}

bool ListFrame::search()
{
    if (!searchPeriod())
        return false;
    m_dataGrid->applyLayout();
    return true;
}

// Conditions typed since the last search are not applied, since the read filter stays as it was;
// the dates, however, are taken from the fields as they stand now.
bool ListFrame::reload()
{
    if (!openPeriod())
        return false;
    m_dataGrid->applyLayout();
    return true;
}

bool ListFrame::hasCurrentRow() const
{
    // The open test comes first so that the row state is asked of an open query alone.
    return m_query.isOpen() && !m_query.isEmpty() && !m_query.eof();
}

void ListFrame::removeCurrent(
    const QString& question, const std::function<void(const Query&)>& remove, Messages::Kind engineError)
{
    if (!hasCurrentRow() || !m_messages.question(question, {}, &m_window))
        return;
    try {
        // The query stands on the row to remove, and `remove` reads its key from there. The list
        // is not opened again here; that is left to the caller or to reloadOn().
        remove(m_query);
    } catch (const DbError& e) {
        m_messages.show(engineError, e.engineText(), {}, &m_window);
    }
}

void ListFrame::release()
{
    m_query.clearFilter();
    m_query.close();
    // The next opening lists in the statement's order again.
    m_query.clearSort();
    // Without this the next openPeriod() on the same query would still leave out rows by the
    // conditions of the closed window.
    m_query.setReadFilter(Filter());
}
