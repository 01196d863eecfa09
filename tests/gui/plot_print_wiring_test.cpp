/*
 * Follows clicks and menu choices through the real windows to the plots, previews and printer
 * dialog they should open. The window registry owns the path: a button in one window makes it
 * create or show the next, and the tests ask it for the result. A window must have been opened by
 * its button before a test uses it. The scripted platform supplies the answers to messages and
 * file dialogs, so those must be queued before the click that needs them.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <string>

#include "app/window_registry.h"
#include "form/session.h"
#include "gui/input/input_window.h"
#include "gui/platform/scripted_platform.h"
#include "gui/print/preview_window.h"
#include "gui/print/print_controller.h"
#include "gui/print/printer_dialog.h"
#include "gui/results/analysis_window.h"
#include "gui/results/profile_window.h"
#include "gui/results/rating_curve_window.h"
#include "gui/results/rating_table_window.h"

namespace zelk::gui {
namespace {

namespace fs = std::filesystem;

// The program's windows over the first sample, with a scripted platform.
class PlotPrintWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The input window has to be open before a project is loaded through it.
    windows.openInput();
    windows.input().openProjectFile(std::string(ZELK_SOURCE_DIR) + "/samples/sample1.zlk");
  }

  // Finds the button by object name within one window only. Names repeat between windows: "Image2"
  // opens the analysis from the input window but the profile plot from the analysis window.
  static void press(const QWidget& window, const char* name) {
    auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  static void choose(const QWidget& window, const char* name) {
    auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }

  ScriptedPlatform platform;
  form::Session session{"12/15/2026"};
  // Declared last because it is built from session and platform; members are destroyed in reverse
  // order, so it also goes before them.
  app::WindowRegistry windows{session, platform, QString(), [] {}};
};

TEST_F(PlotPrintWiringTest, PlotButtonOpensTheProfileAndItsList) {
  press(windows.input(), "Image2");
  press(*windows.analysisWindow(), "Image2");
  ProfileWindow* profile = windows.profileWindow();
  ASSERT_NE(profile, nullptr);
  EXPECT_TRUE(profile->isVisible());
  EXPECT_EQ(profile->windowTitle(), "Zelkara");
  EXPECT_FALSE(profile->picture().isNull());
  // The list is a window of its own that opens along with the plot, with no separate button.
  EXPECT_TRUE(profile->listWindow().isVisible());
  EXPECT_EQ(profile->listWindow().windowTitle(), "Water Profile  STA-ELEV-DEPTH");
  EXPECT_EQ(profile->listWindow().list()->topLevelItem(0)->text(0), "Outlet -> Lower Break");
  // Closing the plot closes the list.
  press(*profile, "cmdReturn");
  EXPECT_FALSE(profile->isVisible());
  EXPECT_FALSE(profile->listWindow().isVisible());
}

TEST_F(PlotPrintWiringTest, CurveButtonsOpenTheirCurve) {
  press(windows.input(), "Image1");
  RatingTableWindow* table = windows.tableWindow();
  ASSERT_NE(table, nullptr);
  const std::pair<const char*, pictures::RatingCurveKind> buttons[] = {
      {"Image4", pictures::RatingCurveKind::Headwater},
      {"Image1", pictures::RatingCurveKind::OutletDepth},
      {"Image2", pictures::RatingCurveKind::OutletVelocity},
      {"Image3", pictures::RatingCurveKind::Tailwater}};
  for (const auto& [button, kind] : buttons) {
    press(*table, button);
    // Asked for again in each round, so the check holds whether the registry reuses one window or
    // makes another.
    RatingCurveWindow* curve = windows.ratingCurveWindow();
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->isVisible()) << button;
    EXPECT_EQ(curve->kind(), kind) << button;
    // The sample is a designed culvert, and its design point has to be marked on all four curves.
    EXPECT_TRUE(curve->plot()->hasDesignPoint()) << button;
  }
}

TEST_F(PlotPrintWiringTest, PrintItemsReachThePrinterDialogAndPreviews) {
  press(windows.input(), "Image2");
  AnalysisWindow& analysis = *windows.analysisWindow();
  choose(analysis, "mnuPreview");
  ASSERT_NE(windows.previewWindow(), nullptr);
  EXPECT_TRUE(windows.previewWindow()->isVisible());
  EXPECT_EQ(windows.previewWindow()->windowTitle(), "Preview");

  choose(analysis, "mnuPrint");
  PrinterDialog& dialog = windows.printing().dialog();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(windows.printing().kind(), PrintKind::AnalysisOutput);
  dialog.printerList()->setCurrentText("PDF file");
  const std::string path = (fs::path(::testing::TempDir()) / "zelk_wiring_output.pdf").string();
  // A file left by an earlier run would make the existence check below pass without any printing.
  fs::remove(path);
  // The click on OK runs the whole job before it returns, so the confirmation and the PDF path
  // must be queued by now.
  platform.messageAnswers = {MessageAnswer::Ok};
  platform.fileAnswers = {path};
  QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
  EXPECT_TRUE(fs::exists(path));
  // A size above 1000 bytes rules out a file that was created but got no report.
  EXPECT_GT(fs::file_size(path), 1000u);
  // The finished job is cleared, so the dialog no longer has a pending request.
  EXPECT_EQ(windows.printing().kind(), PrintKind::None);

  press(windows.input(), "Image1");
  choose(*windows.tableWindow(), "mnuPreview");
  // The rating table has a preview window separate from the one that the analysis and input
  // reports share.
  ASSERT_NE(windows.tablePreviewWindow(), nullptr);
  EXPECT_EQ(windows.tablePreviewWindow()->windowTitle(), "Preview Table");
  choose(windows.input(), "mnuPrintPreview");
  EXPECT_TRUE(windows.previewWindow()->isVisible());
}

// Slopes that cannot be worked out are reported before the input data report is drawn, on
// paper as in the preview.
TEST_F(PlotPrintWiringTest, TheInputReportShowsASlopeFailureInBothPaths) {
  auto* upperStation = windows.input().findChild<QLineEdit*>(QStringLiteral("txtUppersta"));
  upperStation->setFocus();
  upperStation->selectAll();
  // With the sample's other values, an upper station of 190 leads to the division by zero expected
  // below.
  QTest::keyClicks(upperStation, "190");
  const std::string slopeFailure = "Error:Division by zero occurred in CalSlope";
  choose(windows.input(), "mnuPrintPreview");
  ASSERT_EQ(platform.messageTexts(), std::vector<std::string>{slopeFailure});

  // Drops the preview's message, so the first one found later must come from the printing path.
  platform.messages.clear();
  choose(windows.input(), "mnuPrint");
  PrinterDialog& dialog = windows.printing().dialog();
  dialog.printerList()->setCurrentText("PDF file");
  const std::string path = (fs::path(::testing::TempDir()) / "zelk_wiring_input.pdf").string();
  fs::remove(path);
  platform.messageAnswers = {MessageAnswer::Ok, MessageAnswer::Ok};
  platform.fileAnswers = {path};
  QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
  const std::vector<std::string> shown = platform.messageTexts();
  // Guards the call to front, which is undefined on an empty vector. Only the first message is
  // compared, because printing adds its own after it.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), slopeFailure);
  // The slope failure is reported but does not stop the job; the report is still written.
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(PlotPrintWiringTest, ExitClosesThePlotWindows) {
  press(windows.input(), "Image2");
  press(*windows.analysisWindow(), "Image2");
  press(windows.input(), "Image1");
  press(*windows.tableWindow(), "Image4");
  choose(windows.input(), "mnuExit");
  // The registry's pointers stay valid after the exit: the plot windows are hidden, not gone.
  EXPECT_FALSE(windows.profileWindow()->isVisible());
  EXPECT_FALSE(windows.ratingCurveWindow()->isVisible());
}

}  // namespace
}  // namespace zelk::gui
