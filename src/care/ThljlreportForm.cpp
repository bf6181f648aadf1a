/*
 * Describes the printed list of care notes: title, period and print time, columns and a record
 * count. Each column pairs a printed heading with the query field it reads, as 客户姓名 does with 客户.
 */
#include "ThljlreportForm.h"

ReportLayout ThljlreportForm::layout(const QDate& from, const QDate& to, const QDateTime& printedAt)
{
    ReportLayout l;
    l.title = QStringLiteral("客户护理统计报表");
    // The empty middle entry keeps the period and the print time in the first and third places.
    l.titleLines = { { reporttext::period(QStringLiteral("统计日期："), from, to), {},
        reporttext::printTime(printedAt) } };
    // The two notes wrap inside their boxes.
    l.columns = {
        { QStringLiteral("日期"), QStringLiteral("日期"), 22, Qt::AlignLeft, ReportFormat::Date },
        { QStringLiteral("客户姓名"), QStringLiteral("客户"), 24 },
        { QStringLiteral("健康情况"), QStringLiteral("健康情况"), 50 },
        { QStringLiteral("护理及用药情况"), QStringLiteral("护理及用药情况"), 94 },
    };
    l.countLabel = QStringLiteral("记录数：");
    return l;
}
