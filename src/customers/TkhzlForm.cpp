/*
 * Runs the customer archive window, a list over a query of the shared data module that can be
 * narrowed, edited, printed and exported. archiveList describes conditions, buttons and columns;
 * ListFrame is built from that description, and the button callbacks lead back to the form's
 * methods. openArchive prepares the lists and the query before it shows the window. Conditions act
 * as a filter on the loaded query, while a reported customer change reads it again. Modifying and
 * deleting work on the query's current row.
 */
#include "TkhzlForm.h"
#include "TkhxxreportForm.h"
#include "TkhxxsForm.h"
#include "app/app.h"
#include "customer_removal.h"
#include "db/db_error.h"
#include "status.h"
#include "ui/change_watch.h"
#include "ui/messages.h"
#include "ui/modal.h"
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Heads the status and sex choices and is also passed to fillFrom for the care categories, so all
// three lists use the same text.
const QString kAll = QStringLiteral("所有");

// Called from the constructor's initialiser list, before m_frame is set. The callbacks may store w
// for later clicks, but nothing here may use the form itself yet.
ListDescription archiveList(TkhzlForm* w)
{
    using C = ListCondition;
    ListDescription d;
    d.conditionTitle = QStringLiteral("查询条件");
    // The last pair in each condition is its row and column in the panel. The care category has no
    // choices yet because openArchive reads them from the database at each opening.
    d.conditions = {
        C::choice("status", "状态：", "状态", { kAll, customerstatus::kAtWork, customerstatus::kSettled },
            { 0, 1 }),
        C::choice("careCategory", "用工类别：", "用工类别", {}, { 0, 3 }),
        C::contains("place", "护理地点：", { "护理地点" }, { 0, 5 }),
        C::period("startFrom", "startTo", "上工：", "上工日期", { 0, 7 }),
        C::contains("name", "姓名：", { "姓名" }, { 1, 1 }),
        C::contains("contractNumber", "合同号：", { "合同号" }, { 1, 3 }),
        C::contains("ward", "科室：", { "科室" }, { 1, 5 }),
        C::period("endFrom", "endTo", "下工：", "下工日期", { 1, 7 }),
        C::choice("sex", "性别：", "性别", { kAll, "男", "女" }, { 2, 1 }),
        C::contains("caregiver", "护理员：", { "护理员" }, { 2, 3 }),
        C::contains("room", "房间号：", { "房间号" }, { 2, 5 }),
        C::contains("illness", "病情：", { "病情" }, { 2, 7 }),
    };
    // Pairs of column and stretch. Column 7 holds the two date periods and gets twice the share of
    // the others.
    d.columnStretches = { { 1, 1 }, { 3, 1 }, { 5, 1 }, { 7, 2 } };
    d.clear = ListButton { "clear", "清除条件", { 0, 8 } };
    d.search = ListButton { "query", "条件查询", { 1, 8 }, [w] { w->applyConditions(); } };
    d.tools = { ListTool::print(), ListTool::exportList(), ListTool::close("exit"),
        ListTool { "add", "增加", QStyle::SP_FileDialogNewFolder, [w] { w->addCustomer(); } },
        ListTool { "modify", "修改", QStyle::SP_FileDialogContentsView, [w] { w->modifyCustomer(); } },
        ListTool { "delete", "删除", QStyle::SP_TrashIcon, [w] { w->deleteCustomer(); } } };
    d.columns = TkhzlForm::listColumns();
    d.exportName = QStringLiteral("客户资料.xlsx");
    d.report = [] { return TkhxxreportForm::layout(); };
    d.totals = true;
    return d;
}

} // namespace

QList<GridColumn> TkhzlForm::listColumns()
{
    return { { QStringLiteral("合同号"), 70 }, { QStringLiteral("状态"), 60 }, { QStringLiteral("姓名"), 80 },
        { QStringLiteral("性别"), 60 }, { QStringLiteral("年龄"), 60 }, { QStringLiteral("联系电话"), 80 },
        { QStringLiteral("用工类别"), 80 }, { QStringLiteral("上工日期"), 98 },
        { QStringLiteral("护理员"), 80 }, { QStringLiteral("护理地点"), 100 }, { QStringLiteral("科室"), 70 },
        { QStringLiteral("房间号"), 70 }, { QStringLiteral("日护理费"), 80 },
        { QStringLiteral("日管理费"), 80 }, { QStringLiteral("缴费天数"), 70 },
        { QStringLiteral("缴费总额"), 80 }, { QStringLiteral("自理情况"), 80 },
        { QStringLiteral("体重"), 70 }, { QStringLiteral("特殊要求"), 80 }, { QStringLiteral("病情"), 150 },
        { QStringLiteral("异常表现"), 150 }, { QStringLiteral("下工日期"), 98 },
        { QStringLiteral("说明"), 150 }, { QStringLiteral("办理人"), 80 } };
}

TkhzlForm::TkhzlForm(App& app)
    : m_app(app)
    , m_frame(new ListFrame(*this, app.dm().ADODS_khxx, app.messages(), archiveList(this)))
{
    setObjectName(QStringLiteral("TkhzlForm"));
    setWindowTitle(QStringLiteral("客户资料"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    m_frame->addTo(*new QVBoxLayout(this));
    resize(1000, 640);

    connect(grid(), &DataGrid::rowActivated, this, [this](int) { modifyCustomer(); });
    installEnterMovesFocus(this);
    for (QWidget* f : m_frame->textFields())
        m_app.inputMethods().registerField(f);
    // Changes that arrive while the window is hidden can be dropped, since openArchive reads the
    // list afresh before showing it.
    new ChangeWatch(
        m_app.changes(), *this, ChangeWatch::WhileHidden::Drop, [this](const ChangeList& changes) {
            if (!touches(changes, Subject::Customer))
                return;
            try {
                reloadList();
            } catch (const DbError& e) {
                m_app.messages().error(e.engineText(), this);
            }
        });
}

// Compares the visible caption exactly, so renaming a tool in archiveList breaks lookups by the
// old text. Gives null when nothing matches.
QToolButton* TkhzlForm::button(const QString& caption) const
{
    for (QToolButton* b : m_frame->toolButtons())
        if (b->text() == caption)
            return b;
    return nullptr;
}

bool TkhzlForm::openArchive()
{
    if (!m_app.access().check(QStringLiteral("客户档案"), this))
        return false;
    Query& list = m_app.dm().ADODS_khxx;
    try {
        // Filled before clearConditions, so that the reset applies to the new choices.
        careCategoryList()->fillFrom(
            m_app.dm(), QStringLiteral("select [护理类别] from [护理类别信息]"), kAll);
        clearConditions();
        // clearConditions only empties the input fields. A filter from an earlier opening would
        // still be on the query, so it is removed separately before reading.
        list.close();
        list.clearFilter();
        list.open();
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return false;
    }
    grid()->applyLayout();
    setWindowState(windowState() | Qt::WindowMaximized);
    m_app.modal().run(*this);
    return true;
}

void TkhzlForm::clearConditions()
{
    m_frame->clear();
}

void TkhzlForm::applyConditions()
{
    m_app.dm().ADODS_khxx.setFilter(m_frame->filter());
}

void TkhzlForm::reloadList()
{
    // The conditions stay with the list when it is read again.
    m_app.dm().ADODS_khxx.open();
    grid()->applyLayout();
}

void TkhzlForm::addCustomer()
{
    // No access check here, because openForAdd makes its own; modifyCustomer has to check first,
    // as showForModify does not.
    m_app.customerEditor().openForAdd(CustomerEditorOpener::Archive);
}

void TkhzlForm::modifyCustomer()
{
    if (!m_app.access().check(QStringLiteral("修改客户信息"), this))
        return;
    Query& list = m_app.dm().ADODS_khxx;
    // A closed or empty list, or one past its end, has no current row to take a contract number
    // from, so the call ends silently.
    if (!list.isOpen() || list.isEmpty() || list.eof())
        return;
    m_app.customerEditor().showForModify(list.text(QStringLiteral("合同号")), CustomerEditorOpener::Archive);
}

void TkhzlForm::deleteCustomer()
{
    if (!m_app.access().checkSuperUser(this))
        return;
    Query& list = m_app.dm().ADODS_khxx;
    if (!list.isOpen() || list.isEmpty() || list.eof())
        return;
    if (!m_app.messages().question(
            QStringLiteral("删除该客户其相关信息将一起删除！真的要删除吗？"), {}, this))
        return;
    // Remembered before the removal, which changes the rows. With five rows, deleting row 1 leaves
    // row 1 current, now the following customer; deleting the last, row 4, leaves four records,
    // and qMin(4, 3) selects row 3.
    const int row = list.currentRow();
    try {
        customerremoval::deleteCustomer(m_app.dm(), list.text(QStringLiteral("合同号")));
    } catch (const DbError& e) {
        m_app.messages().error(e.engineText(), this);
        return;
    }
    // The row after the deleted one becomes current.
    if (!list.isEmpty())
        list.setCurrentRow(qMin(row, list.recordCount() - 1));
}

void TkhzlForm::printList()
{
    m_frame->print();
}

bool TkhzlForm::exportList(const QString& path)
{
    return m_frame->exportList(path);
}
