#pragma once
#include <QString>
#include <QVector>

class DataGrid;
class Messages;
class Query;
class QWidget;

// One column of an exported list: the field of the query and the heading written above it.
struct ExportColumn {
    QString field;
    QString heading; // the field name when empty
    // How values are written. Auto: whole numbers and amounts as numbers (amounts with two
    // decimals, as the grids show them), stored dates and date-times as dates, the rest as text.
    enum Kind { Auto, Text, Number, Money, Date, DateTime } kind = Auto;
};

// The exporter behind every "导出" button: the rows a query shows (after its filter) and the given
// columns, with a heading row, to a workbook (.xlsx) or a UTF-8 text file (.csv). The file is
// written under a temporary name and put in place only when complete.
namespace exporter {

enum class Format { Xlsx, Csv };

// ".csv" asks for text, any other name for a workbook.
Format formatFor(const QString& path);

// Writes the file; on failure returns false with the reason in error, and no file is left behind.
bool exportList(
    const Query& query, const QVector<ExportColumn>& columns, const QString& path, QString* error = nullptr);
bool exportList(const Query& query, const QVector<ExportColumn>& columns, const QString& path, Format format,
    QString* error = nullptr);

// Asks for the file name (workbook first, text file as second choice) and writes it; failures are
// shown through the messages. Returns the path written, empty when cancelled or failed.
QString exportListAs(const Query& query, const QVector<ExportColumn>& columns, Messages& messages,
    QWidget* parent = nullptr, const QString& suggestedName = QString());

// The columns a grid shows, in the order shown, headed by their titles; amounts and texts as the
// grid's column layout says.
QVector<ExportColumn> columnsOf(const DataGrid& grid);
// The "导出" button of a list window: the grid's rows and visible columns, through the save dialog.
QString exportGridAs(const DataGrid& grid, Messages& messages, QWidget* parent = nullptr,
    const QString& suggestedName = QString());

// A text cell as written to CSV: quoted when needed, and a leading = + - @ (or tab / carriage
// return) neutralised with an apostrophe so spreadsheet programs do not run it as a formula.
QString csvText(const QString& text);

} // namespace exporter
