// The in-memory filter over the rows held: case-folded column copies and the text search in them.
#include "query.h"
#include "query_parts.h"
#include <numeric>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace queryparts;

const Query::Folded& Query::folded(const QStringList& columns) const
{
    const QString key = columns.join(QChar(1));
    auto it = m_res.folded.find(key);
    if (it == m_res.folded.end()) {
        it = m_res.folded.insert(key, Folded());
        it->start.append(0);
    }
    if (it->start.size() <= m_res.store.rowCount())
        extendFolded(*it, columns);
    return *it;
}

void Query::extendFolded(Folded& f, const QStringList& columns) const
{
    QVector<int> idx;
    for (const auto& c : columns)
        idx.append(fieldIndex(c));
    const int rows = m_res.store.rowCount();
    f.start.reserve(rows + 1);
    QString row;
    for (int s = int(f.start.size()) - 1; s < rows; ++s) {
        row.clear();
        for (int i : idx) {
            if (i >= 0)
                row += m_res.store.text(s, i);
            row += QChar(1);
        }
        f.text += row.toCaseFolded();
        f.start.append(f.text.size());
    }
    f.text.squeeze();
}

void Query::touched()
{
    m_res.folded.clear();
    m_narrowing = Narrowing();
}

namespace {

// The first `c` in [from, end), or end; eight characters compared at a time where the processor
// allows it.
const char16_t* findChar(const char16_t* from, const char16_t* end, char16_t c)
{
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi16(short(c));
    for (; end - from >= 8; from += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        if (const int m = _mm_movemask_epi8(_mm_cmpeq_epi16(chunk, wanted)))
            return from + (__builtin_ctz(unsigned(m)) >> 1);
    }
#endif
    for (; from < end; ++from)
        if (*from == c)
            return from;
    return end;
}

// Where the needle (not empty) first starts in [from, end), or end. Places where both its first
// and its last character stand are looked for eight at a time; only those are compared whole.
const char16_t* findText(const char16_t* from, const char16_t* end, QStringView needle)
{
    const qsizetype n = needle.size();
    if (end - from < n)
        return end;
    const char16_t* want = needle.utf16();
    const char16_t* last = end - n + 1; // past the last place the needle can start
    auto middleHolds = [want, n](const char16_t* at) {
        for (qsizetype k = 1; k < n - 1; ++k)
            if (at[k] != want[k])
                return false;
        return true;
    };
    if (n == 1) {
        from = findChar(from, last, want[0]);
        return from == last ? end : from;
    }
#ifdef __SSE2__
    const __m128i first = _mm_set1_epi16(short(want[0]));
    const __m128i final = _mm_set1_epi16(short(want[n - 1]));
    for (; last - from >= 8; from += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n - 1));
        auto m = unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, final))));
        while (m) {
            const int bit = __builtin_ctz(m);
            if (middleHolds(from + (bit >> 1)))
                return from + (bit >> 1);
            m &= ~(3u << bit); // a character sets two bits of the mask
        }
    }
#endif
    for (; from < last; ++from)
        if (from[0] == want[0] && from[n - 1] == want[n - 1] && middleHolds(from))
            return from;
    return end;
}

bool holdsText(QStringView text, QStringView needle)
{
    const char16_t* end = text.utf16() + text.size();
    return needle.isEmpty() || findText(text.utf16(), end, needle) != end;
}

} // namespace

bool Query::matches(const Filter& f, const QStringList& columns, const Row& row)
{
    for (const auto& clause : f.clauses()) {
        bool any = false;
        for (const auto& c : clause) {
            const int i = columnIndex(columns, c.column);
            if (i >= 0 && conditionHolds(c, row[i])) {
                any = true;
                break;
            }
        }
        if (!any)
            return false;
    }
    return true;
}

void Query::rebuildVisible()
{
    QVector<int> previous = std::exchange(m_visible, {});
    const int n = int(m_res.order.size());
    if (m_filter.isEmpty()) {
        m_visible.resize(n);
        std::iota(m_visible.begin(), m_visible.end(), 0);
        m_narrowing = Narrowing();
        return;
    }
    // Clauses made only of "contains" conditions with one text are searched in a case-folded copy
    // of their columns, kept until the rows change.
    struct Fast {
        QString key;
        const Folded* folded;
        QString needle;
    };
    QVector<Fast> fast;
    QList<QList<FilterCondition>> slowClauses;
    for (const auto& clause : m_filter.clauses()) {
        bool allContains = !clause.isEmpty();
        QStringList cols;
        for (const auto& c : clause) {
            if (c.op != FilterCondition::Contains || c.value.contains(QChar(1)) || fieldIndex(c.column) < 0
                || c.value != clause.first().value)
                allContains = false;
            cols.append(c.column);
        }
        if (!allContains)
            slowClauses.append(clause);
        else if (!clause.first().value.isEmpty()) // an empty text is in every row
            fast.append({ cols.join(QChar(1)), &folded(cols), clause.first().value.toCaseFolded() });
    }
    const ResolvedClauses slow = resolve(slowClauses, m_res.columns);
    const RowStore& store = m_res.store;
    auto slowHolds = [&](int stored) {
        return slow.isEmpty()
            || allHold(
                slow, [&](int i) { return store.text(stored, i); },
                [&](int i) { return store.isNull(stored, i); });
    };

    // A text typed on from the last one can only match rows the last one matched.
    // (When most rows matched, one pass over the folded copies is quicker than a search per row.)
    bool narrow = m_narrowing.valid && slow.isEmpty() && fast.size() == m_narrowing.clauses.size()
        && previous.size() < n / 4;
    for (int i = 0; narrow && i < fast.size(); ++i)
        narrow = fast[i].key == m_narrowing.clauses[i].first
            && fast[i].needle.contains(m_narrowing.clauses[i].second);
    auto rowText = [](const Folded& f, int stored) {
        return QStringView(f.text).sliced(f.start[stored], f.start[stored + 1] - f.start[stored]);
    };
    if (narrow) {
        m_visible.reserve(previous.size());
        for (const int raw : std::as_const(previous)) {
            const int s = m_res.order[raw];
            bool ok = true;
            for (int i = 0; ok && i < fast.size(); ++i)
                ok = holdsText(rowText(*fast[i].folded, s), fast[i].needle);
            if (ok)
                m_visible.append(raw);
        }
    } else {
        // One pass over each folded copy marks the stored rows holding the text; a row holding it
        // is left at once for the next row.
        std::vector<quint8> hits(fast.isEmpty() ? 0 : size_t(store.rowCount()), 0);
        for (int i = 0; i < fast.size(); ++i) {
            const Folded& f = *fast[i].folded;
            const char16_t* base = reinterpret_cast<const char16_t*>(f.text.constData());
            const char16_t* end = base + f.text.size();
            int s = 0;
            for (const char16_t* p = base; (p = findText(p, end, fast[i].needle)) != end;) {
                const qsizetype at = p - base;
                while (f.start[s + 1] <= at)
                    ++s;
                if (hits[size_t(s)] == i)
                    hits[size_t(s)] = quint8(i + 1);
                p = base + f.start[s + 1];
            }
        }
        m_visible.reserve(n);
        const quint8 all = quint8(fast.size());
        for (int raw = 0; raw < n; ++raw) {
            const int s = m_res.order[raw];
            if ((all == 0 || hits[size_t(s)] == all) && slowHolds(s))
                m_visible.append(raw);
        }
    }
    m_narrowing = Narrowing();
    if (slow.isEmpty() && !fast.isEmpty()) {
        m_narrowing.valid = true;
        for (const auto& c : std::as_const(fast))
            m_narrowing.clauses.append({ c.key, c.needle });
    }
}

void Query::setFilter(const Filter& f)
{
    m_filter = f;
    if (!m_open)
        return;
    rebuildVisible();
    m_current = m_visible.isEmpty() ? -1 : 0;
    emit reset();
}
