#pragma once
#include "print/report_layout.h"

// "客户基本情况": the customer archive's report, printed from the list as it is filtered.
struct TkhxxreportForm {
    static ReportLayout layout();
};
