/*
 * Runs the employee list on a ListFrame, whose description supplies the conditions, buttons,
 * columns, export and report over the data module's employee query. Opening refills the lookup
 * lists, drops the old filter and shows the window modally; searching sets a new filter on that
 * query. Adding, modifying and importing are handed to other windows, and deletion to the
 * employees functions. A change watch reloads the list when an employee change is noted, so the
 * methods that start such work do not refresh it themselves.
 */
#include "TygglForm.h"
#include "TdrxyxxForm.h"
#include "TygxxreportForm.h"
#include "TygxxsForm.h"
#include "app/app.h"
#include "db/db_error.h"
#include "employees.h"
#include "ui/change_watch.h"
#include "ui/fields.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QVBoxLayout>

namespace {
const QString kAll = QStringLiteral("所有");
}

// The editor and the import window are kept as references, so both must outlive this form.
TygglForm::TygglForm(App& app, TygxxsForm& editor, TdrxyxxForm& importWindow)
    : m_app(app)
    , m_editor(editor)
    , m_import(importWindow)
{
    setObjectName(QStringLiteral("TygglForm"));
    setWindowTitle(QStringLiteral("员工管理"));
    Query& q = app.dm().ADODS_ygxx;
    ListDescription d;
    d.conditionTitle = QStringLiteral("查询条件");
    d.conditions = {
        ListCondition::choice(
            QStringLiteral("status"), QStringLiteral("状态："), QStringLiteral("状态"), { kAll }, { 0, 1 }),
        ListCondition::contains(
            QStringLiteral("name"), QStringLiteral("姓名："), { QStringLiteral("姓名") }, { 0, 3 })
            .width(90),
        ListCondition::choice(QStringLiteral("sex"), QStringLiteral("性别："), QStringLiteral("性别"),
            { kAll, QStringLiteral("男"), QStringLiteral("女") }, { 0, 5 }),
        ListCondition::choice(QStringLiteral("education"), QStringLiteral("学历："), QStringLiteral("学历"),
            { kAll }, { 0, 7 }),
        ListCondition::choice(QStringLiteral("marital"), QStringLiteral("婚姻："), QStringLiteral("婚姻状况"),
            { kAll, QStringLiteral("未婚"), QStringLiteral("已婚"), QStringLiteral("离异") }, { 0, 9 }),
        ListCondition::choice(QStringLiteral("department"), QStringLiteral("部门："), QStringLiteral("部门"),
            { kAll }, { 1, 1 }),
        ListCondition::period(QStringLiteral("birthFrom"), QStringLiteral("birthTo"),
            QStringLiteral("生日："), QStringLiteral("出生日期"), { 1, 3, 3 }),
        ListCondition::period(QStringLiteral("joinFrom"), QStringLiteral("joinTo"), QStringLiteral("入职："),
            QStringLiteral("入职日期"), { 1, 7, 3 }),
        // Matched by containment below, not as an equal entry.
        ListCondition::choice(
            QStringLiteral("speciality"), QStringLiteral("专业："), QString(), { kAll }, { 1, 11 }),
    };
    // With no column named here, the speciality is left out of the frame's own filter;
    // applyConditions adds it.
    d.conditions.last().columns.clear();
    d.search = ListButton { QStringLiteral("query"), QStringLiteral("条件查询"), { 1, 12 },
        [this] { applyConditions(); } };
    d.clear = ListButton { QStringLiteral("clear"), QStringLiteral("清除条件"), { 0, 12 } };
    d.tools = ListTool::records(
        QStringLiteral("增加"), [this] { add(); }, [this] { modify(); }, [this] { remove(); });
    // Positions count from 0, so this becomes the fifth tool, and the list from ListTool::records
    // must already hold at least four.
    d.tools.insert(4, // after "打印"
        ListTool { QStringLiteral("import"), QStringLiteral("导入"), QStyle::SP_DialogOpenButton,
            [this] { import(); } });
    // Field names with their column widths; the names are UTF-8 literals, hence fromUtf8 in the
    // loop.
    const QList<std::pair<const char*, int>> widths
        = { { "状态", 50 }, { "编号", 70 }, { "姓名", 70 }, { "性别", 50 }, { "出生日期", 70 },
              { "身份证号", 120 }, { "婚姻状况", 70 }, { "健康状况", 70 }, { "入职日期", 70 }, { "部门", 70 },
              { "学历", 90 }, { "专业", 70 }, { "培训日期", 70 }, { "所持证书", 100 }, { "身份证地址", 150 },
              { "联系电话", 90 }, { "通讯地址", 150 }, { "备注", 180 } };
    for (const auto& [field, width] : widths)
        d.columns.append({ QString::fromUtf8(field), width });
    d.exportName = QStringLiteral("员工信息");
    d.report = [] { return TygxxreportForm::layout(); };
    d.activate = [this] { modify(); };
    // The description is moved into the frame, so d must not be read after this.
    m_frame = new ListFrame(*this, q, app.messages(), std::move(d));
    m_frame->fillWindow(QSize(1100, 620));
    // Changes that arrive while the window is hidden can be dropped, because openFromMain opens
    // the query afresh.
    new ChangeWatch(app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
        if (touches(changes, Subject::Employee))
            reopen();
    });
}

DataGrid* TygglForm::grid() const
{
    return m_frame->grid();
}

// Closing and opening runs the query again. On a database error the message is shown and the
// layout step is skipped.
void TygglForm::reopen()
{
    // The filter in force stays.
    Query& q = m_app.dm().ADODS_ygxx;
    try {
        q.close();
        q.open();
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    grid()->applyLayout();
}

void TygglForm::openFromMain()
{
    TvelmoraDMForm& dm = m_app.dm();
    Query& q = dm.ADODS_ygxx;
    // Lookup lists and query are loaded in one guarded call; when it reports failure, the window
    // is not shown.
    if (!m_app.messages().ran(
            [&] {
                // Pairs the name of a condition field with the lookup list that fills it.
                for (const auto& [name, list] : { std::pair { "status", "护工状态" }, { "education", "学历" },
                         { "department", "部门" }, { "speciality", "护工专业" } })
                    m_frame->field<LookupCombo>(QString::fromLatin1(name))
                        ->fill(dm, QString::fromUtf8(list), kAll);
                q.close();
                // Removed before opening, so that a search from the last visit does not narrow the
                // new list.
                q.clearFilter();
                q.open();
            },
            this))
        return;
    // Resets the condition fields to match the query, which now has no filter.
    m_frame->clear();
    grid()->applyLayout();
    m_app.modal().run(*this);
}

void TygglForm::applyConditions()
{
    Filter f = m_frame->filter();
    auto* speciality = m_frame->field<LookupCombo>(QStringLiteral("speciality"));
    // Index 0 is the 所有 entry and -1 means no selection, so neither restricts the list.
    // Containment lets an employee whose field names two specialities match on either one.
    if (speciality->currentIndex() > 0)
        f.contains(QStringLiteral("专业"), speciality->currentText());
    m_app.dm().ADODS_ygxx.setFilter(f);
    grid()->applyLayout();
}

void TygglForm::add()
{
    m_editor.openForAdd();
}

void TygglForm::modify()
{
    m_editor.openForModify(m_app.dm().ADODS_ygxx);
}

void TygglForm::remove()
{
    Query& q = m_app.dm().ADODS_ygxx;
    // Without a current row there is no employee number to read.
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return;
    // Held in a local, so that the check and the deletion concern the same employee even if the
    // list reloads behind the question.
    const QString number = q.text(QStringLiteral("编号"));
    QString refusal;
    // The check comes before the question, so the user is not asked to confirm a deletion that
    // would then be refused.
    if (!m_app.messages().written([&] { refusal = employees::checkRemove(m_app.dm(), number); }, this)
        || m_app.messages().refused(refusal, nullptr, this))
        return;
    if (!m_app.messages().question(QStringLiteral("确定删除该员工信息吗？"), {}, this))
        return;
    // The list reloads itself from the change note.
    m_app.messages().written([&] { employees::removeEmployee(m_app.dm(), number); }, this);
}

void TygglForm::import()
{
    m_import.openEmpty();
}

TQorinPreview* TygglForm::print()
{
    return m_frame->print();
}
