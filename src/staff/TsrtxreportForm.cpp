/*
 * Describes the birthday report as data: title, columns with their fields and widths, and the left
 * margin.
 */
#include "TsrtxreportForm.h"

// Month 3 gives the title 3月份生日提醒. The age column alone is right-aligned and formatted as an
// integer.
ReportLayout TsrtxreportForm::layout(int month)
{
    ReportLayout l;
    l.title = QString::number(month) + QStringLiteral("月份生日提醒");
    const auto right = Qt::AlignRight;
    l.columns = {
        { QStringLiteral("类型"), QStringLiteral("类型"), 30 },
        { QStringLiteral("姓名"), QStringLiteral("姓名"), 40 },
        { QStringLiteral("性别"), QStringLiteral("性别"), 30 },
        { QStringLiteral("年龄"), QStringLiteral("年龄"), 30, right, ReportFormat::Integer },
        { QStringLiteral("生日"), QStringLiteral("生日"), 40 },
    };
    l.leftMarginMm = 15;
    l.countColumn = -1;
    return l;
}
