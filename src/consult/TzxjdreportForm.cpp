/*
 * Describes the consultation report as data: a title, eleven columns and the caption of the record
 * count. A column gives its heading, the field it reads and its width, so the heading 客户姓名 takes
 * its text from the field 姓名.
 */
#include "TzxjdreportForm.h"

ReportLayout TzxjdreportForm::layout()
{
    ReportLayout l;
    l.title = QStringLiteral("咨询接待报表");
    const auto right = Qt::AlignRight;
    // The widths add up to 190; widening one column widens the row unless another gives way.
    l.columns = {
        { QStringLiteral("状态"), QStringLiteral("状态"), 10 },
        { QStringLiteral("咨询日期"), QStringLiteral("咨询日期"), 20, Qt::AlignLeft, ReportFormat::Date },
        { QStringLiteral("客户姓名"), QStringLiteral("姓名"), 16 },
        // Narrow columns take the short dashes, which fit their box.
        ReportColumn(QStringLiteral("性别"), QStringLiteral("性别"), 9).dashed(QStringLiteral("----")),
        ReportColumn(QStringLiteral("年龄"), QStringLiteral("年龄"), 9, right, ReportFormat::Integer)
            .dashed(QStringLiteral("----")),
        { QStringLiteral("联系电话"), QStringLiteral("联系电话"), 23 },
        { QStringLiteral("自理情况"), QStringLiteral("自理情况"), 15 },
        { QStringLiteral("护理地点"), QStringLiteral("护理地点"), 35 },
        { QStringLiteral("用工类别"), QStringLiteral("用工类别"), 18 },
        { QStringLiteral("性别要求"), QStringLiteral("性别要求"), 15 },
        { QStringLiteral("计划用工"), QStringLiteral("计划用工"), 20, Qt::AlignLeft, ReportFormat::Date },
    };
    l.countLabel = QStringLiteral("记录数：");
    return l;
}
