/*
 * Drives the culvert sizing window through its widgets, with key strokes and mouse clicks, and
 * checks what reaches the sizing form, the input form and the printed report. The fixture loads a
 * sample project and triggers the menu action, so a test starts with the sizing window already
 * open. Message boxes and file choices go through a scripted platform, which is given its answers
 * before the click that needs them and is asked afterwards which messages were shown. A search
 * ends with a signal, so results are read after that signal has arrived.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/window_registry.h"
#include "form/session.h"
#include "gui/input/input_window.h"
#include "gui/platform/scripted_platform.h"
#include "gui/print/preview_window.h"
#include "gui/print/print_controller.h"
#include "gui/print/printer_dialog.h"
#include "gui/sizing/sizing_window.h"
#include "support/pdf_reading.h"

namespace zelk::gui {
namespace {

namespace fs = std::filesystem;
using test::pdfText;

// "Size the Culvert" over the first sample, opened from the input window's Size menu.
class SizingWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    windows.openInput();
    windows.input().openProjectFile(std::string(ZELK_SOURCE_DIR) + "/samples/sample1.zlk");
    auto* item = windows.input().findChild<QAction*>(QStringLiteral("mnuSizeCulvert"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    window = windows.sizingWindow();
    ASSERT_NE(window, nullptr);
  }

  // Goes through key events, as a user would, since QLineEdit::setText does not emit textEdited.
  // Selecting everything and pressing Delete first means an empty text simply leaves the field
  // blank.
  void type(const char* field, const char* text) {
    QLineEdit* edit = window->field(field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }

  // Presses "&Size" and waits for the search to end, the window staying live meanwhile.
  void search() {
    // The spy must exist before the click, or an end signalled during the click would be missed.
    // QSignalSpy::wait only notices later signals, hence the count is looked at first; the wait
    // gives up after 30 seconds.
    QSignalSpy ended(window, &SizingWindow::searchEnded);
    QTest::mouseClick(button("&Size"), Qt::LeftButton);
    ASSERT_TRUE(ended.count() > 0 || ended.wait(30000));
  }

  // Matches the whole caption, mnemonic ampersand included, so "Size" would not find "&Size". A
  // caption that is not found records a test failure and gives null.
  QPushButton* button(const char* text) const {
    for (QPushButton* each : window->findChildren<QPushButton*>()) {
      if (each->text() == QString::fromLatin1(text)) return each;
    }
    ADD_FAILURE() << text;
    return nullptr;
  }

  ScriptedPlatform platform;
  form::Session session{"12/15/2026"};
  // Built from session and platform, so it has to be declared after them: members are initialised
  // in declaration order and destroyed in reverse.
  app::WindowRegistry windows{session, platform, QString(), [] {}};
  SizingWindow* window = nullptr;
};

TEST_F(SizingWindowTest, SearchesOffTheWindowsThreadAndShowsTheCandidates) {
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->field("txtHwMax")->accessibleName(), "Allowable Headwater Elevation (ft)");
  type("txtHwMax", "507");
  type("txtVoutMax", "12");
  search();
  const sizing::SizingForm& form = window->form();
  ASSERT_TRUE(form.result().has_value());
  EXPECT_EQ(window->table()->model()->rowCount(), 260);
  EXPECT_EQ(window->table()->currentIndex().row(), form.selectedRow);
  EXPECT_EQ(window->table()->model()->index(form.selectedRow, 0).data().toString(), "*");
  EXPECT_TRUE(form.summary().starts_with("Chosen: 1 x box 12 x 3 ft"));

  // Ctrl+C copies the table under its headings.
  window->table()->setFocus();
  QTest::keyClick(window->table(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Chosen\tSize (ft)\tBarrels"));

  // A click on a heading sorts; the chosen candidate stays selected.
  const sizing::Candidate* chosen = form.selectedCandidate();
  // Emits the header's signal directly, which needs no pixel position; sections count from 0, so 6
  // is the seventh column.
  window->table()->horizontalHeader()->sectionClicked(6);
  EXPECT_EQ(form.selectedCandidate(), chosen);

  // "Use This Size" types the candidate into the input form, which counts as changed.
  EXPECT_FALSE(session.input.fileChanged());
  QTest::mouseClick(button("&Use This Size"), Qt::LeftButton);
  EXPECT_TRUE(session.input.fileChanged());
  EXPECT_EQ(windows.input().findChild<QLineEdit*>("txtSpan")->text(), "12");
  EXPECT_EQ(windows.input().findChild<QLineEdit*>("txtRise")->text(), "3");

  // Sizes found in feet are not typed into a form switched to metric since.
  windows.input().chooseMetric();
  // Read after the switch to metric, so that the comparison below covers the click alone.
  const std::string span = session.input.text("txtSpan");
  QTest::mouseClick(button("&Use This Size"), Qt::LeftButton);
  EXPECT_EQ(platform.messageTexts().back(),
            "The sizes were found in English units (ft); switch the input form back to English "
            "units to use one.");
  EXPECT_EQ(session.input.text("txtSpan"), span);
}

TEST_F(SizingWindowTest, RefusesAFieldThatIsNoNumberAndCancels) {
  type("txtVoutMin", "fast");
  QTest::mouseClick(button("&Size"), Qt::LeftButton);
  // Comparing the whole list also shows that exactly one message has appeared so far.
  EXPECT_EQ(platform.messageTexts(),
            std::vector<std::string>{"Minimum Outlet Velocity is not a number: \"fast\""});
  EXPECT_FALSE(window->isSearching());

  // Sizes of its own: 2,000 boxes, each of 1 to 20 barrels, a search of seconds. The window
  // takes the Cancel while it runs.
  type("txtVoutMin", "");
  type("txtBarrelsMax", "20");
  const std::string sizes = (fs::path(::testing::TempDir()) / "many-sizes.csv").string();
  {
    // The inner block closes the stream, and so flushes the list to disk, before the window is
    // asked to load it.
    std::ofstream list(sizes);
    // Width takes its whole part from i % 10 and its decimals from i / 10: i = 1234 gives 3 + 4 =
    // 7 and 123, hence "box,7.123,2".
    for (int i = 0; i < 2000; ++i) list << "box," << 3 + i % 10 << "." << i / 10 << ",2\n";
  }
  platform.fileAnswers = {sizes};
  QTest::mouseClick(button("&Own Sizes..."), Qt::LeftButton);
  // search() would wait for the end, leaving nothing to cancel, so the spy and the click are
  // written out here.
  QSignalSpy ended(window, &SizingWindow::searchEnded);
  QTest::mouseClick(button("&Size"), Qt::LeftButton);
  EXPECT_TRUE(window->isSearching());
  QTest::mouseClick(button("Cancel"), Qt::LeftButton);
  ASSERT_TRUE(ended.count() > 0 || ended.wait(30000));
  EXPECT_FALSE(window->isSearching());
  EXPECT_FALSE(window->form().result().has_value());
  EXPECT_TRUE(button("&Size")->isEnabled());
}

// The sizing report, previewed and printed to PDF.
TEST_F(SizingWindowTest, TheSizingReportPreviewedAndPrinted) {
  type("txtHwMax", "507");
  // Looked up without a name, so this is the first check box found in the window; adding another
  // could change which one is ticked.
  window->findChild<QCheckBox*>()->setChecked(true);
  search();
  QTest::mouseClick(button("Print Pre&view"), Qt::LeftButton);
  ASSERT_NE(windows.sizingPreviewWindow(), nullptr);
  EXPECT_TRUE(windows.sizingPreviewWindow()->isVisible());

  QTest::mouseClick(button("&Print..."), Qt::LeftButton);
  PrinterDialog& dialog = windows.printing().dialog();
  EXPECT_EQ(windows.printing().kind(), PrintKind::Sizing);
  dialog.printerList()->setCurrentText("PDF file");
  const std::string path = (fs::path(::testing::TempDir()) / "zelk_sizing_report.pdf").string();
  // Clears a report left by an earlier run, so the text read below can only come from this print.
  // A file that does not exist is no error here.
  fs::remove(path);
  platform.messageAnswers = {MessageAnswer::Ok};
  platform.fileAnswers = {path};
  QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
  const std::string text = pdfText(path);
  EXPECT_NE(text.find("CULVERT SIZING"), std::string::npos) << text;
  EXPECT_NE(text.find("Governed by:"), std::string::npos);
  EXPECT_NE(text.find("Candidates in the order of choice"), std::string::npos);
  // With the variable set, a copy of the report is kept in that folder, replacing the one from a
  // previous run; unset, the step is skipped.
  if (const char* folder = std::getenv("ZELK_SCREENSHOT_DIR")) {
    fs::copy_file(path, fs::path(folder) / "sizing-report.pdf",
                  fs::copy_options::overwrite_existing);
  }
}

}  // namespace
}  // namespace zelk::gui
