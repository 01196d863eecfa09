/*
 * Drives printing from the request to the finished PDF, with a scripted platform standing in for
 * printers, message boxes and file dialogs. A test hands the controller a function that builds the
 * job, picks an entry in the printer dialog, queues the platform's answers and presses OK; the PDF
 * is then read back as text or page size. Answers must be queued before the press, because the
 * outcome is checked as soon as the click returns. The preview window is tested without the
 * controller, by the pixels of its page.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "form/results/analysis_display.h"
#include "form/session.h"
#include "gui/platform/scripted_platform.h"
#include "gui/print/preview_window.h"
#include "gui/print/print_controller.h"
#include "gui/print/printer_dialog.h"
#include "pictures/profile_plot.h"
#include "render/painter_picture_surface.h"
#include "reports/output_report.h"
#include "support/pdf_reading.h"

namespace zelk::gui {
namespace {

namespace fs = std::filesystem;
using test::pdfPageSize;
using test::pdfText;

// The analysed first sample, and the output report of its analysis window as a print job.
class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.openProject(std::string(ZELK_SOURCE_DIR) + "/samples/sample1.zlk");
    // The display below is filled from session.results, so a design run that does not complete
    // stops the set-up here.
    ASSERT_TRUE(session.runDesign().completed);
    display.open(session.record, *session.results, session.unitSystem);
    platform.printers = {"Office Laser", "Plotter"};
    folder = fs::path(::testing::TempDir()) / "zelk_print_test";
    fs::create_directories(folder);
  }

  // The report function captures the fixture and reads display only when it is called, so display
  // has to stay open until the job has run.
  PrintJob outputJob() {
    PrintJob job;
    job.kind = PrintKind::AnalysisOutput;
    job.routine = "PrintOutput";
    job.report = [this](reports::ReportSurface& surface) {
      reports::drawOutputReport(surface, reports::ReportTarget::Paper, display, "Our Office");
    };
    return job;
  }

  void pressOk() {
    QTest::mouseClick(controller.dialog().findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
  }
  void choose(const char* printer) {
    // On a list that is not editable, setCurrentText selects the entry with this text and does
    // nothing when there is none, so a misspelt name leaves the former choice standing.
    controller.dialog().printerList()->setCurrentText(QString::fromLatin1(printer));
  }

  ScriptedPlatform platform;
  form::Session session{"3/14/2005"};
  form::AnalysisDisplay display;
  // Built on platform, so it is declared after it and destroyed before it.
  PrintController controller{platform};
  fs::path folder;
};

TEST_F(PrintTest, DialogListsThePrintersAndAPdfEntry) {
  controller.request(PrintKind::AnalysisOutput, [this] { return outputJob(); });
  EXPECT_EQ(controller.kind(), PrintKind::AnalysisOutput);
  QComboBox* list = controller.dialog().printerList();
  // Two printers from SetUp and the PDF entry, which follows them at index 2.
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->itemText(0), "Office Laser");
  EXPECT_EQ(list->itemText(2), "PDF file");
  EXPECT_FALSE(list->isEditable());
  EXPECT_EQ(controller.dialog().windowTitle(), "Office Laser");
  choose("Plotter");
  EXPECT_EQ(controller.dialog().windowTitle(), "Plotter");
}

TEST_F(PrintTest, CancelInTheDialogPrintsNothingAndSaysNothing) {
  controller.request(PrintKind::AnalysisOutput, [this] { return outputJob(); });
  QTest::mouseClick(controller.dialog().findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
  EXPECT_FALSE(controller.dialog().isVisible());
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(PrintTest, CancelInTheConfirmationSaysTheJobIsCancelled) {
  controller.request(PrintKind::AnalysisOutput, [this] { return outputJob(); });
  choose("PDF file");
  // The answer is for the confirmation box; the notice of cancelling follows from it. No file name
  // is asked for, and the kind returns to None, so no job is left waiting.
  platform.messageAnswers = {MessageAnswer::Cancel};
  pressOk();
  EXPECT_EQ(platform.messageTexts(),
            (std::vector<std::string>{"Printing Job will be sent to PDF file",
                                      "Printing job has been cancelled"}));
  EXPECT_TRUE(platform.fileDialogs.empty());
  EXPECT_EQ(controller.kind(), PrintKind::None);
}

TEST_F(PrintTest, PdfEntryWritesTheReportAndIsSelectedNextTime) {
  const std::string path = (folder / "output.pdf").string();
  controller.request(PrintKind::AnalysisOutput, [this] { return outputJob(); });
  choose("PDF file");
  platform.fileAnswers = {path};
  pressOk();
  EXPECT_EQ(controller.currentPrinter(), "PDF file");
  const std::string text = pdfText(path);
  EXPECT_NE(text.find("Our Office"), std::string::npos) << text;
  EXPECT_NE(text.find("Head Water Depth:"), std::string::npos) << text;

  // The same controller is asked again, and its dialog opens on the entry of the job just printed.
  controller.request(PrintKind::AnalysisOutput, [this] { return outputJob(); });
  EXPECT_EQ(controller.dialog().printerList()->currentText(), "PDF file");
}

// "Default" is the desktop's paper for a PDF file; the paper chosen is kept for later runs.
TEST_F(PrintTest, PaperIsTheDesktopsOrTheOneChosenAndIsRemembered) {
  const struct {
    int choice;  // the paper list's entry
    reports::Paper desktop;
    const char* size;
    const char* kept;
  } cases[] = {
      {0, reports::Paper::A4, "595 x 842 pts (A4)", "default"},
      {0, reports::Paper::Letter, "612 x 792 pts (letter)", "default"},
      {2, reports::Paper::Letter, "595 x 842 pts (A4)", "a4"},
      {1, reports::Paper::A4, "612 x 792 pts (letter)", "letter"},
  };
  // Each round prints and then asks again to see what was kept. Choice 2 on a Letter desktop gives
  // 595 x 842, so the entry chosen beats the desktop's paper. Choice 0 follows the desktop but
  // stores "default", not the name of the paper used.
  for (const auto& c : cases) {
    platform.paper = c.desktop;
    const std::string path = (folder / "paper.pdf").string();
    controller.request(PrintKind::AnalysisOutput, [this] { return outputJob(); });
    choose("PDF file");
    controller.dialog().paperList()->setCurrentIndex(c.choice);
    platform.fileAnswers = {path};
    pressOk();
    EXPECT_EQ(pdfPageSize(path), c.size) << c.choice;
    EXPECT_NE(pdfText(path).find("Head Water Depth:"), std::string::npos);
    EXPECT_EQ(platform.settings().read("ZELK", "Print", "Paper"), c.kept);
    controller.request(PrintKind::AnalysisOutput, [this] { return outputJob(); });
    EXPECT_EQ(controller.dialog().paperList()->currentIndex(), c.choice);
    // Closes the dialog opened by the second request, from which nothing is printed.
    controller.dialog().hide();
  }
}

TEST_F(PrintTest, PlotsPrintAsPdfPages) {
  pictures::ProfileTexts texts;
  texts.project = "P";
  const pictures::ProfilePlot plot(session.record, *session.results, session.unitSystem, texts);
  const std::string path = (folder / "profile.pdf").string();
  // The job holds plot by reference, so plot must live until the press of OK has drawn it.
  controller.request(PrintKind::ProfilePlot, [&] {
    PrintJob job;
    job.kind = PrintKind::ProfilePlot;
    job.routine = "PrintProfile";
    job.plot = [&](QPainter& painter) { render::paintPlot(plot, painter); };
    job.plotWidthTwips = pictures::ProfilePlot::kWidth;
    job.plotHeightTwips = pictures::ProfilePlot::kHeight;
    return job;
  });
  choose("PDF file");
  platform.fileAnswers = {path};
  pressOk();
  ASSERT_TRUE(fs::exists(path));
  EXPECT_NE(pdfText(path).find("ELEVATION"), std::string::npos);
}

TEST_F(PrintTest, PreviewStartsBlankAndShowsTheReport) {
  PreviewWindow preview(QStringLiteral("Preview"), 10920, 8010);
  // 10920 units across make 728 pixels, 15 to the pixel. At that scale 8010 units make 534 rows,
  // so the pixel (720, 530) tested below lies just inside the bottom right corner.
  EXPECT_EQ(preview.page().width(), 728);
  preview.draw([this](reports::ReportSurface& surface) {
    reports::drawOutputReport(surface, reports::ReportTarget::Preview, display, "Our Office");
  });
  EXPECT_TRUE(preview.isVisible());
  // Some dark text near the top-left corner, white at the bottom right.
  bool foundText = false;
  // qGray runs from 0 for black to 255 for white, and a value below 100 counts as text. The search
  // ends with the first row that holds such a pixel.
  for (int y = 0; y < 60 && !foundText; ++y) {
    for (int x = 20; x < 200; ++x) {
      if (qGray(preview.page().pixel(x, y)) < 100) foundText = true;
    }
  }
  EXPECT_TRUE(foundText);
  EXPECT_EQ(preview.page().pixel(720, 530), qRgb(255, 255, 255));
  // An empty drawing must leave white paper, which shows that a draw clears the page instead of
  // painting over the earlier report.
  preview.draw([](reports::ReportSurface&) {});
  EXPECT_EQ(preview.page().pixel(40, 20), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace zelk::gui
