#pragma once
#include "print/report_layout.h"

// "客户缴费统计报表": the payments of a period as the statistics window lists them.
struct TkhjftjreportForm {
    static ReportLayout layout(const QDate& from, const QDate& to, const QDateTime& printedAt);
};
