/*
 * Builds the wage windows and ties four main window commands to the ones that open from there. The
 * module is created first, then its windows, and the commands only look up their window when they
 * are triggered, so createWindows() has to run before any command fires.
 */
#include "wage_commands.h"
#include "ThglqgzForm.h"
#include "TlqgztjForm.h"
#include "TszgzzeForm.h"
#include "TyzgzForm.h"
#include "TyzgzsForm.h"
#include "TzfgzForm.h"
#include "TzfgzsForm.h"
#include "app/app.h"

WagesWindows::WagesWindows(App& app)
    : QObject(&app)
    , m_app(app)
{
    setObjectName(QStringLiteral("wagesWindows"));
}

WagesWindows* WagesWindows::create(App& app)
{
    return new WagesWindows(app);
}

QList<QWidget*> WagesWindows::createWindows()
{
    // The inner assignment creates the editor first, because the list window takes a reference to
    // it.
    m_yzgz = new TyzgzForm(m_app, *(m_yzgzs = new TyzgzsForm(m_app)));
    m_szgzze = new TszgzzeForm(m_app);
    m_zfgzs = new TzfgzsForm(m_app);
    // Needs both dialogs above to exist already.
    m_zfgz = new TzfgzForm(m_app, *m_szgzze, *m_zfgzs);
    m_hglqgz = new ThglqgzForm(m_app);
    m_lqgztj = new TlqgztjForm(m_app);
    return { m_yzgz, m_yzgzs, m_zfgz, m_szgzze, m_zfgzs, m_hglqgz, m_lqgztj };
}

WagesWindows& WagesWindows::of(App& app)
{
    // Finds the module by the object name set in the constructor, so create() must have run for
    // this App.
    return *app.findChild<WagesWindows*>(QStringLiteral("wagesWindows"), Qt::FindDirectChildrenOnly);
}

void WagesWindows::installCommands()
{
    m_app.setCommandAction(QStringLiteral("advances"), [this] { m_yzgz->openFromMain(); });
    m_app.setCommandAction(QStringLiteral("wagePayment"), [this] { m_zfgz->openFromMain(); });
    m_app.setCommandAction(QStringLiteral("wageCollection"), [this] { m_hglqgz->openFromMain(); });
    m_app.setCommandAction(QStringLiteral("wageStats"), [this] { m_lqgztj->openFromMain(); });
}
