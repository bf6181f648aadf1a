#pragma once

class TvelmoraDMForm;

// The daily-reminder switch (系统参数.每日提醒, stored as 1/0): set in the system settings and by
// the reminder window itself.
namespace records {

bool dailyReminder(TvelmoraDMForm& dm);
void setDailyReminder(TvelmoraDMForm& dm, bool on);

} // namespace records
