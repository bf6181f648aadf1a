#pragma once
// The operator's sort of a column of rows held: by the column's kind, stable, texts in the
// Chinese collation.
#include "row_store.h"
#include <QCollator>
#include <QVector>
#include <vector>

enum class SortKind {
    Auto, // numbers when every cell is one (stored or written as a number), dates when every cell
          // is a date or date-time, else texts
    Number,
    Date,
    Text,
};

// The order of the cells of one column: numbers by value, dates by day and time, texts in the
// Chinese (zh_CN) collation, letter case aside. Empty cells (null or blank) come first; a cell not
// of the column's kind (a text among numbers) comes after those that are, among the texts.
class ColumnOrder {
public:
    // `kind` Auto is resolved over `rows` (see columnKind).
    ColumnOrder(const RowStore& store, int column, SortKind kind, const QVector<int>& rows = {});

    int column() const { return m_column; }
    SortKind kind() const { return m_kind; }

    // The stored rows `rows` in this order (descending: reversed); rows of equal cells keep the
    // order they were listed in, either way.
    QVector<int> sorted(const QVector<int>& rows, bool descending) const;
    // Negative, zero or positive as the cell of stored row a comes before, with or after that of
    // stored row b (ascending). Agrees with sorted().
    int compare(int a, int b) const;

private:
    struct Key {
        int group; // 0 empty, 1 a value of the column's kind, 2 a cell of another kind (as text)
        double number;
        qint64 whole; // a date's key, or a text's rank
    };
    // The key of a cell; a text's rank is left for the caller (group 1 of Text, or group 2).
    Key keyOf(int row, bool& isText) const;
    int compareTexts(int a, int b) const;
    struct Ranked {
        Key key;
        int seq; // place in the list given
    };
    static QVector<int> byRank(
        const QVector<int>& rows, const std::vector<Ranked>& keys, int ranks, bool descending);

    const RowStore& m_store;
    int m_column;
    SortKind m_kind;
    QCollator m_collator;
};

// The stored rows `rows` put in order of `column` (see ColumnOrder).
QVector<int> sortedByColumn(const RowStore& store, const QVector<int>& rows, int column, bool descending,
    SortKind kind = SortKind::Auto);

// The kind Auto finds for the column over these rows.
SortKind columnKind(const RowStore& store, const QVector<int>& rows, int column);
