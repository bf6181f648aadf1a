#pragma once
#include "money.h"
#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

// A stock quantity in ten-thousandths of a unit. Built only through a checked conversion, so a
// quantity that is not a number or lies beyond the largest one never reaches the 64-bit count.
class Quantity {
public:
    static constexpr qint64 kUnitsPerOne = 10000;
    static constexpr qint64 kLargestUnits = 9'999'999'999'999; // 999 999 999.9999

    constexpr Quantity() = default;
    static constexpr Quantity fromUnits(qint64 units) { return Quantity(units); }
    static constexpr Quantity largest() { return Quantity(kLargestUnits); }

    // Rounded to the ten-thousandth; none for NaN, an infinity or more than the largest either way.
    static std::optional<Quantity> fromNumber(double number);
    // Digits with at most one decimal point ("2.5", ".5", "3."), blanks around ignored; none for a
    // lone point, a sign, letters or anything beyond the largest quantity.
    static std::optional<Quantity> fromText(const QString& text);

    constexpr qint64 units() const { return m_units; }
    double number() const { return double(m_units) / double(kUnitsPerOne); }

    constexpr Quantity operator+(Quantity o) const { return Quantity(m_units + o.m_units); }
    constexpr Quantity operator-(Quantity o) const { return Quantity(m_units - o.m_units); }
    constexpr auto operator<=>(const Quantity&) const = default;

    // Price × quantity: the exact product in fen and ten-thousandths, rounded once to the fen, half
    // away from zero (2.5 units of 0.01 is 0.03). Beyond 64 bits of fen it stops at their end, far
    // beyond any amount, so a range check refuses it.
    friend Money operator*(Money price, Quantity quantity);

private:
    constexpr explicit Quantity(qint64 units)
        : m_units(units)
    {
    }
    qint64 m_units = 0;
};
