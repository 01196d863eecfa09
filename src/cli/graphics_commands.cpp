#include "cli/graphics_commands.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "cli/json_writer.h"
#include "form/results/analysis_display.h"
#include "form/results/rating_table_display.h"
#include "form/session.h"
#include "render/painter_report_surface.h"
#include "render/plot_export.h"
#include "render/profile_plot.h"
#include "render/rating_curve_plot.h"
#include "reports/input_report.h"
#include "reports/output_report.h"
#include "reports/table_report.h"
#include "text/run_time_error.h"

namespace zelk::cli {

namespace {

// Painting text needs a running application; zelk-cli never shows a window.
void ensureGuiApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "zelk-cli";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
}

CommandResult written(const char* kind, const std::string& path) {
  JsonWriter json;
  json.beginObject();
  json.key("kind");
  json.value(kind);
  json.key("file");
  json.value(path);
  json.endObject();
  return {0, json.text() + "\n", {}};
}

}  // namespace

CommandResult plotCommand(const Options& options) {
  ensureGuiApplication();
  auto session = std::make_unique<form::Session>(options.today);
  if (auto problem = detail::openProject(*session, options.files.front(), options.metric)) {
    return detail::failure(*problem);
  }
  const std::string& outputPath = options.outputPath;
  try {
    if (options.subject == "profile") {
      const form::RunOutcome outcome = session->runDesign();
      if (!outcome.completed) return detail::failure(detail::stoppingMessage(outcome));
      session->calSlope();
      form::AnalysisDisplay display;
      display.open(session->record, *session->results, session->unitSystem);
      render::ProfileTexts texts =
          render::profileTextsOf(session->input, display, session->fileName);
      const render::ProfilePlot plot(session->record, *session->results, session->unitSystem,
                                     texts);
      render::savePicture(
          outputPath, [&](QPainter& painter) { plot.paint(painter); }, render::ProfilePlot::kWidth,
          render::ProfilePlot::kHeight);
      return written("plot", outputPath);
    }
    render::RatingCurveKind kind = render::RatingCurveKind::Headwater;
    if (options.subject == "outlet-depth") kind = render::RatingCurveKind::OutletDepth;
    if (options.subject == "outlet-velocity") kind = render::RatingCurveKind::OutletVelocity;
    if (options.subject == "tailwater") kind = render::RatingCurveKind::Tailwater;
    const bool constantTailwater = session->input.tailwater() == form::TailwaterChoice::Constant;
    if (kind == render::RatingCurveKind::Tailwater && constantTailwater) {
      return detail::failure(
          "The tailwater rating curve is not offered for a constant tailwater elevation.");
    }
    const form::RunOutcome outcome = session->runRange();
    if (!outcome.completed) return detail::failure(detail::stoppingMessage(outcome));
    form::RatingTableDisplay display;
    display.open(session->record, session->table, session->unitSystem, constantTailwater);
    const render::RatingCurvePlot plot(
        session->table, display, kind, session->unitSystem,
        {display.text("lblProject"), display.text("lblLocation"), display.text("lblDate"),
         session->input.text("txtDesDischarge"), session->fileName, session->input.unitSystem()});
    render::savePicture(
        outputPath, [&](QPainter& painter) { plot.paint(painter); },
        render::RatingCurvePlot::kWidth, render::RatingCurvePlot::kHeight);
  } catch (const text::RunTimeError& error) {
    return detail::failure("Error:" + error.description() + " occurred while writing " +
                           outputPath);
  }
  return written("plot", outputPath);
}

CommandResult reportCommand(const Options& options) {
  ensureGuiApplication();
  auto session = std::make_unique<form::Session>(options.today);
  if (auto problem = detail::openProject(*session, options.files.front(), options.metric)) {
    return detail::failure(*problem);
  }
  const std::string& outputPath = options.outputPath;
  try {
    render::PdfReportSurface surface(outputPath);
    if (options.subject == "input") {
      session->unitSystem = session->input.unitSystem();
      if (auto problem = session->calSlope()) return detail::failure(problem->text);
      reports::drawInputReport(surface, reports::ReportTarget::Paper, session->input,
                               *session->results, reports::kDefaultOrganisation);
    } else if (options.subject == "output") {
      const form::RunOutcome outcome = session->runDesign();
      if (!outcome.completed) return detail::failure(detail::stoppingMessage(outcome));
      form::AnalysisDisplay display;
      display.open(session->record, *session->results, session->unitSystem);
      reports::drawOutputReport(surface, reports::ReportTarget::Paper, display,
                                reports::kDefaultOrganisation);
    } else {
      const form::RunOutcome outcome = session->runRange();
      if (!outcome.completed) return detail::failure(detail::stoppingMessage(outcome));
      form::RatingTableDisplay display;
      display.open(session->record, session->table, session->unitSystem,
                   session->input.tailwater() == form::TailwaterChoice::Constant);
      reports::drawTableReport(surface, reports::ReportTarget::Paper, display,
                               reports::kDefaultOrganisation);
    }
  } catch (const text::RunTimeError& error) {
    return detail::failure("Error:" + error.description() + " occurred while writing " +
                           outputPath);
  }
  return written("report", outputPath);
}

}  // namespace zelk::cli
