#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <Qt>

class Query;

// How a cell value is written in a report.
enum class ReportFormat {
    Text, // as stored
    Integer, // rounded to a whole number
    Money, // two decimals, "80.00"
    Number, // as many decimals as needed, "2.5"
    Date, // "yyyy-MM-dd" (the date part of a stored date or date-time)
    DateTime, // "yyyy-MM-dd HH:mm"
};

struct ReportColumn {
    ReportColumn(QString heading, QString field, double widthMm, Qt::Alignment alignment = Qt::AlignLeft,
        ReportFormat format = ReportFormat::Text)
        : heading(std::move(heading))
        , field(std::move(field))
        , widthMm(widthMm)
        , alignment(alignment)
        , format(format)
    {
    }
    // The summary cell holds the sum of the column over all rows, after the prefix ("缴费汇总：").
    ReportColumn& summed(const QString& prefix = {})
    {
        total = true;
        totalPrefix = prefix;
        return *this;
    }
    // The summary cell's dashes when the column has no total.
    ReportColumn& dashed(const QString& text)
    {
        dashes = text;
        return *this;
    }

    QString heading;
    QString field; // column of the source
    double widthMm;
    Qt::Alignment alignment; // horizontal alignment of the detail cells
    ReportFormat format;
    bool total = false;
    QString totalPrefix;
    QString dashes = QStringLiteral("--------");
};

// One line of texts: left-aligned, centred and right-aligned parts, each optional.
struct ReportTextLine {
    ReportTextLine(QString left = {}, QString centre = {}, QString right = {})
        : left(std::move(left))
        , centre(std::move(centre))
        , right(std::move(right))
    {
    }
    QString left;
    QString centre;
    QString right;
};

// A banded report: title band (first page only), column header band (every page), one detail
// band per row, summary band after the last row. Measures are millimetres on an A4 page, portrait
// unless the layout turns it.
struct ReportLayout {
    QString title;
    QVector<ReportTextLine> titleLines; // under the title: period, print time and the like
    QVector<ReportColumn> columns;
    QString countLabel = QStringLiteral("记录数："); // followed by the number of rows
    int countColumn = 0; // summary cell holding the count; -1 puts it on a line of its own
    QVector<ReportTextLine> summaryLines; // further lines under the summary row

    bool landscape = false; // A4 turned, for lists too wide for the upright page

    double leftMarginMm = 10;
    double rightMarginMm = 10;
    double topMarginMm = 10;
    double bottomMarginMm = 10;

    QString fontFamily = QStringLiteral("Noto Sans CJK SC");
    double titlePointSize = 16;
    double textPointSize = 9;
    double titleHeightMm = 11;
    double textLineHeightMm = 6;
    double headerHeightMm = 7;
    double rowHeightMm = 6;

    int columnIndex(const QString& field) const;
    double pageWidthMm() const { return landscape ? 297.0 : 210.0; }
    double pageHeightMm() const { return landscape ? 210.0 : 297.0; }
};

// The rows a report prints, copied from its source so that the rendered report stays as it
// was when the source is filtered or reopened later.
struct ReportTable {
    QStringList fields;
    QVector<QVector<QVariant>> rows;

    int fieldIndex(const QString& name) const;
    // The rows of an open query that pass its filter; only the named fields (all when empty).
    static ReportTable fromQuery(const Query& query, const QStringList& fields = {});
};

// Run-time texts shared by the layouts.
namespace reporttext {
// "统计日期：2024-01-01 至 2024-01-31" for the period a list was narrowed to. With one bound only
// "统计日期：2024-01-01 起" or "统计日期：至 2024-01-31"; without either, nothing (an empty text).
// An invalid or empty date is no bound.
QString period(const QString& label, const QDate& from, const QDate& to);
QString period(const QString& label, const QString& from, const QString& to);
// "打印时间：2024-01-31 09:05", or with ":00" appended when withZeroSeconds.
QString printTime(const QDateTime& now, bool withZeroSeconds = false);
// A cell value as the format writes it; null values give an empty text.
QString cell(const QVariant& value, ReportFormat format);
} // namespace reporttext
