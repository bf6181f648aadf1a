#pragma once
#include "print/report_layout.h"

// "上下工统计报表": the placements of the on/off-work query as they are filtered.
struct TsxgcxreportForm {
    // The period is the start-date condition of the query (empty dates give empty texts).
    static ReportLayout layout(const QDate& startFrom, const QDate& startTo, const QDateTime& printedAt);
};
