#pragma once
#include <QtGlobal>
#include <initializer_list>
#include <iterator>
#include <type_traits>

namespace datagen {

// A small random source of our own (splitmix64) so that a seed gives the same agency with every
// compiler and standard library; the standard distributions differ between implementations.
// Draw at most once per expression (or inside a braced list, which is evaluated in order): the order
// in which operands or function arguments are evaluated is not fixed by the language.
class Random {
public:
    explicit Random(quint64 seed)
        : m_state(seed)
    {
    }

    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < n (n > 0).
    int below(int n) { return int((static_cast<unsigned __int128>(next()) * quint64(n)) >> 64); }
    // lo <= result <= hi.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }
    // An index chosen with the given relative weights.
    int weighted(std::initializer_list<int> weights)
    {
        int total = 0;
        for (int w : weights)
            total += w;
        int r = below(total), i = 0;
        for (int w : weights) {
            if (r < w)
                return i;
            r -= w;
            ++i;
        }
        return i - 1;
    }
    template <class C> auto pick(const C& c) -> std::decay_t<decltype(c[0])>
    {
        return c[below(int(std::size(c)))];
    }
    // A derived source for one part of the agency, so that changing how one part is drawn does not
    // change every other part.
    Random fork(quint64 salt) { return Random(next() ^ (salt * 0xD1B54A32D192ED03ull)); }

private:
    quint64 m_state;
};

} // namespace datagen
