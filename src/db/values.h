#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Stored forms of dates and money, and the comparisons made on them.
namespace values {

inline QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
inline QString dateTimeText(const QDateTime& t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
// A date or date-time column value (text) as a date; invalid when null or malformed.
QDate toDate(const QVariant& v);
QDateTime toDateTime(const QVariant& v);
// A date or date-time as text for binding; a null QVariant for an invalid value (bound as NULL).
QVariant dateParam(const QDate& d);
QVariant dateTimeParam(const QDateTime& t);

// Money is compared to the fen.
inline qint64 fen(double yuan)
{
    return qRound64(yuan * 100.0);
}
inline bool sameMoney(double a, double b)
{
    return fen(a) == fen(b);
}
inline int compareMoney(double a, double b)
{
    const qint64 x = fen(a), y = fen(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}
// An amount as it is stored: rounded to the fen, so 99.9 × 7 is written as 699.3 and not as
// 699.3000000000001. Bind every money value through moneyParam().
inline double roundedToFen(double yuan)
{
    return double(fen(yuan)) / 100.0;
}
inline QVariant moneyParam(double yuan)
{
    return QVariant(roundedToFen(yuan));
}
// "80.00": two decimals, no grouping; -0.00 is shown as 0.00.
QString moneyText(double yuan);
// "￥80.00".
QString yuanText(double yuan);

// Whole 24-hour periods between two moments, fraction dropped; hours likewise.
qint64 dayCount(const QDateTime& from, const QDateTime& to);
qint64 hourCount(const QDateTime& from, const QDateTime& to);

} // namespace values
