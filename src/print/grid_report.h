#pragma once
#include "report_layout.h"
#include <optional>

class DataGrid;
class Messages;
class QWidget;
class TQorinPreview;

// The report of a list that has no layout of its own: the title and texts given, the columns the
// grid shows in the order shown with its headings, their widths in the proportions of the grid
// filling the page (each column as wide as its texts, long texts wrapping, the page turned when
// the columns need it). Summed: the fields of `summed` when given (the window's totals line sums the
// same), else the amount columns.
namespace gridreport {

ReportLayout layout(const DataGrid& grid, const QString& title,
    const QVector<ReportTextLine>& titleLines = {}, const std::optional<QStringList>& summed = std::nullopt);

// "打印" of such a list: previews the rows the grid shows. Null when the grid has no open query.
TQorinPreview* print(const DataGrid& grid, Messages& messages, const QString& title,
    const QVector<ReportTextLine>& titleLines = {}, QWidget* parent = nullptr,
    const std::optional<QStringList>& summed = std::nullopt);

// "导出" of such a list: the rows and columns the grid shows, asking for the file when `path` is
// empty. Failures are shown through the messages.
bool exportRows(const DataGrid& grid, Messages& messages, const QString& suggestedName,
    const QString& path = QString(), QWidget* parent = nullptr);

} // namespace gridreport
