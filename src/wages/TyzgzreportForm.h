#pragma once
#include "print/report_layout.h"

// "预支工资统计报表": the advances of a period as the list window shows them.
struct TyzgzreportForm {
    static ReportLayout layout(const QDate& from, const QDate& to, const QDateTime& printedAt);
};
