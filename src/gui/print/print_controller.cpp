/*
 * Carries a print request from a window, through the printer dialog, to a printer or a PDF file.
 * request() stores a function that makes the job and opens the dialog; the dialog's printerChosen
 * signal runs print(), which calls that function, asks for confirmation and hands the job to
 * printOn(). Text reports go through drawReportToFit, plots through paintPlotOnPage. The paper
 * choice passes through the platform's settings store on its way from one request to the next.
 */
#include "gui/print/print_controller.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "gui/platform/platform.h"
#include "gui/print/printer_dialog.h"
#include "gui/qt_text.h"
#include "gui/window_placement.h"
#include "pictures/report_page.h"
#include "render/painter_report_surface.h"
#include "render/pdf_document.h"
#include "text/run_time_error.h"

namespace zelk::gui {

namespace {

// Paints a plot in twips at the top of a page of the given resolution.
void paintPlotOnPage(QPainter& painter, const PrintJob& job, double dotsPerInch) {
  painter.save();
  // Scaling first lets the shift and the clip below be given in twips: at 600 dots per inch the
  // factor is 600 / 1440, so a plotTopTwips of 1440 starts the plot 600 dots down. The clip is set
  // after the shift and so moves with the plot.
  painter.scale(dotsPerInch / 1440.0, dotsPerInch / 1440.0);
  painter.translate(0, job.plotTopTwips);
  painter.setClipRect(QRectF(0, 0, job.plotWidthTwips, job.plotHeightTwips));
  job.plot(painter);
  painter.restore();
}

// The paper chosen in the printer dialog, kept for the next run of the program.
constexpr const char* kPrintSection = "Print";
constexpr const char* kPaperKey = "Paper";

// The printable area of a printer's page in report cells, as its painter draws from it.
reports::PageArea printableAreaOf(const QPrinter& device) {
  // A report cell is 1/12 inch wide and 1/6 inch high: a printable area of 7.5 by 10 inches gives
  // 90 by 60 cells.
  const QRectF area = device.pageLayout().paintRect(QPageLayout::Inch);
  return {area.width() * 12, area.height() * 6};
}

}  // namespace

std::string printJobName(PrintKind kind, const std::string& projectFile) {
  const char* report = "";
  switch (kind) {
    case PrintKind::InputData:
      report = "Input data";
      break;
    case PrintKind::RatingTable:
      report = "Rating table";
      break;
    case PrintKind::AnalysisOutput:
      report = "Analysis output";
      break;
    case PrintKind::RatingCurve:
      report = "Rating curve";
      break;
    case PrintKind::ProfilePlot:
      report = "Profile plot";
      break;
    case PrintKind::Sizing:
      report = "Sizing";
      break;
    case PrintKind::None:
      break;
  }
  // "/work/sample1.zlk" gives "sample1.zlk"; a name without a slash is used whole.
  const std::size_t slash = projectFile.find_last_of('/');
  const std::string file = slash == std::string::npos ? projectFile : projectFile.substr(slash + 1);
  return std::string("ZELK - ") + report + " - " + file;
}

PrintController::PrintController(Platform& platform, QWidget* dialogParent)
    : m_platform(platform), m_dialog(std::make_unique<PrinterDialog>(dialogParent)) {
  connect(m_dialog.get(), &PrinterDialog::printerChosen, this, &PrintController::print);
}

// Defined here, where PrinterDialog is a complete type, which the unique_ptr needs to delete it;
// the header just declares the class.
PrintController::~PrintController() = default;

void PrintController::request(PrintKind kind, std::function<PrintJob()> makeJob) {
  m_kind = kind;
  // A second request before OK replaces the job of the first.
  m_makeJob = std::move(makeJob);
  m_dialog->fillOnce(m_platform.printerNames());
  m_dialog->setPaper(
      reports::paperOfName(m_platform.settings().read("ZELK", kPrintSection, kPaperKey)));
  openCentred(*m_dialog);
}

void PrintController::print(const std::string& printer) {
  m_currentPrinter = printer;
  const std::optional<reports::Paper> paper = m_dialog->paper();
  // Written ahead of the early returns, so the paper is kept even when the user then cancels the
  // printing.
  m_platform.settings().write("ZELK", kPrintSection, kPaperKey,
                              paper ? reports::paperName(*paper) : "default");
  if (m_kind == PrintKind::None || !m_makeJob) return;
  const PrintJob job = m_makeJob();
  // Cleared before the confirmation is shown, so that another OK without a new request prints
  // nothing.
  m_kind = PrintKind::None;
  m_makeJob = nullptr;
  if (!job.report && !job.plot) return;

  const MessageAnswer answer = m_platform.showMessage(
      {"Printing Job will be sent to " + printer, kDefaultTitle, MessageButtons::OkCancel});
  if (answer != MessageAnswer::Ok) {
    m_platform.showMessage({"Printing job has been cancelled"});
    return;
  }
  try {
    printOn(printer, job);
  } catch (const text::RunTimeError& error) {
    m_platform.showMessage({"Error:" + error.description() + " occurred in " + job.routine});
  }
}

void PrintController::printOn(const std::string& printer, const PrintJob& job) {
  const bool landscape = job.orientation == reports::Orientation::Landscape;
  if (printer == PrinterDialog::kPdfEntry) {
    FileDialogRequest request;
    request.filter = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*";
    request.confirmOverwrite = true;
    const std::string path = m_platform.saveFileName(request);
    // An empty name means the file dialog was cancelled: nothing is written.
    if (path.empty()) return;
    const reports::Paper paper = m_dialog->paper().value_or(m_platform.defaultPaper());
    if (job.report) {
      render::PdfReportSurface surface(path, job.documentName, paper);
      pictures::drawReportToFit(job.report, surface, paper);
      return;
    }
    render::PdfDocument document(job.orientation, job.documentName, paper);
    paintPlotOnPage(document.painter(), job, document.dotsPerInch());
    document.save(path);
    return;
  }

  QPrinter device(QPrinter::HighResolution);
  device.setPrinterName(fromProgramText(printer));
  device.setDocName(fromProgramText(job.documentName));
  // Every printout on the paper chosen, else on the printer's own, reports and plots alike.
  const std::optional<reports::Paper> chosen = m_dialog->paper();
  // QPrinterInfo finds the printer by the name set on the device, so setPrinterName has to come
  // first.
  const QPageSize paper =
      !chosen ? QPrinterInfo(device).defaultPageSize()
              : QPageSize(*chosen == reports::Paper::A4 ? QPageSize::A4 : QPageSize::Letter);
  // A printer that reports no valid default size leaves the device's page size as it is.
  if (paper.isValid()) device.setPageSize(paper);
  device.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPainter painter;
  // print() catches this and shows it in a message that names the job's routine.
  if (!painter.begin(&device)) throw text::RunTimeError(482, "Printer error");
  if (job.report) {
    render::PainterReportSurface surface(painter, device.resolution());
    // The area is read from the device's layout, already turned to the job's orientation above, so
    // the argument is ignored.
    pictures::drawReportToFit(job.report, surface,
                              [&](reports::Orientation) { return printableAreaOf(device); });
  } else {
    paintPlotOnPage(painter, job, device.resolution());
  }
  painter.end();
}

}  // namespace zelk::gui
