#pragma once
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVector>
#include <vector>

struct sqlite3_stmt;

// The cells of a result set, kept compactly: one kind byte and eight bytes per cell (an integer, a
// double, or where its UTF-8 bytes lie in one buffer shared by every text of the result). Values
// are made on demand; freeing the store frees three blocks.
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

    Kind kind(int row, int column) const { return Kind(m_kinds[index(row, column)]); }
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
    union Cell {
        qint64 integer;
        double real;
        struct {
            quint32 offset;
            quint32 length;
        } text;
    };
    size_t index(int row, int column) const { return size_t(row) * size_t(m_columns) + size_t(column); }
    Cell putBytes(const char* data, qsizetype n);

    int m_columns = 0;
    int m_rows = 0;
    std::vector<Cell> m_cells;
    std::vector<quint8> m_kinds;
    std::vector<char> m_text;
};
