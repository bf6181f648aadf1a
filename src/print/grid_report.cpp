#include "grid_report.h"
#include "TQorinPreview.h"
#include "db/query.h"
#include "exporter.h"
#include "report_measure.h"
#include "ui/grid.h"
#include "ui/messages.h"

namespace gridreport {

ReportLayout layout(const DataGrid& grid, const QString& title, const QVector<ReportTextLine>& titleLines)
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
        int w = 80;
        for (const GridColumn& g : grid.columns())
            if (g.field == f)
                w = g.width;
        widths.append(std::max(w, 20));
        pixels += widths.last();
    }
    const double room = reportpage::A4WidthMm - l.leftMarginMm - l.rightMarginMm;
    for (int i = 0; i < fields.size(); ++i) {
        ReportColumn c(grid.model()->headerData(q->fieldIndex(fields[i]), Qt::Horizontal).toString(),
            fields[i], room * widths[i] / pixels);
        for (const GridColumn& g : grid.columns())
            if (g.field == fields[i] && g.format == GridColumn::Money) {
                c.alignment = Qt::AlignRight;
                c.format = ReportFormat::Money;
                c.summed();
            }
        l.columns.append(c);
    }
    return l;
}

TQorinPreview* print(const DataGrid& grid, Messages& messages, const QString& title,
    const QVector<ReportTextLine>& titleLines, QWidget* parent)
{
    const Query* q = grid.query();
    if (!q || !q->isOpen())
        return nullptr;
    return TQorinPreview::open(
        layout(grid, title, titleLines), *q, messages, parent ? parent : grid.window());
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
