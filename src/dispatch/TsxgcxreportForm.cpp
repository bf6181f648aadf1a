/*
 * Builds the page description of the on/off-work report: title lines, ten columns with widths,
 * formats and sums, and margins. It touches neither the list nor the database; the caller passes
 * in the period and the print time.
 */
#include "TsxgcxreportForm.h"

ReportLayout TsxgcxreportForm::layout(
    const QDate& startFrom, const QDate& startTo, const QDateTime& printedAt)
{
    ReportLayout l;
    l.title = QStringLiteral("上下工统计报表");
    l.titleLines = { { reporttext::period(QStringLiteral("上工日期："), startFrom, startTo), {},
        reporttext::printTime(printedAt) } };
    // Where the two texts of a column differ, the first is the heading and the second the field
    // name: 天数 heads the field 缴费天数.
    const auto right = Qt::AlignRight;
    // The address takes the room the other columns leave: a city address fits on two lines.
    l.columns = {
        { QStringLiteral("护工姓名"), QStringLiteral("护工姓名"), 15 },
        { QStringLiteral("护工电话"), QStringLiteral("护工电话"), 22 },
        { QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), 15 },
        { QStringLiteral("联系电话"), QStringLiteral("联系电话"), 22 },
        { QStringLiteral("日护理费"), QStringLiteral("日护理费"), 15, right, ReportFormat::Money },
        ReportColumn(QStringLiteral("天数"), QStringLiteral("缴费天数"), 11, right, ReportFormat::Integer)
            .summed(),
        ReportColumn(QStringLiteral("共缴费用"), QStringLiteral("共缴费用"), 19, right, ReportFormat::Money)
            .summed(),
        ReportColumn(QStringLiteral("管理费"), QStringLiteral("管理费"), 16, right, ReportFormat::Money)
            .summed(),
        { QStringLiteral("护理地点"), QStringLiteral("护理地点"), 36 },
        { QStringLiteral("上工日期"), QStringLiteral("上工日期"), 27, Qt::AlignLeft, ReportFormat::DateTime },
    };
    l.countLabel = QStringLiteral("记录：");
    // The column widths add up to 198, and with two margins of 6 that makes 210, the width of an
    // upright A4 sheet, so a wider column must take its room from another.
    l.leftMarginMm = 6;
    l.rightMarginMm = 6;
    return l;
}
