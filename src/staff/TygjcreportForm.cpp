/*
 * Describes the printed report of rewards and penalties: its title, a header line with the period
 * and the print time, and the columns. It reads no records itself; the caller supplies the dates.
 */
#include "TygjcreportForm.h"

ReportLayout TygjcreportForm::layout(const QDate& from, const QDate& to, const QDateTime& printedAt)
{
    ReportLayout l;
    l.title = QStringLiteral("员工奖惩报表");
    l.titleLines = { { reporttext::period(QStringLiteral("统计日期："), from, to), {},
        reporttext::printTime(printedAt) } };
    // A column names its heading first, then the field it reads, then its width: the spaced
    // heading "说    明" reads the field 说明. The widths add up to 190.
    l.columns = {
        { QStringLiteral("员工姓名"), QStringLiteral("员工姓名"), 22 },
        { QStringLiteral("日期"), QStringLiteral("日期"), 22, Qt::AlignLeft, ReportFormat::Date },
        { QStringLiteral("奖惩类型"), QStringLiteral("奖惩类型"), 22 },
        { QStringLiteral("奖惩原因"), QStringLiteral("奖惩原因"), 34 },
        { QStringLiteral("金额"), QStringLiteral("金额"), 22, Qt::AlignRight, ReportFormat::Money },
        { QStringLiteral("说    明"), QStringLiteral("说明"), 46 },
        { QStringLiteral("操作员"), QStringLiteral("操作员"), 22 },
    };
    l.countColumn = -1;
    return l;
}
