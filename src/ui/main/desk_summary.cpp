/*
 * Turns one customer row, read column by column through a callback, into the texts of the desk's
 * summary or the details of the chosen customer. Both results go through the same small readers,
 * which settle what null, fractions and times become. Nothing is kept between calls.
 */
#include "desk_summary.h"
#include "customers/status.h"
#include "db/values.h"

namespace {

QString text(const CustomerField& f, const char* column)
{
    const QVariant v = f(QString::fromUtf8(column));
    return v.isNull() ? QString() : v.toString();
}

// Rounds through double, so 2.6 shows as "3"; null gives empty text, not "0".
QString whole(const CustomerField& f, const char* column)
{
    const QVariant v = f(QString::fromUtf8(column));
    return v.isNull() ? QString() : QString::number(qRound64(v.toDouble()));
}

// Null or text that is no number counts as 0, unlike in whole().
double amount(const CustomerField& f, const char* column)
{
    return f(QString::fromUtf8(column)).toDouble();
}

QString minutes(const CustomerField& f, const char* column)
{
    const QDateTime t = values::toDateTime(f(QString::fromUtf8(column)));
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

} // namespace

DeskSummary deskSummary(const CustomerField& f)
{
    DeskSummary s;
    s.contract = text(f, "合同号");
    s.name = text(f, "姓名");
    // The slash stays when both parts are empty.
    s.sexAge = text(f, "性别") + QLatin1Char('/') + whole(f, "年龄");
    s.status = text(f, "状态");
    s.statusActive = s.status == customerstatus::kAtWork;
    s.phone = text(f, "联系电话");
    s.specialNeeds = text(f, "特殊要求");
    s.start = minutes(f, "上工日期");
    s.end = minutes(f, "下工日期");
    s.illness = text(f, "病情");
    s.caregiver = text(f, "护理员");
    // Both spaces stay even when a part is empty.
    s.place = text(f, "护理地点") + QLatin1Char(' ') + text(f, "科室") + QLatin1Char(' ') + text(f, "房间号");
    s.careFee = values::yuanText(amount(f, "日护理费"));
    s.managementFee = values::yuanText(amount(f, "日管理费"));
    s.paidDays = whole(f, "缴费天数");
    s.paidTotal = values::yuanText(amount(f, "缴费总额"));
    s.remarks = text(f, "说明");
    const QDate remind = values::toDate(f(QStringLiteral("提醒日期")));
    s.reminder = remind.isValid() ? values::dateText(remind) : QString();
    return s;
}

ChosenCustomer chosenCustomer(const CustomerField& f)
{
    ChosenCustomer c;
    c.contract = text(f, "合同号");
    c.status = text(f, "状态");
    c.caregiverNumber = text(f, "护工编号");
    c.caregiverName = text(f, "护理员");
    const QDateTime start = values::toDateTime(f(QStringLiteral("上工日期")));
    // Seconds are written as a literal 00: 08:15:42 becomes "08:15:00". An invalid date leaves the
    // field as constructed.
    if (start.isValid())
        c.startOfWork = start.toString(QStringLiteral("yyyy-MM-dd HH:mm:00"));
    c.careFee = amount(f, "日护理费");
    c.managementFee = amount(f, "日管理费");
    return c;
}
