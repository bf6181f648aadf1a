#include "report_document.h"
#include "db/query.h"
#include "db/values.h"
#include "replacing_file.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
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
    }

    double widthMm(const QString& text) const
    {
        double px = 0;
        for (const QChar ch : text) {
            if (ch.isSurrogate())
                return m_metrics->horizontalAdvance(text) * m_mmPerPx;
            auto it = m_advance.constFind(ch.unicode());
            if (it == m_advance.constEnd())
                it = m_advance.insert(ch.unicode(), m_metrics->horizontalAdvance(ch));
            px += *it;
        }
        return px * m_mmPerPx;
    }

    // The text shortened with "…" when it is wider than the room.
    QString fit(const QString& text, double roomMm) const
    {
        if (widthMm(text) <= roomMm)
            return text;
        return m_metrics->elidedText(text, Qt::ElideRight, roomMm / m_mmPerPx);
    }

    // Baseline of a line of text centred in a band from top to bottom.
    double baselineMm(double top, double bottom) const { return (top + bottom + m_ascent - m_descent) / 2; }

private:
    QFont m_font;
    std::optional<QFontMetricsF> m_metrics;
    mutable QHash<char16_t, double> m_advance;
    double m_mmPerPx = 0;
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
    return m_layout.rowHeightMm + lines * m_layout.textLineHeightMm;
}

void ReportDocument::paginate()
{
    const double bottom = A4HeightMm - m_layout.bottomMarginMm + Epsilon;
    const int n = rowCount();
    int row = 0;
    for (;;) {
        Span s { row, 0, m_spans.isEmpty(), false };
        double y = m_layout.topMarginMm + (s.title ? titleBandHeight() : 0) + m_layout.headerHeightMm;
        int capacity = int(std::floor((bottom - y) / m_layout.rowHeightMm));
        if (capacity < 1 && row < n)
            capacity = 1; // a page always moves on, however odd the measures
        s.rows = std::min(std::max(capacity, 0), n - row);
        row += s.rows;
        y += s.rows * m_layout.rowHeightMm;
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
    const Measure& headingFit = measure(Style::Heading);
    const Measure& cellFit = measure(Style::Cell);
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
    auto cellRect = [&](int c, double top, double h) {
        return QRectF(xs[c] + CellPaddingMm, top, xs[c + 1] - xs[c] - 2 * CellPaddingMm, h);
    };

    const double tableTop = y;
    QVector<double> ys { y };
    for (int c = 0; c < l.columns.size(); ++c) {
        const QRectF r = cellRect(c, y, l.headerHeightMm);
        p.items.append(
            { r, headingFit.fit(l.columns[c].heading, r.width()), Qt::AlignCenter, Style::Heading, line });
    }
    ++line;
    y += l.headerHeightMm;
    ys.append(y);

    for (int i = s.firstRow; i < s.firstRow + s.rows; ++i) {
        const auto& row = m_table.rows[i];
        for (int c = 0; c < l.columns.size(); ++c) {
            const ReportColumn& col = l.columns[c];
            const int f = m_fieldIndex[c];
            const QRectF r = cellRect(c, y, l.rowHeightMm);
            const QString text = f >= 0 ? reporttext::cell(row[f], col.format) : QString();
            p.items.append(
                { r, cellFit.fit(text, r.width()), col.alignment | Qt::AlignVCenter, Style::Cell, line });
        }
        ++line;
        y += l.rowHeightMm;
        ys.append(y);
    }

    if (s.summary) {
        // Summary cells are not shortened: the count may run on into the next cell.
        for (int c = 0; c < l.columns.size(); ++c) {
            const ReportColumn& col = l.columns[c];
            const QRectF r = cellRect(c, y, l.rowHeightMm);
            if (c == l.countColumn)
                p.items.append({ r, countText(), Qt::AlignLeft | Qt::AlignVCenter, Style::Summary, line });
            else if (col.total)
                p.items.append({ r, totalText(c), col.alignment | Qt::AlignVCenter, Style::Summary, line });
            else
                p.items.append({ r, col.dashes, Qt::AlignCenter, Style::Summary, line });
        }
        ++line;
        y += l.rowHeightMm;
        ys.append(y);
        if (l.countColumn < 0)
            textLine({ countText(), {}, {} }, Style::Text);
        for (const auto& t : l.summaryLines)
            textLine(t, Style::Text);
    }

    const double tableBottom = ys.last();
    for (double ry : ys)
        p.rulesMm.append(QLineF(xs.first(), ry, xs.last(), ry));
    for (double rx : xs)
        p.rulesMm.append(QLineF(rx, tableTop, rx, tableBottom));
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
        if (it.line != current) {
            out.append(it.text);
            current = it.line;
        } else {
            out.last() += QStringLiteral(" | ") + it.text;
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
        double x = r.left();
        if (it.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
            const double free = r.width() - m->widthMm(it.text);
            x += it.alignment & Qt::AlignRight ? free : free / 2;
        }
        painter.drawText(QPointF(x * pxPerMm, m->baselineMm(r.top(), r.bottom()) * pxPerMm), it.text);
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

bool ReportDocument::writePdf(const QString& path, QString* error) const
{
    ReplacingFile file(path);
    if (!file.isValid()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file.tempPath());
        printer.setPageLayout(pageLayout());
        printer.setCreator(QStringLiteral("dispatch"));
        if (!print(printer)) {
            if (error)
                *error = QStringLiteral("无法写入文件：") + path;
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
