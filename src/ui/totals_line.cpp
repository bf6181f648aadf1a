/*
 * Keeps a label with the row count and column sums of one query. setQuery() and setSums() may come
 * in either order, since each rebuilds the text from both stored values; after that the query's
 * signals trigger refresh(). Sums are read afresh from the rows each time, so no running total can
 * drift.
 */
#include "totals_line.h"
#include "db/money.h"
#include "db/query.h"
#include "db/values.h"

TotalsLine::TotalsLine(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("totals"));
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setContentsMargins(4, 2, 4, 2);
    refresh();
}

void TotalsLine::setQuery(Query* query)
{
    // Otherwise the former query would go on triggering refreshes, and setting the same query
    // again would connect it twice.
    for (const auto& c : std::as_const(m_watch))
        disconnect(c);
    m_watch.clear();
    m_query = query;
    if (query) {
        m_watch.append(connect(query, &Query::reset, this, &TotalsLine::refresh));
        m_watch.append(connect(query, &Query::rowChanged, this, &TotalsLine::refresh));
    }
    refresh();
}

void TotalsLine::setSums(const QList<Sum>& sums)
{
    m_sums = sums;
    refresh();
}

QList<TotalsLine::Sum> TotalsLine::sumsOf(const ReportLayout& layout)
{
    QList<Sum> out;
    for (const auto& c : layout.columns)
        if (c.total)
            out.append(Sum { c.field, c.format });
    return out;
}

QString TotalsLine::textOf(const Query& query, const QList<Sum>& sums)
{
    const int rows = query.isOpen() ? query.recordCount() : 0;
    QStringList parts { QStringLiteral("记录数：%1").arg(rows) };
    for (const Sum& s : sums) {
        const int col = query.isOpen() ? query.fieldIndex(s.field) : -1;
        // An open query drops a sum whose field it lacks; a closed one keeps every sum, added over
        // no rows.
        if (query.isOpen() && col < 0)
            continue;
        QString total;
        if (s.format == ReportFormat::Money) {
            Money sum;
            for (int r = 0; r < rows; ++r)
                sum = sum + values::moneyOf(query.value(r, col));
            total = sum.text();
        } else {
            double sum = 0;
            for (int r = 0; r < rows; ++r)
                sum += query.value(r, col).toDouble();
            // Fifteen digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3.
            total = s.format == ReportFormat::Integer ? QString::number(qRound64(sum))
                                                      : QString::number(sum, 'g', 15);
        }
        parts.append(s.field + QStringLiteral("：") + total);
    }
    return parts.join(QStringLiteral("    "));
}

void TotalsLine::refresh()
{
    // The pointer becomes null when the query is destroyed, so a later refresh shows zero records.
    setText(m_query ? textOf(*m_query, m_sums) : QStringLiteral("记录数：0"));
}
