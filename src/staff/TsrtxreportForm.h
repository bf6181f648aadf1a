#pragma once
#include "print/report_layout.h"

// "<n>月份生日提醒": the employees of the birthday reminder's month.
struct TsrtxreportForm {
    static ReportLayout layout(int month);
};
