/*
 * Describes the printed leave report: title, a header line with period and print time, and the
 * columns with their widths. No records are read here.
 */
#include "TygqjreportForm.h"

ReportLayout TygqjreportForm::layout(const QDate& from, const QDate& to, const QDateTime& printedAt)
{
    ReportLayout l;
    l.title = QStringLiteral("员工请假报表");
    l.titleLines = { { reporttext::period(QStringLiteral("统计日期："), from, to), {},
        reporttext::printTime(printedAt) } };
    const auto d = ReportFormat::Date;
    // Both dates share the date format and are left-aligned. The six widths add up to 190, so
    // widening one column means taking the space from another to keep that total.
    l.columns = {
        { QStringLiteral("员工姓名"), QStringLiteral("员工姓名"), 24 },
        { QStringLiteral("请假日期"), QStringLiteral("请假日期"), 24, Qt::AlignLeft, d },
        { QStringLiteral("销假日期"), QStringLiteral("销假日期"), 24, Qt::AlignLeft, d },
        { QStringLiteral("请假事由"), QStringLiteral("请假事由"), 34 },
        { QStringLiteral("说    明"), QStringLiteral("说明"), 60 },
        { QStringLiteral("操作员"), QStringLiteral("操作员"), 24 },
    };
    l.countColumn = -1;
    return l;
}
