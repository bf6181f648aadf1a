// The in-memory filter over the rows held: case-folded column copies and the text search in them.
#include "query.h"
#include "query_parts.h"
#include <algorithm>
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
    m_res.sequenceValid = false;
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
    const QVector<int>* seq = sequence();
    if (m_filter.isEmpty()) {
        if (seq) {
            m_visible = *seq;
        } else {
            m_visible.resize(n);
            std::iota(m_visible.begin(), m_visible.end(), 0);
        }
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
        for (int i = 0; i < n; ++i) {
            const int raw = seq ? (*seq)[i] : i;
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

const QVector<int>* Query::sequence()
{
    const int column = m_sort.column.isEmpty() ? -1 : fieldIndex(m_sort.column);
    if (column < 0)
        return nullptr;
    Result& r = m_res;
    if (r.sortedColumn != column || r.sortedDescending != m_sort.descending || r.sortedAsked != m_sort.kind
        || r.sorted.size() != r.order.size()) {
        const ColumnOrder by(r.store, column, m_sort.kind, r.order);
        r.sorted = by.sorted(r.order, m_sort.descending);
        r.sortedColumn = column;
        r.sortedDescending = m_sort.descending;
        r.sortedAsked = m_sort.kind;
        r.sortedKind = by.kind();
        r.sequenceValid = false;
    }
    if (!r.sequenceValid) {
        std::vector<int> rawOf(size_t(r.store.rowCount()), -1);
        for (int raw = 0; raw < r.order.size(); ++raw)
            rawOf[size_t(r.order[raw])] = raw;
        r.sequence.resize(r.sorted.size());
        for (qsizetype i = 0; i < r.sorted.size(); ++i)
            r.sequence[i] = rawOf[size_t(r.sorted[i])];
        r.sequenceValid = true;
    }
    return &r.sequence;
}

void Query::resortChanged(Result& r, const QVector<int>& removed, const QVector<int>& added)
{
    r.sequenceValid = false;
    if (r.sortedColumn < 0)
        return;
    // Many rows changed: sorting them all again is as quick.
    if (removed.size() + added.size() > r.order.size() / 8 + 64) {
        r.sortedColumn = -1;
        return;
    }
    const size_t stored = size_t(r.store.rowCount());
    std::vector<char> gone(stored, 0);
    for (int s : removed)
        gone[size_t(s)] = 1;
    r.sorted.erase(
        std::remove_if(r.sorted.begin(), r.sorted.end(), [&gone](int s) { return gone[size_t(s)]; }),
        r.sorted.end());
    std::vector<int> rawOf(stored, -1);
    for (int raw = 0; raw < r.order.size(); ++raw)
        rawOf[size_t(r.order[raw])] = raw;
    // Rows of equal cells stand in the statement's order, as sorted() leaves them.
    const ColumnOrder by(r.store, r.sortedColumn, r.sortedKind);
    const bool descending = r.sortedDescending;
    auto before = [&](int a, int b) {
        const int c = by.compare(a, b);
        if (c != 0)
            return descending ? c > 0 : c < 0;
        return rawOf[size_t(a)] < rawOf[size_t(b)];
    };
    for (int s : added)
        r.sorted.insert(std::lower_bound(r.sorted.begin(), r.sorted.end(), s, before), s);
    if (r.sorted.size() != r.order.size())
        r.sortedColumn = -1; // not the rows held: made again when next needed
}

void Query::setSort(const QString& column, bool descending, SortKind kind)
{
    m_sort = Sort { column, descending, kind };
    if (!m_open)
        return;
    const int keep = eof() ? -1 : m_visible[m_current];
    // The last search's rows are in the old order: search again in the new one.
    m_narrowing = Narrowing();
    rebuildVisible();
    m_current = m_visible.isEmpty() ? -1 : qMax(0, int(m_visible.indexOf(keep)));
    emit reordered();
    emit currentChanged(m_current);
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
