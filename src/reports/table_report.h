#pragma once

#include <string>

#include "form/results/rating_table_display.h"
#include "reports/report_surface.h"

namespace zelk::reports {

// The rating table report: the cells of the rating table window as it shows them, one line
// per row under three heading rows and a row of unit labels. Paper: landscape, cells
// right-aligned in 10 columns; preview: 8 columns, smaller type.
void drawTableReport(ReportSurface& surface, ReportTarget target,
                     const form::RatingTableDisplay& display, const std::string& organisation);

}  // namespace zelk::reports
