#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// An in-memory row filter: clauses joined with "and"; each clause is satisfied when any of its
// conditions holds. Values are plain values: nothing in them is interpreted as syntax.
struct FilterCondition {
    enum Op { Contains, Equals, Between, Period };
    QString column;
    Op op = Contains;
    QString value;
    QString upper; // Between: value <= cell <= upper, compared as stored text
    // Period: both bounds are "yyyy-MM-dd" texts, an empty bound is open
    bool operator==(const FilterCondition&) const = default;
};

class Filter {
public:
    Filter& contains(const QString& column, const QString& value)
    {
        m_clauses.append({ { column, FilterCondition::Contains, value, {} } });
        return *this;
    }
    Filter& equals(const QString& column, const QString& value)
    {
        m_clauses.append({ { column, FilterCondition::Equals, value, {} } });
        return *this;
    }
    // The stored text lies between the bounds, both included ("yyyy-MM-dd HH:mm:ss" texts compare
    // in time order); a null cell lies in no range.
    Filter& between(const QString& column, const QString& from, const QString& to)
    {
        m_clauses.append({ { column, FilterCondition::Between, from, to } });
        return *this;
    }
    // The day of the stored date or date-time lies in the period from `from` to `to`, both end days
    // included, whatever form the text has ("yyyy-MM-dd" or with a time): days are compared, not
    // texts. An invalid date leaves that side open, two leave no condition; a null or malformed cell
    // lies in no period.
    Filter& period(const QString& column, const QDate& from, const QDate& to)
    {
        if (!from.isValid() && !to.isValid())
            return *this;
        const auto bound = [](const QDate& d) {
            return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
        };
        m_clauses.append({ { column, FilterCondition::Period, bound(from), bound(to) } });
        return *this;
    }
    // Any of the columns contains the value.
    Filter& anyContains(const QStringList& columns, const QString& value)
    {
        QList<FilterCondition> clause;
        for (const auto& c : columns)
            clause.append({ c, FilterCondition::Contains, value, {} });
        m_clauses.append(clause);
        return *this;
    }
    bool isEmpty() const { return m_clauses.isEmpty(); }
    const QList<QList<FilterCondition>>& clauses() const { return m_clauses; }
    bool operator==(const Filter&) const = default;

private:
    QList<QList<FilterCondition>> m_clauses;
};

// Whether the condition holds for a cell given as the text of its value (a null cell as an empty
// text with isNull set).
bool conditionHolds(const FilterCondition& c, bool isNull, const QString& cell);

struct sqlite3;
// Registers dispatch_holds(op, cell, value, upper) on the connection: conditionHolds for the engine.
void registerFilterFunction(sqlite3* db);
