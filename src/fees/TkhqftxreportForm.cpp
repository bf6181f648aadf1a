/*
 * Describes the printed arrears reminder: six columns without totals, the print time and a label
 * for the record count.
 */
#include "TkhqftxreportForm.h"

ReportLayout TkhqftxreportForm::layout(const QDateTime& printedAt)
{
    ReportLayout l;
    l.title = QStringLiteral("客户欠费提醒");
    // The first two cells stay empty so that the print time takes the third place.
    l.titleLines = { { {}, {}, reporttext::printTime(printedAt) } };
    // The loop below starts at 1 and so leaves the first column's summary cell alone.
    l.columns = {
        { QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), 28 },
        { QStringLiteral("联系电话"), QStringLiteral("联系电话"), 32 },
        { QStringLiteral("护理员"), QStringLiteral("护理员"), 28 },
        { QStringLiteral("护理地点"), QStringLiteral("护理地点"), 40 },
        { QStringLiteral("科室"), QStringLiteral("科室"), 26 },
        { QStringLiteral("提醒日期"), QStringLiteral("提醒日期"), 26, Qt::AlignLeft, ReportFormat::Date },
    };
    // Only the count is summed up; the other cells of the summary stay blank.
    for (int c = 1; c < l.columns.size(); ++c)
        l.columns[c].dashed({});
    l.countLabel = QStringLiteral("记录数：");
    return l;
}
