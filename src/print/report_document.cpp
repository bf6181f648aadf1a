#include "report_document.h"
#include "db/query.h"
#include "db/values.h"
#include "replacing_file.h"
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <cerrno>
#include <cmath>
#include <optional>

namespace {

constexpr double A4WidthMm = 210.0;
constexpr double A4HeightMm = 297.0;
constexpr double CellPaddingMm = 1.0;
constexpr double TableGapMm = 2.0; // between the title band and the table
constexpr double RuleWidthMm = 0.2;
constexpr double Epsilon = 1e-6;

// Texts are fitted to their cells with metrics at a fixed resolution, so the pages come out the
// same on every device.
constexpr double MetricsDpi = 720.0;

QFont makeFont(const ReportLayout& l, ReportDocument::Style style)
{
    QFont f(l.fontFamily);
    f.setStyleHint(QFont::SansSerif);
    // Report texts need no shaping (no joined scripts); skipping it keeps long reports quick and
    // makes a text exactly as wide as its characters.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setPointSizeF(style == ReportDocument::Style::Title ? l.titlePointSize : l.textPointSize);
    f.setBold(style == ReportDocument::Style::Title || style == ReportDocument::Style::Heading);
    return f;
}

} // namespace

// Text widths in one report font, in millimetres, from the advances of single characters: the
// texts of reports (Chinese, digits, punctuation) are not reshaped in ways that change widths,
// and measuring whole strings would dominate laying out and painting long reports.
class ReportDocument::Measure {
public:
    explicit Measure(const QFont& font)
        : m_font(font)
    {
        m_font.setPixelSize(int(std::lround(font.pointSizeF() * MetricsDpi / 72.0)));
        m_metrics.emplace(m_font);
        m_mmPerPx = 25.4 / MetricsDpi;
        m_ascent = m_metrics->ascent() * m_mmPerPx;
        m_descent = m_metrics->descent() * m_mmPerPx;
        m_lineHeight = m_metrics->height() * m_mmPerPx;
    }

    double widthMm(const QString& text) const
    {
        double px = 0;
        for (const QChar ch : text) {
            if (ch.isSurrogate())
                return m_metrics->horizontalAdvance(text) * m_mmPerPx;
            px += advancePx(ch);
        }
        return px * m_mmPerPx;
    }

    // Distance from one line of a wrapped text to the next.
    double lineHeightMm() const { return m_lineHeight; }

    // The text broken into lines no wider than the room: at line feeds, after the last blank that
    // lets the line fit, or else between two characters (Chinese text has no blanks). Nothing is
    // dropped: the lines put together give the text without its line feeds. Beyond maxLines the
    // last line is shortened with "…".
    QStringList wrap(const QString& text, double roomMm, int maxLines) const
    {
        QStringList out;
        const double room = roomMm / m_mmPerPx + 1e-9;
        QString plain = text;
        plain.remove(QLatin1Char('\r'));
        for (const QString& paragraph : plain.split(QLatin1Char('\n'))) {
            QString line;
            double width = 0;
            qsizetype afterBlank = -1; // where the line may be broken after a blank
            for (qsizetype i = 0; i < paragraph.size();) {
                const qsizetype len = paragraph.at(i).isHighSurrogate() && i + 1 < paragraph.size() ? 2 : 1;
                const QString ch = paragraph.mid(i, len);
                const double a = len == 1 ? advancePx(ch.front()) : m_metrics->horizontalAdvance(ch);
                if (width + a > room && !line.isEmpty()) {
                    const qsizetype cut = afterBlank > 0 ? afterBlank : line.size();
                    out.append(line.left(cut));
                    line = line.mid(cut);
                    width = widthMm(line) / m_mmPerPx;
                    afterBlank = -1;
                }
                line += ch;
                width += a;
                if (ch == QStringLiteral(" "))
                    afterBlank = line.size();
                i += len;
            }
            out.append(line);
        }
        if (out.size() > maxLines) {
            const QString rest = out.mid(maxLines - 1).join(QString());
            out.resize(maxLines);
            out.last() = m_metrics->elidedText(rest, Qt::ElideRight, roomMm / m_mmPerPx);
        }
        return out;
    }

    // Baseline of a line of text centred in a band from top to bottom.
    double baselineMm(double top, double bottom) const { return (top + bottom + m_ascent - m_descent) / 2; }

private:
    double advancePx(QChar ch) const
    {
        auto it = m_advance.constFind(ch.unicode());
        if (it == m_advance.constEnd())
            it = m_advance.insert(ch.unicode(), m_metrics->horizontalAdvance(ch));
        return *it;
    }

    QFont m_font;
    std::optional<QFontMetricsF> m_metrics;
    mutable QHash<char16_t, double> m_advance;
    double m_mmPerPx = 0;
    double m_lineHeight = 0;
    double m_ascent = 0;
    double m_descent = 0;
};

const ReportDocument::Measure& ReportDocument::measure(Style style) const
{
    auto& m = (*m_measures)[int(style)];
    if (!m)
        m = std::make_shared<Measure>(makeFont(m_layout, style));
    return *m;
}

int ReportLayout::columnIndex(const QString& field) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].field == field)
            return i;
    return -1;
}

int ReportTable::fieldIndex(const QString& name) const
{
    return int(fields.indexOf(name));
}

ReportTable ReportTable::fromQuery(const Query& query, const QStringList& wanted)
{
    ReportTable t;
    t.fields = wanted.isEmpty() ? query.fieldNames() : wanted;
    QVector<int> from;
    for (const auto& f : t.fields)
        from.append(query.fieldIndex(f));
    const int n = query.isOpen() ? query.recordCount() : 0;
    t.rows.reserve(n);
    for (int r = 0; r < n; ++r) {
        const Query::Row& src = query.row(r);
        QVector<QVariant> row(from.size());
        for (int c = 0; c < from.size(); ++c)
            if (from[c] >= 0 && from[c] < src.size())
                row[c] = src[from[c]];
        t.rows.append(std::move(row));
    }
    return t;
}

namespace {

// Whether the text starts with the stored form "yyyy-MM-dd HH:mm" up to `length` characters.
bool isStoredDateText(const QString& t, int length)
{
    static const char pattern[] = "dddd-dd-dd dd:dd";
    if (t.size() < length || (t.size() > length && length == 10 && t.at(10) != QLatin1Char(' ')))
        return false;
    for (int i = 0; i < length; ++i) {
        const QChar c = t.at(i);
        if (pattern[i] == 'd' ? !c.isDigit() : c != QLatin1Char(pattern[i]))
            return false;
    }
    return true;
}

} // namespace

namespace reporttext {

QString period(const QString& label, const QString& from, const QString& to)
{
    if (from.isEmpty() && to.isEmpty())
        return {};
    if (to.isEmpty())
        return label + from + QStringLiteral(" 起");
    if (from.isEmpty())
        return label + QStringLiteral("至 ") + to;
    return label + from + QStringLiteral(" 至 ") + to;
}

QString period(const QString& label, const QDate& from, const QDate& to)
{
    return period(label, values::dateText(from), values::dateText(to));
}

QString printTime(const QDateTime& now, bool withZeroSeconds)
{
    QString t = QStringLiteral("打印时间：") + now.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (withZeroSeconds)
        t += QStringLiteral(":00");
    return t;
}

QString cell(const QVariant& v, ReportFormat format)
{
    if (v.isNull())
        return {};
    bool ok = false;
    switch (format) {
    case ReportFormat::Text:
        break;
    case ReportFormat::Integer: {
        const double d = v.toDouble(&ok);
        if (ok)
            return QString::number(qRound64(d));
        break;
    }
    case ReportFormat::Money: {
        const double d = v.toDouble(&ok);
        if (ok)
            return values::moneyText(d);
        break;
    }
    case ReportFormat::Number: {
        const double d = v.toDouble(&ok);
        if (ok)
            return QString::number(d, 'g', 15);
        break;
    }
    case ReportFormat::Date: {
        // Stored dates and date-times already begin with "yyyy-MM-dd": no parsing needed for them.
        if (const QString t = v.toString(); isStoredDateText(t, 10))
            return t.left(10);
        const QDate d = values::toDate(v);
        if (d.isValid())
            return values::dateText(d);
        break;
    }
    case ReportFormat::DateTime: {
        if (const QString text = v.toString(); isStoredDateText(text, 16))
            return text.left(16);
        const QDateTime t = values::toDateTime(v);
        if (t.isValid())
            return t.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        break;
    }
    }
    return v.toString();
}

} // namespace reporttext

ReportDocument::ReportDocument(ReportLayout layout, ReportTable table)
    : m_layout(std::move(layout))
    , m_table(std::move(table))
    , m_measures(std::make_shared<std::array<std::shared_ptr<Measure>, StyleCount>>())
{
    m_totals.fill(0.0, m_layout.columns.size());
    for (const auto& c : m_layout.columns)
        m_fieldIndex.append(m_table.fieldIndex(c.field));
    for (int c = 0; c < m_layout.columns.size(); ++c) {
        const int f = m_fieldIndex[c];
        if (!m_layout.columns[c].total || f < 0)
            continue;
        double sum = 0;
        for (const auto& row : m_table.rows)
            sum += row[f].toDouble();
        m_totals[c] = sum;
    }
    paginate();
}

static QStringList layoutFields(const ReportLayout& l)
{
    QStringList f;
    for (const auto& c : l.columns)
        if (!f.contains(c.field))
            f.append(c.field);
    return f;
}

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
        t = QString::number(qRound64(v));
        break;
    case ReportFormat::Money:
        t = values::moneyText(v);
        break;
    default:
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
    const int lines = int(m_layout.summaryLines.size()) + (m_layout.countColumn < 0 ? 1 : 0);
    return m_summaryRowHeight + lines * m_layout.textLineHeightMm;
}

double ReportDocument::footerTop() const
{
    return A4HeightMm - m_layout.bottomMarginMm - m_layout.textLineHeightMm;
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
    return w - 2 * CellPaddingMm;
}

QStringList ReportDocument::wrapped(Style style, const QString& text, double roomMm) const
{
    const Measure& m = measure(style);
    if (!text.contains(QLatin1Char('\n')) && m.widthMm(text) <= roomMm)
        return { text };
    return m.wrap(text, roomMm, m_maxLines);
}

double ReportDocument::bandHeight(Style style, double oneLineMm, int lines) const
{
    return oneLineMm + (lines - 1) * measure(style).lineHeightMm();
}

double ReportDocument::rowHeight(int row) const
{
    qsizetype lines = 1;
    for (int c = 0; c < m_layout.columns.size(); ++c)
        lines = std::max(lines, wrapped(Style::Cell, cellText(row, c), cellRoom(c, c)).size());
    return bandHeight(Style::Cell, m_layout.rowHeightMm, int(lines));
}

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
    for (int c = 0; c < n; ++c)
        if (!filler[c] || owner[c] == c)
            out.append(cells[c]);
    return out;
}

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
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(
            m_layout.leftMarginMm, m_layout.topMarginMm, m_layout.rightMarginMm, m_layout.bottomMarginMm),
        QPageLayout::Millimeter);
}

ReportDocument::Page ReportDocument::page(int index) const
{
    Page p;
    if (index < 0 || index >= m_spans.size())
        return p;
    const Span& s = m_spans[index];
    const ReportLayout& l = m_layout;
    const double left = l.leftMarginMm;
    const double width = A4WidthMm - l.leftMarginMm - l.rightMarginMm;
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
            for (int b = cell.first + 1; b <= cell.last; ++b)
                joined[b] = true;
        }
        ++line;
        y += m_summaryRowHeight;
        ys.append(y);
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

void ReportDocument::paintPage(QPainter& painter, int index, double pxPerMm) const
{
    const Page p = page(index);
    painter.setPen(QPen(Qt::black, RuleWidthMm * pxPerMm));
    QVector<QLineF> lines;
    lines.reserve(p.rulesMm.size());
    for (const auto& l : p.rulesMm)
        lines.append(QLineF(l.p1() * pxPerMm, l.p2() * pxPerMm));
    painter.drawLines(lines);

    // Each text is placed by its own measure and drawn from its baseline: no layout per string.
    int current = -1;
    const Measure* m = nullptr;
    for (const auto& it : p.items) {
        if (it.text.isEmpty())
            continue;
        if (int(it.style) != current) {
            current = int(it.style);
            painter.setFont(makeFont(m_layout, it.style));
            m = &measure(it.style);
        }
        const QRectF& r = it.rectMm;
        const QStringList single { it.text };
        const QStringList& lines = it.lines.isEmpty() ? single : it.lines;
        // The lines of a wrapped text stand one under the other, centred in the box as a block.
        const double lineHeight = lines.size() > 1 ? m->lineHeightMm() : r.height();
        double top = r.top() + (r.height() - lineHeight * lines.size()) / 2;
        for (const QString& text : lines) {
            double x = r.left();
            if (it.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
                const double free = r.width() - m->widthMm(text);
                x += it.alignment & Qt::AlignRight ? free : free / 2;
            }
            painter.drawText(QPointF(x * pxPerMm, m->baselineMm(top, top + lineHeight) * pxPerMm), text);
            top += lineHeight;
        }
    }
}

bool ReportDocument::print(QPagedPaintDevice& device, bool allPages) const
{
    int from = 1, to = pageCount(), copies = 1;
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) {
        printer->setDocName(m_layout.title);
        if (!allPages && printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
            from = std::max(1, printer->fromPage());
            to = std::min(pageCount(), printer->toPage() > 0 ? printer->toPage() : pageCount());
        }
        if (!allPages && !printer->supportsMultipleCopies())
            copies = std::max(1, printer->copyCount());
    }
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int dpi = device.logicalDpiX();
    const double pxPerMm = dpi / 25.4;
    // The painter's origin is the corner of the device's printable area; pages are laid out
    // from the corner of the paper.
    const QPointF origin = device.pageLayout().paintRectPixels(dpi).topLeft();
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int i = from - 1; i < to; ++i) {
            if (!first && !device.newPage()) {
                painter.end();
                return false;
            }
            first = false;
            painter.save();
            painter.translate(-origin);
            paintPage(painter, i, pxPerMm);
            painter.restore();
        }
    }
    return painter.end();
}

static bool endsLikeAPdf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16)
        return false;
    f.seek(f.size() - 16);
    return f.read(16).trimmed().endsWith("%%EOF");
}

bool ReportDocument::writePdf(const QString& path, QString* error) const
{
    ReplacingFile file(path);
    if (!file.isValid()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    errno = 0;
    bool printed = false;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file.tempPath());
        printer.setPageLayout(pageLayout());
        printer.setCreator(QStringLiteral("dispatch"));
        printed = print(printer);
    }
    // The PDF writer does not report failed writes (a full disk): a complete file ends in "%%EOF".
    const int why = errno;
    if (!printed || !endsLikeAPdf(file.tempPath())) {
        if (error)
            *error = QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(path)
                + (why != 0 ? QStringLiteral("\n") + qt_error_string(why) : QString());
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
