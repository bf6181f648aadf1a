/*
 * Describes the printed payment statistics: nine columns under a title line that carries the
 * period and the print time, with totals for the days, the amount due and the amount received, and
 * a label for the record count.
 */
#include "TkhjftjreportForm.h"

ReportLayout TkhjftjreportForm::layout(const QDate& from, const QDate& to, const QDateTime& printedAt)
{
    ReportLayout l;
    l.title = QStringLiteral("客户缴费统计报表");
    l.titleLines = { { reporttext::period(QStringLiteral("统计日期："), from, to), {},
        reporttext::printTime(printedAt) } };
    const auto right = Qt::AlignRight;
    // The daily fee is a rate, so it gets no total; a column's two names may differ, as 客户姓名 and
    // 客户 do.
    l.columns = {
        { QStringLiteral("缴费单号"), QStringLiteral("缴费单号"), 22 },
        { QStringLiteral("收款日期"), QStringLiteral("收款日期"), 28, Qt::AlignLeft, ReportFormat::DateTime },
        { QStringLiteral("客户姓名"), QStringLiteral("客户"), 20 },
        { QStringLiteral("日费用"), QStringLiteral("日费用"), 17, right, ReportFormat::Money },
        ReportColumn(QStringLiteral("缴费天数"), QStringLiteral("缴费天数"), 16, right, ReportFormat::Integer)
            .summed(),
        ReportColumn(QStringLiteral("应收金额"), QStringLiteral("应收金额"), 22, right, ReportFormat::Money)
            .summed(),
        ReportColumn(QStringLiteral("实收金额"), QStringLiteral("实收金额"), 22, right, ReportFormat::Money)
            .summed(),
        { QStringLiteral("收款方式"), QStringLiteral("收款方式"), 17 },
        { QStringLiteral("收款人"), QStringLiteral("收款人"), 22 },
    };
    l.countLabel = QStringLiteral("记录：");
    return l;
}
