#include "TkhjfmxForm.h"
#include "app/app.h"
#include "ui/grid.h"
#include "ui/modal.h"
#include "ui/totals_line.h"
#include <QVBoxLayout>

TkhjfmxForm::TkhjfmxForm(App& app)
    : m_app(app)
    , m_grid(new DataGrid(this))
{
    setObjectName(QStringLiteral("TkhjfmxForm"));
    setWindowTitle(QStringLiteral("客户缴费明细"));
    m_grid->setObjectName(QStringLiteral("grid"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_grid, 1);
    auto* totals = new TotalsLine(this);
    totals->setSums({ { QStringLiteral("缴费天数"), ReportFormat::Integer },
        { QStringLiteral("应收金额"), ReportFormat::Money },
        { QStringLiteral("实收金额"), ReportFormat::Money } });
    totals->setQuery(&app.dm().ADOQ_khjfmx);
    lay->addWidget(totals);
    resize(800, 360);
    m_grid->setQuery(&app.dm().ADOQ_khjfmx);
    m_grid->setColumns({ { QStringLiteral("客户"), 70 }, { QStringLiteral("上次缴费日期"), 85 },
        { QStringLiteral("缴费天数"), 65 }, { QStringLiteral("应收金额"), 70, GridColumn::Money },
        { QStringLiteral("实收金额"), 70, GridColumn::Money }, { QStringLiteral("收款方式"), 70 },
        { QStringLiteral("收款人"), 70 }, { QStringLiteral("下次缴费日期"), 85 },
        { QStringLiteral("说明"), 150 } });
}

void TkhjfmxForm::openFor(const QString& contractNumber)
{
    Query& q = m_app.dm().ADOQ_khjfmx;
    q.close();
    q.setParam(QStringLiteral("hth"), contractNumber);
    q.open();
    m_grid->applyLayout();
    m_app.modal().run(*this);
}

void TkhjfmxForm::done(int result)
{
    m_app.dm().ADOQ_khjfmx.close();
    m_app.dm().ADOQ_khjfmx.clearSort(); // the next customer's history opens newest receipt first
    QDialog::done(result);
}
