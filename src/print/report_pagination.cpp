// Breaking a report into pages: wrapped cells, row heights, summary cells, each page's items and rules.
#include "report_measure.h"

using namespace reportpage;

// Takes the short way when the text has no line feed and fits the room; otherwise wrap() splits
// it. That split is cut off at m_maxLines, so the limit must be set before the first call.
QStringList ReportDocument::wrapped(Style style, const QString& text, double roomMm) const
{
    const Measure& m = measure(style);
    if (!text.contains(QLatin1Char('\n')) && m.widthMm(text) <= roomMm)
        return { text };
    return m.wrap(text, roomMm, m_maxLines);
}

// The height for one line includes its spacing; each further line adds only the line distance.
// With 7 mm for one line and 4 mm between lines, three lines take 7 + 2 * 4 = 15 mm.
double ReportDocument::bandHeight(Style style, double oneLineMm, int lines) const
{
    return oneLineMm + (lines - 1) * measure(style).lineHeightMm();
}

// The cell with the most lines sets the height of the whole row, which never counts fewer than one
// line.
double ReportDocument::rowHeight(int row) const
{
    qsizetype lines = 1;
    for (int c = 0; c < m_layout.columns.size(); ++c)
        lines = std::max(lines, wrapped(Style::Cell, cellText(row, c), cellRoom(c, c)).size());
    return bandHeight(Style::Cell, m_layout.rowHeightMm, int(lines));
}

// Gives the summary row from left to right, with each column covered by exactly one cell. Columns
// with neither count nor total start as fillers, and cells[c] stays the cell of column c even
// while its range grows.
QVector<ReportDocument::SummaryCell> ReportDocument::summaryCells() const
{
    const ReportLayout& l = m_layout;
    const int n = int(l.columns.size());
    QVector<SummaryCell> cells;
    QVector<bool> filler(n, false);
    for (int c = 0; c < n; ++c) {
        const ReportColumn& col = l.columns[c];
        if (c == l.countColumn)
            cells.append({ c, c, countText(), Qt::AlignLeft });
        else if (col.total)
            cells.append({ c, c, totalText(c), col.alignment & Qt::AlignHorizontal_Mask });
        else {
            cells.append({ c, c, col.dashes, Qt::AlignHCenter });
            filler[c] = true;
        }
    }
    // A count or total wider than its box takes the neighbouring cells that hold only dashes:
    // towards the side it is aligned away from first, so that it stays under its column.
    QVector<int> owner(n);
    for (int c = 0; c < n; ++c)
        owner[c] = c;
    const Measure& m = measure(Style::Summary);
    // Cells claim fillers from left to right, so the earlier one gets a filler that two could use.
    // Say columns 0 and 1 hold dashes and a right-aligned total in column 2 is too wide: pass 0
    // takes column 1, measures again, and takes column 0 only if the text still does not fit. Pass
    // 1 then tries the right side.
    for (SummaryCell& cell : cells) {
        if (filler[cell.first])
            continue;
        auto fits = [&] { return m.widthMm(cell.text) <= cellRoom(cell.first, cell.last); };
        auto free = [&](int c) { return c >= 0 && c < n && filler[c] && owner[c] == c; };
        const bool leftFirst = cell.alignment & Qt::AlignRight;
        for (int pass = 0; pass < 2; ++pass) {
            if ((pass == 0) == leftFirst) {
                while (!fits() && free(cell.first - 1))
                    owner[--cell.first] = cell.last;
            } else {
                while (!fits() && free(cell.last + 1))
                    owner[++cell.last] = cell.first;
            }
        }
    }
    QVector<SummaryCell> out;
    // A filler whose owner is another column is dropped, as its area now belongs to that cell.
    for (int c = 0; c < n; ++c)
        if (!filler[c] || owner[c] == c)
            out.append(cells[c]);
    return out;
}

// The order matters: the spans need all the heights, and the row and summary heights need the line
// limit, which in turn needs the heading height. page() reads the stored heights later. m_spans
// must be empty at the start, because its emptiness marks the page that carries the title.
void ReportDocument::paginate()
{
    const ReportLayout& l = m_layout;
    // Headings take up to three lines; a detail or summary band at most what fits on a page under
    // the headings.
    m_maxLines = 3;
    qsizetype headingLines = 1;
    for (int c = 0; c < l.columns.size(); ++c)
        headingLines
            = std::max(headingLines, wrapped(Style::Heading, l.columns[c].heading, cellRoom(c, c)).size());
    m_headerHeight = bandHeight(Style::Heading, l.headerHeightMm, int(headingLines));
    // The room for extra lines once the headings and a one-line row are placed. With 248 mm left
    // and 4 mm per line the limit is 1 + 62 = 63 lines. Epsilon keeps a quotient just under a
    // whole number from losing a line.
    const double room = footerTop() - l.topMarginMm - m_headerHeight - l.rowHeightMm;
    m_maxLines = std::max(1, 1 + int(std::floor(room / measure(Style::Cell).lineHeightMm() + Epsilon)));

    const int n = rowCount();
    m_rowHeights.resize(n);
    for (int r = 0; r < n; ++r)
        m_rowHeights[r] = rowHeight(r);
    qsizetype summaryLines = 1;
    for (const SummaryCell& cell : summaryCells())
        summaryLines = std::max(
            summaryLines, wrapped(Style::Summary, cell.text, cellRoom(cell.first, cell.last)).size());
    m_summaryRowHeight = bandHeight(Style::Summary, l.rowHeightMm, int(summaryLines));

    const double bottom = footerTop() + Epsilon;
    int row = 0;
    // Each turn fills one page. If the bottom is at 280 mm, the headings end at 25 mm and rows are
    // 7 mm high, 36 rows reach 277 mm. A summary band of 7 mm would then end at 284 mm, so it
    // moves to a page without rows, where it is placed unconditionally. A report with no rows
    // still gets one page.
    for (;;) {
        Span s { row, 0, m_spans.isEmpty(), false };
        double y = l.topMarginMm + (s.title ? titleBandHeight() : 0) + m_headerHeight;
        while (row < n && (y + m_rowHeights[row] <= bottom || (s.rows == 0 && !s.title))) {
            y += m_rowHeights[row++];
            ++s.rows; // a page without the title always takes a row, however odd the measures
        }
        const bool last = row == n;
        // The summary goes after the last row; when it does not fit, on a page of its own.
        s.summary = last && (y + summaryBandHeight() <= bottom || s.rows == 0);
        m_spans.append(s);
        if (s.summary)
            break;
    }
}

QPageLayout ReportDocument::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4),
        m_layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(
            m_layout.leftMarginMm, m_layout.topMarginMm, m_layout.rightMarginMm, m_layout.bottomMarginMm),
        QPageLayout::Millimeter);
}

// Builds a page from its span and the stored heights, so paginate() must have run. y is the
// running top edge in millimetres, and items side by side share a line number. An index out of
// range gives an empty page.
ReportDocument::Page ReportDocument::page(int index) const
{
    Page p;
    if (index < 0 || index >= m_spans.size())
        return p;
    const Span& s = m_spans[index];
    const ReportLayout& l = m_layout;
    const double left = l.leftMarginMm;
    const double width = l.pageWidthMm() - l.leftMarginMm - l.rightMarginMm;
    int line = 0;
    double y = l.topMarginMm;

    auto textLine = [&](const ReportTextLine& t, Style style) {
        const QRectF r(left, y, width, l.textLineHeightMm);
        if (!t.left.isEmpty())
            p.items.append({ r, t.left, Qt::AlignLeft | Qt::AlignVCenter, style, line });
        if (!t.centre.isEmpty())
            p.items.append({ r, t.centre, Qt::AlignHCenter | Qt::AlignVCenter, style, line });
        if (!t.right.isEmpty())
            p.items.append({ r, t.right, Qt::AlignRight | Qt::AlignVCenter, style, line });
        y += l.textLineHeightMm;
        ++line;
    };
    // A cell's item; a text wider than its box is wrapped inside it.
    auto cellItem = [&](Style style, const QRectF& r, const QString& text, Qt::Alignment alignment) {
        Item it { r, text, alignment, style, line };
        QStringList lines = wrapped(style, text, r.width());
        if (lines.size() > 1)
            it.lines = std::move(lines);
        p.items.append(std::move(it));
    };

    if (s.title) {
        p.items.append(
            { QRectF(left, y, width, l.titleHeightMm), l.title, Qt::AlignCenter, Style::Title, line++ });
        y += l.titleHeightMm;
        for (const auto& t : l.titleLines)
            textLine(t, Style::Text);
        y += TableGapMm;
    }

    // Column edges, one more than there are columns: left 15 with widths 20 and 30 gives 15, 35,
    // 65. A cell over both is 65 - 15 - 2 = 48 mm wide inside its padding. This must agree with
    // cellRoom(), from which the row heights were worked out.
    QVector<double> xs { left };
    for (const auto& c : l.columns)
        xs.append(xs.last() + c.widthMm);
    auto cellRect = [&](int first, int last, double top, double h) {
        return QRectF(xs[first] + CellPaddingMm, top, xs[last + 1] - xs[first] - 2 * CellPaddingMm, h);
    };

    const double tableTop = y;
    QVector<double> ys { y };
    for (int c = 0; c < l.columns.size(); ++c)
        cellItem(Style::Heading, cellRect(c, c, y, m_headerHeight), l.columns[c].heading, Qt::AlignCenter);
    ++line;
    y += m_headerHeight;
    ys.append(y);

    for (int i = s.firstRow; i < s.firstRow + s.rows; ++i) {
        const double h = m_rowHeights[i];
        for (int c = 0; c < l.columns.size(); ++c)
            cellItem(
                Style::Cell, cellRect(c, c, y, h), cellText(i, c), l.columns[c].alignment | Qt::AlignVCenter);
        ++line;
        y += h;
        ys.append(y);
    }

    // Column rules run down the whole table, except between the columns a summary cell spans.
    double summaryTop = -1;
    QVector<bool> joined(xs.size(), false);
    if (s.summary) {
        summaryTop = y;
        for (const SummaryCell& cell : summaryCells()) {
            cellItem(Style::Summary, cellRect(cell.first, cell.last, y, m_summaryRowHeight), cell.text,
                cell.alignment | Qt::AlignVCenter);
            // Marks the edges inside the cell: one spanning columns 0 to 2 marks edges 1 and 2,
            // whose rules end at summaryTop.
            for (int b = cell.first + 1; b <= cell.last; ++b)
                joined[b] = true;
        }
        ++line;
        y += m_summaryRowHeight;
        ys.append(y);
        // With no column for the count, it goes on a text line under the table. ys gets no entry
        // for such lines, so the rules end above them.
        if (l.countColumn < 0)
            textLine({ countText(), {}, {} }, Style::Text);
        for (const auto& t : l.summaryLines)
            textLine(t, Style::Text);
    }

    const double tableBottom = ys.last();
    for (double ry : ys)
        p.rulesMm.append(QLineF(xs.first(), ry, xs.last(), ry));
    for (int b = 0; b < xs.size(); ++b)
        p.rulesMm.append(QLineF(xs[b], tableTop, xs[b], joined[b] ? summaryTop : tableBottom));

    y = footerTop();
    textLine({ {}, pageFooter(index), {} }, Style::Text);
    return p;
}
