// The report filled with its rows: totals, band measures, the summary texts and the pages as text.
#include "db/values.h"
#include "report_measure.h"

using namespace reportpage;

// Fills the cache from a const method, which works because the array sits behind a pointer. Copies
// of a document share that array, so a style measured by one is ready for the others.
const ReportDocument::Measure& ReportDocument::measure(Style style) const
{
    auto& m = (*m_measures)[int(style)];
    if (!m)
        m = std::make_shared<Measure>(makeFont(m_layout, style));
    return *m;
}

ReportDocument::ReportDocument(ReportLayout layout, ReportTable table)
    : m_layout(std::move(layout))
    , m_table(std::move(table))
    , m_measures(std::make_shared<std::array<std::shared_ptr<Measure>, StyleCount>>())
{
    m_totals.fill(0.0, m_layout.columns.size());
    for (const auto& c : m_layout.columns)
        m_fieldIndex.append(m_table.fieldIndex(c.field));
    for (int c = 0; c < m_layout.columns.size(); ++c) {
        // A negative index marks a column whose field the table lacks: its total stays 0 and its
        // cells are empty.
        const int f = m_fieldIndex[c];
        if (!m_layout.columns[c].total || f < 0)
            continue;
        if (m_layout.columns[c].format == ReportFormat::Money) {
            // Amounts are added as whole fen, so a long report's total cannot lose one.
            Money sum;
            for (const auto& row : m_table.rows)
                sum = sum + values::moneyOf(row[f]);
            m_totals[c] = sum.yuan();
            continue;
        }
        double sum = 0;
        for (const auto& row : m_table.rows)
            sum += row[f].toDouble();
        m_totals[c] = sum;
    }
    paginate();
}

// A field named by two columns is listed once, and both columns then find it by name.
static QStringList layoutFields(const ReportLayout& l)
{
    QStringList f;
    for (const auto& c : l.columns)
        if (!f.contains(c.field))
            f.append(c.field);
    return f;
}

// The layout is copied into the first argument, not moved: layoutFields reads it in the same call,
// and the order in which arguments are evaluated is not fixed.
ReportDocument::ReportDocument(ReportLayout layout, const Query& query)
    : ReportDocument(layout, ReportTable::fromQuery(query, layoutFields(layout)))
{
}

QString ReportDocument::countText() const
{
    return m_layout.countLabel + QString::number(rowCount());
}

QString ReportDocument::totalText(int c) const
{
    const ReportColumn& col = m_layout.columns[c];
    const double v = m_totals[c];
    QString t;
    switch (col.format) {
    case ReportFormat::Integer:
        // Rounded once, after adding: rows of 1.4 and 1.4 sum to 2.8 and are written as 3.
        t = QString::number(qRound64(v));
        break;
    case ReportFormat::Money:
        t = values::moneyText(v);
        break;
    default:
        // Fifteen significant digits drop the noise of binary fractions: 0.1 + 0.2 is written as
        // 0.3.
        t = QString::number(v, 'g', 15);
        break;
    }
    return col.totalPrefix + t;
}

double ReportDocument::titleBandHeight() const
{
    return m_layout.titleHeightMm + m_layout.titleLines.size() * m_layout.textLineHeightMm + TableGapMm;
}

double ReportDocument::summaryBandHeight() const
{
    // A negative countColumn gives the count a line of its own, so two summary lines then take
    // three line heights under the summary row.
    const int lines = int(m_layout.summaryLines.size()) + (m_layout.countColumn < 0 ? 1 : 0);
    return m_summaryRowHeight + lines * m_layout.textLineHeightMm;
}

double ReportDocument::footerTop() const
{
    // With the default layout in portrait this is 297 - 10 - 6 = 281 mm from the top.
    return m_layout.pageHeightMm() - m_layout.bottomMarginMm - m_layout.textLineHeightMm;
}

QString ReportDocument::pageFooter(int index) const
{
    return QStringLiteral("第 %1 页 / 共 %2 页").arg(index + 1).arg(pageCount());
}

double ReportDocument::textWidthMm(Style style, const QString& text) const
{
    return measure(style).widthMm(text);
}

QString ReportDocument::cellText(int row, int c) const
{
    const int f = m_fieldIndex[c];
    return f >= 0 ? reporttext::cell(m_table.rows[row][f], m_layout.columns[c].format) : QString();
}

double ReportDocument::cellRoom(int first, int last) const
{
    double w = 0;
    for (int c = first; c <= last; ++c)
        w += m_layout.columns[c].widthMm;
    // Padding comes off once at each end, not per column: a box over columns of 20 and 30 mm has
    // 50 mm less two paddings.
    return w - 2 * CellPaddingMm;
}

QStringList ReportDocument::pageTexts(int index) const
{
    QStringList out;
    for (const auto& it : page(index).items)
        if (!it.text.isEmpty())
            out.append(it.text);
    return out;
}

QStringList ReportDocument::pageLines(int index) const
{
    QStringList out;
    // Band lines count from 0, so -1 makes the first item open a line and out.last() is never
    // asked of an empty list.
    int current = -1;
    for (const auto& it : page(index).items) {
        const QString text = it.lines.isEmpty() ? it.text : it.lines.join(QStringLiteral("⏎"));
        if (it.line != current) {
            out.append(text);
            current = it.line;
        } else {
            out.last() += QStringLiteral(" | ") + text;
        }
    }
    return out;
}

QString ReportDocument::textDump() const
{
    QString out;
    for (int i = 0; i < pageCount(); ++i) {
        out += QStringLiteral("-- page %1 --\n").arg(i + 1);
        for (const auto& l : pageLines(i))
            out += l + QLatin1Char('\n');
    }
    return out;
}
