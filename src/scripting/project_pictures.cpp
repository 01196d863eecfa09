#include "scripting/project_pictures.h"

#include <QGuiApplication>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "form/session.h"
#include "render/painter_report_surface.h"
#include "render/plot_export.h"
#include "scripting/project_drawings.h"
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

}  // namespace

std::optional<Failure> writePlot(form::Session& session, PlotKind kind, const std::string& path) {
  ensureGuiApplication();
  try {
    std::unique_ptr<pictures::Plot> plot;
    if (auto problem = makePlot(session, kind, plot)) return problem;
    render::savePicture(path, *plot);
  } catch (const text::RunTimeError& error) {
    return writeFailure(error, path);
  }
  return std::nullopt;
}

std::optional<Failure> writeReport(form::Session& session, ReportKind kind, const std::string& path,
                                   reports::Paper paper) {
  ensureGuiApplication();
  try {
    render::PdfReportSurface surface(path, {}, paper);
    return drawReport(session, kind, surface, reports::kDefaultOrganisation, paper);
  } catch (const text::RunTimeError& error) {
    return writeFailure(error, path);
  }
}

}  // namespace zelk::scripting
