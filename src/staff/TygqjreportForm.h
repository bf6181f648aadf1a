#pragma once
#include "print/report_layout.h"

// "员工请假报表": the leave of a period as the leave window lists it.
struct TygqjreportForm {
    static ReportLayout layout(const QDate& from, const QDate& to, const QDateTime& printedAt);
};
