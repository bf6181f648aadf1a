#include "fee_commands.h"
#include "TfyjsForm.h"
#include "TkhjftjForm.h"
#include "TkhjsForm.h"
#include "TmrtxForm.h"
#include "app/app.h"
#include "ui/main/CustomerDesk.h"
#include "ui/main/TmainForm.h"

void installFeeCommands(App& app)
{
    TmainForm* main = app.mainForm();
    CustomerDesk* desk = main->desk();
    main->setCommandAction(QStringLiteral("renewFees"), [&app] { app.fyjsForm()->openFromMain(); });
    main->setCommandAction(QStringLiteral("settle"), [&app] { app.khjsForm()->openFromMain(); });
    main->setCommandAction(QStringLiteral("arrears"), [&app] { app.mrtxForm()->openFromMain(); });
    main->setCommandAction(QStringLiteral("paymentStats"), [&app] { app.khjftjForm()->openFromMain(); });
    desk->setCommandAction(QStringLiteral("renewFees"),
        [&app, desk] { app.fyjsForm()->openForCustomer(desk->chosen().contract); });
    desk->setCommandAction(
        QStringLiteral("settle"), [&app, desk] { app.khjsForm()->openForCustomer(desk->chosen().contract); });
}
