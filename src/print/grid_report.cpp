#include "grid_report.h"
#include "TQorinPreview.h"
#include "db/query.h"
#include "exporter.h"
#include "report_measure.h"
#include "ui/grid.h"
#include "ui/messages.h"
#include <numeric>

namespace {

constexpr int SampledRows = 300; // rows measured for the widths of the columns
constexpr double LongTextMm = 30; // a column of Chinese text wider than this may wrap

// How a column is printed, from the grid's format and its first value that is not null: amounts
// and other decimals with two decimals, whole numbers on the right, stored date-times to the minute.
ReportColumn columnOf(const DataGrid& grid, const Query& q, const QString& field, bool summed)
{
    const int index = q.fieldIndex(field);
    ReportColumn c(grid.model()->headerData(index, Qt::Horizontal).toString(), field, 20);
    QVariant first;
    for (int r = 0; r < q.recordCount() && index >= 0 && first.isNull(); ++r)
        first = q.value(r, index);
    bool money = first.typeId() == QMetaType::Double;
    for (const GridColumn& g : grid.columns())
        if (g.field == field && g.format == GridColumn::Money)
            money = true;
    if (money) {
        c.alignment = Qt::AlignRight;
        c.format = ReportFormat::Money;
    } else if (first.typeId() == QMetaType::LongLong || first.typeId() == QMetaType::Int) {
        c.alignment = Qt::AlignRight;
        c.format = ReportFormat::Integer;
    } else if (const QString t = first.toString(); t.size() == 19 && t.at(4) == QLatin1Char('-')
               && t.at(10) == QLatin1Char(' ') && t.at(13) == QLatin1Char(':')) {
        c.format = ReportFormat::DateTime;
    }
    if (summed)
        c.summed();
    return c;
}

bool hasChinese(const QString& t)
{
    for (const QChar ch : t)
        if (ch.unicode() >= 0x3000)
            return true;
    return false;
}

} // namespace

namespace gridreport {

ReportLayout layout(const DataGrid& grid, const QString& title, const QVector<ReportTextLine>& titleLines,
    const std::optional<QStringList>& summed)
{
    ReportLayout l;
    l.title = title;
    l.titleLines = titleLines;
    const Query* q = grid.query();
    if (!q)
        return l;
    const QStringList fields = grid.visibleFields();
    QVector<double> pixels;
    for (const QString& f : fields) {
        bool sum = false;
        if (summed)
            sum = summed->contains(f);
        else
            for (const GridColumn& g : grid.columns())
                sum = sum || (g.field == f && g.format == GridColumn::Money);
        l.columns.append(columnOf(grid, *q, f, sum));
        // The width the column has on the screen (the operator may have changed it), else its own.
        int w = grid.columnWidth(q->fieldIndex(f));
        if (w <= 0) {
            w = 80;
            for (const GridColumn& g : grid.columns())
                if (g.field == f)
                    w = g.width;
        }
        pixels.append(std::max(w, 20));
    }

    // Each column as wide as its widest text (of the rows measured), so that numbers, dates and
    // names stay on one line; a long Chinese text (an address, a note) wraps in what is left over.
    // A heading may take two lines. A list too wide for the upright page turns it.
    const ReportDocument probe(l, ReportTable {});
    const double pad = 2 * reportpage::CellPaddingMm + 0.5;
    const int n = int(l.columns.size());
    QVector<double> least(n), natural(n), heading(n);
    QVector<bool> wraps(n, false);
    const int sampled = std::min(q->recordCount(), SampledRows);
    for (int i = 0; i < n; ++i) {
        const ReportColumn& c = l.columns[i];
        const int index = q->fieldIndex(c.field);
        heading[i] = probe.textWidthMm(ReportDocument::Style::Heading, c.heading) + pad;
        double widest = 0;
        bool chinese = false;
        for (int r = 0; r < sampled; ++r) {
            const QString text = reporttext::cell(q->value(r, index), c.format);
            widest = std::max(widest, probe.textWidthMm(ReportDocument::Style::Cell, text));
            chinese = chinese || hasChinese(text);
        }
        natural[i] = std::max(widest + pad, heading[i] / 2 + pad);
        wraps[i] = chinese && natural[i] > LongTextMm;
        least[i] = wraps[i] ? std::max(LongTextMm, heading[i] / 2 + pad) : natural[i];
    }
    const double sumLeast = std::accumulate(least.begin(), least.end(), 0.0);
    l.landscape = sumLeast > l.pageWidthMm() - l.leftMarginMm - l.rightMarginMm;
    const double room = l.pageWidthMm() - l.leftMarginMm - l.rightMarginMm;
    QVector<double> widths = least;
    double left = room - sumLeast;
    if (left < 0) {
        // Wider than even the turned page: every column in the proportions of the grid.
        const double all = std::accumulate(pixels.begin(), pixels.end(), 0.0);
        for (int i = 0; i < n; ++i)
            widths[i] = room * pixels[i] / all;
        left = 0;
    }
    // What is left goes first to the long texts, up to their length.
    double wanting = 0;
    for (int i = 0; i < n; ++i)
        if (wraps[i])
            wanting += std::max(0.0, natural[i] - widths[i]);
    if (wanting > 0) {
        const double share = std::min(1.0, left / wanting);
        for (int i = 0; i < n; ++i)
            if (wraps[i]) {
                const double more = std::max(0.0, natural[i] - widths[i]) * share;
                widths[i] += more;
                left -= more;
            }
    }
    // Then headings on one line, and the rest in the proportions of the grid.
    for (int i = 0; i < n && left > 0; ++i)
        if (heading[i] > widths[i]) {
            const double more = std::min(left, heading[i] - widths[i]);
            widths[i] += more;
            left -= more;
        }
    const double all = std::accumulate(pixels.begin(), pixels.end(), 0.0);
    for (int i = 0; i < n; ++i)
        l.columns[i].widthMm = widths[i] + std::max(0.0, left) * pixels[i] / all;
    return l;
}

TQorinPreview* print(const DataGrid& grid, Messages& messages, const QString& title,
    const QVector<ReportTextLine>& titleLines, QWidget* parent, const std::optional<QStringList>& summed)
{
    const Query* q = grid.query();
    if (!q || !q->isOpen())
        return nullptr;
    return TQorinPreview::open(
        layout(grid, title, titleLines, summed), *q, messages, parent ? parent : grid.window());
}

bool exportRows(const DataGrid& grid, Messages& messages, const QString& suggestedName, const QString& path,
    QWidget* parent)
{
    const Query* q = grid.query();
    if (!q || !q->isOpen())
        return false;
    QWidget* owner = parent ? parent : grid.window();
    if (path.isEmpty())
        return !exporter::exportGridAs(grid, messages, owner, suggestedName).isEmpty();
    QString error;
    if (!exporter::exportList(*q, exporter::columnsOf(grid), path, &error)) {
        messages.error(error, owner);
        return false;
    }
    return true;
}

} // namespace gridreport
