#pragma once
#include "print/report_layout.h"

// "货品进库情况" / "货品出库情况": the stock movements of a period in one direction.
struct TspjthreportForm {
    static ReportLayout layout(bool stockIn, const QDate& from, const QDate& to, const QDateTime& printedAt);
};
