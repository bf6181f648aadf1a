/*
 * Shows the care notes of a period in a list window and starts adding, changing and deleting them.
 * The constructor describes conditions, buttons, columns and report, and build() ties that
 * description to the query ADOQ_khhlqk. Adding and changing go on in the ThljlsForm editor, while
 * deleting runs through the frame with carerecords::remove(). The three record actions check the
 * operator's permission before anything else.
 */
#include "ThljlForm.h"
#include "ThljlreportForm.h"
#include "ThljlsForm.h"
#include "app/app.h"
#include "care_commands.h"
#include "care_records.h"
#include "db/db_error.h"
#include "ui/fields.h"
#include "ui/grid.h"
#include "ui/list_frame.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

ThljlForm::ThljlForm(App& app)
    : PeriodListWindow(app.modal(), QStringLiteral("ThljlForm"), QStringLiteral("客户护理统计"))
    , m_app(app)
{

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
    // query() is inherited from PeriodListWindow; this window adds no step of its own.
    d.search = ListButton { QStringLiteral("query"), QStringLiteral("查询"), { 0, 4 }, [this] { query(); } };
    d.tools = ListTool::records(
        QStringLiteral("护理"), [this] { addRecord(); }, [this] { editRecord(); }, [this] { deleteRecord(); },
        QStringLiteral("edit"));
    d.columns = { { QStringLiteral("日期"), 90 }, { QStringLiteral("客户"), 90 },
        { QStringLiteral("健康情况"), 222 }, { QStringLiteral("护理及用药情况"), 360 } };
    d.exportName = QStringLiteral("客户护理统计");
    // The dates are read when the report is made, not when the window is built, so the heading
    // follows what the fields hold at that moment.
    d.report = [this] {
        return ThljlreportForm::layout(
            fromField()->dateValue(), toField()->dateValue(), QDateTime::currentDateTime());
    };
    d.activate = [this] { editRecord(); };
    // The description is moved into build(), so d must not be used after this call.
    build(app.dm().ADOQ_khhlqk, app.messages(), std::move(d), QSize(1000, 560), app.changes(),
        { Subject::CareRecord });
    installEnterMovesFocus(this);
    // nameField() finds its widget through the frame by the name customerName, so this has to come
    // after build().
    app.inputMethods().registerFields({ nameField() });
}

DateField* ThljlForm::fromField() const
{
    return frame()->field<DateField>(QStringLiteral("from"));
}
DateField* ThljlForm::toField() const
{
    return frame()->field<DateField>(QStringLiteral("to"));
}
QLineEdit* ThljlForm::nameField() const
{
    return frame()->field<QLineEdit>(QStringLiteral("customerName"));
}
QPushButton* ThljlForm::queryButton() const
{
    return frame()->searchButton();
}
QToolButton* ThljlForm::toolButton(const QString& objectName) const
{
    // The buttons are told apart by object name, not by caption or position; a name that no button
    // carries gives null.
    for (QToolButton* b : frame()->toolButtons())
        if (b->objectName() == objectName)
            return b;
    return nullptr;
}

void ThljlForm::addRecord()
{
    // The text must equal a function name in permissionCatalogue(). The same holds for the checks
    // in editRecord() and deleteRecord().
    if (!m_app.access().check(QStringLiteral("增加护理记录"), this))
        return;
    // Customer and contract stay empty here; the Statistics opener makes the editor show its
    // customer picker so that the operator can fill them.
    CareWindows::of(m_app).hljlsForm()->openForAdd(EditorOpener::Statistics, {}, {});
}

void ThljlForm::editRecord()
{
    if (!m_app.access().check(QStringLiteral("修改护理记录"), this))
        return;
    // A double-click also leads here, so the case of no current row is met quietly.
    if (!frame()->hasCurrentRow())
        return;
    const Query& q = m_app.dm().ADOQ_khhlqk;
    // The row is copied into a Row value before the editor opens, so the editor does not work on
    // the list's query itself.
    CareWindows::of(m_app).hljlsForm()->openForModify(
        EditorOpener::Statistics, ThljlsForm::Row::fromCurrentRow(q));
}

void ThljlForm::deleteRecord()
{
    if (!m_app.access().check(QStringLiteral("删除护理记录"), this))
        return;
    frame()->removeCurrent(
        QStringLiteral("确定删除该护理记录吗？"),
        [this](const Query& q) {
            // The note is deleted by its 编号, taken from the query that the frame passes in.
            carerecords::remove(m_app.dm().mainADOC, q.field(QStringLiteral("编号")).toInt());
        },
        Messages::Warning);
}
