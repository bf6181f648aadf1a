#include "values.h"

namespace values {

QDate toDate(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString().trimmed();
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

QDateTime toDateTime(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString().trimmed();
    QDateTime t = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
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

QString moneyText(double yuan)
{
    const qint64 f = fen(yuan);
    const qint64 a = f < 0 ? -f : f;
    return QStringLiteral("%1%2.%3").arg(f < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString yuanText(double yuan)
{
    return QStringLiteral("￥") + moneyText(yuan);
}

qint64 dayCount(const QDateTime& from, const QDateTime& to)
{
    return from.secsTo(to) / 86400;
}

qint64 hourCount(const QDateTime& from, const QDateTime& to)
{
    return from.secsTo(to) / 3600;
}

} // namespace values
