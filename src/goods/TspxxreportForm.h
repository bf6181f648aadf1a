#pragma once
#include "print/report_layout.h"

// "货品信息报表": the articles the catalogue shows, with their stock and its value.
struct TspxxreportForm {
    static ReportLayout layout();
};
