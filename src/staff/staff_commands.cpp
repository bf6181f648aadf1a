#include "staff_commands.h"
#include "TdrxyxxForm.h"
#include "TphotoForm.h"
#include "TsrtxForm.h"
#include "TygglForm.h"
#include "TygjcForm.h"
#include "TygjcsForm.h"
#include "TygqjForm.h"
#include "TygqjsForm.h"
#include "TygxxsForm.h"
#include "app/app.h"
#include "app/desk.h"
#include "db/db_error.h"
#include "ui/messages.h"

StaffWindows::StaffWindows(App& app)
    : QObject(&app)
    , m_app(app)
{
    setObjectName(QStringLiteral("staffWindows"));
}

StaffWindows* StaffWindows::create(App& app)
{
    return new StaffWindows(app);
}

QList<QWidget*> StaffWindows::createEditors()
{
    m_ygxxs = new TygxxsForm(m_app, *(m_photo = new TphotoForm(m_app)));
    return { m_photo, m_ygxxs };
}

QList<QWidget*> StaffWindows::createLists()
{
    m_drxyxx = new TdrxyxxForm(m_app);
    m_yggl = new TygglForm(m_app, *m_ygxxs, *m_drxyxx);
    m_ygqj = new TygqjForm(m_app, *(m_ygqjs = new TygqjsForm(m_app)));
    m_ygjc = new TygjcForm(m_app, *(m_ygjcs = new TygjcsForm(m_app)));
    m_srtx = new TsrtxForm(m_app);
    return { m_drxyxx, m_yggl, m_ygqjs, m_ygqj, m_ygjcs, m_ygjc, m_srtx };
}

StaffWindows& StaffWindows::of(App& app)
{
    return *app.findChild<StaffWindows*>(QStringLiteral("staffWindows"), Qt::FindDirectChildrenOnly);
}

namespace {
// The desk's "修改"/"删除" on the tab's current row: silent without a row, refused when settled.
bool deskRowEditable(App& app, Desk* desk, const QString& settledText)
{
    Query& q = desk->detailQuery(Desk::Rewards);
    if (!q.isOpen() || q.isEmpty() || q.eof())
        return false;
    if (q.text(QStringLiteral("状态")) == rewards::kSettled) {
        app.messages().warning(settledText, desk->widget());
        return false;
    }
    return true;
}
}

void StaffWindows::installCommands()
{
    App& app = m_app;
    app.setCommandAction(QStringLiteral("employees"), [this] { m_yggl->openFromMain(); });
    app.setCommandAction(QStringLiteral("leave"), [this] { m_ygqj->openFromMain(); });
    app.setCommandAction(QStringLiteral("rewards"), [this] { m_ygjc->openFromMain(); });
    app.setCommandAction(QStringLiteral("birthdays"), [this] { m_srtx->openFromMain(); });

    Desk* desk = app.desk();
    desk->setCommandAction(QStringLiteral("addReward"), [this, desk] {
        const ChosenCustomer& c = desk->chosen();
        m_ygjcs->openForAdd(c.caregiverName, c.caregiverNumber, c.contract);
    });
    desk->setCommandAction(QStringLiteral("editReward"), [&app, this, desk] {
        if (deskRowEditable(app, desk, QStringLiteral("该奖惩记录已结算，不能再修改！")))
            m_ygjcs->openForModify(desk->detailQuery(Desk::Rewards));
    });
    desk->setCommandAction(QStringLiteral("deleteReward"), [&app, desk] {
        if (!deskRowEditable(app, desk, QStringLiteral("该奖惩记录已结算，不能再删除！")))
            return;
        if (!app.messages().question(QStringLiteral("确定删除该奖惩记录吗？"), {}, desk->widget()))
            return;
        Query& q = desk->detailQuery(Desk::Rewards);
        const QString contract = q.text(QStringLiteral("合同号"));
        q.deleteCurrent();
        app.dm().mainADOC.note(Subject::Reward, contract);
    });
}
