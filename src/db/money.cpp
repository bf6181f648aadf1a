/*
 * Converts amounts between yuan, typed text and whole fen, and checks amounts and counts against a
 * field's limits. A failed conversion gives an empty optional, which MoneyRange::check refuses
 * just like an amount out of range. An empty string from either check means the value is allowed.
 */
#include "money.h"
#include <QRegularExpression>
#include <cmath>

std::optional<Money> Money::fromYuan(double yuan)
{
    // NaN has to go first: it compares false with the limit below and would reach the integer
    // cast, whose result is then undefined.
    if (!std::isfinite(yuan))
        return std::nullopt;
    // Halves round away from zero: 0.125 becomes 13 fen and -0.125 becomes -13.
    const double fen = std::round(yuan * 100.0);
    if (std::fabs(fen) > double(kLargestFen))
        return std::nullopt;
    return Money(qint64(fen));
}

std::optional<Money> Money::fromText(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d{0,2}))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString whole = m.captured(2);
    const QString decimals = m.captured(3);
    // Each part of the pattern is optional, so an empty text, "-" and "." match it and are refused
    // here.
    if (whole.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    // Counted in digits, not converted through a double: the text is exact and so is the amount.
    if (whole.size() > 15)
        return std::nullopt;
    const qint64 yuan = whole.isEmpty() ? 0 : whole.toLongLong();
    // Padding makes one decimal count as tens of fen: "5" becomes "500", then "50"; no decimals
    // give "00". So "-3.5" is 3 * 100 + 50 = 350, negated at the end.
    const qint64 cents = (decimals + QStringLiteral("00")).left(2).toLongLong();
    const qint64 fen = yuan * 100 + cents;
    if (fen > kLargestFen)
        return std::nullopt;
    return Money(m.captured(1) == QLatin1String("-") ? -fen : fen);
}

QString Money::text() const
{
    // Built directly rather than through QString::arg: long reports and exports format many amounts.
    const quint64 a = m_fen < 0 ? 0 - quint64(m_fen) : quint64(m_fen);
    QString s;
    s.reserve(24);
    if (m_fen < 0)
        s += QLatin1Char('-');
    // The sign is already written, since the quotient alone would lose it: -5 fen has a = 5 and
    // gives "-0.05".
    s += QString::number(a / 100);
    s += QLatin1Char('.');
    s += QLatin1Char(char('0' + a % 100 / 10));
    s += QLatin1Char(char('0' + a % 10));
    return s;
}

MoneyRange::MoneyRange(QString caption, Sign sign, Money most)
    : m_caption(std::move(caption))
    , m_sign(sign)
    , m_most(std::min(most, Money::largest()))
{
}

// Positive starts at one fen, the smallest amount above zero. Either mirrors the upper limit, so a
// most of 500.00 allows down to -500.00.
Money MoneyRange::least() const
{
    switch (m_sign) {
    case Sign::Positive:
        return Money::fromFen(1);
    case Sign::NotNegative:
        return Money();
    case Sign::Either:
        break;
    }
    return -m_most;
}

QString MoneyRange::check(double yuan) const
{
    return check(Money::fromYuan(yuan));
}

QString MoneyRange::check(const std::optional<Money>& amount) const
{
    // The empty optional is tested first, so the comparisons never read a missing amount.
    if (!amount || *amount < least() || *amount > m_most)
        return refusal();
    return {};
}

QString MoneyRange::refusal() const
{
    switch (m_sign) {
    case Sign::Positive:
        return QStringLiteral("%1应大于0.00，且不超过%2！").arg(m_caption, m_most.text());
    case Sign::NotNegative:
        return QStringLiteral("%1应在0.00至%2之间！").arg(m_caption, m_most.text());
    case Sign::Either:
        break;
    }
    return QStringLiteral("%1应在%2至%3之间！").arg(m_caption, (-m_most).text(), m_most.text());
}

// The limits are kept as given; a least above most would refuse every count.
CountRange::CountRange(QString caption, qint64 least, qint64 most)
    : m_caption(std::move(caption))
    , m_least(least)
    , m_most(most)
{
}

QString CountRange::check(qint64 count) const
{
    return count < m_least || count > m_most ? refusal() : QString();
}

QString CountRange::refusal() const
{
    return QStringLiteral("%1应在%2至%3之间！").arg(m_caption).arg(m_least).arg(m_most);
}
