#pragma once

#include <string>

#include "form/results/analysis_display.h"
#include "reports/report_surface.h"

namespace zelk::reports {

// The analysis output report: the texts of the analysis window exactly as it shows them,
// each with its unit label, right-aligned in 25 columns at column 48 (the inlet type in
// 35). Paper: portrait, a 12-point bold header, 11-point bold headings and 10-point lines;
// preview: 8-point, half rows. The jump station and length are printed only with a jump.
void drawOutputReport(ReportSurface& surface, ReportTarget target,
                      const form::AnalysisDisplay& display, const std::string& organisation);

}  // namespace zelk::reports
