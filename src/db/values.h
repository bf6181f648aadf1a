#pragma once
#include "money.h"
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

// Money at the data layer's edge: the one place where a stored REAL becomes whole fen and back.
// A stored amount read as Money, rounded to the fen once (half away from zero): 0.30000000000000004
// is 0.30, 699.3000000000001 is 699.30. Null is 0. A value no amount can hold (an infinity, more than
// the largest amount) is read as one fen beyond the largest amount of its sign, so every range check
// refuses it rather than it wrapping round.
Money moneyOf(const QVariant& v);
// A sum taken in SQL as integer fen (`sum(cast(round([金额]*100) as integer))`), exact however many
// rows it adds; null (no rows) is 0.
Money moneyOfFen(const QVariant& v);
// An amount as it is stored: REAL with two decimals, the double nearest to the decimal amount, so
// 99.90 × 7 is written as 699.3 and not as 699.3000000000001. Bind every amount through moneyParam().
inline QVariant moneyParam(Money m)
{
    return QVariant(m.yuan());
}
// The one formatting of an amount: "80.00", two decimals, no grouping.
inline QString moneyText(Money m)
{
    return m.text();
}
// "￥80.00".
QString yuanText(Money m);

// Stored or shown doubles compared and formatted to the fen, through moneyOf().
inline qint64 fen(double yuan)
{
    return moneyOf(QVariant(yuan)).fen();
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
// -0.00 is shown as 0.00.
QString moneyText(double yuan);
QString yuanText(double yuan);

// Whole 24-hour periods between two moments, fraction dropped; hours likewise.
qint64 dayCount(const QDateTime& from, const QDateTime& to);
qint64 hourCount(const QDateTime& from, const QDateTime& to);

} // namespace values
