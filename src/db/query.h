#pragma once
#include "connection.h"
#include "filter.h"
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

class Connection;
struct sqlite3_stmt;

// A statement with named parameters and, once opened, its rows held on the client.
// Row numbers below count the rows that pass the current filter.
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
    int exec(); // runs any other statement; returns the number of changed rows
    // Drops the rows. Cached edits must have been applied or cancelled first; debug builds stop
    // with a fatal error when they were not (open(), exec() and setSql() close too).
    void close();
    bool isOpen() const { return m_open; }

    // Result.
    int recordCount() const { return int(m_visible.size()); }
    int totalCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_visible.isEmpty(); }
    int columnCount() const { return int(m_columns.size()); }
    const QStringList& fieldNames() const { return m_columns; }
    int fieldIndex(const QString& name) const; // -1 when absent
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const;
    const Row& row(int row) const { return m_rows[m_visible[row]]; }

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
    // statement, its parameters nor the data have changed since (for large lists reopened often).
    void setReuseRows(bool on);

signals:
    void reset(); // opened, closed, filtered or rows removed
    void rowChanged(int row); // a value of a visible row changed
    void currentChanged(int row);

private:
    struct Pending {
        int rawRow;
        Row original;
    };
    void bindAll(sqlite3_stmt* st) const;
    const QVector<QString>& foldedColumns(const QStringList& columns) const;
    void rebuildVisible();
    void writeRow(const Row& original, const Row& now);
    QString whereForRow(const QString& table, const Row& original, QVariantList& binds) const;

    Connection& m_conn;
    QString m_sql;
    QHash<QString, QVariant> m_params;
    bool m_open = false;
    QStringList m_columns;
    QVector<Row> m_rows;
    QVector<int> m_visible;
    int m_current = -1;
    Filter m_filter;
    bool m_cached = false;
    QVector<Pending> m_pending;
    mutable QHash<QString, QVector<QString>> m_foldCache;
    bool m_reuse = false;
    struct Kept {
        bool valid = false;
        QString sql;
        QHash<QString, QVariant> params;
        Connection::ReadStamp stamp;
        QStringList columns;
        QVector<Row> rows;
        QHash<QString, QVector<QString>> folded;
    } m_kept;
    Connection::ReadStamp m_openStamp;
};
