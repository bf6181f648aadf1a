#include "TzxjdreportForm.h"

ReportLayout TzxjdreportForm::layout()
{
    ReportLayout l;
    l.title = QStringLiteral("咨询接待报表");
    const auto right = Qt::AlignRight;
    l.columns = {
        { QStringLiteral("状态"), QStringLiteral("状态"), 12 },
        { QStringLiteral("咨询日期"), QStringLiteral("咨询日期"), 21, Qt::AlignLeft, ReportFormat::Date },
        { QStringLiteral("客户姓名"), QStringLiteral("姓名"), 18 },
        // Narrow columns take the short dashes, which fit their box.
        ReportColumn(QStringLiteral("性别"), QStringLiteral("性别"), 10).dashed(QStringLiteral("----")),
        ReportColumn(QStringLiteral("年龄"), QStringLiteral("年龄"), 10, right, ReportFormat::Integer)
            .dashed(QStringLiteral("----")),
        { QStringLiteral("联系电话"), QStringLiteral("联系电话"), 24 },
        { QStringLiteral("自理情况"), QStringLiteral("自理情况"), 17 },
        { QStringLiteral("护理地点"), QStringLiteral("护理地点"), 25 },
        { QStringLiteral("用工类别"), QStringLiteral("用工类别"), 17 },
        { QStringLiteral("性别要求"), QStringLiteral("性别要求"), 15 },
        { QStringLiteral("计划用工"), QStringLiteral("计划用工"), 21, Qt::AlignLeft, ReportFormat::Date },
    };
    l.countLabel = QStringLiteral("记录数：");
    return l;
}
