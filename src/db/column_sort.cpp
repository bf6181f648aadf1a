/*
 * Puts a list of row numbers into the order of one column's cells. Unless the kind is given, the
 * cells decide whether the column counts as numbers, dates or text; each cell then gets a key
 * whose group separates empty cells, fitting cells and misfits. sorted() builds the keys once and
 * replaces text comparison by integer ranks, so the costly collation is done per distinct text, on
 * several threads for long lists. compare() answers for two rows without ranks and has to agree
 * with that order.
 */
#include "column_sort.h"
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

namespace {

bool isBlank(QByteArrayView b)
{
    for (char c : b)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

bool isEmptyCell(const RowStore& s, int row, int column)
{
    const RowStore::Kind k = s.kind(row, column);
    return k == RowStore::Null
        || ((k == RowStore::Text || k == RowStore::Blob) && isBlank(s.bytes(row, column)));
}

// Leading digits of at most `most` characters; advances `p`.
std::optional<int> digits(const char*& p, const char* end, int most)
{
    int v = 0, n = 0;
    // The limit keeps the value small: at most 4 digits are asked for, so the int cannot overflow.
    while (p < end && n < most && *p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        ++n;
    }
    return n > 0 ? std::optional<int>(v) : std::nullopt;
}

// "yyyy-M-d", optionally followed by " H:mm" or " H:mm:ss" (or 'T'), as one growing number.
std::optional<qint64> dateKey(QByteArrayView b)
{
    const char* p = b.data();
    const char* end = p + b.size();
    auto part = [&](int most, char before) -> std::optional<int> {
        if (before) {
            if (p >= end || *p != before)
                return std::nullopt;
            ++p;
        }
        return digits(p, end, most);
    };
    const auto y = part(4, 0), m = y ? part(2, '-') : std::nullopt, d = m ? part(2, '-') : std::nullopt;
    if (!d || *m < 1 || *m > 12 || *d < 1 || *d > 31)
        return std::nullopt;
    // "2024-3-5 9:07" becomes 20240305 here and 20240305090700 at the end. A date without a time
    // gets zeros there and sorts as midnight.
    qint64 key = (qint64(*y) * 100 + *m) * 100 + *d;
    int h = 0, mi = 0, s = 0;
    if (p < end && (*p == ' ' || *p == 'T')) {
        ++p;
        const auto hh = digits(p, end, 2), mm = hh ? part(2, ':') : std::nullopt;
        if (!mm)
            return std::nullopt;
        h = *hh;
        mi = *mm;
        if (p < end && *p == ':') {
            const auto ss = part(2, ':');
            if (!ss)
                return std::nullopt;
            s = *ss;
        }
        // Fractions are skipped, so times within the same second get equal keys.
        if (p < end && *p == '.') // fractions of a second
            for (++p; p < end && *p >= '0' && *p <= '9';)
                ++p;
    }
    if (p != end)
        return std::nullopt;
    return ((key * 100 + h) * 100 + mi) * 100 + s;
}

std::optional<double> numberKey(const RowStore& s, int row, int column)
{
    switch (s.kind(row, column)) {
    case RowStore::Integer:
    case RowStore::Real:
        return s.value(row, column).toDouble();
    case RowStore::Text: {
        // Read from the stored bytes: a number written as text is plain ASCII.
        QByteArrayView b = s.bytes(row, column);
        // from_chars accepts neither leading blanks nor a plus sign, so they are stripped first.
        while (!b.isEmpty() && (b.front() == ' ' || b.front() == '\t'))
            b = b.sliced(1);
        while (!b.isEmpty() && (b.back() == ' ' || b.back() == '\t'))
            b.chop(1);
        if (!b.isEmpty() && b.front() == '+')
            b = b.sliced(1);
        double v = 0;
        const auto [end, error] = std::from_chars(b.data(), b.data() + b.size(), v);
        // The number has to use up the whole text, so "12kg" is refused. inf and nan parse but are
        // refused as well, since a nan would break the ordering.
        if (b.isEmpty() || error != std::errc() || end != b.data() + b.size() || !std::isfinite(v))
            return std::nullopt;
        return v;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

SortKind columnKind(const RowStore& store, const QVector<int>& rows, int column)
{
    // Both kinds hold until a cell disproves them, and the scan stops as soon as both are gone.
    // Empty cells have no say.
    bool numbers = true, dates = true, any = false;
    for (int r : rows) {
        if (isEmptyCell(store, r, column))
            continue;
        any = true;
        const RowStore::Kind k = store.kind(r, column);
        if (k != RowStore::Text)
            dates = false;
        else if (dates && !dateKey(store.bytes(r, column)))
            dates = false;
        if (numbers && !numberKey(store, r, column))
            numbers = false;
        if (!numbers && !dates)
            return SortKind::Text;
    }
    // A column without a filled cell counts as numbers.
    if (!any || numbers)
        return SortKind::Number;
    return SortKind::Date;
}

ColumnOrder::ColumnOrder(const RowStore& store, int column, SortKind kind, const QVector<int>& rows)
    : m_store(store)
    , m_column(column)
    , m_kind(kind == SortKind::Auto ? columnKind(store, rows, column) : kind)
    , m_collator(QLocale(QLocale::Chinese, QLocale::China))
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits inside texts compare by value: "3床" comes before "12床".
    m_collator.setNumericMode(true);
}

ColumnOrder::Key ColumnOrder::keyOf(int row, bool& isText) const
{
    // Group 0 is empty, 1 fits the column's kind, 2 is a misfit, so ascending order shows blanks,
    // then values, then for instance "abc" in a number column. isText tells the caller that the
    // key does not order the cell yet and its text has to be compared.
    isText = false;
    Key k { 0, 0, 0 };
    if (isEmptyCell(m_store, row, m_column))
        return k;
    if (m_kind == SortKind::Number) {
        if (const auto v = numberKey(m_store, row, m_column)) {
            k.group = 1;
            k.number = *v;
            return k;
        }
    } else if (m_kind == SortKind::Date && m_store.kind(row, m_column) == RowStore::Text) {
        if (const auto v = dateKey(m_store.bytes(row, m_column))) {
            k.group = 1;
            k.whole = *v;
            return k;
        }
    }
    k.group = m_kind == SortKind::Text ? 1 : 2;
    isText = true;
    return k;
}

int ColumnOrder::compareTexts(int a, int b) const
{
    const QString x = m_store.text(a, m_column), y = m_store.text(b, m_column);
    const int c = m_collator.compare(x, y);
    return c != 0 ? c : x.compare(y); // texts the collation holds equal: by code
}

int ColumnOrder::compare(int a, int b) const
{
    bool textA = false, textB = false;
    const Key x = keyOf(a, textA), y = keyOf(b, textB);
    if (x.group != y.group)
        return x.group < y.group ? -1 : 1;
    // Within one group either both cells are texts or neither is.
    if (textA && textB)
        return compareTexts(a, b);
    if (x.group == 1 && m_kind == SortKind::Number)
        return x.number < y.number ? -1 : x.number > y.number ? 1 : 0;
    // Two empty cells meet here with whole 0 and are equal.
    return x.whole < y.whole ? -1 : x.whole > y.whole ? 1 : 0;
}

namespace {

// The collation keys of the texts; a long list is keyed on several threads, each with a
// collator of its own.
std::vector<QCollatorSortKey> sortKeys(const QCollator& like, const QStringList& texts)
{
    // QCollatorSortKey has no default constructor, hence the optionals; the threads fill separate
    // slots, so no lock is needed.
    std::vector<std::optional<QCollatorSortKey>> keys(size_t(texts.size()));
    const auto keyRange = [&](qsizetype from, qsizetype to) {
        QCollator collator(like.locale());
        collator.setCaseSensitivity(like.caseSensitivity());
        collator.setNumericMode(like.numericMode());
        for (qsizetype i = from; i < to; ++i)
            keys[size_t(i)].emplace(collator.sortKey(texts[i]));
    };
    constexpr qsizetype perThread = 8192;
    // With 8 hardware threads, 20000 texts give min(20000 / 8192, 4) = 2 threads; below 16384
    // texts the caller does the work alone.
    const qsizetype threads
        = qBound<qsizetype>(1, texts.size() / perThread, qMax(1u, std::thread::hardware_concurrency()) / 2);
    if (threads <= 1) {
        keyRange(0, texts.size());
    } else {
        std::vector<std::thread> running;
        // Rounded up so that the last texts are covered without one more thread.
        const qsizetype chunk = (texts.size() + threads - 1) / threads;
        for (qsizetype from = chunk; from < texts.size(); from += chunk)
            running.emplace_back(keyRange, from, qMin(texts.size(), from + chunk));
        keyRange(0, qMin(texts.size(), chunk));
        for (auto& t : running)
            t.join();
    }
    std::vector<QCollatorSortKey> out;
    out.reserve(keys.size());
    // The ranges cover the whole list, so each optional holds a key by now.
    for (auto& k : keys)
        out.push_back(std::move(*k));
    return out;
}

// Sorts a long list in parts on several threads, then merges the parts.
template <typename Less> void inParallel(std::vector<int>& v, Less less)
{
    // less is called from several threads at once, so it may read shared data but not change it.
    constexpr size_t perThread = 16384;
    const size_t parts
        = qBound<size_t>(1, v.size() / perThread, qMax(1u, std::thread::hardware_concurrency()) / 2);
    if (parts <= 1) {
        std::sort(v.begin(), v.end(), less);
        return;
    }
    std::vector<size_t> bounds;
    // 50000 items in 3 parts give the bounds 0, 16666, 33333, 50000.
    for (size_t i = 0; i <= parts; ++i)
        bounds.push_back(v.size() * i / parts);
    std::vector<std::thread> running;
    for (size_t i = 1; i < parts; ++i)
        running.emplace_back([&, i] { std::sort(v.begin() + bounds[i], v.begin() + bounds[i + 1], less); });
    std::sort(v.begin(), v.begin() + bounds[1], less);
    for (auto& t : running)
        t.join();
    // The front is sorted up to bounds[i - 1], and each merge adds the next part to it.
    for (size_t i = 2; i <= parts; ++i)
        std::inplace_merge(v.begin(), v.begin() + bounds[i - 1], v.begin() + bounds[i], less);
}

} // namespace

// Texts ranked: a stable counting sort on the ranks, empty cells first (last when descending).
QVector<int> ColumnOrder::byRank(
    const QVector<int>& rows, const std::vector<Ranked>& keys, int ranks, bool descending)
{
    // With 3 ranks an empty cell takes bucket 0 and ranks 0 to 2 take 1 to 3; descending mirrors
    // this to 3 and 2 to 0.
    const auto bucket = [&](const Ranked& k) {
        const int b = k.key.group == 0 ? 0 : int(k.key.whole) + 1;
        return descending ? ranks - b : b;
    };
    std::vector<int> start(size_t(ranks) + 2, 0);
    // Counting one place higher makes the running sum the first position of each bucket: one empty
    // cell and two of rank 0 give 0, 1, 3, so rank 0 starts at 1.
    for (const Ranked& k : keys)
        ++start[size_t(bucket(k)) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    QVector<int> out(rows.size());
    for (const Ranked& k : keys) // in the order listed, so equal cells keep it
        out[start[size_t(bucket(k))]++] = rows[k.seq];
    return out;
}

QVector<int> ColumnOrder::sorted(const QVector<int>& rows, bool descending) const
{
    std::vector<Ranked> keys(size_t(rows.size()));
    // Texts rank by the collation; each distinct text is keyed once (stored texts told apart by
    // their bytes, cells of other kinds among texts by their text).
    QHash<QByteArrayView, int> byBytes;
    QHash<QString, int> byText;
    QStringList distinct;
    std::vector<std::pair<int, int>> textSlots; // key slot, distinct text
    for (qsizetype i = 0; i < rows.size(); ++i) {
        bool isText = false;
        const int r = rows[i];
        keys[size_t(i)] = Ranked { keyOf(r, isText), int(i) };
        if (!isText)
            continue;
        const RowStore::Kind k = m_store.kind(r, m_column);
        int d;
        if (k == RowStore::Text || k == RowStore::Blob) {
            // The hash keeps views into the store instead of copies, so the store must not change
            // during the sort.
            const QByteArrayView b = m_store.bytes(r, m_column);
            auto it = byBytes.constFind(b);
            if (it == byBytes.constEnd()) {
                it = byBytes.insert(b, int(distinct.size()));
                distinct.append(QString::fromUtf8(b));
            }
            d = *it;
        } else {
            const QString t = m_store.text(r, m_column);
            auto it = byText.constFind(t);
            if (it == byText.constEnd()) {
                it = byText.insert(t, int(distinct.size()));
                distinct.append(t);
            }
            d = *it;
        }
        textSlots.emplace_back(int(i), d);
    }
    if (!distinct.isEmpty()) {
        const std::vector<QCollatorSortKey> sortKey = sortKeys(m_collator, distinct);
        std::vector<int> byOrder(size_t(distinct.size()));
        std::iota(byOrder.begin(), byOrder.end(), 0);
        inParallel(byOrder, [&](int a, int b) {
            const int c = sortKey[size_t(a)].compare(sortKey[size_t(b)]);
            // Code order breaks ties as in compareTexts, which also brings identical texts next to
            // each other for the ranking below.
            return c != 0 ? c < 0 : distinct[a] < distinct[b];
        });
        // Equal texts (the same text stored and written from a number) share one rank.
        std::vector<int> rank(size_t(distinct.size()));
        int r = -1;
        for (size_t i = 0; i < byOrder.size(); ++i) {
            // "12" stored as text and 12 stored as a number are two entries here; the order 12,
            // 12, 13 gives ranks 0, 0, 1.
            if (i == 0 || distinct[byOrder[i]] != distinct[byOrder[i - 1]])
                ++r;
            rank[size_t(byOrder[i])] = r;
        }
        for (const auto& [slot, d] : textSlots)
            keys[size_t(slot)].key.whole = rank[size_t(d)];
    }
    // The number of distinct entries may exceed the ranks given out; the extra buckets stay empty.
    if (m_kind == SortKind::Text)
        return byRank(rows, keys, int(distinct.size()), descending);
    const bool byNumber = m_kind == SortKind::Number;
    auto cmp = [byNumber](const Key& a, const Key& b) {
        if (a.group != b.group)
            return a.group < b.group ? -1 : 1;
        if (a.group == 1 && byNumber)
            return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
        return a.whole < b.whole ? -1 : a.whole > b.whole ? 1 : 0;
    };
    std::sort(keys.begin(), keys.end(), [&cmp, descending](const Ranked& a, const Ranked& b) {
        const int c = cmp(a.key, b.key);
        // Descending turns the groups round too: misfits, values, blanks.
        if (c != 0)
            return descending ? c > 0 : c < 0;
        // The listed position decides between equal cells in either direction, so the result is
        // stable though std::sort is not.
        return a.seq < b.seq;
    });
    QVector<int> out;
    out.reserve(rows.size());
    for (const Ranked& k : keys)
        out.append(rows[k.seq]);
    return out;
}

QVector<int> sortedByColumn(
    const RowStore& store, const QVector<int>& rows, int column, bool descending, SortKind kind)
{
    return ColumnOrder(store, column, kind, rows).sorted(rows, descending);
}
