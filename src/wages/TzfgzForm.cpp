/*
 * Shows placements with their wage state above and the payments of the current placement below.
 * The upper list runs on one shared query, and the payment grid and its totals on another that
 * takes the placement number as parameter. Opening the window, searching, clicking a row and a
 * reported wage change all end in showDetail(), which keeps the lower half in step with the upper.
 * Setting a wage total and paying are checked against the current row and then handed to two
 * separate dialogs.
 */
#include "TzfgzForm.h"
#include "TszgzzeForm.h"
#include "TzfgzsForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "print/grid_report.h"
#include "status.h"
#include "ui/change_watch.h"
#include "ui/field_labels.h"
#include "ui/fields.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/tool_bar.h"
#include "ui/totals_line.h"
#include "wage_payment.h"
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// This is the first choice of the state condition; report() relies on it having index 0.
const QString kAllStates = QStringLiteral("所有状态");
const QString kDetailTitle = QStringLiteral("支付工资明细");
}

TzfgzForm::TzfgzForm(App& app, TszgzzeForm& setWage, TzfgzsForm& payment)
    : m_app(app)
    , m_setWage(setWage)
    , m_payment(payment)
{
    setObjectName(QStringLiteral("TzfgzForm"));
    setWindowTitle(QStringLiteral("支付工资"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    ListDescription d;
    d.conditionTitle = QStringLiteral("护工上工清单");
    d.conditions = {
        ListCondition::ownPeriod(QStringLiteral("上工日期：")),
        ListCondition::contains(QStringLiteral("caregiver"), QStringLiteral("护工姓名："),
            { QStringLiteral("护工姓名") }, { 0, 5 })
            .width(90),
        ListCondition::contains(QStringLiteral("customer"), QStringLiteral("客户姓名："),
            { QStringLiteral("客户姓名") }, { 0, 7 })
            .width(90),
        ListCondition::choice(QStringLiteral("state"), QStringLiteral("工资状态："),
            QStringLiteral("工资是否结清"),
            { kAllStates, wagestatus::kUnpaid, wagestatus::kPartlyPaid, wagestatus::kPaidUp }, { 0, 9 }),
    };
    d.search = ListButton { QStringLiteral("query"), QStringLiteral("查询"), { 0, 10 }, [this] { query(); } };
    d.columnStretches = { { 11, 1 } };
    // The two commands of the right-click menu, on the tool bar as well: F2 sets the wage of the
    // order, Enter on a row pays as a double-click does.
    d.tools = { ListTool { QStringLiteral("setWageButton"), QStringLiteral("设置本单工资"),
                    QStyle::SP_FileDialogContentsView, [this] { setWageTotal(); }, ListTool::Run,
                    QKeySequence(Qt::Key_F2) },
        ListTool { QStringLiteral("payButton"), QStringLiteral("支付本次工资"), QStyle::SP_DialogApplyButton,
            [this] { pay(); } },
        ListTool::print(), ListTool::exportList() };
    d.columns = { { QStringLiteral("合同号"), 70 }, { QStringLiteral("状态"), 50 },
        { QStringLiteral("护工姓名"), 70 }, { QStringLiteral("客户姓名"), 70 },
        { QStringLiteral("日护理费"), 70, GridColumn::Money }, { QStringLiteral("缴费天数"), 70 },
        { QStringLiteral("缴费总额"), 70, GridColumn::Money },
        { QStringLiteral("护工工资总额"), 90, GridColumn::Money }, { QStringLiteral("护理地点"), 90 },
        { QStringLiteral("上工日期"), 98 }, { QStringLiteral("下工日期"), 98 },
        { QStringLiteral("本单护工工资"), 90, GridColumn::Money }, { QStringLiteral("最近支付工资日期"), 98 },
        { QStringLiteral("已支工资"), 70, GridColumn::Money }, { QStringLiteral("工资是否结清"), 80 } };
    d.exportName = QStringLiteral("支付工资");
    d.report = [this] { return report(); };
    d.totals = true; // the sums the report makes
    // The description is moved into the frame, so nothing may be added to it after this line.
    m_frame = new ListFrame(*this, app.dm().ADOQ_hgsgqd, app.messages(), std::move(d));
    // Only the tooltip names the Enter key. No shortcut is registered for it, because Enter
    // arrives through the row activation connected below.
    m_frame->toolButtons().at(1)->setToolTip(
        hintWithKey(QStringLiteral("支付本次工资"), QKeySequence(Qt::Key_Return)));

    auto* upper = new QWidget(this);
    auto* upperLay = new QVBoxLayout(upper);
    upperLay->setContentsMargins(0, 0, 0, 0);
    m_frame->addTo(*upperLay);
    m_detailBox = new QGroupBox(kDetailTitle, this);
    m_detailBox->setObjectName(QStringLiteral("detailBox"));
    m_detail = new DataGrid(m_detailBox);
    m_detail->setObjectName(QStringLiteral("detailGrid"));
    // The grid and the totals line under it use the same query, so reopening that query once
    // serves both.
    m_detail->setQuery(&app.dm().ADOQ_zfgzmx);
    m_detail->setColumns({ { QStringLiteral("员工姓名"), 80 }, { QStringLiteral("状态"), 75 },
        { QStringLiteral("上工日期"), 130 }, { QStringLiteral("下工日期"), 130 },
        { QStringLiteral("上工天数"), 80 }, { QStringLiteral("实际天数"), 80 },
        { QStringLiteral("支付金额"), 80, GridColumn::Money }, { QStringLiteral("支付人"), 80 },
        { QStringLiteral("工资是否领取"), 90 } });
    // The payments of the placement are a history: their count and the amount paid under them.
    m_detailTotals = new TotalsLine(m_detailBox);
    m_detailTotals->setObjectName(QStringLiteral("detailTotals"));
    m_detailTotals->setSums({ { QStringLiteral("支付金额") } });
    m_detailTotals->setQuery(&app.dm().ADOQ_zfgzmx);
    auto* detailLay = new QVBoxLayout(m_detailBox);
    detailLay->setContentsMargins(4, 4, 4, 4);
    detailLay->addWidget(m_detail);
    detailLay->addWidget(m_detailTotals);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(upper);
    splitter->addWidget(m_detailBox);
    // Spare height is shared 3 to 2 in favour of the placements; out of 500 extra pixels the list
    // would take 300 and the payments 200.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(splitter);
    resize(1200, 640);

    // The menu actions call the same slots as the tool buttons, so the checks in those slots hold
    // whichever way a command is started.
    DataGrid* list = grid();
    auto* setWageAction = new QAction(QStringLiteral("设置本单工资"), list);
    setWageAction->setObjectName(QStringLiteral("setWageTotal"));
    auto* payAction = new QAction(QStringLiteral("支付本次工资"), list);
    payAction->setObjectName(QStringLiteral("pay"));
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("wageMenu"));
    menu->setAccessibleName(QStringLiteral("护工上工清单"));
    menu->addAction(setWageAction);
    menu->addAction(payAction);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the coordinates of the scrolled area's viewport, hence the mapping
    // through the viewport and not the grid itself.
    connect(list, &QWidget::customContextMenuRequested, menu,
        [list, menu](const QPoint& at) { menu->popup(list->viewport()->mapToGlobal(at)); });
    exposeContextMenu(list, menu);
    connect(setWageAction, &QAction::triggered, this, &TzfgzForm::setWageTotal);
    connect(payAction, &QAction::triggered, this, &TzfgzForm::pay);
    // The row index is ignored, as pay() works on the current row of the query.
    connect(list, &DataGrid::rowActivated, this, [this](int) { pay(); });
    // A click on an empty list must not rerun the payment query, hence the test.
    connect(list, &DataGrid::cellClicked, this, [this](int, const QString&) {
        if (listHasRow())
            showDetail();
    });
    // The payment query lives in the shared data module and outlasts the window, so it is closed
    // when the dialog finishes, however it was ended.
    connect(this, &QDialog::finished, this, [this] { m_app.dm().ADOQ_zfgzmx.close(); });
    // Changes that arrive while the window is hidden can be dropped because openFromMain() loads
    // everything afresh. While it is visible, a wage change reopens the list first and the
    // payments second, as the payments depend on the current row.
    new ChangeWatch(app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
        if (touches(changes, Subject::Wage) && m_frame->openPeriod()) {
            grid()->applyLayout();
            showDetail();
        }
    });
}

DataGrid* TzfgzForm::grid() const
{
    return m_frame->grid();
}

bool TzfgzForm::listHasRow() const
{
    return m_frame->hasCurrentRow();
}

void TzfgzForm::showDetail()
{
    Query& list = m_app.dm().ADOQ_hgsgqd;
    Query& detail = m_app.dm().ADOQ_zfgzmx;
    // Without a current row the query still runs, with 0 as the placement, so the payments of the
    // previous placement do not stay on display under the plain title.
    int placement = 0;
    if (listHasRow()) {
        m_detailBox->setTitle(QStringLiteral("支付工资明细（合同号：") + list.text(QStringLiteral("合同号"))
            + QStringLiteral("，员工姓名：") + list.text(QStringLiteral("护工姓名")) + QStringLiteral("）"));
        placement = list.field(QStringLiteral("编号")).toInt();
    } else {
        m_detailBox->setTitle(kDetailTitle);
    }
    try {
        // The query is closed first because the new parameter takes effect only when it is opened
        // again.
        detail.close();
        detail.setParam(QStringLiteral("sgbh"), placement);
        detail.open();
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    // Reached only after a successful open; a database error leaves the method earlier, with the
    // query closed.
    m_detail->applyLayout();
}

void TzfgzForm::openFromMain()
{
    // Old conditions and the old filter are removed before the period is opened, so a search from
    // the last visit does not narrow the new list. If opening fails, the window is not shown at
    // all.
    m_frame->clear();
    m_frame->setThisMonth();
    m_app.dm().ADOQ_hgsgqd.clearFilter();
    if (!m_frame->openPeriod())
        return;
    grid()->applyLayout();
    showDetail();
    m_app.modal().run(*this);
}

ReportLayout TzfgzForm::report() const
{
    // The period the list was opened for and the conditions it shows, as the operator set them.
    QStringList conditions;
    // Conditions left blank, or holding only spaces, are omitted from the heading, and the others
    // are trimmed.
    const auto add = [&](const QString& caption, const QString& value) {
        if (!value.trimmed().isEmpty())
            conditions << caption + value.trimmed();
    };
    add(QStringLiteral("护工姓名："), m_frame->field<QLineEdit>(QStringLiteral("caregiver"))->text());
    add(QStringLiteral("客户姓名："), m_frame->field<QLineEdit>(QStringLiteral("customer"))->text());
    auto* state = m_frame->field<QComboBox>(QStringLiteral("state"));
    // Index 0 means all states and narrows nothing, so it is not printed as a condition. An index
    // of -1, when nothing is selected, is left out too.
    if (state->currentIndex() > 0)
        add(QStringLiteral("工资状态："), state->currentText());
    // The amounts summed, here and in the totals line under the list (not the daily rate).
    const QStringList summed { QStringLiteral("缴费总额"), QStringLiteral("护工工资总额"),
        QStringLiteral("本单护工工资"), QStringLiteral("已支工资") };
    // The layout is built from the grid, and the heading line holds the period, the joined
    // conditions and the print time. A caregiver and a customer condition, for example, appear
    // side by side with two spaces between them.
    ReportLayout l = gridreport::layout(*grid(), QStringLiteral("护工上工清单"),
        { { reporttext::period(QStringLiteral("上工日期："), m_frame->openedFrom(), m_frame->openedTo()),
            conditions.join(QStringLiteral("  ")), reporttext::printTime(QDateTime::currentDateTime()) } },
        summed);
    l.countLabel = QStringLiteral("记录：");
    return l;
}

void TzfgzForm::query()
{
    // The period is opened first and the remaining conditions are applied to it as a filter. A
    // failed opening leaves the filter and the payments untouched.
    if (!m_frame->openPeriod())
        return;
    m_app.dm().ADOQ_hgsgqd.setFilter(m_frame->filter());
    grid()->applyLayout();
    showDetail();
}

void TzfgzForm::setWageTotal()
{
    // The shortcut and the menu can fire on an empty list, where there is no row to read.
    if (!listHasRow())
        return;
    const Query& q = m_app.dm().ADOQ_hgsgqd;
    // Both the placement's state and its wage state decide here, whereas pay() looks at the wage
    // state alone.
    const QString refusal = wagepayment::checkSetWageTotal(
        q.text(QStringLiteral("状态")), q.text(QStringLiteral("工资是否结清")));
    if (!refusal.isEmpty()) {
        m_app.messages().warning(refusal, this);
        return;
    }
    // Nothing is reloaded after the dialog returns; refreshing the list is left to the change
    // watch.
    m_setWage.openFor(q);
}

void TzfgzForm::pay()
{
    if (!listHasRow())
        return;
    const Query& q = m_app.dm().ADOQ_hgsgqd;
    const QString refusal = wagepayment::checkPaymentAllowed(q.text(QStringLiteral("工资是否结清")));
    if (!refusal.isEmpty()) {
        m_app.messages().warning(refusal, this);
        return;
    }
    // The dialog copies what it needs from this row before it is shown, so the query is passed as
    // it stands.
    m_payment.openFor(q);
}
