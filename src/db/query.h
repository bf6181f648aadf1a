#pragma once
// Query: a statement with named parameters and, once opened, its rows held on the client.
#include "column_sort.h"
#include "connection.h"
#include "filter.h"
#include "row_store.h"
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

class Connection;
struct sqlite3_stmt;

// A statement with named parameters and, once opened, its rows held on the client (compactly, see
// RowStore). Row numbers below count the rows that pass the current filter.
class Query : public QObject {
    Q_OBJECT
public:
    using Row = QVector<QVariant>;

    explicit Query(Connection& conn, const QString& sql = {}, QObject* parent = nullptr);

    void setSql(const QString& sql);
    const QString& sql() const { return m_sql; }

    // Binds :name (give the name without the colon). QString → text, integers and bool → integer,
    // double → real, QDate → "yyyy-MM-dd", QDateTime → "yyyy-MM-dd HH:mm:ss", a null QVariant → NULL.
    void setParam(const QString& name, const QVariant& value);
    void clearParams() { m_params.clear(); }

    void open(); // runs the select and keeps its rows
    // Only rows that pass this filter are kept by open() (the same rule as setFilter(), applied
    // while reading, so the rows left out cost no memory). Takes effect at the next open().
    void setReadFilter(const Filter& f) { m_readFilter = f; }
    const Filter& readFilter() const { return m_readFilter; }
    // The select open() hands the engine for the statement and read filter in force, with the
    // values of the read filter's own parameters in `binds` (benchmarks read the same rows through
    // the engine alone to compare).
    QString engineStatement(QHash<QString, QVariant>& binds) const;
    const QHash<QString, QVariant>& params() const { return m_params; }
    int exec(); // runs any other statement; returns the number of changed rows
    // Drops the rows. Cached edits must have been applied or cancelled first; debug builds stop
    // with a fatal error when they were not (open(), exec() and setSql() close too).
    void close();
    bool isOpen() const { return m_open; }

    // Result.
    int recordCount() const { return int(m_visible.size()); }
    int totalCount() const { return int(m_res.order.size()); }
    bool isEmpty() const { return m_visible.isEmpty(); }
    int columnCount() const { return int(m_res.columns.size()); }
    const QStringList& fieldNames() const { return m_res.columns; }
    int fieldIndex(const QString& name) const; // -1 when absent
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const;
    Row row(int row) const { return m_res.store.row(m_res.order[m_visible[row]]); }
    // The row's place in the statement's order among the rows held (whatever the filter and sort).
    int statementRow(int row) const { return row >= 0 && row < m_visible.size() ? m_visible[row] : -1; }
    // A cell as text without making a QVariant (numbers as their QVariant text).
    QString textAt(int row, int column) const;
    bool isNull(int row, int column) const;

    // Current row.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    bool first();
    bool next();
    bool eof() const { return m_current < 0 || m_current >= recordCount(); }
    QVariant field(const QString& name) const;
    QVariant field(int column) const;
    QString text(const QString& name) const { return field(name).toString(); }

    // In-memory filter over the rows held.
    void setFilter(const Filter& f);
    void clearFilter() { setFilter(Filter()); }
    const Filter& filter() const { return m_filter; }
    static bool matches(const Filter& f, const QStringList& columns, const Row& row);

    // The operator's order of the rows held (see sortedByColumn): kept while the filter changes and
    // at every open() until cleared, rows of equal cells in the statement's order. The current
    // record stays current. An empty column, or one the result does not have, is the statement's
    // order.
    void setSort(const QString& column, bool descending, SortKind kind = SortKind::Auto);
    void clearSort() { setSort(QString(), false); }
    const QString& sortColumn() const { return m_sort.column; }
    bool sortDescending() const { return m_sort.descending; }

    // Deletes the current row from the base table (the first table after "from") and from the rows held.
    void deleteCurrent();

    // Editing rows held. With cached updates on, changes wait for applyUpdates(); otherwise each
    // change is written at once.
    void setCachedUpdates(bool on) { m_cached = on; }
    bool cachedUpdates() const { return m_cached; }
    void setValue(int row, const QString& column, const QVariant& v);
    bool hasPendingUpdates() const { return !m_pending.isEmpty(); }
    void applyUpdates();
    void cancelUpdates();

    QString baseTable() const;

    // Keeps the rows when closed and takes them up again at the next open() when neither the
    // statement, its parameters nor the tables it reads have changed since (for large lists
    // reopened often). When only some rows of its one table changed and the result carries that
    // table's integer key, just those rows are read again and put in their place.
    void setReuseRows(bool on);
    // Reads its rows through a small engine cache, given back to its size afterwards: a long list
    // whose rows this query keeps does not also leave its table's pages in the engine's cache.
    void setReadThroughSmallCache(bool on) { m_smallCache = on; }
    // Brings kept rows up to date now (after a write, so the next open() is quick); a closed query
    // stays closed and an open one is left alone.
    void refreshKept();
    // What the last open() did: took up kept rows, read some rows again, or read all.
    enum class LastRead { None, Kept, Patched, Full };
    LastRead lastRead() const { return m_lastRead; }

signals:
    void reset(); // opened, closed, filtered or rows removed
    void reordered(); // the same rows in another order (setSort)
    void rowChanged(int row); // a value of a visible row changed
    void currentChanged(int row);

private:
    struct Pending {
        int rawRow;
        Row original;
    };
    // A case-folded copy of some columns of every stored row, joined by \x01, all in one string;
    // `start` gives where each stored row begins (one more entry marks the end).
    struct Folded {
        QString text;
        QVector<qsizetype> start;
    };
    struct Result {
        QStringList columns;
        RowStore store;
        QVector<int> order; // the stored row of each row, in the statement's order
        QHash<QString, Folded> folded;
        QList<QByteArray> tables; // tables the statement reads
        int keyColumn = -1; // the key of its one table's rows, when the result carries it
        bool keyIsRowid = false; // that key is the engine's row id
        QHash<qint64, int> byKey; // stored row of each row id, made when rows are first read again
        quint64 keyVersion = 0; // that table's version when the rows were read
        Connection::ReadStamp stamp;
        // The operator's order: the stored rows in that order and the sort they were made for
        // (kept up to date when rows are read again by key), and the positions in `order` they
        // stand at (made again whenever `order` changes).
        QVector<int> sorted;
        int sortedColumn = -1; // -1: not made
        bool sortedDescending = false;
        SortKind sortedAsked = SortKind::Auto;
        SortKind sortedKind = SortKind::Auto; // Auto resolved over the rows
        QVector<int> sequence;
        bool sequenceValid = false;
    };
    struct Sort {
        QString column;
        bool descending = false;
        SortKind kind = SortKind::Auto;
    };
    // The positions of `order` in the operator's order; null when the rows are in the statement's.
    const QVector<int>* sequence();
    // A statement whose last clause is "order by" one column that the engine would sort in a
    // temporary tree: read without it, and the rows held sorted on their stored cells instead.
    struct SortPlan {
        QString sql; // the statement planned for
        quint64 generation = 0; // the connection's schema generation then
        bool apply = false;
        QString unsorted; // the statement without its order by
        int column = -1; // the result column sorted on
        bool descending = false;
    };
    const SortPlan& sortPlan() const;
    const QString& statement() const { return sortPlan().apply ? sortPlan().unsorted : m_sql; }
    void bindAll(sqlite3_stmt* st, const QHash<QString, QVariant>& extra = {}) const;
    static constexpr int kPatchedRows = 2000;
    static constexpr int kKeysPerStatement = 200;
    Result read(bool learnKey);
    Result readRows(const QString& sql, const QHash<QString, QVariant>& extra, bool learnKey, bool filter);
    QString filteredStatement(QHash<QString, QVariant>& binds) const;
    // Notes the key column of a result read from one table, so its rows can be read again by key.
    void learnRowKey(Result& r) const;
    // Brings the kept rows up to date by reading again those written since; false when they must
    // be read whole.
    bool patchKept();
    bool mapRowIds(Result& r); // the stored row of each row id of the table
    bool readChanged(Result& r, const QVector<qint64>& keys, QVector<std::pair<int, qint64>>& fresh);
    void placeChanged(Result& r, const QVector<qint64>& keys, const QVector<std::pair<int, qint64>>& fresh);
    // Takes the rows replaced out of the operator's order and puts the fresh ones in their place.
    static void resortChanged(Result& r, const QVector<int>& removed, const QVector<int>& added);
    QString keyedSelect(const Result& r) const; // the statement's rows of some keys
    const Folded& folded(const QStringList& columns) const;
    void extendFolded(Folded& f, const QStringList& columns) const;
    void rebuildVisible();
    void writeRow(const Row& original, const Row& now);
    QString whereForRow(const QString& table, const Row& original, QVariantList& binds) const;
    void touched();

    Connection& m_conn;
    QString m_sql;
    QHash<QString, QVariant> m_params;
    bool m_open = false;
    mutable Result m_res;
    QVector<int> m_visible; // positions in m_res.order passing the filter
    int m_current = -1;
    Filter m_filter;
    Filter m_readFilter;
    Sort m_sort;
    bool m_cached = false;
    QVector<Pending> m_pending;
    // The last filter made only of "contains" clauses, and the rows it let through: a filter whose
    // texts contain those texts only looks at those rows.
    struct Narrowing {
        bool valid = false;
        QList<std::pair<QString, QString>> clauses; // column key, folded text
    } m_narrowing;
    mutable SortPlan m_sortPlan;
    bool m_reuse = false;
    bool m_smallCache = false;
    struct Kept {
        bool valid = false;
        QString sql;
        QHash<QString, QVariant> params;
        Filter readFilter;
        Result result;
    } m_kept;
    LastRead m_lastRead = LastRead::None;
};
