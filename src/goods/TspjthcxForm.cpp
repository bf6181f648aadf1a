#include "TspjthcxForm.h"
#include "TspjthreportForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "db/values.h"
#include "print/TQorinPreview.h"
#include "print/exporter.h"
#include "ui/change_watch.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include "ui/tool_bar.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TspjthcxForm::TspjthcxForm(App& app)
    : m_app(app)
    , m_from(new DateField(this))
    , m_to(new DateField(this))
    , m_goods(new QLineEdit(this))
    , m_query(new QPushButton(QStringLiteral("查询"), this))
    , m_tabs(new QTabWidget(this))
    , m_inGrid(new DataGrid(this))
    , m_outGrid(new DataGrid(this))
{
    setObjectName(QStringLiteral("TspjthcxForm"));
    setWindowTitle(QStringLiteral("货品出入库统计"));
    m_from->setObjectName(QStringLiteral("from"));
    m_to->setObjectName(QStringLiteral("to"));
    m_goods->setObjectName(QStringLiteral("goods"));
    m_query->setObjectName(QStringLiteral("query"));
    m_query->setAutoDefault(false);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_inGrid->setObjectName(QStringLiteral("inGrid"));
    m_outGrid->setObjectName(QStringLiteral("outGrid"));

    QToolBar* bar = newWindowToolBar(this);
    addToolButton(bar, QStringLiteral("print"), QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView,
        [this] { print(); });
    addToolButton(bar, QStringLiteral("export"), QStringLiteral("导出"), QStyle::SP_DialogSaveButton, [this] {
        exporter::exportGridAs(*shownGrid(), m_app.messages(), this, m_tabs->tabText(m_tabs->currentIndex()));
    });
    addToolButton(bar, QStringLiteral("quit"), QStringLiteral("退出"), QStyle::SP_DialogCloseButton,
        [this] { reject(); });

    auto* conditions = new QHBoxLayout;
    auto* fromLabel = new QLabel(QStringLiteral("查询日期："), this);
    fromLabel->setBuddy(m_from);
    conditions->addWidget(fromLabel);
    conditions->addWidget(m_from);
    conditions->addWidget(new QLabel(QStringLiteral("至"), this));
    conditions->addWidget(m_to);
    conditions->addSpacing(8);
    auto* goodsLabel = new QLabel(QStringLiteral("货品查询："), this);
    goodsLabel->setBuddy(m_goods);
    conditions->addWidget(goodsLabel);
    conditions->addWidget(m_goods);
    conditions->addWidget(m_query);
    conditions->addStretch();
    m_goods->setFixedWidth(120);

    m_tabs->addTab(m_inGrid, QStringLiteral("入库货品"));
    m_tabs->addTab(m_outGrid, QStringLiteral("出库货品"));

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(bar);
    lay->addLayout(conditions);
    lay->addWidget(m_tabs, 1);
    setFixedSize(860, 540);

    const auto money = GridColumn::Money;
    const QList<GridColumn> columns { { QStringLiteral("开单日期"), 80 }, { QStringLiteral("商品编号"), 80 },
        { QStringLiteral("商品名称"), 110 }, { QStringLiteral("单位"), 70 },
        { QStringLiteral("单价"), 70, money }, { QStringLiteral("数量"), 70 },
        { QStringLiteral("总金额"), 80, money }, { QStringLiteral("备注"), 172 } };
    m_inGrid->setQuery(&app.dm().ADOQ_spjk);
    m_inGrid->setColumns(columns);
    m_outGrid->setQuery(&app.dm().ADOQ_spck);
    m_outGrid->setColumns(columns);
    connect(m_query, &QPushButton::clicked, this, &TspjthcxForm::query);
    installEnterMovesFocus(this);
    installEnterRunsSearch({ m_from, m_to, m_goods }, m_query);
    app.inputMethods().registerFields({ m_goods });
    // A deleted article takes its movements with it.
    new ChangeWatch(app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
        if (touches(changes, Subject::Goods))
            query();
    });
}

QToolButton* TspjthcxForm::toolButton(const QString& objectName) const
{
    return findChild<QToolButton*>(objectName);
}

DataGrid* TspjthcxForm::shownGrid() const
{
    return m_tabs->currentIndex() == 0 ? m_inGrid : m_outGrid;
}

void TspjthcxForm::openPeriod(Query& q)
{
    q.close();
    q.setParam(QStringLiteral("time1"), m_from->dateText());
    q.setParam(QStringLiteral("time2"), m_to->dateText());
    q.open();
}

void TspjthcxForm::openFromMain()
{
    const QDate today = QDate::currentDate();
    m_from->setDateValue(QDate(today.year(), today.month(), 1));
    m_to->setDateValue(today);
    m_goods->clear();
    query();
    m_tabs->setCurrentIndex(0);
    m_app.modal().run(*this);
}

void TspjthcxForm::query()
{
    const QString text = m_goods->text().trimmed();
    for (DataGrid* grid : { m_inGrid, m_outGrid }) {
        Query& q = *grid->query();
        try {
            openPeriod(q);
        } catch (const DbError& e) {
            m_app.messages().warning(e.engineText(), this);
            return;
        }
        q.clearFilter();
        if (!text.isEmpty()) {
            Filter f;
            f.anyContains({ QStringLiteral("商品编号"), QStringLiteral("商品名称") }, text);
            q.setFilter(f);
        }
        grid->applyLayout();
    }
    m_openedFrom = m_from->dateValue();
    m_openedTo = m_to->dateValue();
}

TQorinPreview* TspjthcxForm::print()
{
    const bool in = m_tabs->currentIndex() == 0;
    const ReportLayout layout
        = TspjthreportForm::layout(in, m_openedFrom, m_openedTo, QDateTime::currentDateTime());
    return TQorinPreview::open(layout, *shownGrid()->query(), m_app.messages(), this);
}

void TspjthcxForm::done(int result)
{
    for (Query* q : { &m_app.dm().ADOQ_spjk, &m_app.dm().ADOQ_spck }) {
        q->clearFilter();
        q->close();
    }
    QDialog::done(result);
}
