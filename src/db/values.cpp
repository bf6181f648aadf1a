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
    // Built directly rather than through QString::arg: long reports and exports format many amounts.
    const qint64 f = fen(yuan);
    const quint64 a = f < 0 ? quint64(-f) : quint64(f);
    QString s;
    s.reserve(24);
    if (f < 0)
        s += QLatin1Char('-');
    s += QString::number(a / 100);
    s += QLatin1Char('.');
    s += QLatin1Char(char('0' + a % 100 / 10));
    s += QLatin1Char(char('0' + a % 10));
    return s;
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
