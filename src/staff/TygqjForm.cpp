#include "TygqjForm.h"
#include "TygqjreportForm.h"
#include "TygqjsForm.h"
#include "app/app.h"
#include "leave.h"
#include "ui/list_frame.h"
#include "ui/modal.h"

TygqjForm::TygqjForm(App& app, TygqjsForm& editor)
    : m_app(app)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("TygqjForm"));
    setWindowTitle(QStringLiteral("员工请假"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    ListDescription d;
    d.conditions = {
        ListCondition::ownPeriod(QStringLiteral("请假日期：")),
        ListCondition::contains(
            QStringLiteral("name"), QStringLiteral("员工姓名："), { QStringLiteral("员工姓名") }, { 0, 5 })
            .width(100),
    };
    d.search = ListButton { QStringLiteral("query"), QStringLiteral("查询"), { 0, 6 }, [this] { query(); } };
    d.columnStretches = { { 7, 1 } };
    d.tools = ListTool::records(
        QStringLiteral("请假"), [this] { add(); }, [this] { modify(); }, [this] { remove(); });
    d.columns = { { QStringLiteral("员工编号"), 80 }, { QStringLiteral("员工姓名"), 80 },
        { QStringLiteral("请假日期"), 80 }, { QStringLiteral("销假日期"), 80 },
        { QStringLiteral("请假事由"), 120 }, { QStringLiteral("说明"), 200 },
        { QStringLiteral("操作员"), 80 }, { QStringLiteral("操作日期"), 80 } };
    d.exportName = QStringLiteral("员工请假");
    d.report = [this] {
        return TygqjreportForm::layout(
            m_frame->openedFrom(), m_frame->openedTo(), QDateTime::currentDateTime());
    };
    d.activate = [this] { modify(); };
    m_frame = new ListFrame(*this, app.dm().ADOQ_ygqj, app.messages(), std::move(d));
    m_frame->fillWindow(QSize(1000, 560));
    m_frame->reloadOn(app.changes(), { Subject::Leave });
}

DataGrid* TygqjForm::grid() const
{
    return m_frame->grid();
}

void TygqjForm::openFromMain()
{
    if (m_frame->openThisMonth())
        m_app.modal().run(*this);
}

void TygqjForm::query()
{
    m_frame->search();
}

void TygqjForm::add()
{
    m_editor.openForAdd();
}

void TygqjForm::modify()
{
    m_editor.openForModify(m_app.dm().ADOQ_ygqj);
}

void TygqjForm::remove()
{
    m_frame->removeCurrent(QStringLiteral("确定删除该请假记录吗？"),
        [this](const Query& q) { leave::deleteLeave(m_app.dm(), q.field(QStringLiteral("编号")).toInt()); });
}

TQorinPreview* TygqjForm::print()
{
    return m_frame->print();
}
