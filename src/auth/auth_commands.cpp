/*
 * Builds the operator dialogs and ties main window commands to them. create() comes first, and
 * createWindows() must have run before a command fires, because the actions use the window
 * pointers it sets.
 */
#include "auth_commands.h"
#include "TchangemmForm.h"
#include "TczszForm.h"
#include "TgzrysingleForm.h"
#include "TreloginForm.h"
#include "TuserinfoForm.h"
#include "app/app.h"

AuthWindows::AuthWindows(App& app)
    : QObject(&app)
    , m_app(app)
{
    setObjectName(QStringLiteral("authWindows"));
}

AuthWindows* AuthWindows::create(App& app)
{
    return new AuthWindows(app);
}

QList<QWidget*> AuthWindows::createWindows()
{
    m_userinfo = new TuserinfoForm(m_app);
    m_relogin = new TreloginForm(m_app);
    m_changemm = new TchangemmForm(m_app);
    m_czsz = new TczszForm(m_app);
    m_gzrysingle = new TgzrysingleForm(m_app);
    return { m_userinfo, m_relogin, m_changemm, m_czsz, m_gzrysingle };
}

AuthWindows& AuthWindows::of(App& app)
{
    // Finds the module by the object name set in the constructor. The result is dereferenced
    // directly, so create() must have run for this App.
    return *app.findChild<AuthWindows*>(QStringLiteral("authWindows"), Qt::FindDirectChildrenOnly);
}

void AuthWindows::installCommands()
{
    m_app.setCommandAction(QStringLiteral("shiftChange"), [this] { m_relogin->openForShiftChange(); });
    // The operator is read when the command runs, so a shift change is taken into account.
    m_app.setCommandAction(
        QStringLiteral("changePassword"), [this] { m_changemm->openFor(m_app.session().currentOperator); });
    m_app.setCommandAction(QStringLiteral("profile"), [this] { m_userinfo->openProfile(); });
    m_app.setCommandAction(QStringLiteral("permissions"), [this] { m_czsz->openPermissions(); });
}
