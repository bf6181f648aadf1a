/*
 * Packs result rows into three shared blocks: a kind byte and a four-byte cell for each value, and
 * one buffer for whatever does not fit a cell. The kind decides how a cell is read: as the number
 * itself, or as an offset into the buffer. clear fixes the column count before rows are appended,
 * and squeeze ends the reading phase by dropping the tables that find repeated texts. Sorting
 * leaves the cells where they are and reorders only a list of row numbers.
 */
#include "row_store.h"
#include "db_error.h"
#include <QDate>
#include <QDateTime>
#include <cstring>
#include <limits>
#include <sqlcipher/sqlite3.h>

namespace {

// Texts up to this length are looked for among the column's recent texts.
constexpr qsizetype kRepeatedText = 96;

// Chooses a slot for putText. A collision is harmless there, because the bytes are compared before
// a text is reused.
quint32 hashOf(const char* p, qsizetype n)
{
    quint32 h = 2166136261u;
    for (qsizetype i = 0; i < n; ++i)
        h = (h ^ quint8(p[i])) * 16777619u;
    // The caller keeps only the low eight bits, so the high half is folded into them.
    return h ^ (h >> 16);
}

} // namespace

// Each assignment swaps the old block into a temporary, which frees it. Fresh Repeats also turn
// the lookup back on for columns that had lost it.
void RowStore::clear(int columns)
{
    m_columns = columns;
    m_rows = 0;
    m_cells = Block<Cell>();
    m_kinds = Block<quint8>();
    m_text = Block<char>();
    m_repeats.assign(size_t(columns), Repeats());
}

// The length goes first in groups of seven bits, lowest group first, with the top bit set on all
// but the last byte. A length of 300 becomes 0xAC 0x02: 300 & 0x7f is 0x2C, marked with 0x80, and
// 300 >> 7 is 2.
RowStore::Cell RowStore::putBytes(const char* data, qsizetype n)
{
    const size_t at = m_text.size();
    // Five is the most length bytes a 32-bit number needs. The check comes before the buffer
    // grows, so a refusal leaves it unchanged.
    if (at + size_t(n) + 5 > std::numeric_limits<quint32>::max())
        throw DbError(QStringLiteral("the result is too large to be held"));
    char head[5];
    int h = 0;
    for (quint32 v = quint32(n);; v >>= 7) {
        head[h++] = char(v < 0x80 ? v : (v & 0x7f) | 0x80);
        if (v < 0x80)
            break;
    }
    // Growing may move the buffer, so data must not point into it, and spans or views taken
    // earlier are no longer valid.
    char* to = m_text.grow(size_t(h) + size_t(n));
    std::memcpy(to, head, size_t(h));
    // SQLite gives a null pointer for an empty blob, and memcpy must not be handed one even for
    // zero bytes.
    if (n > 0)
        std::memcpy(to + h, data, size_t(n));
    return Cell(at);
}

// Each slot holds the offset of the last text stored with that hash, plus one, so that zero can
// mean empty. A newer text simply takes over the slot.
RowStore::Cell RowStore::putText(int column, const char* data, qsizetype n)
{
    // After squeeze there are no Repeats, so texts set later also go straight to the buffer.
    if (n > kRepeatedText || size_t(column) >= m_repeats.size() || !m_repeats[size_t(column)].on)
        return putBytes(data, n);
    Repeats& r = m_repeats[size_t(column)];
    quint32& slot = r.slot[hashOf(data, n) & 0xff];
    // The check below can pass only on a miss at exactly 4096 tries. Fewer than 512 hits by then
    // turn the lookup off for this column until clear.
    ++r.tries;
    if (slot != 0) {
        const Cell c = slot - 1;
        const quint8* p = reinterpret_cast<const quint8*>(m_text.data() + c);
        // Only texts shorter than 128 bytes are looked for, so their length is one byte.
        if (p[0] == quint8(n) && std::memcmp(p + 1, data, size_t(n)) == 0) {
            ++r.hits;
            // Several cells may now share these bytes, so stored bytes must never be changed in
            // place.
            return c;
        }
    }
    // After a while, a column whose texts are mostly new is read without looking.
    if (r.tries == 4096 && r.hits < r.tries / 8)
        r.on = false;
    const Cell c = putBytes(data, n);
    // The largest offset plus one would wrap to zero and read as an empty slot, so it is not
    // remembered.
    if (c < std::numeric_limits<quint32>::max())
        slot = c + 1;
    return c;
}

// No length is written, since the kind already says eight bytes. The offset can be unaligned,
// which is why these values are read back with memcpy.
RowStore::Cell RowStore::putWide(const void* value)
{
    const size_t at = m_text.size();
    if (at + 8 > std::numeric_limits<quint32>::max())
        throw DbError(QStringLiteral("the result is too large to be held"));
    std::memcpy(m_text.grow(8), value, 8);
    return Cell(at);
}

// 2147483647 stays in the cell, while 2147483648 goes to the buffer as WideInteger.
void RowStore::setInteger(size_t i, qint64 v)
{
    if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) {
        m_cells[i] = Cell(quint32(qint32(v)));
        m_kinds[i] = Integer;
    } else {
        m_cells[i] = putWide(&v);
        m_kinds[i] = WideInteger;
    }
}

// Undoes the length coding of putBytes, so it is valid only for Text and Blob cells. The result
// points into the buffer and lasts until that next grows.
RowStore::Span RowStore::span(size_t i) const
{
    const quint8* p = reinterpret_cast<const quint8*>(m_text.data() + m_cells[i]);
    quint32 n = 0;
    for (int shift = 0;; shift += 7) {
        const quint8 b = *p++;
        n |= quint32(b & 0x7f) << shift;
        if (b < 0x80)
            break;
    }
    return { reinterpret_cast<const char*>(p), n };
}

qint64 RowStore::integerAt(size_t i) const
{
    // The cast through qint32 brings the sign back: -1 is held as 0xFFFFFFFF.
    if (m_kinds[i] == Integer)
        return qint32(m_cells[i]);
    qint64 v;
    std::memcpy(&v, m_text.data() + m_cells[i], sizeof v);
    return v;
}

double RowStore::realAt(size_t i) const
{
    double v;
    std::memcpy(&v, m_text.data() + m_cells[i], sizeof v);
    return v;
}

double RowStore::numberAt(size_t i) const
{
    return m_kinds[i] == Real ? realAt(i) : double(integerAt(i));
}

// Rows have no header or separator: a row starts at its number times the column count, so every
// row must take exactly m_columns cells.
int RowStore::append(sqlite3_stmt* st)
{
    const size_t base = m_cells.size();
    m_cells.grow(size_t(m_columns));
    m_kinds.grow(size_t(m_columns));
    for (int i = 0; i < m_columns; ++i) {
        const size_t at = base + size_t(i);
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            setInteger(at, sqlite3_column_int64(st, i));
            break;
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(st, i);
            m_cells[at] = putWide(&d);
            m_kinds[at] = Real;
            break;
        }
        case SQLITE_TEXT: {
            // The text is fetched before its size, so that the size counts UTF-8 bytes. SQLite's
            // pointer lasts only until the next step, hence the immediate copy.
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            m_cells[at] = putText(i, t, sqlite3_column_bytes(st, i));
            m_kinds[at] = Text;
            break;
        }
        case SQLITE_BLOB:
            m_cells[at]
                = putBytes(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
            m_kinds[at] = Blob;
            break;
        default:
            m_cells[at] = 0;
            m_kinds[at] = Null;
            break;
        }
    }
    return m_rows++;
}

int RowStore::append(const QVector<QVariant>& row)
{
    const int r = m_rows++;
    // With the kinds null from the start, a value that cannot be stored leaves the rest of the row
    // readable as nulls. Short rows are padded with nulls and surplus values ignored.
    std::fill_n(m_kinds.grow(size_t(m_columns)), m_columns, quint8(Null));
    m_cells.grow(size_t(m_columns));
    for (int i = 0; i < m_columns; ++i)
        set(r, i, i < row.size() ? row[i] : QVariant());
    return r;
}

void RowStore::squeeze()
{
    m_cells.squeeze();
    m_kinds.squeeze();
    m_text.squeeze();
    // Swapping with an empty vector releases the memory, which clearing it would keep.
    std::vector<Repeats>().swap(m_repeats);
}

QVariant RowStore::value(int row, int column) const
{
    const size_t i = index(row, column);
    switch (m_kinds[i]) {
    case Integer:
    case WideInteger:
        return QVariant(qlonglong(integerAt(i)));
    case Real:
        return QVariant(realAt(i));
    case Text: {
        const Span t = span(i);
        return QVariant(QString::fromUtf8(t.data, t.length));
    }
    case Blob: {
        const Span t = span(i);
        return QVariant(QByteArray(t.data, t.length));
    }
    default:
        return QVariant();
    }
}

// The view points into the buffer, so it must not be kept across append, set, squeeze or clear.
QByteArrayView RowStore::bytes(int row, int column) const
{
    const size_t i = index(row, column);
    if (m_kinds[i] != Text && m_kinds[i] != Blob)
        return {};
    const Span t = span(i);
    return QByteArrayView(t.data, qsizetype(t.length));
}

QString RowStore::text(int row, int column) const
{
    const size_t i = index(row, column);
    if (m_kinds[i] == Text) {
        const Span t = span(i);
        return QString::fromUtf8(t.data, t.length);
    }
    return value(row, column).toString();
}

QVector<QVariant> RowStore::row(int row) const
{
    QVector<QVariant> r(m_columns);
    for (int i = 0; i < m_columns; ++i)
        r[i] = value(row, i);
    return r;
}

// The former bytes stay in the buffer until clear, because another cell may share them.
void RowStore::set(int row, int column, const QVariant& v)
{
    const size_t i = index(row, column);
    if (!v.isValid() || v.isNull()) {
        m_cells[i] = 0;
        m_kinds[i] = Null;
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        setInteger(i, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        m_cells[i] = putWide(&d);
        m_kinds[i] = Real;
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        m_cells[i] = putBytes(b.constData(), b.size());
        m_kinds[i] = Blob;
        return;
    }
    // Anything else becomes text, so a date set here comes back from value as a string.
    default: {
        // Dates as the statements store them.
        const QString t = v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("yyyy-MM-dd"))
            : v.typeId() == QMetaType::QDateTime
            ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            : v.toString();
        const QByteArray u = t.toUtf8();
        m_cells[i] = putBytes(u.constData(), u.size());
        m_kinds[i] = Text;
    }
    }
}

int RowStore::compare(int rowA, int rowB, int column) const
{
    const size_t a = index(rowA, column), b = index(rowB, column);
    auto rank = [](quint8 k) {
        return k == Null ? 0 : k == Integer || k == WideInteger || k == Real ? 1 : k == Text ? 2 : 3;
    };
    const quint8 ka = m_kinds[a], kb = m_kinds[b];
    if (const int d = rank(ka) - rank(kb))
        return d;
    switch (rank(ka)) {
    case 0:
        return 0;
    case 1: {
        // Two integers are compared exactly: 9007199254740993 is above 9007199254740992, though
        // both give the same double.
        if (ka != Real && kb != Real) {
            const qint64 x = integerAt(a), y = integerAt(b);
            return x < y ? -1 : x > y;
        }
        const double x = numberAt(a), y = numberAt(b);
        return x < y ? -1 : x > y;
    }
    default: {
        const Span ta = span(a), tb = span(b);
        // The shorter text wins when it is a prefix of the other: "ab" comes before "abc".
        const int d = std::memcmp(ta.data, tb.data, qMin(ta.length, tb.length));
        return d != 0 ? d : ta.length < tb.length ? -1 : ta.length > tb.length;
    }
    }
}

namespace {

struct SortKey {
    quint64 hi, lo; // text or blob: its first 16 bytes, most significant first; number: its order
    quint32 length; // bytes of a text or blob
    quint8 rank; // null, number, text, blob
    int seq; // place in the list given
    int row;
};

// "ab" gives 0x6162000000000000. Missing bytes count as zero, so "ab" and "ab" with a zero byte
// after it get equal keys and need their lengths compared.
quint64 bigEndian(const char* p, size_t n)
{
    quint64 v = 0;
    for (size_t i = 0; i < 8; ++i)
        v = (v << 8) | (i < n ? quint8(p[i]) : 0u);
    return v;
}

// A double's bits turned so that unsigned order is numeric order.
quint64 orderOf(double d)
{
    // Negative numbers have all bits flipped, so larger magnitudes come lower; the others get the
    // top bit and land above them. 1.0 gives 0xBFF0000000000000 and -1.0 gives 0x400FFFFFFFFFFFFF.
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits & (quint64(1) << 63) ? ~bits : bits | (quint64(1) << 63);
}

} // namespace

void RowStore::sortRows(QVector<int>& rows, int column, bool descending) const
{
    std::vector<SortKey> keys(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SortKey& k = keys[size_t(i)];
        const size_t at = index(rows[i], column);
        const quint8 kind = m_kinds[at];
        k = SortKey { 0, 0, 0,
            quint8(kind == Null                                              ? 0
                    : kind == Integer || kind == WideInteger || kind == Real ? 1
                    : kind == Text                                           ? 2
                                                                             : 3),
            int(i), rows[i] };
        if (k.rank == 1) {
            k.hi = orderOf(numberAt(at));
        } else if (k.rank >= 2) {
            const Span t = span(at);
            const char* p = t.data;
            k.length = t.length;
            k.hi = bigEndian(p, t.length);
            k.lo = t.length > 8 ? bigEndian(p + 8, t.length - 8) : 0;
        }
    }
    auto cells = [this, column](const SortKey& a, const SortKey& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank ? -1 : 1;
        if (a.hi != b.hi)
            return a.hi < b.hi ? -1 : 1;
        if (a.lo != b.lo)
            return a.lo < b.lo ? -1 : 1;
        if (a.rank == 0)
            return 0;
        // Numbers equal as doubles (large integers may still differ), and texts longer than their
        // keys, are compared on their cells.
        if (a.rank == 1 || (a.length > 16 && b.length > 16))
            return compare(a.row, b.row, column);
        // One of the two fits its key, so equal keys mean the longer differs only by zero bytes at
        // its end.
        return a.length < b.length ? -1 : a.length > b.length;
    };
    std::sort(keys.begin(), keys.end(), [&cells, descending](const SortKey& a, const SortKey& b) {
        const int c = cells(a, b);
        if (c != 0)
            return descending ? c > 0 : c < 0;
        // The place in the list settles ties in both directions, which keeps equal rows in order
        // although std::sort is not stable.
        return a.seq < b.seq;
    });
    for (size_t i = 0; i < keys.size(); ++i)
        rows[qsizetype(i)] = keys[i].row;
}
