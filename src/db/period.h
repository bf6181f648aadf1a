#pragma once
#include <QDate>
#include <QString>

// How a column holds its days: "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss".
enum class StoredAs { Date, DateTime };

// The stored texts bounding a period from `from` to `to` with both end days included; an invalid
// date leaves that side open.
struct PeriodBounds {
    QString from;
    QString to;
};

inline PeriodBounds periodBounds(const QDate& from, const QDate& to, StoredAs stored = StoredAs::DateTime)
{
    // The open ends lie outside every stored day; the last one is a day before the engine's last, so
    // a statement can still add a day to it (`date(:time2,'+1 day')`).
    const QString first
        = from.isValid() ? from.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("0000-01-01");
    const QString last
        = to.isValid() ? to.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("9999-12-30");
    if (stored == StoredAs::Date)
        return { first, last };
    return { first + QStringLiteral(" 00:00:00"), last + QStringLiteral(" 23:59:59") };
}
