/*
 * Shows the special services of a period and starts adding, changing and deleting them. The
 * constructor describes the list and build() ties it to the query ADOQ_tsfw, which the actions
 * then read for the current row. query() reloads the period and applies the frame's filter, while
 * statusChanged() refilters the rows already held without loading. Services whose status is
 * kSettled can be neither changed nor deleted from here.
 */
#include "TtsfwForm.h"
#include "TtsfwreportForm.h"
#include "TtsfwsForm.h"
#include "app/app.h"
#include "care_commands.h"
#include "db/db_error.h"
#include "extra_services.h"
#include "status.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// This text is both the first choice in the status list and the value statusChanged() compares
// with, so the two cannot drift apart.
const QString kAllStatuses = QStringLiteral("所有状态");
}

TtsfwForm::TtsfwForm(App& app)
    : PeriodListWindow(app.modal(), QStringLiteral("TtsfwForm"), QStringLiteral("特殊服务统计"))
    , m_app(app)
{

    ListDescription d;
    // The period gives the query's parameters; name and status filter the rows held.
    d.conditions = {
        ListCondition::period(
            QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("服务日期："), {}, { 0, 1 }),
        ListCondition::contains(QStringLiteral("customerName"), QStringLiteral("客户姓名："),
            { QStringLiteral("客户") }, { 0, 3 })
            .width(100),
        ListCondition::choice(QStringLiteral("status"), QStringLiteral("状态："), QStringLiteral("状态"),
            { kAllStatuses, servicestatus::kNew, servicestatus::kSettled }, { 0, 5 }),
    };
    // The stretch belongs to column 7, just after the query button in column 6, so spare width
    // gathers to the right of the conditions.
    d.columnStretches = { { 7, 1 } };
    d.search = ListButton { QStringLiteral("query"), QStringLiteral("查询"), { 0, 6 }, [this] { query(); } };
    d.tools = ListTool::records(
        QStringLiteral("服务"), [this] { addService(); }, [this] { editService(); },
        [this] { deleteService(); }, QStringLiteral("edit"));
    d.columns = { { QStringLiteral("护工编号"), 70 }, { QStringLiteral("服务日期"), 70 },
        { QStringLiteral("客户"), 70 }, { QStringLiteral("状态"), 50 }, { QStringLiteral("服务项目"), 118 },
        { QStringLiteral("金额"), 60, GridColumn::Money }, { QStringLiteral("说明"), 150 },
        { QStringLiteral("操作员"), 70 }, { QStringLiteral("操作日期"), 70 },
        { QStringLiteral("缴款日期"), 70 }, { QStringLiteral("缴款单号"), 70 } };
    d.exportName = QStringLiteral("特殊服务统计");
    // Reads both dates at the time of the call, so the report heading shows the fields as they are
    // then.
    d.report = [this] {
        return TtsfwreportForm::layout(
            fromField()->dateValue(), toField()->dateValue(), QDateTime::currentDateTime());
    };
    d.activate = [this] { editService(); };
    build(app.dm().ADOQ_tsfw, app.messages(), std::move(d), QSize(1000, 560), app.changes(),
        { Subject::SpecialService });
    // Connected after build(), because statusList() finds the box through the frame. The signal
    // also fires when code changes the index, so a change made while the list is being filled does
    // not reach statusChanged().
    connect(statusList(), &QComboBox::currentIndexChanged, this, &TtsfwForm::statusChanged);
    installEnterMovesFocus(this);
    app.inputMethods().registerFields({ nameField() });
}

DateField* TtsfwForm::fromField() const
{
    return frame()->field<DateField>(QStringLiteral("from"));
}
DateField* TtsfwForm::toField() const
{
    return frame()->field<DateField>(QStringLiteral("to"));
}
QLineEdit* TtsfwForm::nameField() const
{
    return frame()->field<QLineEdit>(QStringLiteral("customerName"));
}
QComboBox* TtsfwForm::statusList() const
{
    return frame()->field<QComboBox>(QStringLiteral("status"));
}
QPushButton* TtsfwForm::queryButton() const
{
    return frame()->searchButton();
}
QToolButton* TtsfwForm::toolButton(const QString& objectName) const
{
    // Matches on the object name and gives null when no button has it.
    for (QToolButton* b : frame()->toolButtons())
        if (b->objectName() == objectName)
            return b;
    return nullptr;
}

void TtsfwForm::query()
{
    // When the period could not be opened, the filter and the grid layout are left alone.
    if (!frame()->openPeriod())
        return;
    // The filter is set after the period is open, so it works on the rows just loaded.
    m_app.dm().ADOQ_tsfw.setFilter(frame()->filter());
    grid()->applyLayout();
}

void TtsfwForm::statusChanged()
{
    Query& q = m_app.dm().ADOQ_tsfw;
    // Before the first query there are no rows to filter; the chosen status is picked up later by
    // query() through the frame's filter.
    if (!q.isOpen())
        return;
    // Starts without conditions, and for kAllStatuses it stays so, which shows the whole period
    // again. With kSettled chosen, the single condition is 状态 equal to that text, and a name typed
    // earlier no longer narrows the list.
    Filter f;
    if (statusList()->currentText() != kAllStatuses)
        f.equals(QStringLiteral("状态"), statusList()->currentText());
    q.setFilter(f);
}

void TtsfwForm::addService()
{
    // The permission comes first, so an operator without it learns nothing about the row. The text
    // must equal a function name in permissionCatalogue().
    if (!m_app.access().check(QStringLiteral("增加特殊服务"), this))
        return;
    // Customer, contract, caregiver and caregiver number are left empty for the operator to pick
    // in the editor.
    CareWindows::of(m_app).tsfwsForm()->openForAdd(EditorOpener::Statistics, {}, {}, {}, {});
}

void TtsfwForm::editService()
{
    if (!m_app.access().check(QStringLiteral("修改特殊服务"), this))
        return;
    Query& q = m_app.dm().ADOQ_tsfw;
    // The status is read from the current row below, so a closed or empty query, or one past its
    // last row, has to be ruled out first.
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    // A settled service is refused before the editor opens, so no edits are typed in vain.
    if (q.text(QStringLiteral("状态")) == servicestatus::kSettled) {
        m_app.messages().warning(QStringLiteral("已结算的服务记录不允许修改！"), this);
        return;
    }
    CareWindows::of(m_app).tsfwsForm()->openForModify(
        EditorOpener::Statistics, TtsfwsForm::Row::fromCurrentRow(q));
}

void TtsfwForm::deleteService()
{
    if (!m_app.access().check(QStringLiteral("删除特殊服务"), this))
        return;
    Query& q = m_app.dm().ADOQ_tsfw;
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    // This test stands before removeCurrent(), so a settled row gives the warning and not the
    // question whether to delete it.
    if (q.text(QStringLiteral("状态")) == servicestatus::kSettled) {
        m_app.messages().warning(QStringLiteral("已结算的服务记录不允许删除！"), this);
        return;
    }
    frame()->removeCurrent(
        QStringLiteral("确定删除该服务记录吗？"),
        [this](const Query& q) {
            // This q is the lambda's own parameter, handed in by the frame; the outer q is not
            // captured.
            specialservices::remove(m_app.dm().mainADOC, q.field(QStringLiteral("编号")).toInt());
        },
        Messages::Warning);
}
