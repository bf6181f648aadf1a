#pragma once
#include "print/report_layout.h"

// "咨询接待报表": the consultations the consultation page lists.
struct TzxjdreportForm {
    static ReportLayout layout();
};
