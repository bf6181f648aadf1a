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
    std::vector<Cell>().swap(m_cells);
    std::vector<quint8>().swap(m_kinds);
    std::vector<char>().swap(m_text);
}

RowStore::Cell RowStore::putBytes(const char* data, qsizetype n)
{
    const size_t at = m_text.size();
    if (at + size_t(n) > std::numeric_limits<quint32>::max())
        throw DbError(QStringLiteral("the result is too large to be held"));
    m_text.resize(at + size_t(n));
    if (n > 0)
        std::memcpy(m_text.data() + at, data, size_t(n));
    Cell c;
    c.text = { quint32(at), quint32(n) };
    return c;
}

int RowStore::append(sqlite3_stmt* st)
{
    const size_t base = m_cells.size();
    m_cells.resize(base + size_t(m_columns));
    m_kinds.resize(base + size_t(m_columns));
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
    m_cells.resize(m_cells.size() + size_t(m_columns));
    m_kinds.resize(m_kinds.size() + size_t(m_columns), Null);
    for (int i = 0; i < m_columns; ++i)
        set(r, i, i < row.size() ? row[i] : QVariant());
    return r;
}

namespace {

// Copying a block to give back less than an eighth of it is not worth its time.
template <typename V> void squeezeOne(V& v)
{
    if (v.capacity() - v.size() > v.size() / 8)
        v.shrink_to_fit();
}

} // namespace

void RowStore::squeeze()
{
    squeezeOne(m_cells);
    squeezeOne(m_kinds);
    squeezeOne(m_text);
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
