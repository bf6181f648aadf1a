/*
 * Builds the printed layout of the wage collection list: a title, a line with the period and print
 * time, and columns with sums for days and money.
 */
#include "TlqgztjreportForm.h"

ReportLayout TlqgztjreportForm::layout(const QDate& from, const QDate& to, const QDateTime& printedAt)
{
    ReportLayout l;
    l.title = QStringLiteral("护工发放工资统计表");
    l.titleLines = { { reporttext::period(QStringLiteral("发放日期："), from, to), {},
        reporttext::printTime(printedAt) } };
    l.countLabel = QStringLiteral("记录：");
    // The name is passed twice, so both texts of a money column are the same; each one made here
    // is right-aligned and summed.
    const auto money = [](const char* name, double width) {
        return ReportColumn { QString::fromUtf8(name), QString::fromUtf8(name), width, Qt::AlignRight,
            ReportFormat::Money }
            .summed();
    };
    // The widths add up to 190; a wider column needs a narrower one elsewhere to keep that total.
    // The screen list's split by channel, payer and remark are not printed.
    l.columns = {
        { QStringLiteral("发放日期"), QStringLiteral("发放日期"), 19, Qt::AlignLeft, ReportFormat::Date },
        { QStringLiteral("护工姓名"), QStringLiteral("护工姓名"), 16 },
        { QStringLiteral("上工日期"), QStringLiteral("上工日期"), 19, Qt::AlignLeft, ReportFormat::Date },
        { QStringLiteral("下工日期"), QStringLiteral("下工日期"), 19, Qt::AlignLeft, ReportFormat::Date },
        ReportColumn { QStringLiteral("上工天数"), QStringLiteral("上工天数"), 17, Qt::AlignRight,
            ReportFormat::Integer }
            .summed(),
        ReportColumn { QStringLiteral("合同号"), QStringLiteral("合同号"), 14 }.dashed(
            QStringLiteral("------")),
        ReportColumn { QStringLiteral("实际天数"), QStringLiteral("实际天数"), 17, Qt::AlignRight,
            ReportFormat::Integer }
            .summed(),
        money("应发工资", 19),
        money("借支", 16),
        money("加时费", 15),
        money("实发工资", 19),
    };
    return l;
}
