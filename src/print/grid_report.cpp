#include "grid_report.h"
#include "TQorinPreview.h"
#include "db/query.h"
#include "exporter.h"
#include "report_measure.h"
#include "ui/grid.h"
#include "ui/messages.h"

namespace {

// Whether the column holds decimal numbers, which the grid shows with two decimals: the first
// value that is not null tells.
bool holdsDecimals(const Query& q, int field)
{
    for (int r = 0; r < q.recordCount() && field >= 0; ++r)
        if (const QVariant v = q.value(r, field); !v.isNull())
            return v.typeId() == QMetaType::Double;
    return false;
}

} // namespace

namespace gridreport {

ReportLayout layout(
    const DataGrid& grid, const QString& title, const QVector<ReportTextLine>& titleLines, bool sumAmounts)
{
    ReportLayout l;
    l.title = title;
    l.titleLines = titleLines;
    const Query* q = grid.query();
    if (!q)
        return l;
    const QStringList fields = grid.visibleFields();
    double pixels = 0;
    QVector<int> widths;
    for (const QString& f : fields) {
        // The width the column has on the screen (the operator may have changed it), else its own.
        int w = grid.columnWidth(q->fieldIndex(f));
        if (w <= 0) {
            w = 80;
            for (const GridColumn& g : grid.columns())
                if (g.field == f)
                    w = g.width;
        }
        widths.append(std::max(w, 20));
        pixels += widths.last();
    }
    const double room = reportpage::A4WidthMm - l.leftMarginMm - l.rightMarginMm;
    for (int i = 0; i < fields.size(); ++i) {
        const int field = q->fieldIndex(fields[i]);
        ReportColumn c(
            grid.model()->headerData(field, Qt::Horizontal).toString(), fields[i], room * widths[i] / pixels);
        bool money = false;
        for (const GridColumn& g : grid.columns())
            if (g.field == fields[i] && g.format == GridColumn::Money)
                money = true;
        if (money) {
            c.alignment = Qt::AlignRight;
            c.format = ReportFormat::Money;
            if (sumAmounts)
                c.summed();
        } else if (holdsDecimals(*q, field)) {
            c.format = ReportFormat::Money; // as the grid shows them: two decimals
        }
        l.columns.append(c);
    }
    // Each column gets the room of its heading on one line, when the page has it, and shares out
    // the rest in the proportions of the grid.
    const ReportDocument probe(l, ReportTable {});
    QVector<double> least;
    double needed = 0;
    for (const ReportColumn& c : l.columns) {
        least.append(probe.textWidthMm(ReportDocument::Style::Heading, c.heading)
            + 2 * reportpage::CellPaddingMm + 0.5);
        needed += least.last();
    }
    if (needed < room)
        for (int i = 0; i < l.columns.size(); ++i)
            l.columns[i].widthMm = least[i] + (room - needed) * widths[i] / pixels;
    return l;
}

TQorinPreview* print(const DataGrid& grid, Messages& messages, const QString& title,
    const QVector<ReportTextLine>& titleLines, QWidget* parent, bool sumAmounts)
{
    const Query* q = grid.query();
    if (!q || !q->isOpen())
        return nullptr;
    return TQorinPreview::open(
        layout(grid, title, titleLines, sumAmounts), *q, messages, parent ? parent : grid.window());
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
