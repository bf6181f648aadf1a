#pragma once
#include "print/report_layout.h"

// "员工奖惩报表": the rewards and penalties of a period as the list window shows them.
struct TygjcreportForm {
    static ReportLayout layout(const QDate& from, const QDate& to, const QDateTime& printedAt);
};
