#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pictures/picture_surface.h"
#include "reports/report_surface.h"
#include "scripting/picture_kinds.h"
#include "scripting/project_runs.h"

namespace zelk::form {
class Session;
}  // namespace zelk::form

namespace zelk::scripting {

// The plots and reports of a project without a painter: the run each one shows, then the
// plot to paint or the report drawn on a surface. zelk-cli and the Python module put them on
// Qt's painters (project_pictures.h), the WebAssembly module writes them as SVG.

// Runs what a plot shows (the design run for the water-surface profile, the range run for a
// rating curve) and makes the plot, which paints the session as that run left it; returns
// the run's failure, or the refusal of the tailwater curve for a constant tailwater
// elevation.
std::optional<Failure> makePlot(form::Session& session, PlotKind kind,
                                std::unique_ptr<pictures::Plot>& plot);

// Draws a report as the program prints it, on paper: the input data report (after the
// section slopes are worked out), the analysis output report of the design run or the rating
// table report of the range run, fitted to the paper's printable area (scaled down whole
// only where it must be); returns the failure that stopped it.
std::optional<Failure> drawReport(form::Session& session, ReportKind kind,
                                  reports::ReportSurface& surface,
                                  const std::string& organisation = reports::kDefaultOrganisation,
                                  reports::Paper paper = reports::Paper::Letter);

}  // namespace zelk::scripting
