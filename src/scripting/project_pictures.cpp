#include "scripting/project_pictures.h"

#include <QGuiApplication>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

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

namespace zelk::scripting {

namespace {

// Painting text needs a running application; no window is ever shown. Qt's own messages
// (about the platform's runtime folder, fonts...) are not the tool's output: every failure
// that matters is reported as a Failure. The first picture may be drawn on any thread, one
// that ends before the process does (a Python thread). Qt can tear the application down
// only on the thread that made it: at exit it is taken down there (zelk-cli's main thread,
// a script's main thread), and left to the end of the process when that thread has gone.
class PictureApplication {
 public:
  PictureApplication() : m_startedOn(std::this_thread::get_id()) {
    if (QGuiApplication::instance() != nullptr) return;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Qt takes the process locale from the environment as it starts; a host program (a
    // Python script) keeps the locale it chose.
    const std::string hostLocale = std::setlocale(LC_ALL, nullptr);
    m_application = std::make_unique<QGuiApplication>(m_argc, m_argv);
    std::setlocale(LC_ALL, hostLocale.c_str());
  }
  ~PictureApplication() {
    if (std::this_thread::get_id() != m_startedOn) static_cast<void>(m_application.release());
  }
  PictureApplication(const PictureApplication&) = delete;
  PictureApplication& operator=(const PictureApplication&) = delete;

 private:
  int m_argc = 1;
  char m_name[5] = "zelk";
  char* m_argv[2] = {m_name, nullptr};
  std::thread::id m_startedOn;
  std::unique_ptr<QGuiApplication> m_application;
};

void ensureGuiApplication() { static const PictureApplication application; }

Failure writeFailure(const text::RunTimeError& error, const std::string& path) {
  return {
      Failure::Kind::Write, "Error:" + error.description() + " occurred while writing " + path, {}};
}

render::RatingCurveKind curveKindOf(PlotKind kind) {
  switch (kind) {
    case PlotKind::OutletDepth:
      return render::RatingCurveKind::OutletDepth;
    case PlotKind::OutletVelocity:
      return render::RatingCurveKind::OutletVelocity;
    case PlotKind::Tailwater:
      return render::RatingCurveKind::Tailwater;
    default:
      return render::RatingCurveKind::Headwater;
  }
}

}  // namespace

std::optional<Failure> writePlot(form::Session& session, PlotKind kind, const std::string& path) {
  ensureGuiApplication();
  try {
    if (kind == PlotKind::Profile) {
      const form::RunOutcome outcome = session.runDesign();
      if (!outcome.completed) return failureOf(outcome);
      form::AnalysisDisplay display;
      display.open(session.record, *session.results, session.unitSystem);
      render::ProfileTexts texts = render::profileTextsOf(session.input, display, session.fileName);
      const render::ProfilePlot plot(session.record, *session.results, session.unitSystem, texts);
      render::savePicture(
          path, [&](QPainter& painter) { plot.paint(painter); }, render::ProfilePlot::kWidth,
          render::ProfilePlot::kHeight);
      return std::nullopt;
    }
    const bool constantTailwater = session.input.tailwater() == form::TailwaterChoice::Constant;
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
    const render::RatingCurvePlot plot(
        session.table, display, curveKindOf(kind), session.unitSystem,
        render::ratingCurveTextsOf(session.input, display, session.fileName));
    render::savePicture(
        path, [&](QPainter& painter) { plot.paint(painter); }, render::RatingCurvePlot::kWidth,
        render::RatingCurvePlot::kHeight);
  } catch (const text::RunTimeError& error) {
    return writeFailure(error, path);
  }
  return std::nullopt;
}

std::optional<Failure> writeReport(form::Session& session, ReportKind kind,
                                   const std::string& path) {
  ensureGuiApplication();
  try {
    render::PdfReportSurface surface(path);
    if (kind == ReportKind::Input) {
      session.unitSystem = session.input.unitSystem();
      if (auto problem = session.calSlope())
        return Failure{Failure::Kind::Check, problem->text, {}};
      reports::drawInputReport(surface, reports::ReportTarget::Paper, session.input,
                               *session.results, reports::kDefaultOrganisation);
    } else if (kind == ReportKind::Output) {
      const form::RunOutcome outcome = session.runDesign();
      if (!outcome.completed) return failureOf(outcome);
      form::AnalysisDisplay display;
      display.open(session.record, *session.results, session.unitSystem);
      reports::drawOutputReport(surface, reports::ReportTarget::Paper, display,
                                reports::kDefaultOrganisation);
    } else {
      const form::RunOutcome outcome = session.runRange();
      if (!outcome.completed) return failureOf(outcome);
      form::RatingTableDisplay display;
      display.open(session.record, session.table, session.unitSystem,
                   session.input.tailwater() == form::TailwaterChoice::Constant);
      reports::drawTableReport(surface, reports::ReportTarget::Paper, display,
                               reports::kDefaultOrganisation);
    }
  } catch (const text::RunTimeError& error) {
    return writeFailure(error, path);
  }
  return std::nullopt;
}

}  // namespace zelk::scripting
