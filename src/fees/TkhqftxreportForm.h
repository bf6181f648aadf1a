#pragma once
#include "print/report_layout.h"

// "客户欠费提醒": the running customers whose paid-up day has come.
struct TkhqftxreportForm {
    static ReportLayout layout(const QDateTime& printedAt);
};
