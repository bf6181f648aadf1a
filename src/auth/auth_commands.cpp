#include "auth_commands.h"
#include "TchangemmForm.h"
#include "TczszForm.h"
#include "TreloginForm.h"
#include "TuserinfoForm.h"
#include "app/app.h"
#include "ui/main/TmainForm.h"

void installAuthCommands(App& app)
{
    TmainForm* main = app.mainForm();
    main->setCommandAction(
        QStringLiteral("shiftChange"), [&app] { app.reloginForm()->openForShiftChange(); });
    main->setCommandAction(QStringLiteral("changePassword"),
        [&app] { app.changemmForm()->openFor(app.session().currentOperator); });
    main->setCommandAction(QStringLiteral("profile"), [&app] { app.userinfoForm()->openProfile(); });
    main->setCommandAction(QStringLiteral("permissions"), [&app] { app.czszForm()->openPermissions(); });
}
