#include "TkhjftjForm.h"
#include "TkhjftjreportForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "payment_methods.h"
#include "print/TQorinPreview.h"
#include "print/exporter.h"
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

TkhjftjForm::TkhjftjForm(App& app)
    : m_app(app)
    , m_from(new DateField(this))
    , m_to(new DateField(this))
    , m_name(new QLineEdit(this))
    , m_method(new QComboBox(this))
    , m_operator(new LookupCombo(this))
    , m_query(new QPushButton(QStringLiteral("查询"), this))
    , m_grid(new DataGrid(this))
{
    setObjectName(QStringLiteral("TkhjftjForm"));
    setWindowTitle(QStringLiteral("客户缴费统计"));
    m_from->setObjectName(QStringLiteral("from"));
    m_to->setObjectName(QStringLiteral("to"));
    m_name->setObjectName(QStringLiteral("customerName"));
    m_method->setObjectName(QStringLiteral("method"));
    m_operator->setObjectName(QStringLiteral("operator"));
    m_query->setObjectName(QStringLiteral("query"));
    m_query->setAutoDefault(false);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_method->addItem(QStringLiteral("所有方式"));
    m_method->addItems(paymentMethods());

    QToolBar* bar = newWindowToolBar(this);
    addToolButton(bar, QStringLiteral("print"), QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView,
        [this] { print(); });
    addToolButton(bar, QStringLiteral("export"), QStringLiteral("导出"), QStyle::SP_DialogSaveButton,
        [this] { exporter::exportGridAs(*m_grid, m_app.messages(), this, QStringLiteral("客户缴费统计")); });
    addToolButton(bar, QStringLiteral("quit"), QStringLiteral("退出"), QStyle::SP_DialogCloseButton,
        [this] { reject(); });

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("日期："), this));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("至"), this));
    filters->addWidget(m_to);
    filters->addSpacing(8);
    filters->addWidget(new QLabel(QStringLiteral("客户姓名："), this));
    filters->addWidget(m_name);
    filters->addWidget(new QLabel(QStringLiteral("收款方式："), this));
    filters->addWidget(m_method);
    filters->addWidget(new QLabel(QStringLiteral("收款人："), this));
    filters->addWidget(m_operator);
    filters->addWidget(m_query);
    filters->addStretch();
    m_name->setFixedWidth(90);
    m_operator->setMinimumWidth(90);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(bar);
    lay->addLayout(filters);
    lay->addWidget(m_grid, 1);
    setFixedSize(1000, 560);

    m_grid->setQuery(&app.dm().ADOQ_khjftj);
    m_grid->setColumns({ { QStringLiteral("缴费单号"), 70 }, { QStringLiteral("收款日期"), 98 },
        { QStringLiteral("合同号"), 70 }, { QStringLiteral("客户"), 70 },
        { QStringLiteral("日费用"), 70, GridColumn::Money }, { QStringLiteral("缴费天数"), 70 },
        { QStringLiteral("应收金额"), 70, GridColumn::Money },
        { QStringLiteral("实收金额"), 70, GridColumn::Money }, { QStringLiteral("收款方式"), 70 },
        { QStringLiteral("收款人"), 70 }, { QStringLiteral("下次缴费日期"), 80 },
        { QStringLiteral("说明"), 150 } });
    connect(m_query, &QPushButton::clicked, this, &TkhjftjForm::query);
    installEnterMovesFocus(this);
    installEnterRunsSearch({ m_from, m_to, m_name, m_method, m_operator }, m_query);
    app.inputMethods().registerFields({ m_name });
}

QToolButton* TkhjftjForm::toolButton(const QString& objectName) const
{
    return findChild<QToolButton*>(objectName);
}

void TkhjftjForm::openPeriod()
{
    Query& q = m_app.dm().ADOQ_khjftj;
    q.close();
    q.setParam(QStringLiteral("time1"), m_from->dateText() + QStringLiteral(" 00:00:00"));
    q.setParam(QStringLiteral("time2"), m_to->dateText() + QStringLiteral(" 23:59:59"));
    m_openedFrom = m_from->dateValue();
    m_openedTo = m_to->dateValue();
    q.open();
}

void TkhjftjForm::openFromMain()
{
    try {
        m_operator->fillFrom(m_app.dm(), QStringLiteral("select [操作人员] from [操作人员] order by [编号]"),
            QStringLiteral("所有人员"));
        m_operator->setCurrentIndex(0);
        m_method->setCurrentIndex(0);
        m_name->clear();
        const QDate today = QDate::currentDate();
        m_from->setDateValue(QDate(today.year(), today.month(), 1));
        m_to->setDateValue(today);
        Query& q = m_app.dm().ADOQ_khjftj;
        q.clearFilter();
        openPeriod();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    m_grid->applyLayout();
    m_app.modal().run(*this);
}

Filter TkhjftjForm::conditions() const
{
    Filter f;
    if (m_method->currentIndex() > 0)
        f.equals(QStringLiteral("收款方式"), m_method->currentText());
    if (m_operator->currentIndex() > 0)
        f.equals(QStringLiteral("收款人"), m_operator->currentText());
    if (!m_name->text().trimmed().isEmpty())
        f.contains(QStringLiteral("客户"), m_name->text().trimmed());
    return f;
}

void TkhjftjForm::query()
{
    Query& q = m_app.dm().ADOQ_khjftj;
    try {
        openPeriod();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    q.clearFilter();
    q.setFilter(conditions());
    m_grid->applyLayout();
}

TQorinPreview* TkhjftjForm::print()
{
    const ReportLayout layout
        = TkhjftjreportForm::layout(m_openedFrom, m_openedTo, QDateTime::currentDateTime());
    return TQorinPreview::open(layout, m_app.dm().ADOQ_khjftj, m_app.messages(), this);
}

void TkhjftjForm::done(int result)
{
    Query& q = m_app.dm().ADOQ_khjftj;
    q.clearFilter();
    q.close();
    QDialog::done(result);
}
