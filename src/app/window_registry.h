#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

namespace zelk::form {
class Session;
}

namespace zelk::reports {
class ReportSurface;
}

namespace zelk::gui {
class AboutWindow;
class AnalysisWindow;
class HelpWindow;
class InputWindow;
class Platform;
class PreviewWindow;
class PrintController;
struct PrintJob;
enum class PrintKind;
class ProfileWindow;
class RatingCurveWindow;
class RatingTableWindow;
class SizingWindow;
}  // namespace zelk::gui

namespace zelk::app {

// One instance of each window of the program. Opening a window fills it and shows it
// centred on the screen, or brings it to the front when it is already open; no window
// blocks another. The registry answers the windows' requests for one another.
class WindowRegistry : public QObject {
 public:
  // `quit` ends the program's event loop (by default QCoreApplication::exit); it is called
  // once the input window has closed, whatever other windows are still open.
  WindowRegistry(form::Session& session, gui::Platform& platform, QString aboutFile,
                 std::function<void()> quit = {});
  ~WindowRegistry() override;

  gui::InputWindow& input();
  gui::AnalysisWindow& analysis();
  gui::RatingTableWindow& table();
  // The result windows, nullptr until first opened.
  gui::AnalysisWindow* analysisWindow() const { return m_analysis.get(); }
  gui::RatingTableWindow* tableWindow() const { return m_table.get(); }

  void openInput();
  // Fills the analysis window from the session's last analysis and brings it to the front.
  void openAnalysis();
  // Fills the rating table from the session's table and brings it to the front.
  void openTable();
  void openHelp();
  void openAbout();
  // The profile plot of the current analysis, and one rating curve of the rating table.
  void openProfile();
  void openRatingCurve(int kind);
  // "Size the Culvert": the sizing window over the project on the input form.
  void openSizing();
  gui::SizingWindow* sizingWindow() const { return m_sizing.get(); }
  gui::PreviewWindow* sizingPreviewWindow() const { return m_sizingPreview.get(); }
  gui::ProfileWindow* profileWindow() const { return m_profile.get(); }
  gui::RatingCurveWindow* ratingCurveWindow() const { return m_curve.get(); }
  gui::PrintController& printing();
  gui::PreviewWindow* previewWindow() const { return m_preview.get(); }
  gui::PreviewWindow* tablePreviewWindow() const { return m_tablePreview.get(); }
  // A result window's "&Exit": the input form's exit, with its save question.
  void exitProgram();

 private:
  void closeProgramWindows();
  std::string organisation() const;
  void workOutReportSlopes();
  void previewInputReport();
  void previewOutputReport();
  void previewTableReport();
  void printInputReport();
  void printOutputReport();
  void printTableReport();
  void previewSizingReport();
  void printSizingReport();
  // What the sizing report draws: the sizing window's last search over the project.
  void drawSizingReport(reports::ReportSurface& surface) const;
  void printPicture(int kind);
  gui::PrintJob newJob(gui::PrintKind kind, std::string routine) const;

  form::Session& m_session;
  gui::Platform& m_platform;
  QString m_aboutFile;
  std::function<void()> m_quit;
  std::unique_ptr<gui::InputWindow> m_input;
  std::unique_ptr<gui::AnalysisWindow> m_analysis;
  std::unique_ptr<gui::RatingTableWindow> m_table;
  std::unique_ptr<gui::HelpWindow> m_help;
  std::unique_ptr<gui::AboutWindow> m_about;
  std::unique_ptr<gui::ProfileWindow> m_profile;
  std::unique_ptr<gui::RatingCurveWindow> m_curve;
  std::unique_ptr<gui::PreviewWindow> m_preview;
  std::unique_ptr<gui::PreviewWindow> m_tablePreview;
  std::unique_ptr<gui::SizingWindow> m_sizing;
  std::unique_ptr<gui::PreviewWindow> m_sizingPreview;
  std::unique_ptr<gui::PrintController> m_printing;
};

}  // namespace zelk::app
