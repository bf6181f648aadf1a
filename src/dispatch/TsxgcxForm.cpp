#include "TsxgcxForm.h"
#include "TsxgcxreportForm.h"
#include "app/app.h"
#include "customers/pickers.h"
#include "db/db_error.h"
#include "db/values.h"
#include "fees/TfyjsForm.h"
#include "fees/TkhjsForm.h"
#include "fees/settlement.h"
#include "print/TQorinPreview.h"
#include "print/exporter.h"
#include "status.h"
#include "ui/change_watch.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/tool_bar.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kEarliest = QStringLiteral("0000-01-01 00:00:00");
const QString kLatest = QStringLiteral("9999-12-31 23:59:59");
} // namespace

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
    , m_status(new QComboBox(this))
    , m_contract(new QLineEdit(this))
    , m_place(new QLineEdit(this))
    , m_startFrom(new DateField(this))
    , m_startTo(new DateField(this))
    , m_name(new QLineEdit(this))
    , m_caregiver(new QLineEdit(this))
    , m_ward(new QLineEdit(this))
    , m_endFrom(new DateField(this))
    , m_endTo(new DateField(this))
    , m_due(new QCheckBox(QStringLiteral("续费到期"), this))
    , m_grid(new DataGrid(this))
    , m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("TsxgcxForm"));
    setWindowTitle(QStringLiteral("上下工查询"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    m_status->setObjectName(QStringLiteral("status"));
    m_contract->setObjectName(QStringLiteral("contract"));
    m_place->setObjectName(QStringLiteral("place"));
    m_startFrom->setObjectName(QStringLiteral("startFrom"));
    m_startTo->setObjectName(QStringLiteral("startTo"));
    m_name->setObjectName(QStringLiteral("name"));
    m_caregiver->setObjectName(QStringLiteral("caregiver"));
    m_ward->setObjectName(QStringLiteral("ward"));
    m_endFrom->setObjectName(QStringLiteral("endFrom"));
    m_endTo->setObjectName(QStringLiteral("endTo"));
    m_due->setObjectName(QStringLiteral("due"));
    m_grid->setObjectName(QStringLiteral("grid"));
    m_status->addItems({ QStringLiteral("所有"), placementstatus::kAtWork, placementstatus::kEnded });

    QToolBar* bar = newWindowToolBar(this);
    QAction* renew = addToolButton(bar, QStringLiteral("renewFees"), QStringLiteral("续交费用"),
        QStyle::SP_FileDialogNewFolder, [this] { renewFees(); });
    QAction* settleAction = addToolButton(bar, QStringLiteral("settle"), QStringLiteral("客户结算"),
        QStyle::SP_DialogApplyButton, [this] { settle(); });
    addToolButton(bar, QStringLiteral("print"), QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView,
        [this] { print(); });
    addToolButton(bar, QStringLiteral("export"), QStringLiteral("导出"), QStyle::SP_DialogSaveButton,
        [this] { exporter::exportGridAs(*m_grid, m_app.messages(), this, QStringLiteral("上下工查询")); });
    addToolButton(bar, QStringLiteral("quit"), QStringLiteral("退出"), QStyle::SP_DialogCloseButton,
        [this] { reject(); });
    m_menu->addAction(renew->text(), this, &TsxgcxForm::renewFees);
    m_menu->addAction(settleAction->text(), this, &TsxgcxForm::settle);

    auto* box = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* g = new QGridLayout(box);
    auto label = [box](const QString& t) { return new QLabel(t, box); };
    g->addWidget(label(QStringLiteral("状态：")), 0, 0, Qt::AlignRight);
    g->addWidget(m_status, 0, 1);
    g->addWidget(label(QStringLiteral("合同号：")), 0, 2, Qt::AlignRight);
    g->addWidget(m_contract, 0, 3);
    g->addWidget(label(QStringLiteral("护理地点：")), 0, 4, Qt::AlignRight);
    g->addWidget(m_place, 0, 5);
    g->addWidget(label(QStringLiteral("上工：")), 0, 6, Qt::AlignRight);
    g->addWidget(m_startFrom, 0, 7);
    g->addWidget(label(QStringLiteral("至")), 0, 8);
    g->addWidget(m_startTo, 0, 9);
    g->addWidget(m_due, 0, 10);
    g->addWidget(label(QStringLiteral("姓名：")), 1, 0, Qt::AlignRight);
    g->addWidget(m_name, 1, 1);
    g->addWidget(label(QStringLiteral("护理员：")), 1, 2, Qt::AlignRight);
    g->addWidget(m_caregiver, 1, 3);
    g->addWidget(label(QStringLiteral("科室：")), 1, 4, Qt::AlignRight);
    g->addWidget(m_ward, 1, 5);
    g->addWidget(label(QStringLiteral("下工：")), 1, 6, Qt::AlignRight);
    g->addWidget(m_endFrom, 1, 7);
    g->addWidget(label(QStringLiteral("至")), 1, 8);
    g->addWidget(m_endTo, 1, 9);
    auto* clear = new QPushButton(QStringLiteral("清除条件"), box);
    clear->setObjectName(QStringLiteral("clearConditions"));
    auto* query = new QPushButton(QStringLiteral("条件查询"), box);
    query->setObjectName(QStringLiteral("applyConditions"));
    for (QPushButton* b : { clear, query })
        b->setAutoDefault(false);
    g->addWidget(clear, 0, 11);
    g->addWidget(query, 1, 11);
    g->setColumnStretch(12, 1);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(bar);
    lay->addWidget(box);
    lay->addWidget(m_grid, 1);
    resize(1100, 640);

    m_grid->setQuery(&app.dm().ADODS_sxgcx);
    m_grid->setColumns({ { QStringLiteral("合同号"), 70 }, { QStringLiteral("状态"), 50 },
        { QStringLiteral("护工姓名"), 70 }, { QStringLiteral("护工电话"), 80 },
        { QStringLiteral("客户姓名"), 70 }, { QStringLiteral("联系电话"), 80 },
        { QStringLiteral("日护理费"), 70, GridColumn::Money }, { QStringLiteral("缴费天数"), 70 },
        { QStringLiteral("共缴费用"), 70, GridColumn::Money },
        { QStringLiteral("管理费"), 70, GridColumn::Money }, { QStringLiteral("缴费提醒"), 70 },
        { QStringLiteral("护理地点"), 90 }, { QStringLiteral("科室"), 60 }, { QStringLiteral("房间号"), 60 },
        { QStringLiteral("上工日期"), 98 }, { QStringLiteral("下工日期"), 98 },
        { QStringLiteral("说明"), 180 } });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& p) { m_menu->popup(m_grid->viewport()->mapToGlobal(p)); });
    connect(clear, &QPushButton::clicked, this, &TsxgcxForm::clearConditions);
    connect(query, &QPushButton::clicked, this, &TsxgcxForm::applyConditions);
    installEnterRunsSearch(box, query);
    app.inputMethods().registerFields({ m_name, m_contract, m_caregiver, m_place, m_ward });
    // The list shows placements with their customer's fees and their caregiver's contact.
    new ChangeWatch(app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
        for (Subject s : { Subject::Placement, Subject::Customer, Subject::Ledger, Subject::Employee })
            if (touches(changes, s)) {
                reload();
                return;
            }
    });
}

QToolButton* TsxgcxForm::toolButton(const QString& objectName) const
{
    return findChild<QToolButton*>(objectName);
}

void TsxgcxForm::openFromMain()
{
    Query& q = m_app.dm().ADODS_sxgcx;
    q.close();
    q.clearFilter();
    q.setSql(statement());
    try {
        q.open();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    clearConditions();
    q.setFilter(Filter().equals(QStringLiteral("状态"), placementstatus::kAtWork));
    m_filteredStartFrom = QDate();
    m_filteredStartTo = QDate();
    m_grid->applyLayout();
    setWindowState(windowState() | Qt::WindowMaximized);
    m_app.modal().run(*this);
}

void TsxgcxForm::reload()
{
    Query& q = m_app.dm().ADODS_sxgcx;
    if (q.sql().isEmpty())
        return;
    try {
        q.open();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
    }
    m_grid->applyLayout();
}

void TsxgcxForm::clearConditions()
{
    m_status->setCurrentIndex(1);
    for (QLineEdit* e : { m_contract, m_place, m_name, m_caregiver, m_ward })
        e->clear();
    for (DateField* d : { m_startFrom, m_startTo, m_endFrom, m_endTo })
        d->setEmpty();
    m_due->setChecked(false);
}

Filter TsxgcxForm::conditions(const QDate& today) const
{
    Filter f;
    if (m_status->currentIndex() > 0)
        f.equals(QStringLiteral("状态"), m_status->currentText());
    const QList<QPair<QString, QLineEdit*>> texts = { { QStringLiteral("客户姓名"), m_name },
        { QStringLiteral("合同号"), m_contract }, { QStringLiteral("护工姓名"), m_caregiver },
        { QStringLiteral("护理地点"), m_place }, { QStringLiteral("科室"), m_ward } };
    for (const auto& [column, field] : texts)
        if (!field->text().trimmed().isEmpty())
            f.contains(column, field->text().trimmed());
    auto from = [](const DateField* d) { return d->dateText() + QStringLiteral(" 00:00:00"); };
    auto to = [](const DateField* d) { return d->dateText() + QStringLiteral(" 23:59:59"); };
    if (!m_startFrom->isEmptyDate())
        f.between(QStringLiteral("上工日期"), from(m_startFrom), kLatest);
    if (!m_startTo->isEmptyDate())
        f.between(QStringLiteral("上工日期"), kEarliest, to(m_startTo));
    if (!m_endFrom->isEmptyDate())
        f.between(QStringLiteral("下工日期"), from(m_endFrom), kLatest);
    if (!m_endTo->isEmptyDate())
        f.between(QStringLiteral("下工日期"), kEarliest, to(m_endTo));
    if (m_due->isChecked())
        f.between(QStringLiteral("缴费提醒"), kEarliest.left(10), values::dateText(today));
    return f;
}

void TsxgcxForm::applyConditions()
{
    if (m_due->isChecked())
        m_status->setCurrentIndex(1);
    Query& q = m_app.dm().ADODS_sxgcx;
    q.clearFilter();
    q.setFilter(conditions(QDate::currentDate()));
    m_filteredStartFrom = m_startFrom->dateValue();
    m_filteredStartTo = m_startTo->dateValue();
    m_grid->applyLayout();
}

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
    const Query& q = m_app.dm().ADODS_sxgcx;
    m_app.fyjsForm()->openFromOnOffWork(q.text(QStringLiteral("客户姓名")), q.text(QStringLiteral("合同号")),
        placeText(q.text(QStringLiteral("护理地点")), q.text(QStringLiteral("科室")),
            q.text(QStringLiteral("房间号"))),
        q.field(QStringLiteral("日护理费")).toDouble(), values::toDate(q.field(QStringLiteral("缴费提醒"))));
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
    c.dailyCareFee = q.field(QStringLiteral("日护理费")).toDouble();
    c.dailyManagementFee = q.field(QStringLiteral("日管理费")).toDouble();
    try {
        c.start = settlement::customerStart(m_app.dm(), c.contractNumber);
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    c.paidUpDate = values::toDate(q.field(QStringLiteral("缴费提醒")));
    c.status = q.text(QStringLiteral("状态"));
    m_app.khjsForm()->openFromOnOffWork(c);
}

TQorinPreview* TsxgcxForm::print()
{
    const ReportLayout layout
        = TsxgcxreportForm::layout(m_filteredStartFrom, m_filteredStartTo, QDateTime::currentDateTime());
    return TQorinPreview::open(layout, m_app.dm().ADODS_sxgcx, m_app.messages(), this);
}

void TsxgcxForm::done(int result)
{
    Query& q = m_app.dm().ADODS_sxgcx;
    q.clearFilter();
    q.close();
    QDialog::done(result);
}
