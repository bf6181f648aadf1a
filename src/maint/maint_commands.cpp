#include "maint_commands.h"
#include "TbackupForm.h"
#include "TbqxxForm.h"
#include "TrestoreForm.h"
#include "TsjqlForm.h"
#include "TsjysForm.h"
#include "TxtjsForm.h"
#include "TysgcForm.h"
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

MaintWindows::MaintWindows(App& app)
    : QObject(&app)
    , m_app(app)
{
    setObjectName(QStringLiteral("maintWindows"));
}

MaintWindows* MaintWindows::create(App& app)
{
    return new MaintWindows(app);
}

QList<QWidget*> MaintWindows::createWindows()
{
    m_ysgc = new TysgcForm;
    m_restore = new TrestoreForm(m_app, *m_ysgc);
    m_backup = new TbackupForm(m_app, *m_ysgc);
    m_sjys = new TsjysForm(m_app, *m_ysgc);
    m_sjql = new TsjqlForm(m_app, *m_ysgc);
    m_bqxx = new TbqxxForm(m_app);
    m_xtjs = new TxtjsForm(m_app);
    // Deleted in reverse order: the progress note after the windows that hold on to it.
    return { m_restore, m_backup, m_sjys, m_sjql, m_ysgc, m_bqxx, m_xtjs };
}

MaintWindows& MaintWindows::of(App& app)
{
    return *app.findChild<MaintWindows*>(QStringLiteral("maintWindows"), Qt::FindDirectChildrenOnly);
}

void MaintWindows::installCommands(const QString& exitBackupFolder)
{
    TmainForm* main = m_app.mainForm();
    main->setCommandAction(QStringLiteral("backup"), [this] { m_backup->openFromMain(); });
    main->setCommandAction(QStringLiteral("restore"), [this] { m_restore->openFromMain(); });
    main->setCommandAction(QStringLiteral("compact"), [this] { m_sjys->openFromMain(); });
    main->setCommandAction(QStringLiteral("cleanup"), [this] { m_sjql->openFromMain(); });
    main->setCommandAction(QStringLiteral("about"), [this] { m_bqxx->openFromMain(); });
    main->setCommandAction(QStringLiteral("intro"), [this] { m_xtjs->openFromMain(); });
    // After the exit question: silent, and never in the way of the exit.
    QObject::connect(main, &TmainForm::exitConfirmed, main, [this, exitBackupFolder] {
        maint::exitBackup(m_app.dm().mainADOC, exitBackupFolder, QDate::currentDate());
    });
    if (QLabel* panel = main->statusPanel(0))
        panel->setText(maint::readVendorDetails(m_app.programDir()).statusText());
}
