/*
 * Works out ages and rebuilds the birthday reminder table for one month. fillMonth empties the
 * table, picks the employees born in that month, sorts them by day and inserts one row each, with
 * calendarAge supplying the age.
 */
#include "birthdays.h"
#include "db/data_module.h"
#include "db/values.h"
#include <algorithm>

namespace birthdays {

int calendarAge(const QDate& birth, const QDate& today)
{
    if (!birth.isValid() || !today.isValid())
        return 0;
    int age = today.year() - birth.year();
    int birthDay = birth.day();
    // 29 February outside a leap year falls on the 28th.
    if (birth.month() == 2 && birthDay == 29 && !QDate::isLeapYear(today.year()))
        birthDay = 28;
    // The year difference is one too many until the birthday is reached. Born 2000-02-29, a person
    // is 22 on 2023-02-27 and 23 on 2023-02-28.
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birthDay))
        --age;
    return age;
}

int fillMonth(TvelmoraDMForm& dm, int month, const QDate& today)
{
    // The delete and the inserts share one transaction, committed only after the last row.
    Transaction tr(dm.mainADOC);
    Query del(dm.mainADOC, QStringLiteral("delete from [生日提醒]"));
    del.exec();
    Query& source = dm.ADODS_yxygxx;
    // Closed and reopened so that the rows are read afresh, not taken from an earlier opening.
    source.close();
    source.open();
    Query ins(dm.mainADOC,
        QStringLiteral("insert into [生日提醒] ([标识],[类型],[姓名],[性别],[年龄],[生日]) "
                       "values('',:lx,:xm,:xb,:nl,:sr)"));
    // The month's birthdays by day, so the list reads as a calendar; one day keeps the order read.
    QList<std::pair<QDate, int>> born;
    // Rows without a valid birth date are left out. The row number is kept with the date to fetch
    // the name and sex after sorting.
    for (int r = 0; r < source.recordCount(); ++r) {
        const QDate birth = values::toDate(source.value(r, QStringLiteral("出生日期")));
        if (birth.isValid() && birth.month() == month)
            born.append({ birth, r });
    }
    std::stable_sort(
        born.begin(), born.end(), [](const auto& a, const auto& b) { return a.first.day() < b.first.day(); });
    int written = 0;
    for (const auto& [birth, r] : born) {
        ins.setParam(QStringLiteral("lx"), QStringLiteral("员工"));
        ins.setParam(QStringLiteral("xm"), source.value(r, QStringLiteral("姓名")).toString());
        ins.setParam(QStringLiteral("xb"), source.value(r, QStringLiteral("性别")).toString());
        ins.setParam(QStringLiteral("nl"), calendarAge(birth, today));
        ins.setParam(QStringLiteral("sr"), birth.toString(QStringLiteral("MM-dd")));
        ins.exec();
        ++written;
    }
    source.close();
    tr.commit();
    return written;
}

} // namespace birthdays
