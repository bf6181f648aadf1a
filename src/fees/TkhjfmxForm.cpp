#include "TkhjfmxForm.h"
#include "app/app.h"
#include "print/grid_report.h"
#include "ui/grid.h"
#include "ui/modal.h"
#include "ui/totals_line.h"
#include <QHBoxLayout>
#include <QPushButton>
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
    m_totals = new TotalsLine(this);
    // The amounts the printed list sums.
    m_totals->setSums({ { QStringLiteral("应收金额") }, { QStringLiteral("实收金额") } });
    m_totals->setQuery(&app.dm().ADOQ_khjfmx);
    lay->addWidget(m_totals);
    // "打印" and "导出" under the grid, which takes the room.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 4, 6, 6);
    buttons->addStretch();
    for (const auto& [name, caption] : { std::pair { "print", "打印" }, std::pair { "export", "导出" } }) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    connect(
        findChild<QPushButton*>(QStringLiteral("print")), &QPushButton::clicked, this, [this] { print(); });
    connect(findChild<QPushButton*>(QStringLiteral("export")), &QPushButton::clicked, this,
        [this] { exportList(); });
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

TQorinPreview* TkhjfmxForm::print()
{
    // The totals are those of the totals line under the grid.
    QStringList summed;
    for (const TotalsLine::Sum& s : m_totals->sums())
        summed << s.field;
    return gridreport::print(*m_grid, m_app.messages(), QStringLiteral("客户缴费明细"),
        { { heading(), {}, reporttext::printTime(QDateTime::currentDateTime()) } }, this, summed);
}

bool TkhjfmxForm::exportList(const QString& path)
{
    return gridreport::exportRows(*m_grid, m_app.messages(), QStringLiteral("客户缴费明细"), path, this);
}

QString TkhjfmxForm::heading() const
{
    // The customer whose payments are listed: every row is of the same contract.
    const Query& q = m_app.dm().ADOQ_khjfmx;
    if (!q.isOpen() || q.recordCount() == 0)
        return {};
    return QStringLiteral("合同号：") + q.value(0, QStringLiteral("合同号")).toString()
        + QStringLiteral("  客户：") + q.value(0, QStringLiteral("客户")).toString();
}

void TkhjfmxForm::done(int result)
{
    m_app.dm().ADOQ_khjfmx.close();
    m_app.dm().ADOQ_khjfmx.clearSort(); // the next customer's history opens newest receipt first
    QDialog::done(result);
}
