#pragma once
#include "print/report_layout.h"

// "客户特殊服务报表": the special services of a period as the statistics window lists them.
struct TtsfwreportForm {
    static ReportLayout layout(const QDate& from, const QDate& to, const QDateTime& printedAt);
};
