/*
 * Describes the printed margin report: title, period, print time and columns. No rows are read
 * here; each column names the field its values come from, and the result is built anew on each
 * call.
 */
#include "MarginReport.h"

ReportLayout MarginReport::layout(const QDate& from, const QDate& to, const QDateTime& printedAt)
{
    ReportLayout l;
    l.title = QStringLiteral("毛利统计报表");
    l.landscape = true; // twelve columns
    l.titleLines = { { reporttext::period(QStringLiteral("统计日期："), from, to), {},
        reporttext::printTime(printedAt) } };
    // Gives the amount columns one alignment and format.
    const auto money = [](const char* heading, const char* field, double width) {
        return ReportColumn(
            QString::fromUtf8(heading), QString::fromUtf8(field), width, Qt::AlignRight, ReportFormat::Money);
    };
    // The field names must match the column names of the list's statement. The rate is not summed,
    // since percentages of single contracts do not add up.
    l.columns = {
        { QStringLiteral("合同号"), QStringLiteral("合同号"), 15 },
        { QStringLiteral("客户姓名"), QStringLiteral("客户姓名"), 18 },
        { QStringLiteral("用工类别"), QStringLiteral("用工类别"), 26 },
        { QStringLiteral("护理员"), QStringLiteral("护理员"), 34 },
        ReportColumn(
            QStringLiteral("天数"), QStringLiteral("天数"), 10, Qt::AlignRight, ReportFormat::Integer)
            .summed(),
        money("护理费", "护理费", 20).summed(),
        money("管理费", "管理费", 18).summed(),
        money("特殊服务", "特殊服务", 18).summed(),
        money("费用合计", "费用合计", 21).summed(QStringLiteral("合计：")),
        money("护工工资", "护工工资", 21).summed(),
        money("毛利", "毛利", 21).summed(),
        money("毛利率", "毛利率", 16),
    };
    l.countLabel = QStringLiteral("记录数：");
    return l;
}
