#pragma once

#include <functional>

#include "reports/report_surface.h"

namespace zelk::pictures {

// What draws a report, from begin to finish, on the surface it is given.
using ReportDrawing = std::function<void(reports::ReportSurface&)>;

// The scale at which a report as drawn fits a page's printable area whole: 1 where every text
// and rule lies inside it (a layout is never enlarged), less where one would reach beyond
// the area's right or bottom edge. Texts are measured by the standard font metrics, their
// blanks at the end left out.
double reportScaleToFit(const reports::RecordingSurface& drawn, const reports::PageArea& area);

// Draws a report on a page whose printable area `areaOf` gives for the report's orientation:
// as it is where it fits, scaled down as a whole about the area's top-left corner where it
// must be (a letter layout on A4 paper), so that nothing is cut.
void drawReportToFit(const ReportDrawing& draw, reports::ReportSurface& page,
                     const std::function<reports::PageArea(reports::Orientation)>& areaOf);

// The same on a sheet of the given paper with quarter-inch margins.
void drawReportToFit(const ReportDrawing& draw, reports::ReportSurface& page, reports::Paper paper);

}  // namespace zelk::pictures
