/*
 * Turns numbers and typed text into a count of ten-thousandths and multiplies such a count by a
 * price. Text is checked for its form and length, then goes through fromNumber(), whose range
 * check serves both.
 */
#include "quantity.h"
#include <QRegularExpression>
#include <cmath>
#include <limits>

std::optional<Quantity> Quantity::fromNumber(double number)
{
    if (!std::isfinite(number))
        return std::nullopt;
    const double units = std::round(number * double(kUnitsPerOne));
    // Compared while still a double, because casting one outside the qint64 range is undefined.
    if (std::fabs(units) > double(kLargestUnits))
        return std::nullopt;
    return Quantity(qint64(units));
}

Money operator*(Money price, Quantity quantity)
{
    const __int128 product = __int128(price.fen()) * quantity.m_units;
    const __int128 half = Quantity::kUnitsPerOne / 2;
    // Division truncates towards zero, so the half is added with the product's sign: 1 fen × 25000
    // units gives (25000 + 5000) / 10000 = 3 fen.
    const __int128 fen = (product < 0 ? product - half : product + half) / Quantity::kUnitsPerOne;
    const __int128 most = std::numeric_limits<qint64>::max();
    if (fen > most || fen < -most)
        return Money::fromFen(fen < 0 ? -qint64(most) : qint64(most));
    return Money::fromFen(qint64(fen));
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
