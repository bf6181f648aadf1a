/*
 * Reads the switch from the data module's settings query, reopened for each call, and writes it
 * with an update followed by a settings change note.
 */
#include "daily_reminder.h"
#include "db/change.h"
#include "db/data_module.h"

namespace records {

bool dailyReminder(TvelmoraDMForm& dm)
{
    Query& q = dm.ADODS_xtcs;
    q.close();
    q.open();
    // A missing settings row counts as off.
    const bool on = !q.isEmpty() && q.field(QStringLiteral("每日提醒")).toLongLong() != 0;
    q.close();
    return on;
}

void setDailyReminder(TvelmoraDMForm& dm, bool on)
{
    Query q(dm.mainADOC, QStringLiteral("update [系统参数] set [每日提醒]=:mrtx"));
    q.setParam(QStringLiteral("mrtx"), on ? 1 : 0);
    q.exec();
    dm.mainADOC.note(Subject::Settings, QStringLiteral("系统参数"));
}

} // namespace records
