/*
 * Lists the customer payments of a period, with totals, printing and export. The conditions work
 * in two ways: the dates are bound to the statement as parameters, while customer, method and
 * operator form a read filter set on the query before it opens. Both openFromMain() and query()
 * set that filter and then call openPeriod(), which reopens the query and remembers its dates for
 * the report. The database errors they catch are shown as a warning.
 */
#include "TkhjftjForm.h"
#include "TkhjftjreportForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "db/period.h"
#include "payment_methods.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/window_geometry.h"
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The two dates are passed as pointers because the description is built before the form's date
// members are constructed. They may only be read later, when a report is made, and must live as
// long as the list frame.
ListDescription paymentList(TkhjftjForm* w, const QDate* openedFrom, const QDate* openedTo)
{
    using C = ListCondition;
    ListDescription d;
    // One row of conditions without a box; the period is bound to the statement, not filtered.
    d.conditions = {
        C::period("from", "to", "日期：", QString(), { 0, 1 }),
        C::contains("customerName", "客户姓名：", { "客户" }, { 0, 3 }).width(90),
        C::choice(
            "method", "收款方式：", "收款方式", QStringList { "所有方式" } + paymentMethods(), { 0, 5 }),
        C::choice("operator", "收款人：", "收款人", {}, { 0, 7 }).atLeast(90),
    };
    // The button sits in column 8; the empty column 9 takes the spare width, which keeps the
    // conditions together on the left.
    d.columnStretches = { { 9, 1 } };
    d.search = ListButton { "query", "查询", { 0, 8 }, [w] { w->query(); } };
    d.tools = { ListTool::print(), ListTool::exportList(), ListTool::close() };
    d.columns = { { QStringLiteral("缴费单号"), 70 }, { QStringLiteral("收款日期"), 98 },
        { QStringLiteral("合同号"), 70 }, { QStringLiteral("客户"), 70 },
        { QStringLiteral("日费用"), 70, GridColumn::Money }, { QStringLiteral("缴费天数"), 70 },
        { QStringLiteral("应收金额"), 70, GridColumn::Money },
        { QStringLiteral("实收金额"), 70, GridColumn::Money }, { QStringLiteral("收款方式"), 70 },
        { QStringLiteral("收款人"), 70 }, { QStringLiteral("下次缴费日期"), 80 },
        { QStringLiteral("说明"), 150 } };
    d.exportName = QStringLiteral("客户缴费统计");
    d.totals = true;
    // The report names the period the list was opened for.
    d.report = [openedFrom, openedTo] {
        return TkhjftjreportForm::layout(*openedFrom, *openedTo, QDateTime::currentDateTime());
    };
    return d;
}

} // namespace

TkhjftjForm::TkhjftjForm(App& app)
    : m_app(app)
    , m_frame(new ListFrame(
          *this, app.dm().ADOQ_khjftj, app.messages(), paymentList(this, &m_openedFrom, &m_openedTo)))
{
    setObjectName(QStringLiteral("TkhjftjForm"));
    setWindowTitle(QStringLiteral("客户缴费统计"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_frame->addTo(*lay);
    setOpeningSize(this, QSize(1000, 560));
    installEnterMovesFocus(this);
    app.inputMethods().registerField(nameField());
}

QToolButton* TkhjftjForm::toolButton(const QString& objectName) const
{
    return findChild<QToolButton*>(objectName);
}

// Reopens the query for the dates now in the fields. It does not catch DbError, so its callers do,
// and it leaves the filters alone, so they must be set beforehand.
void TkhjftjForm::openPeriod()
{
    Query& q = m_app.dm().ADOQ_khjftj;
    q.close();
    // The dates are kept as members, so a report printed after the fields were edited still names
    // the period of the rows on show.
    m_openedFrom = fromField()->dateValue();
    m_openedTo = toField()->dateValue();
    const PeriodBounds period = periodBounds(m_openedFrom, m_openedTo);
    q.setParam(QStringLiteral("time1"), period.from);
    q.setParam(QStringLiteral("time2"), period.to);
    q.open();
}

void TkhjftjForm::openFromMain()
{
    try {
        // The operators are read anew at each opening, so that changes to their table show up
        // here.
        operatorList()->fillFrom(m_app.dm(),
            QStringLiteral("select [操作人员] from [操作人员] order by [编号]"), QStringLiteral("所有人员"));
        m_frame->clear();
        const QDate today = QDate::currentDate();
        // The period runs from the first of the month: opened on 17 May, it covers 1 May to 17
        // May. The dates are set after clear(), which would otherwise be free to reset them.
        fromField()->setDateValue(QDate(today.year(), today.month(), 1));
        toField()->setDateValue(today);
        // The query outlives the window and may still carry the filters of its last use; both
        // kinds are dropped, so that the list starts with the whole period.
        m_app.dm().ADOQ_khjftj.clearFilter();
        m_app.dm().ADOQ_khjftj.setReadFilter(Filter());
        openPeriod();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        // If loading fails, the window is not shown at all.
        return;
    }
    grid()->applyLayout();
    m_app.modal().run(*this);
}

void TkhjftjForm::query()
{
    // The method, operator and name conditions are applied while the year's rows are read.
    Query& q = m_app.dm().ADOQ_khjftj;
    try {
        q.clearFilter();
        // The read filter must be in place before openPeriod(), since it works while the rows are
        // being read; set afterwards, it would miss them.
        q.setReadFilter(m_frame->filter());
        openPeriod();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        // Here the window is already open and stays so after the warning, and the user can change
        // the conditions and search again.
        return;
    }
    grid()->applyLayout();
}

TQorinPreview* TkhjftjForm::print()
{
    return m_frame->print();
}
