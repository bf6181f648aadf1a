#include "settings_commands.h"
#include "TxtszForm.h"
#include "app/app.h"
#include "ui/main/TmainForm.h"

void installSettingsCommands(App& app)
{
    app.mainForm()->setCommandAction(QStringLiteral("settings"), [&app] { app.xtszForm()->openFromMain(); });
}
