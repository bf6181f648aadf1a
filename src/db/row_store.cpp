#include "row_store.h"
#include "db_error.h"
#include <QDate>
#include <QDateTime>
#include <cstring>
#include <limits>
#include <sqlcipher/sqlite3.h>

void RowStore::clear(int columns)
{
    m_columns = columns;
    m_rows = 0;
    m_cells = Block<Cell>();
    m_kinds = Block<quint8>();
    m_text = Block<char>();
}

RowStore::Cell RowStore::putBytes(const char* data, qsizetype n)
{
    const size_t at = m_text.size();
    if (at + size_t(n) > std::numeric_limits<quint32>::max())
        throw DbError(QStringLiteral("the result is too large to be held"));
    char* to = m_text.grow(size_t(n));
    if (n > 0)
        std::memcpy(to, data, size_t(n));
    Cell c;
    c.text = { quint32(at), quint32(n) };
    return c;
}

int RowStore::append(sqlite3_stmt* st)
{
    const size_t base = m_cells.size();
    m_cells.grow(size_t(m_columns));
    m_kinds.grow(size_t(m_columns));
    for (int i = 0; i < m_columns; ++i) {
        Cell& c = m_cells[base + size_t(i)];
        quint8& k = m_kinds[base + size_t(i)];
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            c.integer = sqlite3_column_int64(st, i);
            k = Integer;
            break;
        case SQLITE_FLOAT:
            c.real = sqlite3_column_double(st, i);
            k = Real;
            break;
        case SQLITE_TEXT: {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            c = putBytes(t, sqlite3_column_bytes(st, i));
            k = Text;
            break;
        }
        case SQLITE_BLOB:
            c = putBytes(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
            k = Blob;
            break;
        default:
            c.integer = 0;
            k = Null;
            break;
        }
    }
    return m_rows++;
}

int RowStore::append(const QVector<QVariant>& row)
{
    const int r = m_rows++;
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
}

QVariant RowStore::value(int row, int column) const
{
    const size_t i = index(row, column);
    const Cell& c = m_cells[i];
    switch (m_kinds[i]) {
    case Integer:
        return QVariant(qlonglong(c.integer));
    case Real:
        return QVariant(c.real);
    case Text:
        return QVariant(QString::fromUtf8(m_text.data() + c.text.offset, c.text.length));
    case Blob:
        return QVariant(QByteArray(m_text.data() + c.text.offset, c.text.length));
    default:
        return QVariant();
    }
}

QByteArrayView RowStore::bytes(int row, int column) const
{
    const size_t i = index(row, column);
    if (m_kinds[i] != Text && m_kinds[i] != Blob)
        return {};
    const Cell& c = m_cells[i];
    return QByteArrayView(m_text.data() + c.text.offset, qsizetype(c.text.length));
}

QString RowStore::text(int row, int column) const
{
    const size_t i = index(row, column);
    if (m_kinds[i] == Text) {
        const Cell& c = m_cells[i];
        return QString::fromUtf8(m_text.data() + c.text.offset, c.text.length);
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

void RowStore::set(int row, int column, const QVariant& v)
{
    const size_t i = index(row, column);
    Cell c;
    c.integer = 0;
    quint8 k = Null;
    if (v.isValid() && !v.isNull()) {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            c.integer = v.toLongLong();
            k = Integer;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            c.real = v.toDouble();
            k = Real;
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            c = putBytes(b.constData(), b.size());
            k = Blob;
            break;
        }
        default: {
            // Dates as the statements store them.
            const QString t = v.typeId() == QMetaType::QDate
                ? v.toDate().toString(QStringLiteral("yyyy-MM-dd"))
                : v.typeId() == QMetaType::QDateTime
                ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                : v.toString();
            const QByteArray u = t.toUtf8();
            c = putBytes(u.constData(), u.size());
            k = Text;
        }
        }
    }
    m_cells[i] = c;
    m_kinds[i] = k;
}

int RowStore::compare(int rowA, int rowB, int column) const
{
    const size_t a = index(rowA, column), b = index(rowB, column);
    auto rank = [](quint8 k) { return k == Null ? 0 : k == Integer || k == Real ? 1 : k == Text ? 2 : 3; };
    const quint8 ka = m_kinds[a], kb = m_kinds[b];
    if (const int d = rank(ka) - rank(kb))
        return d;
    switch (rank(ka)) {
    case 0:
        return 0;
    case 1: {
        if (ka == Integer && kb == Integer)
            return m_cells[a].integer < m_cells[b].integer ? -1 : m_cells[a].integer > m_cells[b].integer;
        const double x = ka == Integer ? double(m_cells[a].integer) : m_cells[a].real;
        const double y = kb == Integer ? double(m_cells[b].integer) : m_cells[b].real;
        return x < y ? -1 : x > y;
    }
    default: {
        const auto ta = m_cells[a].text, tb = m_cells[b].text;
        const int d
            = std::memcmp(m_text.data() + ta.offset, m_text.data() + tb.offset, qMin(ta.length, tb.length));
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
            quint8(kind == Null                       ? 0
                    : kind == Integer || kind == Real ? 1
                    : kind == Text                    ? 2
                                                      : 3),
            int(i), rows[i] };
        if (k.rank == 1) {
            k.hi = orderOf(kind == Integer ? double(m_cells[at].integer) : m_cells[at].real);
        } else if (k.rank >= 2) {
            const auto t = m_cells[at].text;
            const char* p = m_text.data() + t.offset;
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
        return a.length < b.length ? -1 : a.length > b.length;
    };
    std::sort(keys.begin(), keys.end(), [&cells, descending](const SortKey& a, const SortKey& b) {
        const int c = cells(a, b);
        if (c != 0)
            return descending ? c > 0 : c < 0;
        return a.seq < b.seq;
    });
    for (size_t i = 0; i < keys.size(); ++i)
        rows[qsizetype(i)] = keys[i].row;
}
