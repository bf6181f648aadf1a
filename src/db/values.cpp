/*
 * Converts column values to dates, moments and money, and back to bindable or displayable text.
 * Null reads as an invalid date or as zero money, and the overloads taking a double pass through
 * moneyOf(), so they share its rounding and range handling.
 */
#include "values.h"
#include "money.h"

namespace values {

QDate toDate(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString().trimmed();
    // Ten characters are enough for the date, so "2024-03-05 14:20:00" gives 2024-03-05.
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime toDateTime(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString().trimmed();
    QDateTime t = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A bare date such as "2024-03-05" does not match the 19-character format and becomes the
    // start of that day.
    if (!t.isValid()) {
        const QDate d = toDate(v);
        if (d.isValid())
            t = d.startOfDay();
    }
    return t;
}

QVariant dateParam(const QDate& d)
{
    return d.isValid() ? QVariant(dateText(d)) : QVariant();
}

QVariant dateTimeParam(const QDateTime& t)
{
    return t.isValid() ? QVariant(dateTimeText(t)) : QVariant();
}

Money moneyOf(const QVariant& v)
{
    if (v.isNull())
        return Money();
    const double yuan = v.toDouble();
    if (const std::optional<Money> m = Money::fromYuan(yuan))
        return *m;
    // Not an amount: beyond the largest of its sign (NaN cannot be stored, but reads as beyond too).
    const qint64 beyond = Money::kLargestFen + 1;
    // NaN < 0 is false, so NaN takes the positive side.
    return Money::fromFen(yuan < 0 ? -beyond : beyond);
}

Money moneyOfFen(const QVariant& v)
{
    return Money::fromFen(v.isNull() ? 0 : v.toLongLong());
}

QString yuanText(Money m)
{
    return QStringLiteral("￥") + m.text();
}

QString moneyText(double yuan)
{
    return moneyOf(QVariant(yuan)).text();
}

QString yuanText(double yuan)
{
    return yuanText(moneyOf(QVariant(yuan)));
}

qint64 dayCount(const QDateTime& from, const QDateTime& to)
{
    // Division truncates toward zero: 47 hours is 169200 s, giving 1.
    return from.secsTo(to) / 86400;
}

qint64 hourCount(const QDateTime& from, const QDateTime& to)
{
    return from.secsTo(to) / 3600;
}

} // namespace values
