/*
 * Creates the maintenance windows, hands them to the App and ties the main window's commands to
 * them. The calls build on each other: create() registers the module under the App,
 * createWindows() fills the window pointers, and installCommands() sets up actions that use those
 * pointers when they run. of() later finds the same module again through its object name.
 */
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
#include "vendor_details.h"
#include <QDate>

MaintWindows::MaintWindows(App& app)
    : QObject(&app)
    , m_app(app)
{
    // of() searches for this exact name among the App's direct children; change both together.
    setObjectName(QStringLiteral("maintWindows"));
}

MaintWindows* MaintWindows::create(App& app)
{
    return new MaintWindows(app);
}

QList<QWidget*> MaintWindows::createWindows()
{
    // Built first because the next four constructors take a reference to it.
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

// The result of the search is dereferenced at once, so create() must have run for this App.
MaintWindows& MaintWindows::of(App& app)
{
    return *app.findChild<MaintWindows*>(QStringLiteral("maintWindows"), Qt::FindDirectChildrenOnly);
}

void MaintWindows::installCommands(const QString& exitBackupFolder)
{
    m_app.setCommandAction(QStringLiteral("backup"), [this] { m_backup->openFromMain(); });
    m_app.setCommandAction(QStringLiteral("restore"), [this] { m_restore->openFromMain(); });
    m_app.setCommandAction(QStringLiteral("compact"), [this] { m_sjys->openFromMain(); });
    m_app.setCommandAction(QStringLiteral("cleanup"), [this] { m_sjql->openFromMain(); });
    m_app.setCommandAction(QStringLiteral("about"), [this] { m_bqxx->openFromMain(); });
    m_app.setCommandAction(QStringLiteral("intro"), [this] { m_xtjs->openFromMain(); });
    // After the exit question: silent, and never in the way of the exit.
    QObject::connect(&m_app, &App::exitConfirmed, this, [this, exitBackupFolder] {
        // The date is read when the exit is confirmed, so a session that runs past midnight passes
        // the day on which it ends.
        maint::exitBackup(m_app.dm().mainADOC, exitBackupFolder, QDate::currentDate());
    });
    m_app.setVendorStatus(maint::readVendorDetails(m_app.programDir()).statusText());
}
