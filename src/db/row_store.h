#pragma once
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

struct sqlite3_stmt;

// The cells of a result set, kept compactly: one kind byte and four bytes per cell (an integer that
// fits them, or where its value lies in one buffer shared by every cell of the result: UTF-8 bytes
// after their length, or a wider number). While rows are read, a short text met again in the same
// column is stored once. Values are made on demand; freeing the store frees three blocks.
class RowStore {
public:
    enum Kind : quint8 { Null, Integer, Real, Text, Blob };

    void clear(int columns = 0);
    int columnCount() const { return m_columns; }
    // Rows stored, including those the owner no longer uses.
    int rowCount() const { return m_rows; }

    // Appends the statement's current row, or a row of values; returns its number.
    int append(sqlite3_stmt* st);
    int append(const QVector<QVariant>& row);
    // Gives back the memory reserved beyond the rows stored.
    void squeeze();

    Kind kind(int row, int column) const
    {
        const quint8 k = m_kinds[index(row, column)];
        return k == WideInteger ? Integer : Kind(k);
    }
    bool isNull(int row, int column) const { return kind(row, column) == Null; }
    QVariant value(int row, int column) const;
    // The stored bytes of a text or blob cell (UTF-8 for texts); empty for other kinds.
    QByteArrayView bytes(int row, int column) const;
    // The cell as the text a QVariant of its value gives.
    QString text(int row, int column) const;
    QVector<QVariant> row(int row) const;
    // The engine's order of two cells of a column under its BINARY collation: null first, then
    // numbers by value, texts by their bytes, blobs by their bytes. Negative, zero or positive.
    int compare(int rowA, int rowB, int column) const;
    // Puts the stored rows listed in `rows` in that order of one column, rows of equal cells kept
    // in the order listed. Sorts compact keys made once per row (kind, the first 16 bytes or the
    // number), going back to the cells only for keys that these leave equal.
    void sortRows(QVector<int>& rows, int column, bool descending) const;
    void set(int row, int column, const QVariant& v);

private:
    // Kinds as stored: an integer that does not fit the cell lies in the buffer.
    enum : quint8 { WideInteger = Blob + 1 };
    using Cell = quint32;
    struct Span {
        const char* data;
        quint32 length;
    };
    size_t index(int row, int column) const { return size_t(row) * size_t(m_columns) + size_t(column); }
    // Puts bytes in the buffer after their length; returns where they begin.
    Cell putBytes(const char* data, qsizetype n);
    // A text of the statement's column, stored once when met again in it while rows are read.
    Cell putText(int column, const char* data, qsizetype n);
    Cell putWide(const void* value); // eight bytes
    void setInteger(size_t i, qint64 v);
    Span span(size_t i) const; // the bytes of a text or blob cell
    qint64 integerAt(size_t i) const;
    double realAt(size_t i) const;
    double numberAt(size_t i) const;

    // A growing block of plain values: grown by realloc (the system can often move a large block
    // without copying it) and never filled with zeros first.
    template <typename T> class Block {
    public:
        Block() = default;
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        Block(Block&& o) noexcept
            : m_data(std::exchange(o.m_data, nullptr))
            , m_size(std::exchange(o.m_size, 0))
            , m_capacity(std::exchange(o.m_capacity, 0))
        {
        }
        Block& operator=(Block&& o) noexcept
        {
            std::swap(m_data, o.m_data);
            std::swap(m_size, o.m_size);
            std::swap(m_capacity, o.m_capacity);
            return *this;
        }
        ~Block() { std::free(m_data); }
        size_t size() const { return m_size; }
        T* data() { return m_data; }
        const T* data() const { return m_data; }
        T& operator[](size_t i) { return m_data[i]; }
        const T& operator[](size_t i) const { return m_data[i]; }
        // Room for n more values at the end, left as they are; returns where they begin.
        T* grow(size_t n)
        {
            if (m_size + n > m_capacity)
                reallocate(std::max(m_size + n, m_capacity + m_capacity / 2 + 64));
            T* at = m_data + m_size;
            m_size += n;
            return at;
        }
        // Gives back the room beyond the values held when it is more than an eighth of them.
        void squeeze()
        {
            if (m_capacity - m_size > m_size / 8)
                reallocate(m_size);
        }

    private:
        void reallocate(size_t capacity)
        {
            if (capacity == 0) {
                std::free(m_data);
                m_data = nullptr;
            } else if (T* d = static_cast<T*>(std::realloc(m_data, capacity * sizeof(T)))) {
                m_data = d;
            } else {
                throw std::bad_alloc();
            }
            m_capacity = capacity;
        }
        T* m_data = nullptr;
        size_t m_size = 0, m_capacity = 0;
    };

    int m_columns = 0;
    int m_rows = 0;
    Block<Cell> m_cells;
    Block<quint8> m_kinds;
    Block<char> m_text;
    // While rows are read: per column, where recent texts lie (by a hash of their bytes), and how
    // often one was found again; a column whose texts are seldom repeated is no longer looked up.
    struct Repeats {
        quint32 slot[256] = {};
        int tries = 0, hits = 0;
        bool on = true;
    };
    std::vector<Repeats> m_repeats;
};
