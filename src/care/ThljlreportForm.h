#pragma once
#include "print/report_layout.h"

// "客户护理统计报表": the care notes of a period as the statistics window lists them.
struct ThljlreportForm {
    static ReportLayout layout(const QDate& from, const QDate& to, const QDateTime& printedAt);
};
