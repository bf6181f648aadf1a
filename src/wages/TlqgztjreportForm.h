#pragma once
#include "print/report_layout.h"

// "护工发放工资统计表": the wage collections of a payout period with their totals.
struct TlqgztjreportForm {
    static ReportLayout layout(const QDate& from, const QDate& to, const QDateTime& printedAt);
};
