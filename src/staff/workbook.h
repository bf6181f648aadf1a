#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

// Reads the worksheet "sheet1" of a workbook (.xls, .xlsx) or the rows of a .csv file as texts, the
// way a spreadsheet shows them: whole numbers without ".0", dates as yyyy-MM-dd. Damaged, truncated
// or hostile files give an error text, never a crash.
namespace workbook {

// Row 1 first; each row holds its cells from column 1, up to the last cell with a value.
using Rows = QVector<QStringList>;

struct Sheet {
    Rows rows;
    QString error; // empty when the sheet was read
    bool ok() const { return error.isEmpty(); }
};

// More rows than a worksheet can hold are refused rather than read.
constexpr int kMaxRows = 1048576;

Sheet readFile(const QString& path); // by the file's extension
Sheet readXls(const QString& path);
Sheet readXlsx(const QByteArray& data);
Sheet readCsv(const QByteArray& data);

// A number as a spreadsheet shows it: "13800138000", "2.5".
QString numberText(double v);
// A serial day number of the 1900 date system (or 1904 when asked) as yyyy-MM-dd.
QString serialDateText(double serial, bool date1904 = false);
// A date as a sheet shows it or a person writes it: yyyy-M-d, yyyy/M/d or yyyy.M.d (a time of day
// may follow), yyyy年M月d日, yyyyMMdd. Invalid when the text is none of them or names no real day.
QDate dateFromText(const QString& text);

} // namespace workbook
