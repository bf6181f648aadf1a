#include "quantity.h"
#include <QRegularExpression>
#include <cmath>

std::optional<Quantity> Quantity::fromNumber(double number)
{
    if (!std::isfinite(number))
        return std::nullopt;
    const double units = std::round(number * double(kUnitsPerOne));
    if (std::fabs(units) > double(kLargestUnits))
        return std::nullopt;
    return Quantity(qint64(units));
}

std::optional<Quantity> Quantity::fromText(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return std::nullopt;
    // More whole digits than the largest quantity has are refused before any conversion.
    QString whole = t.section(QLatin1Char('.'), 0, 0);
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.size() > 12)
        return std::nullopt;
    bool ok = false;
    const double n = t.toDouble(&ok);
    return ok ? fromNumber(n) : std::nullopt;
}
