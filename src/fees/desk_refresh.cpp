/*
 * Refreshes the customer desk after a change elsewhere, but only when it shows the customer
 * concerned; otherwise the calls do nothing.
 */
#include "desk_refresh.h"
#include "app/app.h"
#include "ui/main/CustomerDesk.h"
#include "ui/main/TmainForm.h"

namespace deskrefresh {

namespace {
CustomerDesk* desk(App& app)
{
    // Null as long as there is no main form, which callers have to allow for.
    return app.mainForm() ? app.mainForm()->desk() : nullptr;
}
} // namespace

bool showsCustomer(App& app, const QString& contractNumber)
{
    CustomerDesk* d = desk(app);
    return d && d->chosen().isChosen() && d->chosen().contract == contractNumber.trimmed();
}

void customerChanged(App& app, const QString& contractNumber, int parts)
{
    // Passing this check also proves that the desk exists, so d needs no test of its own.
    if (!showsCustomer(app, contractNumber))
        return;
    CustomerDesk* d = desk(app);
    // The parts are bits and may be combined: 5 reloads the summary and the payments.
    if (parts & Summary)
        d->reloadChosen();
    if (parts & Placements)
        d->reopenDetail(CustomerDesk::Placements);
    if (parts & Payments)
        d->reopenDetail(CustomerDesk::Payments);
}

void caregiverStarted(
    App& app, const QString& contractNumber, const QString& employeeNumber, const QString& caregiverName)
{
    if (!showsCustomer(app, contractNumber))
        return;
    desk(app)->caregiverStarted(employeeNumber, caregiverName);
    customerChanged(app, contractNumber, Placements);
}

} // namespace deskrefresh
