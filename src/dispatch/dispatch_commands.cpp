#include "dispatch_commands.h"
#include "ThlysgForm.h"
#include "ThlyxgForm.h"
#include "TsxgcxForm.h"
#include "app/app.h"
#include "ui/main/CustomerDesk.h"
#include "ui/main/TmainForm.h"

void installDispatchCommands(App& app)
{
    TmainForm* main = app.mainForm();
    CustomerDesk* desk = main->desk();
    main->setCommandAction(QStringLiteral("onOffWork"), [&app] { app.sxgcxForm()->openFromMain(); });
    desk->setCommandAction(
        QStringLiteral("startWork"), [&app, desk] { app.hlysgForm()->openFor(desk->chosen().contract); });
    desk->setCommandAction(QStringLiteral("endWork"), [&app, desk] {
        app.hlyxgForm()->openFromDesk(desk->detailQuery(CustomerDesk::Placements), desk->chosen().contract);
    });
}
