/*
 * Runs a session's calculation and turns its results into a plot or a report page. Both functions
 * mostly follow one path: run the design or the range, stop with a failure if the run did not
 * complete, open a display on what the session then holds, and draw from that display. The input
 * report differs, as it needs only the slope calculation and draws from the form itself. The
 * session is shared working state, so the run has to come before the display is opened.
 */
#include "scripting/project_drawings.h"

#include "form/results/analysis_display.h"
#include "form/results/rating_table_display.h"
#include "form/session.h"
#include "pictures/profile_plot.h"
#include "pictures/rating_curve_plot.h"
#include "pictures/report_page.h"
#include "reports/input_report.h"
#include "reports/output_report.h"
#include "reports/table_report.h"

namespace zelk::scripting {

namespace {

// The default covers the headwater curve. Profile would land there too, but makePlot deals with it
// before this is called.
pictures::RatingCurveKind curveKindOf(PlotKind kind) {
  switch (kind) {
    case PlotKind::OutletDepth:
      return pictures::RatingCurveKind::OutletDepth;
    case PlotKind::OutletVelocity:
      return pictures::RatingCurveKind::OutletVelocity;
    case PlotKind::Tailwater:
      return pictures::RatingCurveKind::Tailwater;
    default:
      return pictures::RatingCurveKind::Headwater;
  }
}

}  // namespace

// The plot is assigned only after a completed run, so on a failure the caller's pointer keeps what
// it held.
std::optional<Failure> makePlot(form::Session& session, PlotKind kind,
                                std::unique_ptr<pictures::Plot>& plot) {
  if (kind == PlotKind::Profile) {
    const form::RunOutcome outcome = session.runDesign();
    if (!outcome.completed) return failureOf(outcome);
    form::AnalysisDisplay display;
    // Opened before the plot is made, because the plot's texts are taken from the display as well
    // as from the input form.
    display.open(session.record, *session.results, session.unitSystem);
    plot = std::make_unique<pictures::ProfilePlot>(
        session.record, *session.results, session.unitSystem,
        pictures::profileTextsOf(session.input, display, session.fileName));
    return std::nullopt;
  }
  const bool constantTailwater = session.input.tailwater() == form::TailwaterChoice::Constant;
  // Refused before the range is run, so a request that cannot be met costs no calculation. The
  // other rating curves remain available with a constant tailwater.
  if (kind == PlotKind::Tailwater && constantTailwater) {
    return Failure{Failure::Kind::Check,
                   "The tailwater rating curve is not offered for a constant tailwater "
                   "elevation.",
                   {}};
  }
  const form::RunOutcome outcome = session.runRange();
  if (!outcome.completed) return failureOf(outcome);
  form::RatingTableDisplay display;
  display.open(session.record, session.table, session.unitSystem, constantTailwater);
  plot = std::make_unique<pictures::RatingCurvePlot>(
      session.table, display, curveKindOf(kind), session.unitSystem,
      pictures::ratingCurveTextsOf(session.input, display, session.fileName));
  return std::nullopt;
}

std::optional<Failure> drawReport(form::Session& session, ReportKind kind,
                                  reports::ReportSurface& surface, const std::string& organisation,
                                  reports::Paper paper) {
  constexpr reports::ReportTarget kPaper = reports::ReportTarget::Paper;
  if (kind == ReportKind::Input) {
    // No design or range run takes place on this path, so the unit system chosen on the form is
    // copied to the session here, ahead of the slope calculation.
    session.unitSystem = session.input.unitSystem();
    if (auto problem = session.calSlope()) return Failure{Failure::Kind::Check, problem->text, {}};
    // The report is passed as a function that draws on whichever surface it is given, which lets
    // the fitting step stand between the report and the real page. A failed calculation has
    // returned by now, so nothing has been drawn on the surface in that case.
    pictures::drawReportToFit(
        [&](reports::ReportSurface& page) {
          reports::drawInputReport(page, kPaper, session.input, *session.results, organisation);
        },
        surface, paper);
  } else if (kind == ReportKind::Output) {
    const form::RunOutcome outcome = session.runDesign();
    if (!outcome.completed) return failureOf(outcome);
    form::AnalysisDisplay display;
    display.open(session.record, *session.results, session.unitSystem);
    pictures::drawReportToFit(
        [&](reports::ReportSurface& page) {
          reports::drawOutputReport(page, kPaper, display, organisation);
        },
        surface, paper);
  } else {
    // The remaining kind is the table, which needs the range run; the output report above needs
    // the design run.
    const form::RunOutcome outcome = session.runRange();
    if (!outcome.completed) return failureOf(outcome);
    form::RatingTableDisplay display;
    // The display is told whether the tailwater is constant, the same condition makePlot passes
    // when it opens a rating table.
    display.open(session.record, session.table, session.unitSystem,
                 session.input.tailwater() == form::TailwaterChoice::Constant);
    pictures::drawReportToFit(
        [&](reports::ReportSurface& page) {
          reports::drawTableReport(page, kPaper, display, organisation);
        },
        surface, paper);
  }
  return std::nullopt;
}

}  // namespace zelk::scripting
