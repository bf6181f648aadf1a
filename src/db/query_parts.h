#pragma once
// What the parts of Query share: binding, quoting, cell texts and filter clauses bound to columns.
#include "filter.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

struct sqlite3_stmt;

namespace queryparts {

// Finalises a statement prepared for one use when it goes out of scope.
struct StmtGuard {
    sqlite3_stmt* st;
    ~StmtGuard();
};

// Binds the value to parameter i as the engine stores it (see Query::setParam).
void bindValue(sqlite3_stmt* st, int i, const QVariant& v);

inline QString quoteName(const QString& n)
{
    return QLatin1Char('[') + n + QLatin1Char(']');
}

// The statement as a subquery: without a closing semicolon.
QString asSubquery(const QString& sql);

// The text a cell of the statement's current row gives as a QVariant's text.
QString statementText(sqlite3_stmt* st, int i);

// The result column of that name, compared without regard to case; -1 when absent.
int columnIndex(const QStringList& columns, const QString& name);

inline bool conditionHolds(const FilterCondition& c, const QVariant& v)
{
    return ::conditionHolds(c, v.isNull(), v.toString());
}

// Clauses of conditions with their columns looked up once; a cell is read through `cell`.
using ResolvedClauses = QList<QList<std::pair<FilterCondition, int>>>;

ResolvedClauses resolve(const QList<QList<FilterCondition>>& clauses, const QStringList& columns);

template <typename CellText, typename CellNull>
bool allHold(const ResolvedClauses& clauses, CellText text, CellNull null)
{
    for (const auto& clause : clauses) {
        bool any = false;
        for (const auto& [c, col] : clause)
            if (col >= 0 && ::conditionHolds(c, null(col), text(col))) {
                any = true;
                break;
            }
        if (!any)
            return false;
    }
    return true;
}

} // namespace queryparts
