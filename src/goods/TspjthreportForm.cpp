/*
 * Builds the layout of the printed movement list; the direction changes the title alone, while
 * columns, sums and the count line are common to both.
 */
#include "TspjthreportForm.h"

ReportLayout TspjthreportForm::layout(
    bool stockIn, const QDate& from, const QDate& to, const QDateTime& printedAt)
{
    ReportLayout l;
    l.title = stockIn ? QStringLiteral("货品进库情况") : QStringLiteral("货品出库情况");
    // The empty entry in the middle holds its place, so that the print time stays third.
    l.titleLines = { { reporttext::period(QStringLiteral("统计日期："), from, to), {},
        reporttext::printTime(printedAt, true) } };
    const auto right = Qt::AlignRight;
    // Quantity and total are summed, while the unit price has dashes because adding prices means
    // nothing: 2 at 5.00 and 3 at 4.00 give quantity 5 and total 22.00.
    l.columns = {
        { QStringLiteral("开单日期"), QStringLiteral("开单日期"), 24, Qt::AlignLeft, ReportFormat::Date },
        ReportColumn(QStringLiteral("商品编号"), QStringLiteral("商品编号"), 20)
            .dashed(QStringLiteral("--------")),
        ReportColumn(QStringLiteral("商品名称"), QStringLiteral("商品名称"), 34)
            .dashed(QStringLiteral("--------")),
        ReportColumn(QStringLiteral("单位"), QStringLiteral("单位"), 12).dashed(QStringLiteral("----")),
        ReportColumn(QStringLiteral("数量"), QStringLiteral("数量"), 18, right, ReportFormat::Number)
            .summed(),
        ReportColumn(QStringLiteral("单价"), QStringLiteral("单价"), 18, right, ReportFormat::Money)
            .dashed(QStringLiteral("----")),
        ReportColumn(QStringLiteral("总金额"), QStringLiteral("总金额"), 24, right, ReportFormat::Money)
            .summed(),
        ReportColumn(QStringLiteral("备    注"), QStringLiteral("备注"), 40)
            .dashed(QStringLiteral("-----------------")),
    };
    l.countLabel = QStringLiteral("记录数：");
    return l;
}
