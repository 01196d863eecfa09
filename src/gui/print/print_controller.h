#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "reports/report_surface.h"

class QPainter;

namespace zelk::gui {

class Platform;
class PrinterDialog;

// The report the next "OK" of the printer dialog prints.
enum class PrintKind {
  None = 0,
  InputData = 1,
  RatingTable = 2,
  AnalysisOutput = 3,
  RatingCurve = 4,
  ProfilePlot = 5,
  Sizing = 6
};

// What one "&Print" item asks to print: a text report drawn on a report surface, or a plot
// painted in twips.
struct PrintJob {
  PrintKind kind = PrintKind::None;
  // The name of the print job in the printer's queue, and of a PDF document
  // ("ZELK - Analysis output - sample1.zlk").
  std::string documentName;
  std::string routine;  // names the report in error messages ("PrintOutput", ...)
  reports::Orientation orientation = reports::Orientation::Portrait;
  std::function<void(reports::ReportSurface&)> report;
  std::function<void(QPainter&)> plot;  // twips; for the two plot windows
  double plotWidthTwips = 0;
  double plotHeightTwips = 0;
  double plotTopTwips = 0;  // where the plot starts down the page
};

// The name of a print job: the program, the report and the project's file name without its
// folders ("UNTITLED" for a project never saved).
std::string printJobName(PrintKind kind, const std::string& projectFile);

// The printer dialog and the printing it starts: the calling window sets the job (the
// print kind) and the dialog opens without blocking; "OK" makes the chosen printer current
// for the rest of the run, asks for confirmation and prints; "Cancel" prints nothing. The
// list always ends with "PDF file", which asks for a file name and writes the page as PDF.
class PrintController : public QObject {
  Q_OBJECT

 public:
  explicit PrintController(Platform& platform, QWidget* dialogParent = nullptr);
  ~PrintController() override;

  // "&Print": remembers the job and shows the printer dialog. `makeJob` is called when the
  // user confirms, so that the report prints what its window shows at that moment.
  void request(PrintKind kind, std::function<PrintJob()> makeJob);
  PrintKind kind() const { return m_kind; }
  const std::string& currentPrinter() const { return m_currentPrinter; }
  PrinterDialog& dialog() { return *m_dialog; }

 private:
  void print(const std::string& printer);
  void printOn(const std::string& printer, const PrintJob& job);

  Platform& m_platform;
  std::unique_ptr<PrinterDialog> m_dialog;
  PrintKind m_kind = PrintKind::None;
  std::function<PrintJob()> m_makeJob;
  std::string m_currentPrinter;
};

}  // namespace zelk::gui
