/*
 * Connects the care windows to the buttons that open them. createWindows() builds the four
 * windows, and installCommands() then ties the statistics commands and the desk's add, edit and
 * delete buttons to them. The desk actions copy the editor pointers when they are installed, so
 * createWindows() has to run first; an action installed earlier would hold a null editor. Edit and
 * delete start from the current row of the tab's query and do nothing without one.
 */
#include "care_commands.h"
#include "ThljlForm.h"
#include "ThljlsForm.h"
#include "TtsfwForm.h"
#include "TtsfwsForm.h"
#include "app/app.h"
#include "app/desk.h"
#include "care_records.h"
#include "extra_services.h"
#include "status.h"
#include "ui/messages.h"
#include <QLabel>

namespace {

// The tab's current row; none when its query is closed or holds no rows.
Query* currentRow(Desk* desk, Desk::Tab tab)
{
    // isOpen() is asked first, so the row tests run on an open query. The result points at the
    // desk's own query, not at a copy, so it follows that query when it moves.
    Query& q = desk->detailQuery(tab);
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return nullptr;
    return &q;
}

// The permission check and the chosen, active customer are the desk's (runCommand); these are the
// tab buttons' own steps after them.
void installServiceTab(App& app, TtsfwsForm* editor, Desk* desk)
{
    desk->setCommandAction(QStringLiteral("addService"), [editor, desk] {
        const ChosenCustomer& c = desk->chosen();
        editor->openForAdd(
            EditorOpener::Desk, desk->chosenName(), c.contract, c.caregiverName, c.caregiverNumber);
    });
    desk->setCommandAction(QStringLiteral("editService"), [&app, editor, desk] {
        Query* q = currentRow(desk, Desk::Services);
        if (!q)
            return;
        // The status is tested here because update() finds its row by number alone and does not
        // look at 状态.
        if (q->text(QStringLiteral("状态")) == servicestatus::kSettled) {
            app.messages().warning(QStringLiteral("该特殊服务已结算，不能再修改！"), desk->widget());
            return;
        }
        TtsfwsForm::Row row = TtsfwsForm::Row::fromCurrentRow(*q);
        // Customer and contract come from the desk's chosen customer and replace whatever
        // fromCurrentRow() put there.
        row.customer = desk->chosenName();
        row.contract = desk->chosen().contract;
        editor->openForModify(EditorOpener::Desk, row);
    });
    desk->setCommandAction(QStringLiteral("deleteService"), [&app, desk] {
        Query* q = currentRow(desk, Desk::Services);
        if (!q)
            return;
        if (q->text(QStringLiteral("状态")) == servicestatus::kSettled) {
            app.messages().warning(QStringLiteral("该特殊服务已结算，不能再删除！"), desk->widget());
            return;
        }
        // Taken before the question, so the row deleted is the one that was current when the
        // button was pressed, even if the query moves while the question is open.
        const int number = q->field(QStringLiteral("编号")).toInt();
        if (!app.messages().question(QStringLiteral("确定删除该特殊服务吗？"), {}, desk->widget()))
            return;
        specialservices::remove(app.dm().mainADOC, number);
    });
}

void installCareTab(App& app, ThljlsForm* editor, Desk* desk)
{
    desk->setCommandAction(QStringLiteral("addCare"), [editor, desk] {
        editor->openForAdd(EditorOpener::Desk, desk->chosenName(), desk->chosen().contract);
    });
    desk->setCommandAction(QStringLiteral("editCare"), [editor, desk] {
        Query* q = currentRow(desk, Desk::Care);
        if (!q)
            return;
        ThljlsForm::Row row = ThljlsForm::Row::fromCurrentRow(*q);
        row.customer = desk->chosenName();
        row.contract = desk->chosen().contract;
        editor->openForModify(EditorOpener::Desk, row);
    });
    desk->setCommandAction(QStringLiteral("deleteCare"), [&app, desk] {
        Query* q = currentRow(desk, Desk::Care);
        if (!q)
            return;
        const int number = q->field(QStringLiteral("编号")).toInt();
        if (!app.messages().question(QStringLiteral("确定删除该护理记录吗？"), {}, desk->widget()))
            return;
        carerecords::remove(app.dm().mainADOC, number);
    });
}

} // namespace

CareWindows::CareWindows(App& app)
    : QObject(&app)
    , m_app(app)
{
    setObjectName(QStringLiteral("careWindows"));
}

CareWindows* CareWindows::create(App& app)
{
    return new CareWindows(app);
}

QList<QWidget*> CareWindows::createWindows()
{
    m_tsfws = new TtsfwsForm(m_app);
    m_hljls = new ThljlsForm(m_app);
    m_tsfw = new TtsfwForm(m_app);
    m_hljl = new ThljlForm(m_app);
    return { m_tsfws, m_hljls, m_tsfw, m_hljl };
}

CareWindows& CareWindows::of(App& app)
{
    // Finds the module by the object name and parent set in the constructor. The result is
    // dereferenced at once, so create() must have run for this App.
    return *app.findChild<CareWindows*>(QStringLiteral("careWindows"), Qt::FindDirectChildrenOnly);
}

void CareWindows::installCommands()
{
    m_app.setCommandAction(QStringLiteral("serviceStats"), [this] { m_tsfw->openFromMain(); });
    m_app.setCommandAction(QStringLiteral("careStats"), [this] { m_hljl->openFromMain(); });
    installServiceTab(m_app, m_tsfws, m_app.desk());
    installCareTab(m_app, m_hljls, m_app.desk());
}
