#pragma once

#include <optional>
#include <string>

#include "reports/report_surface.h"
#include "scripting/picture_kinds.h"
#include "scripting/project_runs.h"

namespace zelk::form {
class Session;
}  // namespace zelk::form

namespace zelk::scripting {

// The pictures and reports zelk-cli and the Python module write, painted by the program's
// own painters through QtGui on the offscreen platform; no window is ever shown.

// Writes the water-surface profile of the design run, or a rating curve of the range run,
// as PNG or SVG (by the extension of `path`). Returns the failure of the run, the refusal
// of the tailwater curve for a constant tailwater elevation, or the write failure.
std::optional<Failure> writePlot(form::Session& session, PlotKind kind, const std::string& path);

// Writes a report as a one-page PDF, exactly as the program prints it: the input data
// report (after the section slopes are worked out), the analysis output report of the
// design run or the rating table report of the range run, on letter or A4 paper.
std::optional<Failure> writeReport(form::Session& session, ReportKind kind, const std::string& path,
                                   reports::Paper paper = reports::Paper::Letter);

}  // namespace zelk::scripting
