#pragma once
#include "print/report_layout.h"

// "上下工统计报表": the placements of the on/off-work query as they are filtered.
struct TsxgcxreportForm {
    // The period is the start-date condition the list is narrowed to; without one it is left out.
    static ReportLayout layout(const QDate& startFrom, const QDate& startTo, const QDateTime& printedAt);
};
