#include "maint_commands.h"
#include "TbackupForm.h"
#include "TbqxxForm.h"
#include "TrestoreForm.h"
#include "TsjqlForm.h"
#include "TsjysForm.h"
#include "TxtjsForm.h"
#include "app/app.h"
#include "backup.h"
#include "ui/main/ConsultationPage.h"
#include "ui/main/CustomerDesk.h"
#include "ui/main/TmainForm.h"
#include "vendor_details.h"
#include <QDate>
#include <QLabel>

void resetDeskAfterMaintenance(App& app)
{
    TmainForm* main = app.mainForm();
    main->desk()->clearCustomer();
    main->consultationPage()->openList();
}

void installMaintCommands(App& app, const QString& exitBackupFolder)
{
    TmainForm* main = app.mainForm();
    main->setCommandAction(QStringLiteral("backup"), [&app] { app.backupForm()->openFromMain(); });
    main->setCommandAction(QStringLiteral("restore"), [&app] { app.restoreForm()->openFromMain(); });
    main->setCommandAction(QStringLiteral("compact"), [&app] { app.sjysForm()->openFromMain(); });
    main->setCommandAction(QStringLiteral("cleanup"), [&app] { app.sjqlForm()->openFromMain(); });
    main->setCommandAction(QStringLiteral("about"), [&app] { app.bqxxForm()->openFromMain(); });
    main->setCommandAction(QStringLiteral("intro"), [&app] { app.xtjsForm()->openFromMain(); });
    // After the exit question: silent, and never in the way of the exit.
    QObject::connect(main, &TmainForm::exitConfirmed, main, [&app, exitBackupFolder] {
        maint::exitBackup(app.dm().mainADOC, exitBackupFolder, QDate::currentDate());
    });
    if (QLabel* panel = main->statusPanel(0))
        panel->setText(maint::readVendorDetails(app.programDir()).statusText());
}
