#include "TtsfwForm.h"
#include "TtsfwreportForm.h"
#include "TtsfwsForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "print/TQorinPreview.h"
#include "print/exporter.h"
#include "special_services.h"
#include "status.h"
#include "ui/change_watch.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/tool_bar.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kAllStatuses = QStringLiteral("所有状态");
}

TtsfwForm::TtsfwForm(App& app)
    : m_app(app)
    , m_from(new DateField(this))
    , m_to(new DateField(this))
    , m_name(new QLineEdit(this))
    , m_status(new QComboBox(this))
    , m_query(new QPushButton(QStringLiteral("查询"), this))
    , m_grid(new DataGrid(this))
{
    setObjectName(QStringLiteral("TtsfwForm"));
    setWindowTitle(QStringLiteral("特殊服务统计"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_from->setObjectName(QStringLiteral("from"));
    m_to->setObjectName(QStringLiteral("to"));
    m_name->setObjectName(QStringLiteral("customerName"));
    m_status->setObjectName(QStringLiteral("status"));
    m_query->setObjectName(QStringLiteral("query"));
    m_query->setAutoDefault(false);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_status->addItems({ kAllStatuses, servicestatus::kNew, servicestatus::kSettled });

    QToolBar* bar = newWindowToolBar(this);
    addToolButton(bar, QStringLiteral("add"), QStringLiteral("服务"), QStyle::SP_FileDialogNewFolder,
        [this] { addService(); });
    addToolButton(bar, QStringLiteral("edit"), QStringLiteral("修改"), QStyle::SP_FileDialogContentsView,
        [this] { editService(); });
    addToolButton(bar, QStringLiteral("delete"), QStringLiteral("删除"), QStyle::SP_TrashIcon,
        [this] { deleteService(); });
    addToolButton(bar, QStringLiteral("print"), QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView,
        [this] { print(); });
    addToolButton(bar, QStringLiteral("export"), QStringLiteral("导出"), QStyle::SP_DialogSaveButton,
        [this] { exporter::exportGridAs(*m_grid, m_app.messages(), this, QStringLiteral("特殊服务统计")); });
    addToolButton(bar, QStringLiteral("quit"), QStringLiteral("退出"), QStyle::SP_DialogCloseButton,
        [this] { reject(); });

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("服务日期："), this));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("至"), this));
    filters->addWidget(m_to);
    filters->addSpacing(8);
    filters->addWidget(new QLabel(QStringLiteral("客户姓名："), this));
    filters->addWidget(m_name);
    filters->addWidget(new QLabel(QStringLiteral("状态："), this));
    filters->addWidget(m_status);
    filters->addWidget(m_query);
    filters->addStretch();
    m_name->setFixedWidth(100);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(bar);
    lay->addLayout(filters);
    lay->addWidget(m_grid, 1);
    resize(1000, 560);

    m_grid->setQuery(&app.dm().ADOQ_tsfw);
    m_grid->setColumns({ { QStringLiteral("护工编号"), 70 }, { QStringLiteral("服务日期"), 70 },
        { QStringLiteral("客户"), 70 }, { QStringLiteral("状态"), 50 }, { QStringLiteral("服务项目"), 118 },
        { QStringLiteral("金额"), 60, GridColumn::Money }, { QStringLiteral("说明"), 150 },
        { QStringLiteral("操作员"), 70 }, { QStringLiteral("操作日期"), 70 },
        { QStringLiteral("缴款日期"), 70 }, { QStringLiteral("缴款单号"), 70 } });
    connect(m_query, &QPushButton::clicked, this, &TtsfwForm::query);
    connect(m_status, &QComboBox::currentIndexChanged, this, &TtsfwForm::statusChanged);
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) { editService(); });
    installEnterMovesFocus(this);
    installEnterRunsSearch({ m_from, m_to, m_name }, m_query);
    app.inputMethods().registerFields({ m_name });
    // Saves and deletes, here or on the desk, show at once while the window is open.
    new ChangeWatch(app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
        if (touches(changes, Subject::SpecialService) && m_app.dm().ADOQ_tsfw.isOpen())
            reload();
    });
}

QToolButton* TtsfwForm::toolButton(const QString& objectName) const
{
    return findChild<QToolButton*>(objectName);
}

void TtsfwForm::openPeriod()
{
    Query& q = m_app.dm().ADOQ_tsfw;
    q.close();
    q.setParam(QStringLiteral("time1"), m_from->dateText());
    q.setParam(QStringLiteral("time2"), m_to->dateText());
    q.open();
}

void TtsfwForm::reload()
{
    try {
        openPeriod();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    m_grid->applyLayout();
}

void TtsfwForm::openFromMain()
{
    const QDate today = QDate::currentDate();
    {
        const QSignalBlocker block(m_status);
        m_status->setCurrentIndex(0);
    }
    m_name->clear();
    m_from->setDateValue(QDate(today.year(), today.month(), 1));
    m_to->setDateValue(today);
    m_app.dm().ADOQ_tsfw.clearFilter();
    try {
        openPeriod();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    m_grid->applyLayout();
    m_app.modal().run(*this);
}

void TtsfwForm::query()
{
    Query& q = m_app.dm().ADOQ_tsfw;
    try {
        openPeriod();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    Filter f;
    if (!m_name->text().trimmed().isEmpty())
        f.contains(QStringLiteral("客户"), m_name->text().trimmed());
    if (m_status->currentText() != kAllStatuses)
        f.equals(QStringLiteral("状态"), m_status->currentText());
    q.setFilter(f);
    m_grid->applyLayout();
}

void TtsfwForm::statusChanged()
{
    Query& q = m_app.dm().ADOQ_tsfw;
    if (!q.isOpen())
        return;
    Filter f;
    if (m_status->currentText() != kAllStatuses)
        f.equals(QStringLiteral("状态"), m_status->currentText());
    q.setFilter(f);
}

void TtsfwForm::addService()
{
    if (!m_app.access().check(QStringLiteral("增加特殊服务"), this))
        return;
    m_app.tsfwsForm()->openForAdd(EditorOpener::Statistics, {}, {}, {}, {});
}

void TtsfwForm::editService()
{
    if (!m_app.access().check(QStringLiteral("修改特殊服务"), this))
        return;
    Query& q = m_app.dm().ADOQ_tsfw;
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    if (q.text(QStringLiteral("状态")) == servicestatus::kSettled) {
        m_app.messages().warning(QStringLiteral("已结算的服务记录不允许修改！"), this);
        return;
    }
    m_app.tsfwsForm()->openForModify(EditorOpener::Statistics, TtsfwsForm::Row::fromCurrentRow(q));
}

void TtsfwForm::deleteService()
{
    if (!m_app.access().check(QStringLiteral("删除特殊服务"), this))
        return;
    Query& q = m_app.dm().ADOQ_tsfw;
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    if (q.text(QStringLiteral("状态")) == servicestatus::kSettled) {
        m_app.messages().warning(QStringLiteral("已结算的服务记录不允许删除！"), this);
        return;
    }
    const int number = q.field(QStringLiteral("编号")).toInt();
    if (!m_app.messages().question(QStringLiteral("确定删除该服务记录吗？"), {}, this))
        return;
    try {
        specialservices::remove(m_app.dm().mainADOC, number);
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
    }
}

TQorinPreview* TtsfwForm::print()
{
    const ReportLayout layout
        = TtsfwreportForm::layout(m_from->dateValue(), m_to->dateValue(), QDateTime::currentDateTime());
    return TQorinPreview::open(layout, m_app.dm().ADOQ_tsfw, m_app.messages(), this);
}

void TtsfwForm::done(int result)
{
    Query& q = m_app.dm().ADOQ_tsfw;
    q.clearFilter();
    q.close();
    QDialog::done(result);
}
