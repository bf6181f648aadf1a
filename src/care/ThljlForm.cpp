#include "ThljlForm.h"
#include "ThljlreportForm.h"
#include "ThljlsForm.h"
#include "app/app.h"
#include "care_records.h"
#include "db/db_error.h"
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
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

ThljlForm::ThljlForm(App& app)
    : m_app(app)
    , m_from(new DateField(this))
    , m_to(new DateField(this))
    , m_name(new QLineEdit(this))
    , m_query(new QPushButton(QStringLiteral("查询"), this))
    , m_grid(new DataGrid(this))
{
    setObjectName(QStringLiteral("ThljlForm"));
    setWindowTitle(QStringLiteral("客户护理统计"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_from->setObjectName(QStringLiteral("from"));
    m_to->setObjectName(QStringLiteral("to"));
    m_name->setObjectName(QStringLiteral("customerName"));
    m_query->setObjectName(QStringLiteral("query"));
    m_query->setAutoDefault(false);
    m_grid->setObjectName(QStringLiteral("grid"));

    QToolBar* bar = newWindowToolBar(this);
    addToolButton(bar, QStringLiteral("add"), QStringLiteral("护理"), QStyle::SP_FileDialogNewFolder,
        [this] { addRecord(); });
    addToolButton(bar, QStringLiteral("edit"), QStringLiteral("修改"), QStyle::SP_FileDialogContentsView,
        [this] { editRecord(); });
    addToolButton(bar, QStringLiteral("delete"), QStringLiteral("删除"), QStyle::SP_TrashIcon,
        [this] { deleteRecord(); });
    addToolButton(bar, QStringLiteral("print"), QStringLiteral("打印"), QStyle::SP_FileDialogDetailedView,
        [this] { print(); });
    addToolButton(bar, QStringLiteral("export"), QStringLiteral("导出"), QStyle::SP_DialogSaveButton,
        [this] { exporter::exportGridAs(*m_grid, m_app.messages(), this, QStringLiteral("客户护理统计")); });
    addToolButton(bar, QStringLiteral("quit"), QStringLiteral("退出"), QStyle::SP_DialogCloseButton,
        [this] { reject(); });

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("护理日期："), this));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("至"), this));
    filters->addWidget(m_to);
    filters->addSpacing(8);
    filters->addWidget(new QLabel(QStringLiteral("客户姓名："), this));
    filters->addWidget(m_name);
    filters->addWidget(m_query);
    filters->addStretch();
    m_name->setFixedWidth(100);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(bar);
    lay->addLayout(filters);
    lay->addWidget(m_grid, 1);
    resize(1000, 560);

    m_grid->setQuery(&app.dm().ADOQ_khhlqk);
    m_grid->setColumns({ { QStringLiteral("日期"), 90 }, { QStringLiteral("客户"), 90 },
        { QStringLiteral("健康情况"), 222 }, { QStringLiteral("护理及用药情况"), 360 } });
    connect(m_query, &QPushButton::clicked, this, &ThljlForm::query);
    connect(m_grid, &DataGrid::rowActivated, this, [this](int) { editRecord(); });
    installEnterMovesFocus(this);
    installEnterRunsSearch({ m_from, m_to, m_name }, m_query);
    app.inputMethods().registerFields({ m_name });
    // Saves and deletes, here or on the desk, show at once while the window is open.
    new ChangeWatch(app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
        if (touches(changes, Subject::CareRecord) && m_app.dm().ADOQ_khhlqk.isOpen())
            reload();
    });
}

QToolButton* ThljlForm::toolButton(const QString& objectName) const
{
    return findChild<QToolButton*>(objectName);
}

void ThljlForm::openPeriod()
{
    Query& q = m_app.dm().ADOQ_khhlqk;
    q.close();
    q.setParam(QStringLiteral("time1"), m_from->dateText());
    q.setParam(QStringLiteral("time2"), m_to->dateText());
    q.open();
}

void ThljlForm::reload()
{
    try {
        openPeriod();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    m_grid->applyLayout();
}

void ThljlForm::openFromMain()
{
    const QDate today = QDate::currentDate();
    m_name->clear();
    m_from->setDateValue(QDate(today.year(), today.month(), 1));
    m_to->setDateValue(today);
    m_app.dm().ADOQ_khhlqk.clearFilter();
    try {
        openPeriod();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    m_grid->applyLayout();
    m_app.modal().run(*this);
}

void ThljlForm::query()
{
    Query& q = m_app.dm().ADOQ_khhlqk;
    try {
        openPeriod();
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
        return;
    }
    Filter f;
    if (!m_name->text().trimmed().isEmpty())
        f.contains(QStringLiteral("客户"), m_name->text().trimmed());
    q.setFilter(f);
    m_grid->applyLayout();
}

void ThljlForm::addRecord()
{
    if (!m_app.access().check(QStringLiteral("增加护理记录"), this))
        return;
    m_app.hljlsForm()->openForAdd(EditorOpener::Statistics, {}, {});
}

void ThljlForm::editRecord()
{
    if (!m_app.access().check(QStringLiteral("修改护理记录"), this))
        return;
    Query& q = m_app.dm().ADOQ_khhlqk;
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    m_app.hljlsForm()->openForModify(EditorOpener::Statistics, ThljlsForm::Row::fromCurrentRow(q));
}

void ThljlForm::deleteRecord()
{
    if (!m_app.access().check(QStringLiteral("删除护理记录"), this))
        return;
    Query& q = m_app.dm().ADOQ_khhlqk;
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    const int number = q.field(QStringLiteral("编号")).toInt();
    if (!m_app.messages().question(QStringLiteral("确定删除该护理记录吗？"), {}, this))
        return;
    try {
        carerecords::remove(m_app.dm().mainADOC, number);
    } catch (const DbError& e) {
        m_app.messages().warning(e.engineText(), this);
    }
}

TQorinPreview* ThljlForm::print()
{
    const ReportLayout layout
        = ThljlreportForm::layout(m_from->dateValue(), m_to->dateValue(), QDateTime::currentDateTime());
    return TQorinPreview::open(layout, m_app.dm().ADOQ_khhlqk, m_app.messages(), this);
}

void ThljlForm::done(int result)
{
    Query& q = m_app.dm().ADOQ_khhlqk;
    q.clearFilter();
    q.close();
    QDialog::done(result);
}
