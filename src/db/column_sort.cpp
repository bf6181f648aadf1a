#include "column_sort.h"
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <optional>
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
        bool ok = false;
        const double v = QString::fromUtf8(s.bytes(row, column)).trimmed().toDouble(&ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

SortKind columnKind(const RowStore& store, const QVector<int>& rows, int column)
{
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
    m_collator.setNumericMode(true);
}

ColumnOrder::Key ColumnOrder::keyOf(int row, bool& isText) const
{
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
    if (textA && textB)
        return compareTexts(a, b);
    if (x.group == 1 && m_kind == SortKind::Number)
        return x.number < y.number ? -1 : x.number > y.number ? 1 : 0;
    return x.whole < y.whole ? -1 : x.whole > y.whole ? 1 : 0;
}

QVector<int> ColumnOrder::sorted(const QVector<int>& rows, bool descending) const
{
    struct Ranked {
        Key key;
        int seq; // place in the list given
    };
    std::vector<Ranked> keys(size_t(rows.size()));
    // Texts rank by the collation; each distinct text (told apart by its stored bytes) is keyed
    // once.
    QHash<QByteArrayView, int> distinctOf;
    std::vector<int> textSlots;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        bool isText = false;
        keys[size_t(i)] = Ranked { keyOf(rows[i], isText), int(i) };
        if (!isText)
            continue;
        textSlots.push_back(int(i));
        const RowStore::Kind k = m_store.kind(rows[i], m_column);
        if (k == RowStore::Text || k == RowStore::Blob)
            distinctOf.insert(m_store.bytes(rows[i], m_column), 0);
    }
    // Cells of other kinds among texts (numbers in a text column) by their text.
    QHash<QString, int> otherOf;
    for (int slot : textSlots) {
        const int r = rows[slot];
        const RowStore::Kind k = m_store.kind(r, m_column);
        if (k != RowStore::Text && k != RowStore::Blob)
            otherOf.insert(m_store.text(r, m_column), 0);
    }
    if (!textSlots.empty()) {
        struct Distinct {
            QCollatorSortKey key;
            QString text;
            QByteArrayView bytes; // empty for a cell of another kind
        };
        std::vector<Distinct> distinct;
        distinct.reserve(size_t(distinctOf.size() + otherOf.size()));
        for (auto it = distinctOf.cbegin(); it != distinctOf.cend(); ++it) {
            const QString t = QString::fromUtf8(it.key());
            distinct.push_back(Distinct { m_collator.sortKey(t), t, it.key() });
        }
        for (auto it = otherOf.cbegin(); it != otherOf.cend(); ++it)
            distinct.push_back(Distinct { m_collator.sortKey(it.key()), it.key(), {} });
        std::sort(distinct.begin(), distinct.end(), [](const Distinct& a, const Distinct& b) {
            const int c = a.key.compare(b.key);
            return c != 0 ? c < 0 : a.text < b.text;
        });
        // Equal texts (the same text stored and written from a number) share one rank.
        int rank = -1;
        for (size_t i = 0; i < distinct.size(); ++i) {
            if (i == 0 || distinct[i].text != distinct[i - 1].text)
                ++rank;
            if (distinct[i].bytes.data())
                distinctOf[distinct[i].bytes] = rank;
            else
                otherOf[distinct[i].text] = rank;
        }
        for (int slot : textSlots) {
            const int r = rows[slot];
            const RowStore::Kind k = m_store.kind(r, m_column);
            keys[size_t(slot)].key.whole = k == RowStore::Text || k == RowStore::Blob
                ? distinctOf.value(m_store.bytes(r, m_column))
                : otherOf.value(m_store.text(r, m_column));
        }
    }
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
        if (c != 0)
            return descending ? c > 0 : c < 0;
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
