#include "customer_commands.h"
#include "TkhxxsForm.h"
#include "TkhzlForm.h"
#include "app/app.h"
#include "ui/main/CustomerDesk.h"
#include "ui/main/TmainForm.h"

void installCustomerCommands(App& app)
{
    TmainForm* main = app.mainForm();
    CustomerDesk* desk = main->desk();
    // "客户登记" on the toolbar; the desk's "添加客户" runs the same command.
    main->setCommandAction(QStringLiteral("registerCustomer"),
        [&app] { app.khxxsForm()->openForAdd(CustomerEditorOpener::Desk); });
    main->setCommandAction(QStringLiteral("archive"), [&app] { app.khzlForm()->openArchive(); });
    desk->setCommandAction(QStringLiteral("editCustomer"), [&app, desk] {
        app.khxxsForm()->openForModify(desk->chosen().contract, CustomerEditorOpener::Desk);
    });
}

void chooseOnDesk(App& app, const QString& contractNumber)
{
    CustomerDesk* desk = app.mainForm() ? app.mainForm()->desk() : nullptr;
    if (!desk)
        return;
    // The desk's list, read afresh so that a customer registered a moment ago is in it.
    Query& list = app.dm().ADODS_mainkhxx;
    list.clearFilter();
    list.open();
    const int column = list.fieldIndex(QStringLiteral("合同号"));
    for (int row = 0; row < list.recordCount(); ++row)
        if (list.value(row, column).toString() == contractNumber) {
            list.setCurrentRow(row);
            desk->chooseCustomer();
            return;
        }
    list.close();
}
