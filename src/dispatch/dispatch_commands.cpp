/*
 * Creates the placement windows and ties them to the commands that open them. The command handlers
 * and the accessors use the window pointers filled by createWindows(), so that call has to come
 * before a command runs.
 */
#include "dispatch_commands.h"
#include "ThlysgForm.h"
#include "ThlyxgForm.h"
#include "TsxgcxForm.h"
#include "app/app.h"
#include "app/desk.h"

DispatchWindows::DispatchWindows(App& app)
    : QObject(&app)
    , m_app(app)
{
    setObjectName(QStringLiteral("dispatchWindows"));
}

DispatchWindows* DispatchWindows::create(App& app)
{
    return new DispatchWindows(app);
}

QList<QWidget*> DispatchWindows::createWindows()
{
    m_hlysg = new ThlysgForm(m_app);
    m_sxgcx = new TsxgcxForm(m_app);
    m_hlyxg = new ThlyxgForm(m_app);
    return { m_hlysg, m_sxgcx, m_hlyxg };
}

DispatchWindows& DispatchWindows::of(App& app)
{
    // The lookup goes by the object name set in the constructor and the result is dereferenced
    // unchecked, so create() must have run for this App.
    return *app.findChild<DispatchWindows*>(QStringLiteral("dispatchWindows"), Qt::FindDirectChildrenOnly);
}

void DispatchWindows::installCommands()
{
    Desk* desk = m_app.desk();
    m_app.setCommandAction(QStringLiteral("onOffWork"), [this] { m_sxgcx->openFromMain(); });
    // The desk's selection is read when the command runs, not when it is installed.
    desk->setCommandAction(
        QStringLiteral("startWork"), [this, desk] { m_hlysg->openFor(desk->chosen().contract); });
    desk->setCommandAction(QStringLiteral("endWork"), [this, desk] {
        m_hlyxg->openFromDesk(desk->detailQuery(Desk::Placements), desk->chosen().contract);
    });
}
