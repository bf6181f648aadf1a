#pragma once
#include <QDate>

class TvelmoraDMForm;

// The birthday reminder's work table.
namespace birthdays {

// Whole years of age on `today`: the birthday itself already counts. Someone born on 29 February
// has the birthday on 28 February in years without a 29th.
int calendarAge(const QDate& birth, const QDate& today);

// Empties 生日提醒 and fills it with the employees still employed (not "离职" or "辞退") born in
// `month`, with their age on `today`, by day of the month (one day in the order read). One
// transaction. Returns the number of rows written.
int fillMonth(TvelmoraDMForm& dm, int month, const QDate& today);

} // namespace birthdays
