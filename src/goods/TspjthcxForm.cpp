/*
 * Lists the stock-in and stock-out movements of a period on two tabs that share one tool bar and
 * one set of conditions. The conditions, the search button and the tools belong to the first list
 * frame, so query() takes the goods filter from there and applies it to both lists. openFromMain()
 * fills the conditions, runs the query and only then shows the window modally. The period of the
 * last complete query is kept apart from the date fields, and the report headings use that kept
 * period.
 */
#include "TspjthcxForm.h"
#include "TspjthreportForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "print/TQorinPreview.h"
#include "ui/change_watch.h"
#include "ui/fields.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/window_geometry.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Both tabs take their columns from here, so a change shows in the stock-in and the stock-out grid
// alike.
QList<GridColumn> movementColumns()
{
    const auto money = GridColumn::Money;
    return { { QStringLiteral("开单日期"), 80 }, { QStringLiteral("商品编号"), 80 },
        { QStringLiteral("商品名称"), 110 }, { QStringLiteral("单位"), 70 },
        { QStringLiteral("单价"), 70, money }, { QStringLiteral("数量"), 70 },
        { QStringLiteral("总金额"), 80, money }, { QStringLiteral("备注"), 172 } };
}
}

TspjthcxForm::TspjthcxForm(App& app)
    : m_app(app)
    , m_tabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("TspjthcxForm"));
    setWindowTitle(QStringLiteral("货品出入库统计"));
    m_tabs->setObjectName(QStringLiteral("tabs"));

    // The period selects the rows (the queries' parameters); the goods text narrows both lists.
    ListCondition period = ListCondition::period(
        QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("查询日期："), {}, { 0, 1 })
                               .width(110);
    period.columns.clear();
    ListDescription in;
    in.conditions = { period,
        ListCondition::contains(QStringLiteral("goods"), QStringLiteral("货品查询："),
            { QStringLiteral("商品编号"), QStringLiteral("商品名称") }, { 0, 3 })
            .width(120) };
    in.columnStretches = { { 5, 1 } };
    in.search = ListButton { QStringLiteral("query"), QStringLiteral("查询"), { 0, 4 }, [this] { query(); } };
    // Print and export ask for the shown tab when they are pressed, not when the tool bar is
    // built, so one pair of buttons serves both lists.
    in.tools = { ListTool { QStringLiteral("print"), QStringLiteral("打印"),
                     QStyle::SP_FileDialogDetailedView, [this] { print(); } },
        ListTool { QStringLiteral("export"), QStringLiteral("导出"), QStyle::SP_DialogSaveButton,
            [this] { shown()->exportList(); } },
        ListTool::close() };
    in.gridName = QStringLiteral("inGrid");
    in.columns = movementColumns();
    in.exportName = QStringLiteral("入库货品");
    // A callback rather than a finished layout, because the heading needs the period of the last
    // query, which is not known while the window is being built.
    in.report = [this] { return report(true); };
    in.totals = true;
    m_in = new ListFrame(*this, app.dm().ADOQ_spjk, app.messages(), std::move(in));

    ListDescription out;
    out.gridName = QStringLiteral("outGrid");
    out.columns = movementColumns();
    out.exportName = QStringLiteral("出库货品");
    out.report = [this] { return report(false); };
    out.totals = true;
    m_out = new ListFrame(*this, app.dm().ADOQ_spck, app.messages(), std::move(out));

    // Each tab: its grid with its totals line under it.
    const auto page = [this](ListFrame* frame) {
        auto* w = new QWidget(m_tabs);
        auto* v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        v->addWidget(frame->grid(), 1);
        v->addWidget(frame->totalsLine());
        return w;
    };
    m_tabs->addTab(page(m_in), QStringLiteral("入库货品"));
    m_tabs->addTab(page(m_out), QStringLiteral("出库货品"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(m_in->toolBar());
    lay->addWidget(m_in->conditionBox());
    lay->addWidget(m_tabs, 1);
    setOpeningSize(this, QSize(860, 540));
    installEnterMovesFocus(this);
    // The second frame has no conditions of its own, so the text fields of the first are the ones
    // to register.
    for (QWidget* f : m_in->textFields())
        app.inputMethods().registerField(f);
    // A deleted article takes its movements with it.
    new ChangeWatch(app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
        // Booking a movement and saving an article note the same subject, so those refresh the
        // lists too. Changes missed while the window is hidden do no harm, since openFromMain()
        // queries again at each opening.
        if (touches(changes, Subject::Goods))
            query();
    });
}

DateField* TspjthcxForm::fromField() const
{
    return m_in->field<DateField>(QStringLiteral("from"));
}

DateField* TspjthcxForm::toField() const
{
    return m_in->field<DateField>(QStringLiteral("to"));
}

QLineEdit* TspjthcxForm::goodsField() const
{
    return m_in->field<QLineEdit>(QStringLiteral("goods"));
}

QPushButton* TspjthcxForm::queryButton() const
{
    return m_in->searchButton();
}

DataGrid* TspjthcxForm::inGrid() const
{
    return m_in->grid();
}

DataGrid* TspjthcxForm::outGrid() const
{
    return m_out->grid();
}

// Gives null when no tool button has this object name.
QToolButton* TspjthcxForm::toolButton(const QString& objectName) const
{
    return findChild<QToolButton*>(objectName);
}

ListFrame* TspjthcxForm::shown() const
{
    // Index 0 is the stock-in tab because the constructor adds that page first; swapping the
    // addTab calls would make print and export act on the wrong list.
    return m_tabs->currentIndex() == 0 ? m_in : m_out;
}

ReportLayout TspjthcxForm::report(bool stockIn) const
{
    // The dates come from the last complete query, so editing the date fields without querying
    // again does not put a wrong period above the printed rows.
    return TspjthreportForm::layout(stockIn, m_openedFrom, m_openedTo, QDateTime::currentDateTime());
}

void TspjthcxForm::openPeriod(Query& q)
{
    // The query may still be open from the previous run; it is closed first so that the new
    // parameters take effect on opening. A DbError passes through to query().
    q.close();
    q.setParam(QStringLiteral("time1"), fromField()->dateText());
    q.setParam(QStringLiteral("time2"), toField()->dateText());
    q.open();
}

void TspjthcxForm::openFromMain()
{
    const QDate today = QDate::currentDate();
    // Opened on 17 May, the window covers 1 May to 17 May.
    fromField()->setDateValue(QDate(today.year(), today.month(), 1));
    toField()->setDateValue(today);
    goodsField()->clear();
    query();
    m_tabs->setCurrentIndex(0);
    m_app.modal().run(*this);
}

void TspjthcxForm::query()
{
    // Read once from the first frame, so both lists are narrowed by the same goods text.
    const Filter goods = m_in->filter();
    for (ListFrame* frame : { m_in, m_out }) {
        Query& q = frame->query();
        try {
            openPeriod(q);
        } catch (const DbError& e) {
            m_app.messages().warning(e.engineText(), this);
            // Leaving here skips the two assignments at the end: the kept period changes only once
            // both lists have opened.
            return;
        }
        q.setFilter(goods);
        frame->grid()->applyLayout();
    }
    m_openedFrom = fromField()->dateValue();
    m_openedTo = toField()->dateValue();
}

TQorinPreview* TspjthcxForm::print()
{
    return shown()->print();
}
