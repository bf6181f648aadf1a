/*
 * Shows the operators beside the permissions of one of them, and lets permissions be ticked and
 * operators be added, deleted, printed and exported. Both grids work on queries shared through the
 * data module, which openPermissions() opens and closeQueries() closes. m_shown names the operator
 * whose permissions were loaded last; the list's current row can run ahead of it. Ticks wait in
 * permissionedits until writePending() stores them, which has to happen before another operator is
 * shown or the window closes.
 */
#include "TczszForm.h"
#include "TgzrysingleForm.h"
#include "app/app.h"
#include "auth_commands.h"
#include "db/db_error.h"
#include "operators.h"
#include "permission_edits.h"
#include "print/grid_report.h"
#include "ui/change_watch.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/window_geometry.h"
#include <QHBoxLayout>
#include <QHideEvent>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Given to the permissions query in place of a name when the list has no operators.
const QString kNobody = TvelmoraDMForm::emptyKey();
// One constant for the grid's column and for the test in permissionClicked(); if the two differed,
// clicks on the check box would be ignored.
const QString kPermissionField = QStringLiteral("操作权限");
} // namespace

TczszForm::TczszForm(App& app)
    : m_app(app)
    , m_operators(new DataGrid(this))
    , m_permissions(new DataGrid(this))
    , m_add(new QPushButton(QStringLiteral("增加"), this))
    , m_delete(new QPushButton(QStringLiteral("删除"), this))
    , m_print(new QPushButton(QStringLiteral("打印"), this))
    , m_export(new QPushButton(QStringLiteral("导出"), this))
{
    setObjectName(QStringLiteral("TczszForm"));
    setWindowTitle(QStringLiteral("操作人员权限设置"));
    m_operators->setObjectName(QStringLiteral("operators"));
    m_permissions->setObjectName(QStringLiteral("permissions"));
    m_add->setObjectName(QStringLiteral("add"));
    m_delete->setObjectName(QStringLiteral("delete"));
    m_print->setObjectName(QStringLiteral("print"));
    m_export->setObjectName(QStringLiteral("export"));

    TvelmoraDMForm& dm = app.dm();
    m_operators->setQuery(&dm.ADODS_gzry);
    m_operators->setColumns({ { QStringLiteral("操作人员"), 80 } });
    m_permissions->setQuery(&dm.ADOQ_czqx);
    m_permissions->setColumns({ { QStringLiteral("系统功能类别"), 125 },
        { QStringLiteral("系统功能名称"), 150 }, { kPermissionField, 80, GridColumn::CheckBox } });

    // Equal stretch and an expanding height share the column evenly among the buttons. None is
    // auto-default, so Enter does not press one by accident.
    for (QPushButton* b : { m_add, m_delete, m_print, m_export }) {
        b->setFixedWidth(44);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        b->setAutoDefault(false);
    }
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_add, 1);
    buttons->addWidget(m_delete, 1);
    buttons->addWidget(m_print, 1);
    buttons->addWidget(m_export, 1);
    m_operators->setFixedWidth(118);

    auto* lay = new QHBoxLayout(this);
    lay->addWidget(m_operators);
    lay->addLayout(buttons);
    lay->addWidget(m_permissions, 1);
    setOpeningSize(this, QSize(590, 460));

    connect(
        m_operators, &DataGrid::cellClicked, this, [this](int row, const QString&) { chooseOperator(row); });
    // Moving through the list with the keyboard shows the permissions of the operator reached.
    connect(m_operators->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& cur) {
            Query& list = m_app.dm().ADODS_gzry;
            // The comparison with m_shown matters after a failed write: chooseOperator() then
            // moves the selection back to the operator shown, and that move must not start another
            // load.
            if (cur.isValid() && list.isOpen() && list.value(cur.row(), 0).toString() != m_shown)
                chooseOperator(cur.row());
        });
    connect(m_permissions, &DataGrid::cellClicked, this, &TczszForm::permissionClicked);
    connect(m_permissions, &DataGrid::checkCellToggled, this, &TczszForm::permissionClicked);
    connect(m_add, &QPushButton::clicked, this, &TczszForm::addOperator);
    connect(m_delete, &QPushButton::clicked, this, &TczszForm::deleteOperator);
    connect(m_print, &QPushButton::clicked, this, &TczszForm::printOperators);
    // A lambda, because clicked carries a bool and exportOperators() takes a path; here the path
    // keeps its default.
    connect(m_export, &QPushButton::clicked, this, [this] { exportOperators(); });
    // An operator added elsewhere (the add window) is not in the list yet; a removal here reloads itself.
    new ChangeWatch(
        m_app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
            const Query& list = m_app.dm().ADODS_gzry;
            // With the list closed the column is -1, the search does not run and the name counts
            // as not listed.
            const int column = list.isOpen() ? list.fieldIndex(QStringLiteral("操作人员")) : -1;
            for (const Change& c : changes) {
                if (c.subject != Subject::Operator)
                    continue;
                bool listed = false;
                for (int r = 0; column >= 0 && r < list.recordCount() && !listed; ++r)
                    listed = list.value(r, column).toString() == c.key;
                // One reload reads the whole list again, so the remaining changes need no look.
                if (!listed) {
                    operatorAdded();
                    return;
                }
            }
        });
}

// Both queries are opened before the window is run. If either fails, both are closed and the
// window does not appear.
void TczszForm::openPermissions()
{
    Query& list = m_app.dm().ADODS_gzry;
    try {
        list.close();
        list.open();
        showPermissionsOf(list.isEmpty() ? kNobody : list.text(QStringLiteral("操作人员")));
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        closeQueries();
        return;
    }
    m_app.modal().run(*this);
}

// m_shown changes only after open() has succeeded. A DbError goes on to the caller, and each
// caller catches it.
void TczszForm::showPermissionsOf(const QString& name)
{
    Query& q = m_app.dm().ADOQ_czqx;
    q.close();
    q.setParam(QStringLiteral("czry"), name);
    q.open();
    m_shown = name;
}

// False means the ticks were not stored. Callers then leave the operator or the window as it is,
// except hideEvent(), which drops the ticks.
bool TczszForm::writePending()
{
    return m_app.messages().ran([this] { permissionedits::write(m_app.dm()); }, this);
}

void TczszForm::chooseOperator(int row)
{
    Query& list = m_app.dm().ADODS_gzry;
    if (!list.isOpen() || list.isEmpty() || row < 0 || row >= list.recordCount())
        return;
    // Has to come before showPermissionsOf(), which reopens the query for another operator while
    // the ticks still belong to the one shown.
    if (!writePending()) {
        // The changes stay with the operator shown; so does the list's selection.
        for (int r = 0; r < list.recordCount(); ++r)
            if (list.value(r, 0).toString() == m_shown)
                m_operators->selectRow(r);
        return;
    }
    try {
        showPermissionsOf(list.value(row, QStringLiteral("操作人员")).toString());
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
    }
}

void TczszForm::permissionClicked(int row, const QString& field)
{
    // Clicks in the other columns do nothing. The tick is not stored here but waits for
    // writePending().
    if (field == kPermissionField)
        permissionedits::toggle(m_app.dm(), row);
}

// The list is not reloaded here: the ChangeWatch set up in the constructor notices the new name
// and calls operatorAdded().
void TczszForm::addOperator()
{
    AuthWindows::of(m_app).gzrysingleForm()->openForAdd();
}

void TczszForm::operatorAdded()
{
    Query& list = m_app.dm().ADODS_gzry;
    try {
        // The reload may end on another operator than the one shown, so pending ticks are stored
        // first; if that fails, the list stays as it was.
        if (!writePending())
            return;
        list.close();
        list.open();
        showPermissionsOf(list.isEmpty() ? kNobody : list.text(QStringLiteral("操作人员")));
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
    }
}

void TczszForm::deleteOperator()
{
    TvelmoraDMForm& dm = m_app.dm();
    Query& list = dm.ADODS_gzry;
    if (!list.isOpen() || list.isEmpty() || list.eof())
        return;
    if (!m_app.messages().question(QStringLiteral("您确定删除本记录吗？"), QStringLiteral("删除"), this))
        return;
    // Row and name are taken before the deletion, since the reload below replaces the list they
    // come from.
    const int row = list.currentRow();
    const QString name = list.text(QStringLiteral("操作人员"));
    // The current row may differ from the operator shown. Ticks of an operator who stays are
    // stored now, because drop() below discards whatever is pending.
    if (name != m_shown && !writePending())
        return;
    try {
        operators::remove(dm, name);
        // What was ticked for the deleted operator and not yet written goes with it.
        permissionedits::drop(dm);
        list.close();
        list.open();
        if (!list.isEmpty()) {
            // The operator after the deleted one moves up into the same row. Deleting the last of
            // five, row 4, gives qMin(4, 3) = 3, the new last row.
            const int next = qMin(row, list.recordCount() - 1);
            list.setCurrentRow(next);
            m_operators->selectRow(next);
        }
        showPermissionsOf(list.isEmpty() ? kNobody : list.text(QStringLiteral("操作人员")));
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
    }
}

// m_shown is cleared along with the queries, so that it does not name an operator whose
// permissions are no longer loaded.
void TczszForm::closeQueries()
{
    m_app.dm().ADOQ_czqx.close();
    m_app.dm().ADODS_gzry.close();
    m_shown.clear();
}

void TczszForm::done(int r)
{
    // A failed write keeps the window open with its ticks, so the operator can try again. After a
    // successful one QDialog::done() hides the window, and hideEvent() goes through the same steps
    // once more.
    if (!writePending())
        return;
    closeQueries();
    QDialog::done(r);
}

void TczszForm::hideEvent(QHideEvent* e)
{
    // A spontaneous hide comes from the window system, as when the window is minimised; the
    // queries stay open for its return.
    if (!e->spontaneous()) {
        // Hidden without done(): what cannot be written now is given up, not kept for another operator.
        if (!writePending())
            permissionedits::drop(m_app.dm());
        closeQueries();
    }
    QDialog::hideEvent(e);
}

// Like exportOperators(), works on the operators' grid alone, without the permissions. The time
// printed is that of the call.
TQorinPreview* TczszForm::printOperators()
{
    return gridreport::print(*m_operators, m_app.messages(), QStringLiteral("操作人员"),
        { { {}, {}, reporttext::printTime(QDateTime::currentDateTime()) } }, this);
}

bool TczszForm::exportOperators(const QString& path)
{
    return gridreport::exportRows(*m_operators, m_app.messages(), QStringLiteral("操作人员"), path, this);
}
