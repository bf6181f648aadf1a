#pragma once
#include <QString>
#include <QtGlobal>
#include <compare>
#include <limits>
#include <optional>

// An amount of money in whole fen. Built only through a checked conversion (or from fen), so an
// amount that is not a number or lies beyond what the stored columns can hold never becomes one;
// its arithmetic is exact and it never turns into a double on its own.
class Money {
public:
    // The server stores amounts as numeric(14,2).
    static constexpr qint64 kLargestFen = 99'999'999'999'999; // 999 999 999 999.99

    constexpr Money() = default;
    static constexpr Money fromFen(qint64 fen) { return Money(fen); }
    static constexpr Money largest() { return Money(kLargestFen); }

    // Yuan rounded to the fen; none for NaN, an infinity or more than the largest amount either way.
    static std::optional<Money> fromYuan(double yuan);
    // A typed amount: optional sign, digits, at most two decimals ("12", "-3.5", ".05"), blanks
    // around it ignored; none for anything else or beyond the largest amount.
    static std::optional<Money> fromText(const QString& text);

    constexpr qint64 fen() const { return m_fen; }
    // For the one conversion at the data layer's edge (binding, values read back).
    double yuan() const { return double(m_fen) / 100.0; }
    // "80.00": two decimals, no grouping.
    QString text() const;

    constexpr bool isZero() const { return m_fen == 0; }
    constexpr bool isNegative() const { return m_fen < 0; }

    // Exact; a result beyond what 64 bits hold stops at their end (far beyond largest(), so it is
    // refused as any amount out of range is, and never wraps round to a small or negative one).
    constexpr Money operator-() const { return Money(m_fen == kMinFen ? kMaxFen : -m_fen); }
    constexpr Money operator+(Money o) const
    {
        qint64 r = 0;
        return Money(__builtin_add_overflow(m_fen, o.m_fen, &r) ? (o.m_fen < 0 ? kMinFen : kMaxFen) : r);
    }
    constexpr Money operator-(Money o) const
    {
        qint64 r = 0;
        return Money(__builtin_sub_overflow(m_fen, o.m_fen, &r) ? (o.m_fen > 0 ? kMinFen : kMaxFen) : r);
    }
    // An amount times a whole count (days × a daily fee).
    constexpr Money operator*(qint64 count) const
    {
        qint64 r = 0;
        return Money(
            __builtin_mul_overflow(m_fen, count, &r) ? ((m_fen < 0) != (count < 0) ? kMinFen : kMaxFen) : r);
    }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;
    // Within ±largest(): sums and products may leave it and are checked before they are stored.
    constexpr bool inRange() const { return m_fen >= -kLargestFen && m_fen <= kLargestFen; }

private:
    static constexpr qint64 kMaxFen = std::numeric_limits<qint64>::max();
    static constexpr qint64 kMinFen = std::numeric_limits<qint64>::min();
    constexpr explicit Money(qint64 fen)
        : m_fen(fen)
    {
    }
    qint64 m_fen = 0;
};

// The amounts a field may hold, named by the field's caption as the window shows it ("金额"):
// check() gives the refusal naming the field, empty when the amount is allowed. The window checks
// what is typed with the operation's range, and the operation checks again before it writes.
class MoneyRange {
public:
    enum class Sign {
        Positive, // more than 0
        NotNegative, // 0 or more
        Either, // rewards and penalties, balances
    };
    // Every field allows no more than Money::largest(); a field's meaning may ask for less.
    MoneyRange(QString caption, Sign sign, Money most = Money::largest());

    QString check(double yuan) const;
    QString check(const std::optional<Money>& amount) const;
    // The refusal: "金额应在0.00至999999999999.99之间！" and the like.
    QString refusal() const;
    const QString& caption() const { return m_caption; }
    Money least() const;
    Money most() const { return m_most; }

private:
    QString m_caption;
    Sign m_sign;
    Money m_most;
};

// A whole count such as a number of days, named by its field's caption; from `least` to `most`.
class CountRange {
public:
    CountRange(QString caption, qint64 least, qint64 most);
    QString check(qint64 count) const;
    // "缴费天数应在1至36500之间！"
    QString refusal() const;
    qint64 least() const { return m_least; }
    qint64 most() const { return m_most; }

private:
    QString m_caption;
    qint64 m_least;
    qint64 m_most;
};

// Day counts of one payment, placement or wage: up to a hundred years.
constexpr qint64 kLargestDayCount = 36500;
