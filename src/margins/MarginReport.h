#pragma once
#include "print/report_layout.h"

// "毛利统计报表": the margin list of a period as the window lists it, with its sums.
struct MarginReport {
    static ReportLayout layout(const QDate& from, const QDate& to, const QDateTime& printedAt);
};
