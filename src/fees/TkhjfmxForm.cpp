/*
 * Shows the payments of one contract in a list that can be printed and exported. The window, its
 * list frame and its heading share one query object of the data module: openFor() binds the
 * contract and opens it, the frame displays it, and done() closes it again. The heading of the
 * printout is taken from the rows themselves, so it needs the query to be open.
 */
#include "TkhjfmxForm.h"
#include "app/app.h"
#include "print/grid_report.h"
#include "ui/grid.h"
#include "ui/list_frame.h"
#include "ui/modal.h"

TkhjfmxForm::TkhjfmxForm(App& app)
    : m_app(app)
{
    setObjectName(QStringLiteral("TkhjfmxForm"));
    setWindowTitle(QStringLiteral("客户缴费明细"));
    // The amounts the printed list sums, and the totals line under the grid with it.
    const QStringList summed { QStringLiteral("应收金额"), QStringLiteral("实收金额") };
    ListDescription d;
    d.tools = { ListTool::print(), ListTool::exportList() };
    d.columns = { { QStringLiteral("客户"), 70 }, { QStringLiteral("上次缴费日期"), 85 },
        { QStringLiteral("缴费天数"), 65 }, { QStringLiteral("应收金额"), 70, GridColumn::Money },
        { QStringLiteral("实收金额"), 70, GridColumn::Money }, { QStringLiteral("收款方式"), 70 },
        { QStringLiteral("收款人"), 70 }, { QStringLiteral("下次缴费日期"), 85 },
        { QStringLiteral("说明"), 150 } };
    d.exportName = QStringLiteral("客户缴费明细");
    // Runs when the report is made, not here, so the heading and the print time belong to the
    // payments listed at that moment.
    d.report = [this, summed] {
        return gridreport::layout(*grid(), QStringLiteral("客户缴费明细"),
            { { heading(), {}, reporttext::printTime(QDateTime::currentDateTime()) } }, summed);
    };
    d.totals = true;
    QList<TotalsLine::Sum> sums;
    for (const QString& f : summed)
        sums << TotalsLine::Sum { f };
    d.totalSums = sums;
    m_frame = new ListFrame(*this, app.dm().ADOQ_khjfmx, app.messages(), std::move(d));
    m_frame->fillWindow(QSize(800, 360));
}

DataGrid* TkhjfmxForm::grid() const
{
    return m_frame->grid();
}

void TkhjfmxForm::openFor(const QString& contractNumber)
{
    Query& q = m_app.dm().ADOQ_khjfmx;
    // The query is closed first so that the new contract number takes effect when it is opened
    // again.
    q.close();
    q.setParam(QStringLiteral("hth"), contractNumber);
    q.open();
    grid()->applyLayout();
    m_app.modal().run(*this);
}

TQorinPreview* TkhjfmxForm::print()
{
    return m_frame->print();
}

bool TkhjfmxForm::exportList(const QString& path)
{
    return m_frame->exportList(path);
}

QString TkhjfmxForm::heading() const
{
    // The customer whose payments are listed: every row is of the same contract.
    const Query& q = m_app.dm().ADOQ_khjfmx;
    // Without an open query or without rows there is no customer to name, and the heading stays
    // empty.
    if (!q.isOpen() || q.recordCount() == 0)
        return {};
    return QStringLiteral("合同号：") + q.value(0, QStringLiteral("合同号")).toString()
        + QStringLiteral("  客户：") + q.value(0, QStringLiteral("客户")).toString();
}

// Accepting, rejecting and closing a QDialog with Esc or the title bar lead through done(), so the
// shared query is released whichever way the window goes.
void TkhjfmxForm::done(int result)
{
    m_app.dm().ADOQ_khjfmx.close();
    m_app.dm().ADOQ_khjfmx.clearSort(); // the next customer's history opens newest receipt first
    QDialog::done(result);
}
