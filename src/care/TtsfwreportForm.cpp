/*
 * Describes the printed list of special services: title, period and print time, columns, a total
 * and a record count. The fields come from the same rows as the statistics window, but caregiver
 * number and payment data are left out.
 */
#include "TtsfwreportForm.h"

ReportLayout TtsfwreportForm::layout(const QDate& from, const QDate& to, const QDateTime& printedAt)
{
    ReportLayout l;
    l.title = QStringLiteral("客户特殊服务报表");
    l.titleLines = { { reporttext::period(QStringLiteral("统计日期："), from, to), {},
        reporttext::printTime(printedAt) } };
    // Heading and field name are separate: 说    明 is spaced for print, while the field stays 说明.
    // The widths add up to 190, so widening one column means narrowing another to keep the total.
    // 金额 is the one column that is summed.
    l.columns = {
        { QStringLiteral("服务日期"), QStringLiteral("服务日期"), 21, Qt::AlignLeft, ReportFormat::Date },
        { QStringLiteral("客户姓名"), QStringLiteral("客户"), 20 },
        { QStringLiteral("状态"), QStringLiteral("状态"), 14 },
        { QStringLiteral("服务项目"), QStringLiteral("服务项目"), 25 },
        ReportColumn(QStringLiteral("金额"), QStringLiteral("金额"), 22, Qt::AlignRight, ReportFormat::Money)
            .summed(QStringLiteral("金额合计：")),
        { QStringLiteral("说    明"), QStringLiteral("说明"), 47 },
        { QStringLiteral("操作员"), QStringLiteral("操作员"), 20 },
        { QStringLiteral("操作日期"), QStringLiteral("操作日期"), 21, Qt::AlignLeft, ReportFormat::Date },
    };
    l.countLabel = QStringLiteral("记录数：");
    return l;
}
