/*
 * Lists caregiver placements joined with their customer and caregiver, and starts fee renewal or
 * settlement from the current row. The list's contents come from the data module's shared query
 * ADODS_sxgcx: openFromMain() gives it the SQL and a starting filter, applyConditions() replaces
 * the filter from the condition fields, and reload() runs it again when related data changes.
 * Toolbar and context menu lead to the same renewFees() and settle(), which both pass through
 * currentRowAtWork() before reading the row.
 */
#include "TsxgcxForm.h"
#include "TsxgcxreportForm.h"
#include "app/app.h"
#include "customers/pickers.h"
#include "db/db_error.h"
#include "db/values.h"
#include "fees/customer_fees.h"
#include "fees/settlement.h"
#include "print/TQorinPreview.h"
#include "status.h"
#include "ui/change_watch.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the description that the list frame works from. The two date pointers are captured and
// read later, when the report is made, so what they point to must outlive the description; the
// constructor passes the window's own members.
ListDescription onOffWorkList(TsxgcxForm* w, const QDate* startFrom, const QDate* startTo)
{
    using C = ListCondition;
    ListDescription d;
    d.conditionTitle = QStringLiteral("查询条件");
    // The order of the status choices matters: 所有 is index 0 and at work is index 1, which both
    // resetTo(1) here and applyConditions() rely on. The due flag gives its period no start date
    // and today as its end, testing the reminder date 缴费提醒.
    d.conditions = {
        C::choice("status", "状态：", "状态", { "所有", placementstatus::kAtWork, placementstatus::kEnded },
            { 0, 1 })
            .resetTo(1),
        C::contains("contract", "合同号：", { "合同号" }, { 0, 3 }),
        C::contains("place", "护理地点：", { "护理地点" }, { 0, 5 }),
        C::period("startFrom", "startTo", "上工：", "上工日期", { 0, 7, 3 }),
        C::flag("due", "续费到期",
            [](Filter& f) { f.period(QStringLiteral("缴费提醒"), QDate(), QDate::currentDate()); },
            { 0, 10 }),
        C::contains("name", "姓名：", { "客户姓名" }, { 1, 1 }),
        C::contains("caregiver", "护理员：", { "护工姓名" }, { 1, 3 }),
        C::contains("ward", "科室：", { "科室" }, { 1, 5 }),
        C::period("endFrom", "endTo", "下工：", "下工日期", { 1, 7, 3 }),
    };
    d.columnStretches = { { 12, 1 } };
    d.clear = ListButton { "clearConditions", "清除条件", { 0, 11 } };
    d.search = ListButton { "applyConditions", "条件查询", { 1, 11 }, [w] { w->applyConditions(); } };
    d.tools = { ListTool { "renewFees", "续交费用", QStyle::SP_FileDialogNewFolder, [w] { w->renewFees(); } },
        ListTool { "settle", "客户结算", QStyle::SP_DialogApplyButton, [w] { w->settle(); } },
        ListTool::print(), ListTool::exportList(), ListTool::close() };
    // The names must match the column aliases in statement(). That select also yields 编号 and 日管理费,
    // which have no grid column; settle() reads the latter from the row.
    d.columns = { { QStringLiteral("合同号"), 70 }, { QStringLiteral("状态"), 50 },
        { QStringLiteral("护工姓名"), 70 }, { QStringLiteral("护工电话"), 80 },
        { QStringLiteral("客户姓名"), 70 }, { QStringLiteral("联系电话"), 80 },
        { QStringLiteral("日护理费"), 70, GridColumn::Money }, { QStringLiteral("缴费天数"), 70 },
        { QStringLiteral("共缴费用"), 70, GridColumn::Money },
        { QStringLiteral("管理费"), 70, GridColumn::Money }, { QStringLiteral("缴费提醒"), 70 },
        { QStringLiteral("护理地点"), 90 }, { QStringLiteral("科室"), 60 }, { QStringLiteral("房间号"), 60 },
        { QStringLiteral("上工日期"), 98 }, { QStringLiteral("下工日期"), 98 },
        { QStringLiteral("说明"), 180 } };
    d.exportName = QStringLiteral("上下工查询");
    d.totals = true;
    // The report names the start period of the filter in force, not what the fields hold now.
    d.report = [startFrom, startTo] {
        return TsxgcxreportForm::layout(*startFrom, *startTo, QDateTime::currentDateTime());
    };
    return d;
}

} // namespace

// The joins are inner, so a placement whose contract number or caregiver number has no match is
// left out. Totals are computed per row: a daily fee of 120 over 30 days gives 3600 in 共缴费用. Both
// people tables have 姓名 and 联系电话, so the aliases are what let conditions and row reads tell
// caregiver from customer.
QString TsxgcxForm::statement()
{
    return QStringLiteral("select [护工上工明细].[合同号],[护工上工明细].[状态],[员工信息].[姓名] as "
                          "[护工姓名],[员工信息].[联系电话] as "
                          "[护工电话],[客户信息].[姓名] as [客户姓名],[客户信息].[联系电话] as "
                          "[联系电话],[日护理费],[缴费天数],")
        + QStringLiteral(
            "([日护理费]*[缴费天数]) as [共缴费用],([日管理费]*[缴费天数]) as [管理费],[提醒日期] as "
            "[缴费提醒],"
            "[护理地点],[科室],[房间号],[护工上工明细].[上工日期],[护工上工明细].[下工日期],[说明],"
            "[护工上工明细].[编号] as [编号],[日管理费]")
        + QStringLiteral(" from [护工上工明细],[客户信息],[员工信息] where "
                         "[护工上工明细].[合同号]=[客户信息].[合同号] and "
                         "[护工上工明细].[护工编号]=[员工信息].[编号]  order by [护理地点],[科室],[房间号]");
}

TsxgcxForm::TsxgcxForm(App& app)
    : m_app(app)
    , m_frame(new ListFrame(*this, app.dm().ADODS_sxgcx, app.messages(),
          onOffWorkList(this, &m_filteredStartFrom, &m_filteredStartTo)))
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("TsxgcxForm"));
    setWindowTitle(QStringLiteral("上下工查询"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    m_menu->addAction(QStringLiteral("续交费用"), this, &TsxgcxForm::renewFees);
    m_menu->addAction(QStringLiteral("客户结算"), this, &TsxgcxForm::settle);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_frame->addTo(*lay);
    resize(1100, 640);

    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid reports the position in its viewport's coordinates, so it is mapped from the
    // viewport; mapping from the grid itself would shift the menu by the header's size.
    connect(grid(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint& p) { m_menu->popup(grid()->viewport()->mapToGlobal(p)); });
    for (QWidget* f : m_frame->textFields())
        app.inputMethods().registerField(f);
    // The list shows placements with their customer's fees and their caregiver's contact.
    new ChangeWatch(app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
        for (Subject s : { Subject::Placement, Subject::Customer, Subject::Ledger, Subject::Employee })
            if (touches(changes, s)) {
                // One reload covers the whole batch, so the loop stops at the first subject that
                // matches.
                reload();
                return;
            }
    });
}

QToolButton* TsxgcxForm::toolButton(const QString& objectName) const
{
    // Gives null when no tool button has that name.
    return findChild<QToolButton*>(objectName);
}

void TsxgcxForm::openFromMain()
{
    // The query belongs to the data module and keeps its state between openings, so it is closed
    // and its old filter and SQL are replaced first.
    Query& q = m_app.dm().ADODS_sxgcx;
    q.close();
    q.clearFilter();
    q.setSql(statement());
    // Resetting puts the status choice back to at work, in agreement with the filter set next.
    clearConditions();
    // The engine applies the conditions while it reads: only the rows shown are kept.
    q.setReadFilter(Filter().equals(QStringLiteral("状态"), placementstatus::kAtWork));
    try {
        q.open();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    // The starting filter has no start period, so dates left from an earlier search must not reach
    // the report.
    m_filteredStartFrom = QDate();
    m_filteredStartTo = QDate();
    grid()->applyLayout();
    setWindowState(windowState() | Qt::WindowMaximized);
    m_app.modal().run(*this);
}

void TsxgcxForm::reload()
{
    Query& q = m_app.dm().ADODS_sxgcx;
    // Without SQL the list has not been set up yet, and there is nothing to run again.
    if (q.sql().isEmpty())
        return;
    try {
        // The filter already in the query applies again; the condition fields are not read, so
        // edits not yet searched for have no effect.
        q.open();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
    }
    grid()->applyLayout();
}

void TsxgcxForm::clearConditions()
{
    m_frame->clear();
}

void TsxgcxForm::applyConditions()
{
    // Fees falling due concern placements still at work, so the due flag overrides whatever status
    // was chosen, and the list shows the change.
    if (dueBox()->isChecked())
        statusList()->setCurrentIndex(1);
    Query& q = m_app.dm().ADODS_sxgcx;
    q.clearFilter();
    q.setReadFilter(m_frame->filter());
    try {
        q.open();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    // Recorded after the query has opened, so a failed search leaves the previous dates in place.
    m_filteredStartFrom = startFromField()->dateValue();
    m_filteredStartTo = startToField()->dateValue();
    grid()->applyLayout();
}

// Gate for the row actions: the access right named by `function` is checked first, then that a
// current row exists, then that its placement has not ended. A missing row returns false without a
// message, while an ended placement is explained to the user.
bool TsxgcxForm::currentRowAtWork(const QString& function)
{
    if (!m_app.access().check(function, this))
        return false;
    const Query& q = m_app.dm().ADODS_sxgcx;
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return false;
    if (q.text(QStringLiteral("状态")) == placementstatus::kEnded) {
        m_app.messages().warning(QStringLiteral("护理员已下工，不能再进行此项操作！"), this);
        return false;
    }
    return true;
}

void TsxgcxForm::renewFees()
{
    if (!currentRowAtWork(QStringLiteral("续交费用")))
        return;
    // The gate has established a current row, so the fields can be read directly.
    const Query& q = m_app.dm().ADODS_sxgcx;
    m_app.fees().renewAtWork(q.text(QStringLiteral("客户姓名")), q.text(QStringLiteral("合同号")),
        placeText(q.text(QStringLiteral("护理地点")), q.text(QStringLiteral("科室")),
            q.text(QStringLiteral("房间号"))),
        values::moneyOf(q.field(QStringLiteral("日护理费"))),
        values::toDate(q.field(QStringLiteral("缴费提醒"))));
}

void TsxgcxForm::settle()
{
    if (!currentRowAtWork(QStringLiteral("客户结算")))
        return;
    const Query& q = m_app.dm().ADODS_sxgcx;
    PickedCustomer c;
    c.name = q.text(QStringLiteral("客户姓名"));
    c.contractNumber = q.text(QStringLiteral("合同号"));
    c.place = placeText(
        q.text(QStringLiteral("护理地点")), q.text(QStringLiteral("科室")), q.text(QStringLiteral("房间号")));
    c.dailyCareFee = values::moneyOf(q.field(QStringLiteral("日护理费")));
    c.dailyManagementFee = values::moneyOf(q.field(QStringLiteral("日管理费")));
    try {
        // The row's 上工日期 belongs to a single placement, so the customer's start is looked up by
        // contract number instead. If that fails, settlement is not opened.
        c.start = settlement::customerStart(m_app.dm(), c.contractNumber);
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    c.paidUpDate = values::toDate(q.field(QStringLiteral("缴费提醒")));
    c.status = q.text(QStringLiteral("状态"));
    m_app.fees().settleAtWork(c);
}

TQorinPreview* TsxgcxForm::print()
{
    return m_frame->print();
}
