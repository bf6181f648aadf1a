/*
 * Describes the printed table of wage advances: title, heading line and columns bound to query
 * fields by name. It reads no data itself.
 */
#include "TyzgzreportForm.h"

ReportLayout TyzgzreportForm::layout(const QDate& from, const QDate& to, const QDateTime& printedAt)
{
    ReportLayout l;
    l.title = QStringLiteral("预支工资统计报表");
    // The heading line has three parts: the period, an empty middle and the print time.
    l.titleLines = { { reporttext::period(QStringLiteral("统计日期："), from, to), {},
        reporttext::printTime(printedAt) } };
    // Each column gives its caption, then its field name; the two differ for the note, whose
    // caption is spaced out. Only the amount is summed. The widths add up to 190.
    l.columns = {
        { QStringLiteral("员工编号"), QStringLiteral("员工编号"), 24 },
        ReportColumn { QStringLiteral("员工姓名"), QStringLiteral("员工姓名"), 22 }.dashed(
            QStringLiteral("--------")),
        ReportColumn { QStringLiteral("状态"), QStringLiteral("状态"), 18 }.dashed(QStringLiteral("----")),
        ReportColumn {
            QStringLiteral("预支金额"), QStringLiteral("预支金额"), 24, Qt::AlignRight, ReportFormat::Money }
            .summed(),
        ReportColumn { QStringLiteral("操作员"), QStringLiteral("操作员"), 20 }.dashed(
            QStringLiteral("------")),
        ReportColumn {
            QStringLiteral("操作日期"), QStringLiteral("操作日期"), 24, Qt::AlignLeft, ReportFormat::Date }
            .dashed(QStringLiteral("--------")),
        ReportColumn { QStringLiteral("说    明"), QStringLiteral("说明"), 58 }.dashed(
            QStringLiteral("----------------------")),
    };
    return l;
}
