/*
 * Shows the settings dialog: two price lists, a set of lookup lists behind one shared grid, and a
 * start-up reminder switch. The grids work directly on the data module's queries, which
 * openFromMain opens before the dialog runs and done closes when it ends. Adding and modifying go
 * to separate editor windows, deleting goes through deleteCurrent; the rows are not touched here
 * afterwards, because the change watch calls reload, which reopens the lists concerned. The
 * position in m_list ties together the tree, the list grid and the entry operations, so it must
 * stay a valid lookup position.
 */
#include "TxtszForm.h"
#include "ThljbszForm.h"
#include "TsjzdsForm.h"
#include "TtsfyszForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "print/grid_report.h"
#include "settings_commands.h"
#include "system_settings.h"
#include "ui/change_watch.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/window_geometry.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The object name is the key by which button() finds the widget again when the constructor
// connects the signals. Auto-default is on for push buttons inside a QDialog; it is switched off
// so that Enter does not press one of them by accident.
QPushButton* newButton(QWidget* parent, const char* objectName, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoDefault(false);
    return b;
}

// A tab with its grid (or other content) above a row of buttons.
QWidget* newTab(QWidget* content, const QList<QPushButton*>& buttons)
{
    // The tab starts without a parent: QTabWidget takes it over in addTab, and the layout moves
    // the content and the buttons from the dialog into the tab.
    auto* tab = new QWidget;
    auto* lay = new QVBoxLayout(tab);
    lay->addWidget(content, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    lay->addLayout(row);
    return tab;
}
}

TxtszForm::TxtszForm(App& app)
    : m_app(app)
    , m_tabs(new QTabWidget(this))
    , m_categories(new DataGrid(this))
    , m_fees(new DataGrid(this))
    , m_tree(new QTreeWidget(this))
    , m_listGrid(new DataGrid(this))
    , m_reminder(new QCheckBox(QStringLiteral("软件启动时显示欠费客户提醒窗口"), this))
{
    setObjectName(QStringLiteral("TxtszForm"));
    setWindowTitle(QStringLiteral("系统设置"));
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_categories->setObjectName(QStringLiteral("categoryGrid"));
    m_fees->setObjectName(QStringLiteral("feeGrid"));
    m_tree->setObjectName(QStringLiteral("listTree"));
    m_listGrid->setObjectName(QStringLiteral("listGrid"));
    m_reminder->setObjectName(QStringLiteral("reminder"));

    // The grids get the addresses of the data module's own queries, the same objects that
    // openFromMain, reload and done open and close. No query is opened here; the constructor only
    // describes the columns.
    TvelmoraDMForm& dm = app.dm();
    const auto money = GridColumn::Money;
    m_categories->setQuery(&dm.ADODS_hllbxx);
    m_categories->setColumns(
        { { QStringLiteral("护理类别"), 150 }, { QStringLiteral("日护理费"), 100, money },
            { QStringLiteral("日管理费"), 100, money }, { QStringLiteral("说明"), 354 } });
    m_fees->setQuery(&dm.ADODS_tsfyxx);
    m_fees->setColumns({ { QStringLiteral("编码"), 100 }, { QStringLiteral("项目"), 150 },
        { QStringLiteral("价格"), 100, money }, { QStringLiteral("说明"), 354 } });

    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setFixedWidth(130);
    // The items follow the order of lookupListNames, so the index of a top-level item is also the
    // position that lookupQuery and m_list use. Sorting the tree would break this link.
    for (const QString& name : systemsettings::lookupListNames())
        m_tree->addTopLevelItem(new QTreeWidgetItem(QStringList(name)));
    // The list is chosen when the mouse button is released over it (and by the keyboard).
    connect(m_tree, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* item) { selectList(m_tree->indexOfTopLevelItem(item)); });
    // A double click can send both signals. That does no harm, since selecting the same list again
    // only binds and lays out the grid once more.
    connect(m_tree, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem* item) { selectList(m_tree->indexOfTopLevelItem(item)); });

    m_tabs->addTab(newTab(m_categories,
                       { newButton(this, "addCategory", QStringLiteral("增加标准")),
                           newButton(this, "modifyCategory", QStringLiteral("修改标准")),
                           newButton(this, "deleteCategory", QStringLiteral("删除标准")),
                           newButton(this, "printCategories", QStringLiteral("打印")),
                           newButton(this, "exportCategories", QStringLiteral("导出")) }),
        QStringLiteral("护理收费标准设置"));
    m_tabs->addTab(newTab(m_fees,
                       { newButton(this, "addFee", QStringLiteral("增加费用")),
                           newButton(this, "modifyFee", QStringLiteral("修改费用")),
                           newButton(this, "deleteFee", QStringLiteral("删除费用")),
                           newButton(this, "printFees", QStringLiteral("打印")),
                           newButton(this, "exportFees", QStringLiteral("导出")) }),
        QStringLiteral("特殊服务费设置"));
    // newTab takes a single content widget, so the tree and the list grid are put side by side in
    // one. Its margins are zero because the tab's own layout already adds some.
    auto* dictionary = new QWidget;
    auto* dictLay = new QHBoxLayout(dictionary);
    dictLay->setContentsMargins(0, 0, 0, 0);
    dictLay->addWidget(m_tree);
    dictLay->addWidget(m_listGrid, 1);
    m_tabs->addTab(newTab(dictionary,
                       { newButton(this, "addEntry", QStringLiteral("增加项目")),
                           newButton(this, "modifyEntry", QStringLiteral("修改项目")),
                           newButton(this, "deleteEntry", QStringLiteral("删除项目")),
                           newButton(this, "printEntries", QStringLiteral("打印")),
                           newButton(this, "exportEntries", QStringLiteral("导出")) }),
        QStringLiteral("数据字典"));
    auto* parameters = new QWidget;
    auto* paramLay = new QVBoxLayout(parameters);
    paramLay->addWidget(m_reminder);
    paramLay->addStretch();
    m_tabs->addTab(newTab(parameters,
                       { newButton(this, "saveParameters", QStringLiteral("保存")),
                           newButton(this, "close", QStringLiteral("关闭")) }),
        QStringLiteral("系统参数"));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(m_tabs);
    setOpeningSize(this, QSize(780, 500));

    // Each name must match one given to newButton above. For an unknown name button() returns
    // null, and the connection would not be made.
    const QList<std::pair<const char*, void (TxtszForm::*)()>> actions {
        { "addCategory", &TxtszForm::addCategory }, { "modifyCategory", &TxtszForm::modifyCategory },
        { "deleteCategory", &TxtszForm::deleteCategory }, { "addFee", &TxtszForm::addFee },
        { "modifyFee", &TxtszForm::modifyFee }, { "deleteFee", &TxtszForm::deleteFee },
        { "addEntry", &TxtszForm::addEntry }, { "modifyEntry", &TxtszForm::modifyEntry },
        { "deleteEntry", &TxtszForm::deleteEntry }, { "saveParameters", &TxtszForm::saveParameters }
    };
    for (const auto& [name, action] : actions)
        connect(button(QString::fromLatin1(name)), &QPushButton::clicked, this, action);
    connect(button(QStringLiteral("close")), &QPushButton::clicked, this, &TxtszForm::reject);
    const struct {
        const char* print;
        const char* save;
        DataGrid* grid;
    } lists[] = { { "printCategories", "exportCategories", m_categories },
        { "printFees", "exportFees", m_fees }, { "printEntries", "exportEntries", m_listGrid } };
    for (const auto& l : lists) {
        // The pointer is copied so that the lambdas can hold it by value: the lists array is gone
        // when the constructor returns, long before a button is clicked.
        DataGrid* grid = l.grid;
        connect(button(QString::fromLatin1(l.print)), &QPushButton::clicked, this,
            [this, grid] { printList(*grid); });
        connect(button(QString::fromLatin1(l.save)), &QPushButton::clicked, this,
            [this, grid] { exportList(*grid); });
    }
    connect(m_categories, &DataGrid::rowActivated, this, [this] { modifyCategory(); });
    connect(m_fees, &DataGrid::rowActivated, this, [this] { modifyFee(); });
    connect(m_listGrid, &DataGrid::rowActivated, this, [this] { modifyEntry(); });
    // The editors save through the settings operations; their lists show the change at once.
    new ChangeWatch(app.changes(), *this, ChangeWatch::WhileHidden::Drop,
        [this](const ChangeList& changes) { reload(changes); });
}

QString TxtszForm::listTitle(const DataGrid& grid) const
{
    // The grid is recognised by its address. One that is neither the category nor the fee grid
    // counts as the list grid and gets the name of the selected list.
    if (&grid == m_categories)
        return QStringLiteral("护理收费标准");
    if (&grid == m_fees)
        return QStringLiteral("特殊服务费");
    return QStringLiteral("数据字典：") + selectedListName();
}

TQorinPreview* TxtszForm::printList(const DataGrid& grid)
{
    // Price lists: their amounts are not added up.
    return gridreport::print(grid, m_app.messages(), listTitle(grid),
        { { {}, {}, reporttext::printTime(QDateTime::currentDateTime()) } }, this, QStringList {});
}

bool TxtszForm::exportList(const DataGrid& grid, const QString& path)
{
    // The title doubles as the file name, so the full-width colon of the dictionary title is
    // replaced: "数据字典：X" becomes "数据字典_X". The two other titles have no colon and stay as they
    // are.
    QString name = listTitle(grid);
    name.replace(QStringLiteral("："), QStringLiteral("_"));
    return gridreport::exportRows(grid, m_app.messages(), name, path, this);
}

QPushButton* TxtszForm::button(const QString& objectName) const
{
    // The search is recursive, so it also reaches buttons that the layouts moved into the tabs. It
    // gives null when no button has that name.
    return findChild<QPushButton*>(objectName);
}

QString TxtszForm::selectedListName() const
{
    // value() gives an empty string for a position outside the list, where at() would not allow
    // it.
    return systemsettings::lookupListNames().value(m_list);
}

// Reads every list and the reminder switch anew, then runs the dialog on the first tab with the
// first lookup list. On a database error the engine's text is shown and the dialog is not run.
void TxtszForm::openFromMain()
{
    TvelmoraDMForm& dm = m_app.dm();
    try {
        dm.ADODS_hllbxx.close();
        dm.ADODS_hllbxx.open();
        m_categories->applyLayout();
        dm.ADODS_tsfyxx.close();
        dm.ADODS_tsfyxx.open();
        m_fees->applyLayout();
        // All lookup lists are opened, not just the first, because selectList binds a query to the
        // grid without opening it.
        for (int i = 0; i < systemsettings::lookupListNames().size(); ++i) {
            Query& q = systemsettings::lookupQuery(dm, i);
            q.close();
            q.open();
        }
        m_reminder->setChecked(systemsettings::dailyReminder(dm));
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    // Comes after the loop, since the grid is bound here to a list that must already be open. It
    // also resets the choice left from an earlier showing.
    selectList(0);
    m_tabs->setCurrentIndex(0);
    m_app.modal().run(*this);
}

void TxtszForm::layOutListGrid()
{
    // The grid changes its query whenever another list is chosen, so the single column is set
    // again each time before the layout is applied.
    m_listGrid->setColumns({ { QStringLiteral("内容"), 584 } });
    m_listGrid->applyLayout();
}

void TxtszForm::selectList(int position)
{
    // indexOfTopLevelItem gives -1 for an item it does not find, and this check drops it. With 20
    // names, position 19 passes and 20 is refused, so m_list stays usable for the entry
    // operations.
    if (position < 0 || position >= systemsettings::lookupListNames().size())
        return;
    m_list = position;
    m_tree->setCurrentItem(m_tree->topLevelItem(position));
    m_listGrid->setQuery(&systemsettings::lookupQuery(m_app.dm(), position));
    layOutListGrid();
}

namespace {
// Reopens a list and stays on the row that was current (the one just edited).
void reopenKeepingRow(Query& q)
{
    // The row must be read before the query is reopened. If the last of five rows (row 4) was
    // deleted, the count is now 4, the test 4 < 4 fails and the position is left as open() set it.
    const int row = q.currentRow();
    q.open();
    if (row >= 0 && row < q.recordCount())
        q.setCurrentRow(row);
}
}

// Called by the change watch with the changes made. One change list can touch several tables, so
// every test is made independently, and lists that were not touched keep their rows and position.
void TxtszForm::reload(const ChangeList& changes)
{
    TvelmoraDMForm& dm = m_app.dm();
    try {
        if (touches(changes, Subject::Settings, QStringLiteral("护理类别信息"))) {
            reopenKeepingRow(dm.ADODS_hllbxx);
            m_categories->applyLayout();
        }
        if (touches(changes, Subject::Settings, QStringLiteral("特殊费用信息"))) {
            reopenKeepingRow(dm.ADODS_tsfyxx);
            m_fees->applyLayout();
        }
        for (int i = 0; i < systemsettings::lookupListNames().size(); ++i) {
            if (!touches(changes, Subject::Settings, systemsettings::lookupListNames().at(i)))
                continue;
            // A touched list is reopened even when it is not on display, so its rows are current
            // when the operator selects it later. Only the displayed one needs its grid laid out
            // again.
            reopenKeepingRow(systemsettings::lookupQuery(dm, i));
            if (i == m_list)
                layOutListGrid();
        }
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
    }
}

void TxtszForm::addCategory()
{
    // Returns without refreshing the grid: a saved row arrives through the change watch and
    // reload. The other add and modify methods rely on the same path.
    SettingsWindows::of(m_app).hljbszForm()->openForAdd();
}

void TxtszForm::modifyCategory()
{
    SettingsWindows::of(m_app).hljbszForm()->openForModify(m_app.dm().ADODS_hllbxx);
}

void TxtszForm::addFee()
{
    SettingsWindows::of(m_app).tsfyszForm()->openForAdd();
}

void TxtszForm::modifyFee()
{
    SettingsWindows::of(m_app).tsfyszForm()->openForModify(m_app.dm().ADODS_tsfyxx);
}

void TxtszForm::addEntry()
{
    // One editor serves all the lookup lists, so it has to be told by position which list the
    // entry belongs to.
    SettingsWindows::of(m_app).sjzdsForm()->openForAdd(m_list);
}

void TxtszForm::modifyEntry()
{
    SettingsWindows::of(m_app).sjzdsForm()->openForModify(
        m_list, systemsettings::lookupQuery(m_app.dm(), m_list));
}

void TxtszForm::deleteCurrent(
    const Query& q, const QString& question, const std::function<void(TvelmoraDMForm&, const Query&)>& remove)
{
    // The operations passed as remove read their key from the current row, so there must be one: a
    // closed or empty query, or one past its end, ends the call before the question is asked.
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    if (!m_app.messages().question(question, {}, this))
        return;
    m_app.messages().written([&] { remove(m_app.dm(), q); }, this);
}

void TxtszForm::deleteCategory()
{
    deleteCurrent(m_app.dm().ADODS_hllbxx, QStringLiteral("确定删除该收费标准吗？"),
        [](TvelmoraDMForm& dm, const Query& q) {
            // A category is identified by its name, a fee item below by its code.
            systemsettings::deleteCareCategory(dm, q.text(QStringLiteral("护理类别")));
        });
}

void TxtszForm::deleteFee()
{
    deleteCurrent(m_app.dm().ADODS_tsfyxx, QStringLiteral("确定删除该特殊费用吗？"),
        [](TvelmoraDMForm& dm, const Query& q) {
            systemsettings::deleteFeeItem(dm, q.text(QStringLiteral("编码")));
        });
}

void TxtszForm::deleteEntry()
{
    deleteCurrent(systemsettings::lookupQuery(m_app.dm(), m_list), QStringLiteral("确定删除该项目吗？"),
        [this](TvelmoraDMForm& dm, const Query& q) {
            // An entry is identified by its number together with the list position, as the number
            // alone does not tell which list is meant.
            systemsettings::deleteLookupEntry(dm, m_list, q.field(QStringLiteral("编号")).toLongLong());
        });
}

// The check box takes effect only here. Ticking it and closing the dialog stores nothing, and the
// next openFromMain sets the box from the stored value again.
void TxtszForm::saveParameters()
{
    try {
        systemsettings::setDailyReminder(m_app.dm(), m_reminder->isChecked());
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        // Leaves before the success message below, which must appear only when the value was
        // stored.
        return;
    }
    m_app.messages().exclamation(QStringLiteral("系统参数保存成功！"), this);
}

// QDialog sends accept and reject through done, and closing the window or pressing Esc leads to
// reject, so this one place closes the queries however the dialog ends.
void TxtszForm::done(int result)
{
    TvelmoraDMForm& dm = m_app.dm();
    dm.ADODS_hllbxx.close();
    dm.ADODS_tsfyxx.close();
    for (int i = 0; i < systemsettings::lookupListNames().size(); ++i)
        systemsettings::lookupQuery(dm, i).close();
    QDialog::done(result);
}
