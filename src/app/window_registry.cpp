/*
 * Makes the program's windows on demand, keeps them for as long as the registry lives, and turns
 * the signals they send into calls that open, preview or print. A window's signals are connected
 * in the branch that creates it, so each connection is made once however often the window is
 * opened. Data does not travel with the signals, apart from the kind of rating curve: the windows
 * share one session, and a window is filled from it, or from another window's display, just before
 * it is shown. Printing goes through one controller, which receives a callable that builds the
 * job. Closing the input window ends the program.
 */
#include "app/window_registry.h"

#include <QCoreApplication>

#include "gui/help/about_window.h"
#include "gui/help/help_window.h"
#include "gui/input/input_window.h"
#include "gui/platform/platform.h"
#include "gui/print/preview_window.h"
#include "gui/print/print_controller.h"
#include "gui/results/analysis_window.h"
#include "gui/results/profile_window.h"
#include "gui/results/rating_curve_window.h"
#include "gui/results/rating_table_window.h"
#include "gui/sizing/sizing_window.h"
#include "gui/window_placement.h"
#include "reports/input_report.h"
#include "reports/output_report.h"
#include "reports/table_report.h"
#include "sizing/sizing_report.h"

namespace zelk::app {

// Creates no window yet; that waits for the first request. The session and the platform are held
// by reference and must outlive the registry. An empty `quit` is replaced by an exit of the event
// loop with status 0, so m_quit can be called without a test.
WindowRegistry::WindowRegistry(form::Session& session, gui::Platform& platform, QString aboutFile,
                               std::function<void()> quit)
    : m_session(session),
      m_platform(platform),
      m_aboutFile(std::move(aboutFile)),
      m_quit(quit ? std::move(quit) : [] { QCoreApplication::exit(0); }) {}

// Defined here and not in the header, because the unique_ptr members need the complete window
// classes to delete them and the header only declares those classes.
WindowRegistry::~WindowRegistry() = default;

// Returns the one input window, creating it if need be. The reference stays good for the
// registry's life, since closing a window does not reset its pointer.
gui::InputWindow& WindowRegistry::input() {
  if (!m_input) {
    // The connections must stay inside this branch: made on each call, they would run a slot
    // several times for one signal.
    m_input = std::make_unique<gui::InputWindow>(m_session, m_platform);
    gui::InputWindow* window = m_input.get();
    connect(window, &gui::InputWindow::helpRequested, this, &WindowRegistry::openHelp);
    connect(window, &gui::InputWindow::aboutRequested, this, &WindowRegistry::openAbout);
    connect(window, &gui::InputWindow::designAnalysed, this, &WindowRegistry::openAnalysis);
    connect(window, &gui::InputWindow::rangeAnalysed, this, &WindowRegistry::openTable);
    connect(window, &gui::InputWindow::closed, this, &WindowRegistry::closeProgramWindows);
    connect(window, &gui::InputWindow::printPreviewRequested, this,
            &WindowRegistry::previewInputReport);
    connect(window, &gui::InputWindow::printRequested, this, &WindowRegistry::printInputReport);
    connect(window, &gui::InputWindow::sizingRequested, this, &WindowRegistry::openSizing);
  }
  return *m_input;
}

// Creates the window without filling it. Callers that need current contents call fill()
// themselves, as openAnalysis and printOutputReport do.
gui::AnalysisWindow& WindowRegistry::analysis() {
  if (!m_analysis) {
    m_analysis = std::make_unique<gui::AnalysisWindow>(m_session, m_platform);
    gui::AnalysisWindow* window = m_analysis.get();
    connect(window, &gui::AnalysisWindow::inputFormRequested, this, &WindowRegistry::openInput);
    connect(window, &gui::AnalysisWindow::ratingTableRequested, this, &WindowRegistry::openTable);
    connect(window, &gui::AnalysisWindow::helpRequested, this, &WindowRegistry::openHelp);
    // A result window does not quit by itself: its exit is passed to the input window, and the
    // program ends when that one reports that it has closed.
    connect(window, &gui::AnalysisWindow::exitRequested, this, &WindowRegistry::exitProgram);
    connect(window, &gui::AnalysisWindow::plotRequested, this, &WindowRegistry::openProfile);
    connect(window, &gui::AnalysisWindow::printPreviewRequested, this,
            &WindowRegistry::previewOutputReport);
    connect(window, &gui::AnalysisWindow::printRequested, this, &WindowRegistry::printOutputReport);
  }
  return *m_analysis;
}

gui::RatingTableWindow& WindowRegistry::table() {
  if (!m_table) {
    m_table = std::make_unique<gui::RatingTableWindow>(m_session, m_platform);
    gui::RatingTableWindow* window = m_table.get();
    // Analysing a row of the table leads to the analysis window, just as ratingTableRequested
    // leads from there back to the table.
    connect(window, &gui::RatingTableWindow::rowAnalysed, this, &WindowRegistry::openAnalysis);
    connect(window, &gui::RatingTableWindow::inputFormRequested, this, &WindowRegistry::openInput);
    connect(window, &gui::RatingTableWindow::helpRequested, this, &WindowRegistry::openHelp);
    connect(window, &gui::RatingTableWindow::exitRequested, this, &WindowRegistry::exitProgram);
    connect(window, &gui::RatingTableWindow::ratingCurveRequested, this,
            &WindowRegistry::openRatingCurve);
    connect(window, &gui::RatingTableWindow::printPreviewRequested, this,
            &WindowRegistry::previewTableReport);
    connect(window, &gui::RatingTableWindow::printRequested, this,
            &WindowRegistry::printTableReport);
  }
  return *m_table;
}

void WindowRegistry::openInput() { gui::openCentred(input()); }

// When fill() reports false the window is neither shown nor brought to the front. It may have been
// created by then, so analysisWindow() can return a window that has not been opened.
void WindowRegistry::openAnalysis() {
  if (analysis().fill()) gui::openCentred(analysis());
}

void WindowRegistry::openTable() {
  table().fill();
  gui::openCentred(table());
}

void WindowRegistry::openHelp() {
  if (!m_help) m_help = std::make_unique<gui::HelpWindow>(m_platform);
  m_help->fill();
  gui::openCentred(*m_help);
}

// The path of the about text is handed over at creation, while fill() runs on each opening.
void WindowRegistry::openAbout() {
  if (!m_about) m_about = std::make_unique<gui::AboutWindow>(m_aboutFile, m_platform);
  m_about->fill();
  gui::openCentred(*m_about);
}

void WindowRegistry::openSizing() {
  if (!m_sizing) {
    m_sizing = std::make_unique<gui::SizingWindow>(m_session, m_platform);
    gui::SizingWindow* window = m_sizing.get();
    // The input window is refreshed here because the sizing window works on the same session, so
    // the form on show would otherwise not follow a size that was taken over.
    connect(window, &gui::SizingWindow::sizeUsed, this, [this] { input().refresh(); });
    connect(window, &gui::SizingWindow::printPreviewRequested, this,
            &WindowRegistry::previewSizingReport);
    connect(window, &gui::SizingWindow::printRequested, this, &WindowRegistry::printSizingReport);
  }
  // Runs on each opening and not just at creation, since the window is kept while the project's
  // units may change between two openings.
  m_sizing->refreshUnits();
  gui::openCentred(*m_sizing);
}

// Needs m_sizing and a search result, both of which it dereferences untested. The preview and
// print slots return early when either is missing, so a new caller must make the same test.
void WindowRegistry::drawSizingReport(reports::ReportSurface& surface) const {
  const form::InputForm& form = m_session.input;
  sizing::drawSizingReport(surface, *m_sizing->form().result(), m_sizing->searchedRequest(),
                           {form.text("txtProject"), form.text("txtStation"), form.text("txtDate"),
                            m_session.isUntitled() ? std::string("UNTITLED") : m_session.fileName},
                           organisation());
}

// The sizing report draws the same page on paper and in its preview: the printable area of a
// letter page, 8 by 10.5 in.
void WindowRegistry::previewSizingReport() {
  if (!m_sizing || !m_sizing->form().result()) return;
  if (!m_sizingPreview) {
    // The size is in twips, 1440 to the inch: 8 x 1440 = 11520 wide and 10.5 x 1440 = 15120 high.
    m_sizingPreview = std::make_unique<gui::PreviewWindow>("Preview Sizing", 11520, 15120);
  }
  m_sizingPreview->draw([this](reports::ReportSurface& surface) { drawSizingReport(surface); });
}

void WindowRegistry::printSizingReport() {
  if (!m_sizing || !m_sizing->form().result()) return;
  // The test above is made at the moment of the request, while the job itself is put together
  // whenever the controller calls this lambda.
  printing().request(gui::PrintKind::Sizing, [this] {
    gui::PrintJob job = newJob(gui::PrintKind::Sizing, "PrintSizing");
    // Captures nothing but the registry, so the project texts and the organisation line are read
    // when the page is drawn. The other reports fix their organisation line when the job is built.
    job.report = [this](reports::ReportSurface& surface) { drawSizingReport(surface); };
    return job;
  });
}

// Goes through input() so that there is one way out of the program, the input form's own.
void WindowRegistry::exitProgram() { input().exitProgram(); }

void WindowRegistry::openProfile() {
  if (!m_profile) {
    m_profile = std::make_unique<gui::ProfileWindow>(m_platform, m_session);
    connect(m_profile.get(), &gui::PictureWindow::helpRequested, this, &WindowRegistry::openHelp);
    connect(m_profile.get(), &gui::PictureWindow::printRequested, this,
            [this] { printPicture(5); });
  }
  // The profile is drawn from the analysis window's display and not from the session. analysis()
  // creates that window if it is missing, but does not fill it.
  m_profile->fill(analysis().display());
  gui::openCentred(*m_profile);
  m_profile->openList();
}

// A curve button closes the curve on show and opens the one asked for.
void WindowRegistry::openRatingCurve(int kind) {
  // Closing hides the old curve but keeps the object, so the branch below creates a window the
  // first time only. `kind` is cast without a range check and must be the value of a
  // RatingCurveKind.
  if (m_curve) m_curve->close();
  if (!m_curve) {
    m_curve = std::make_unique<gui::RatingCurveWindow>(m_platform, m_session);
    connect(m_curve.get(), &gui::PictureWindow::helpRequested, this, &WindowRegistry::openHelp);
    connect(m_curve.get(), &gui::PictureWindow::printRequested, this, [this] { printPicture(4); });
  }
  m_curve->fill(table().display(), static_cast<pictures::RatingCurveKind>(kind));
  gui::openCentred(*m_curve);
}

gui::PrintController& WindowRegistry::printing() {
  // One controller serves all the print slots, the reports as well as the pictures.
  if (!m_printing) m_printing = std::make_unique<gui::PrintController>(m_platform);
  return *m_printing;
}

// The organisation line at the head of the reports, a setting of its own.
std::string WindowRegistry::organisation() const {
  // Read afresh for each report, so a changed setting shows in the next one. An empty value counts
  // as not set and gives the default line.
  const std::string stored = m_platform.settings().read("ZELK", "Reports", "organisation");
  return stored.empty() ? std::string(reports::kDefaultOrganisation) : stored;
}

// The section slopes of the input data report, worked out from the form as it stands; a
// failure is shown before the report is drawn, on paper as in the preview.
void WindowRegistry::workOutReportSlopes() {
  // The message does not stop the caller: the report is still drawn afterwards, with whatever
  // slopes the session then holds.
  if (std::optional<form::Message> problem = m_session.calSlope()) {
    m_platform.showMessage({problem->text});
  }
}

void WindowRegistry::previewInputReport() {
  workOutReportSlopes();
  // The input and output reports share this window, so whichever is previewed first creates it,
  // with the same arguments in both places.
  if (!m_preview) m_preview = std::make_unique<gui::PreviewWindow>("Preview", 10920, 8010);
  const std::string line = organisation();
  // Refers to the local `line`, so this lambda is good only until the method returns. The print
  // jobs copy the line because they outlive the lambda that builds them.
  m_preview->draw([&](reports::ReportSurface& surface) {
    reports::drawInputReport(surface, reports::ReportTarget::Preview, m_session.input,
                             *m_session.results, line);
  });
}

void WindowRegistry::previewOutputReport() {
  if (!m_preview) m_preview = std::make_unique<gui::PreviewWindow>("Preview", 10920, 8010);
  const std::string line = organisation();
  // Draws the display as it stands, without the refilling that printOutputReport does for a window
  // that is not visible.
  m_preview->draw([&](reports::ReportSurface& surface) {
    reports::drawOutputReport(surface, reports::ReportTarget::Preview, analysis().display(), line);
  });
}

void WindowRegistry::previewTableReport() {
  if (!m_tablePreview) {
    m_tablePreview = std::make_unique<gui::PreviewWindow>("Preview Table", 10125, 6390);
  }
  const std::string line = organisation();
  m_tablePreview->draw([&](reports::ReportSurface& surface) {
    reports::drawTableReport(surface, reports::ReportTarget::Preview, table().display(), line);
  });
}

// A print job of a kind, named by the report and the project, with the routine that names
// it in error messages.
gui::PrintJob WindowRegistry::newJob(gui::PrintKind kind, std::string routine) const {
  gui::PrintJob job;
  job.kind = kind;
  job.routine = std::move(routine);
  job.documentName = gui::printJobName(kind, m_session.fileName);
  return job;
}

void WindowRegistry::printInputReport() {
  printing().request(gui::PrintKind::InputData, [this] {
    gui::PrintJob job = newJob(gui::PrintKind::InputData, "PrintStart");
    // Done while the job is built, so a slope failure is shown at that point and before the report
    // routine can run.
    workOutReportSlopes();
    job.report = [this, line = organisation()](reports::ReportSurface& surface) {
      reports::drawInputReport(surface, reports::ReportTarget::Paper, m_session.input,
                               *m_session.results, line);
    };
    return job;
  });
}

// The analysis and table reports print what their windows show; a window closed since its
// "&Print" was chosen is filled afresh, as it would show on opening.
void WindowRegistry::printOutputReport() {
  printing().request(gui::PrintKind::AnalysisOutput, [this] {
    gui::PrintJob job = newJob(gui::PrintKind::AnalysisOutput, "PrintOutput");
    if (!analysis().isVisible()) analysis().fill();
    job.report = [this, line = organisation()](reports::ReportSurface& surface) {
      reports::drawOutputReport(surface, reports::ReportTarget::Paper, analysis().display(), line);
    };
    return job;
  });
}

void WindowRegistry::printTableReport() {
  printing().request(gui::PrintKind::RatingTable, [this] {
    gui::PrintJob job = newJob(gui::PrintKind::RatingTable, "PrintTable");
    // The table is the one report that sets an orientation; the other jobs keep the default of
    // PrintJob.
    job.orientation = reports::Orientation::Landscape;
    if (!table().isVisible()) table().fill();
    job.report = [this, line = organisation()](reports::ReportSurface& surface) {
      reports::drawTableReport(surface, reports::ReportTarget::Paper, table().display(), line);
    };
    return job;
  });
}

// The rating curve (4) or the profile plot (5) on a printed page, painted afresh from the
// window's plot below half an inch of margin.
void WindowRegistry::printPicture(int kind) {
  // Any kind other than 4 is taken as the profile plot, so a third picture would need a case of
  // its own here and in the choices below.
  const gui::PrintKind printKind =
      kind == 4 ? gui::PrintKind::RatingCurve : gui::PrintKind::ProfilePlot;
  printing().request(printKind, [this, printKind] {
    gui::PrintJob job = newJob(
        printKind, printKind == gui::PrintKind::RatingCurve ? "PrintRatingCurve" : "PrintProfile");
    // The casts give both branches one common type. The pointer is null if that window was not
    // opened yet, and the job then goes out without a plot routine.
    gui::PictureWindow* window = printKind == gui::PrintKind::RatingCurve
                                     ? static_cast<gui::PictureWindow*>(m_curve.get())
                                     : static_cast<gui::PictureWindow*>(m_profile.get());
    job.plotWidthTwips = printKind == gui::PrintKind::RatingCurve
                             ? pictures::RatingCurvePlot::kWidth
                             : pictures::ProfilePlot::kWidth;
    job.plotHeightTwips = printKind == gui::PrintKind::RatingCurve
                              ? pictures::RatingCurvePlot::kHeight
                              : pictures::ProfilePlot::kHeight;
    job.plotTopTwips = 500;
    if (window != nullptr) job.plot = [window](QPainter& painter) { window->paintPlot(painter); };
    return job;
  });
}

// The input window has closed: the result windows close with it (the help, about,
// irregular channel and preview windows are left as they are) and the program ends.
void WindowRegistry::closeProgramWindows() {
  // Tests the pointers instead of calling analysis() or table(), which would create a window just
  // to close it.
  if (m_analysis) m_analysis->close();
  if (m_table) m_table->close();
  if (m_profile) m_profile->close();
  if (m_curve) m_curve->close();
  // Comes last, so that the result windows are closed before the event loop is told to end.
  m_quit();
}

}  // namespace zelk::app
