/*
 * Creates the settings windows under the App and opens the main one from the "settings" command,
 * in the order create(), createWindows(), installCommands().
 */
#include "settings_commands.h"
#include "ThljbszForm.h"
#include "TsjzdsForm.h"
#include "TtsfyszForm.h"
#include "TxtszForm.h"
#include "app/app.h"

SettingsWindows::SettingsWindows(App& app)
    : QObject(&app)
    , m_app(app)
{
    setObjectName(QStringLiteral("settingsWindows"));
}

SettingsWindows* SettingsWindows::create(App& app)
{
    return new SettingsWindows(app);
}

QList<QWidget*> SettingsWindows::createWindows()
{
    m_xtsz = new TxtszForm(m_app);
    m_sjzds = new TsjzdsForm(m_app);
    m_tsfysz = new TtsfyszForm(m_app);
    m_hljbsz = new ThljbszForm(m_app);
    return { m_xtsz, m_sjzds, m_tsfysz, m_hljbsz };
}

// Dereferences the child found by the name set in the constructor, so create() must have run
// before.
SettingsWindows& SettingsWindows::of(App& app)
{
    return *app.findChild<SettingsWindows*>(QStringLiteral("settingsWindows"), Qt::FindDirectChildrenOnly);
}

void SettingsWindows::installCommands()
{
    // The pointer is read when the command runs, so createWindows() must have filled it by then.
    m_app.setCommandAction(QStringLiteral("settings"), [this] { m_xtsz->openFromMain(); });
}
