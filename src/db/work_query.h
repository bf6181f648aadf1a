#pragma once
#include "query.h"
#include <QStringList>

// The data module's work queries (ADODS_list, ADOQ_change) serve many one-off selects: closed,
// given the statement and opened again.
inline Query& reopenWith(Query& q, const QString& select)
{
    q.close();
    q.setSql(select);
    q.open();
    return q;
}

// The first column of every row of `select`, read through the work query `q` (closed again after).
inline QStringList firstColumnOf(Query& q, const QString& select)
{
    reopenWith(q, select);
    QStringList values;
    for (int r = 0; r < q.recordCount(); ++r)
        values.append(q.value(r, 0).toString());
    q.close();
    return values;
}
