#include "ThljlForm.h"
#include "ThljlreportForm.h"
#include "ThljlsForm.h"
#include "app/app.h"
#include "care_commands.h"
#include "care_records.h"
#include "db/db_error.h"
#include "ui/change_watch.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ThljlForm::ThljlForm(App& app)
    : m_app(app)
{
    setObjectName(QStringLiteral("ThljlForm"));
    setWindowTitle(QStringLiteral("客户护理统计"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    ListDescription d;
    // The period gives the query's parameters; the name filters the rows held.
    d.conditions = {
        ListCondition::period(
            QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("护理日期："), {}, { 0, 1 }),
        ListCondition::contains(QStringLiteral("customerName"), QStringLiteral("客户姓名："),
            { QStringLiteral("客户") }, { 0, 3 })
            .width(100),
    };
    d.columnStretches = { { 5, 1 } };
    d.search = ListButton { QStringLiteral("query"), QStringLiteral("查询"), { 0, 4 }, [this] { query(); } };
    d.tools = {
        ListTool { QStringLiteral("add"), QStringLiteral("护理"), QStyle::SP_FileDialogNewFolder,
            [this] { addRecord(); } },
        ListTool { QStringLiteral("edit"), QStringLiteral("修改"), QStyle::SP_FileDialogContentsView,
            [this] { editRecord(); } },
        ListTool { QStringLiteral("delete"), QStringLiteral("删除"), QStyle::SP_TrashIcon,
            [this] { deleteRecord(); } },
        ListTool::print(),
        ListTool::exportList(),
        ListTool::close(),
    };
    d.columns = { { QStringLiteral("日期"), 90 }, { QStringLiteral("客户"), 90 },
        { QStringLiteral("健康情况"), 222 }, { QStringLiteral("护理及用药情况"), 360 } };
    d.exportName = QStringLiteral("客户护理统计");
    d.report = [this] {
        return ThljlreportForm::layout(
            fromField()->dateValue(), toField()->dateValue(), QDateTime::currentDateTime());
    };
    m_frame = new ListFrame(*this, app.dm().ADOQ_khhlqk, app.messages(), std::move(d));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_frame->addTo(*lay);
    resize(1000, 560);

    connect(grid(), &DataGrid::rowActivated, this, [this](int) { editRecord(); });
    installEnterMovesFocus(this);
    app.inputMethods().registerFields({ nameField() });
    // Saves and deletes, here or on the desk, show at once while the window is open.
    new ChangeWatch(app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
        if (touches(changes, Subject::CareRecord) && m_app.dm().ADOQ_khhlqk.isOpen())
            reload();
    });
}

DateField* ThljlForm::fromField() const
{
    return m_frame->field<DateField>(QStringLiteral("from"));
}
DateField* ThljlForm::toField() const
{
    return m_frame->field<DateField>(QStringLiteral("to"));
}
QLineEdit* ThljlForm::nameField() const
{
    return m_frame->field<QLineEdit>(QStringLiteral("customerName"));
}
QPushButton* ThljlForm::queryButton() const
{
    return m_frame->searchButton();
}
DataGrid* ThljlForm::grid() const
{
    return m_frame->grid();
}
QToolButton* ThljlForm::toolButton(const QString& objectName) const
{
    for (QToolButton* b : m_frame->toolButtons())
        if (b->objectName() == objectName)
            return b;
    return nullptr;
}

void ThljlForm::reload()
{
    if (!m_frame->openPeriod())
        return;
    grid()->applyLayout();
}

void ThljlForm::openFromMain()
{
    m_frame->clear();
    m_frame->setThisMonth();
    m_frame->clearConditions();
    if (!m_frame->openPeriod())
        return;
    grid()->applyLayout();
    m_app.modal().run(*this);
}

void ThljlForm::query()
{
    if (!m_frame->searchPeriod())
        return;
    grid()->applyLayout();
}

void ThljlForm::addRecord()
{
    if (!m_app.access().check(QStringLiteral("增加护理记录"), this))
        return;
    CareWindows::of(m_app).hljlsForm()->openForAdd(EditorOpener::Statistics, {}, {});
}

void ThljlForm::editRecord()
{
    if (!m_app.access().check(QStringLiteral("修改护理记录"), this))
        return;
    Query& q = m_app.dm().ADOQ_khhlqk;
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    CareWindows::of(m_app).hljlsForm()->openForModify(
        EditorOpener::Statistics, ThljlsForm::Row::fromCurrentRow(q));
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
    return m_frame->print();
}
