#pragma once
#include "print/report_layout.h"

// "员工基本情况": the employees the management window lists.
struct TygxxreportForm {
    static ReportLayout layout();
};
