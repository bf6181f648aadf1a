/*
 * Turns the current list row into the plain values handed to an opener, and supplies the place
 * text and the employee picker's caption.
 */
#include "pickers.h"
#include "db/query.h"
#include "db/values.h"

PickedCustomer PickedCustomer::fromCurrentRow(const Query& q)
{
    PickedCustomer c;
    c.name = q.text(QStringLiteral("姓名"));
    c.contractNumber = q.text(QStringLiteral("合同号"));
    c.place = placeText(
        q.text(QStringLiteral("护理地点")), q.text(QStringLiteral("科室")), q.text(QStringLiteral("房间号")));
    c.dailyCareFee = values::moneyOf(q.field(QStringLiteral("日护理费")));
    c.dailyManagementFee = values::moneyOf(q.field(QStringLiteral("日管理费")));
    c.start = values::toDateTime(q.field(QStringLiteral("上工日期")));
    // Drops seconds and milliseconds, so 08:30:45 becomes 08:30:00; an invalid date and time is
    // left as it is.
    if (c.start.isValid())
        c.start.setTime(QTime(c.start.time().hour(), c.start.time().minute()));
    c.paidUpDate = values::toDate(q.field(QStringLiteral("提醒日期")));
    c.status = q.text(QStringLiteral("状态"));
    return c;
}

// Both spaces stay even when a part is empty: "A", "" and "301" give "A  301" with two spaces.
QString placeText(const QString& place, const QString& department, const QString& room)
{
    return place + QLatin1Char(' ') + department + QLatin1Char(' ') + room;
}

QString employeePickerCaption(EmployeePickMode mode)
{
    // Without a default label, compilers can warn when a newly added mode is not handled here.
    switch (mode) {
    case EmployeePickMode::CustomerEditor:
    case EmployeePickMode::SpecialService:
    case EmployeePickMode::StartWork:
        return QStringLiteral("选择护理员");
    case EmployeePickMode::None:
    case EmployeePickMode::Leave:
    case EmployeePickMode::RewardPenalty:
    case EmployeePickMode::WageAdvance:
        break;
    }
    return QStringLiteral("选择员工");
}
