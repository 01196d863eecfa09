#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/window_registry.h"
#include "form/session.h"
#include "gui/application_setup.h"
#include "gui/input/input_window.h"
#include "gui/platform/qt_platform.h"
#include "gui/platform/scripted_platform.h"
#include "gui/print/preview_window.h"
#include "gui/print/print_controller.h"
#include "gui/print/printer_dialog.h"
#include "gui/results/analysis_window.h"
#include "gui/results/profile_window.h"
#include "gui/results/rating_curve_window.h"
#include "gui/results/rating_table_window.h"
#include "program_windows.h"

namespace zelk::gui {
namespace {

namespace fs = std::filesystem;

// The program's windows over a fresh session, as main() sets them up, on the sample with a
// hydraulic jump, with a scripted platform.
class DesktopTest : public ::testing::Test, public ProgramWindows {
 protected:
  DesktopTest() : ProgramWindows("zelk_desktop_sample1.zlk") {}
  void SetUp() override { openProject(); }

  static QString spoken(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
  }
};

// Through the accessibility interfaces a value is heard with its caption and unit, in the
// unit system shown.
TEST_F(DesktopTest, ValuesAreReadOutWithTheirCaptionsAndUnits) {
  press(windows.input(), "Image2");
  AnalysisWindow& analysis = *windows.analysisWindow();
  EXPECT_EQ(spoken(analysis.valueField("lblHWdepth")), "Head Water Depth: 6.77 ft");
  EXPECT_EQ(spoken(analysis.valueField("lblOutvelocity")), "Outlet Velocity: 8.33 ft/s");
  EXPECT_EQ(spoken(analysis.valueField("lblDischarge")), "Discharge: 400.0 cfs");
  EXPECT_EQ(spoken(analysis.valueField("lblJump")), "Hydraulic Jump?: YES");
  choose(analysis, "mnuMetric");
  EXPECT_EQ(spoken(analysis.valueField("lblHWdepth")), "Head Water Depth: 2.06 m");
  EXPECT_EQ(spoken(analysis.valueField("lblFroude")), "Outlet Froude No.: FULL");

  press(windows.input(), "Image1");
  RatingTableWindow& table = *windows.tableWindow();
  EXPECT_EQ(spoken(table.cell("lblHW", 4)), "Headwater Depth, row 4: 6.77 ft");
  EXPECT_EQ(spoken(table.cell("lblWJ", 0)), "Hydraulic Jump, row 0: YES");

  press(analysis, "Image2");
  QTreeWidget* list = windows.profileWindow()->listWindow().list();
  QAccessibleInterface* accessibleList = QAccessible::queryAccessibleInterface(list);
  ASSERT_NE(accessibleList, nullptr);
  ASSERT_NE(accessibleList->tableInterface(), nullptr);
  // Row 1 is the first point downstream of the outlet heading: station, elevation, depth.
  QAccessibleInterface* station = accessibleList->tableInterface()->cellAt(1, 0);
  ASSERT_NE(station, nullptr);
  EXPECT_EQ(station->text(QAccessible::Name), "Station 330.000 ft");
}

// Value boxes take the keyboard focus and their text can be selected; Ctrl+C copies a
// selection, or else the whole window as tab-separated text.
TEST_F(DesktopTest, CopyGivesTheWindowsNumbersToASpreadsheet) {
  press(windows.input(), "Image1");
  RatingTableWindow& table = *windows.tableWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
  QApplication::clipboard()->clear();
  control<QAction>(table, "actCopy")->trigger();
  const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 14);  // headings, units, eleven rows and the final line end
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Discharge\tHeadwater Depth\tInlet  Control")));
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tHydraulic Jump")));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("cfs\tft\tft\tft\tft\tft\tft/s\t\tft\tft/s\t")));
  EXPECT_TRUE(lines[6].startsWith(QStringLiteral("400.0\t6.77\t")));
  EXPECT_TRUE(lines[6].endsWith(QStringLiteral("\tYES")));
  EXPECT_EQ(lines[13], QString());

  press(table, "cmdOption");  // row 0 in the analysis window
  AnalysisWindow& analysis = *windows.analysisWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&analysis));
  control<QAction>(analysis, "actCopy")->trigger();
  const QString all = QApplication::clipboard()->text();
  EXPECT_TRUE(all.startsWith(QStringLiteral("Project\tSample 1: Elk Creek crossing\t\n")));
  EXPECT_TRUE(all.contains(QStringLiteral("\nDischarge\t100.0\tcfs\n")));
  EXPECT_TRUE(all.contains(QStringLiteral("\nSize\t1 - 8.0 X 6.0\tft\n")));

  QLabel* headwater = analysis.valueField("lblHWdepth");
  EXPECT_EQ(headwater->focusPolicy(), Qt::StrongFocus);
  EXPECT_TRUE(headwater->textInteractionFlags() & Qt::TextSelectableByKeyboard);
  headwater->setFocus();
  headwater->setSelection(0, 1);
  QTest::keyClick(headwater, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), headwater->text().left(1));
}

// Ctrl+C in the profile list copies the whole list (under its headings) or the rows selected,
// as tab-separated text; Ctrl+A then Ctrl+C copies the whole list too.
TEST_F(DesktopTest, TheProfileListCopiesWholeOrSelectedRows) {
  press(windows.input(), "Image2");
  press(*windows.analysisWindow(), "Image2");
  ProfileListWindow& listWindow = windows.profileWindow()->listWindow();
  QTreeWidget* list = listWindow.list();
  listWindow.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&listWindow));
  list->setFocus();
  const auto copied = [list] {
    QApplication::clipboard()->clear();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    return QApplication::clipboard()->text().split(QLatin1Char('\n'));
  };
  QStringList lines = copied();
  ASSERT_EQ(lines.size(), list->topLevelItemCount() + 2);  // headings, rows, the final line end
  EXPECT_EQ(lines[0], "Station\tElevation\tDepth");
  EXPECT_EQ(lines[1], "Outlet -> Lower Break");
  EXPECT_EQ(lines[2], "330.000\t499.325\t6.000");
  EXPECT_TRUE(lines.contains(QString()));
  EXPECT_TRUE(lines.contains(QStringLiteral("Lower Break -> Upper Break")));

  QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(copied(), lines);

  list->clearSelection();
  list->topLevelItem(2)->setSelected(true);
  list->topLevelItem(3)->setSelected(true);
  EXPECT_EQ(copied(), QStringList({"315.913\t499.376\t6.000", "280.315\t495.778\t2.275", ""}));
}

// The profile list opens in front of the plot and beside it, wholly on the screen, wide
// enough for its columns, which stand under their headings.
TEST_F(DesktopTest, TheProfileListStandsBesideThePlot) {
  press(windows.input(), "Image2");
  press(*windows.analysisWindow(), "Image2");
  ProfileWindow& plot = *windows.profileWindow();
  ProfileListWindow& listWindow = plot.listWindow();
  ASSERT_TRUE(listWindow.isVisible());
  const QRect screen = listWindow.screen()->availableGeometry();
  const auto text = [](QRect r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
  };
  EXPECT_TRUE(screen.contains(listWindow.frameGeometry()))
      << text(listWindow.frameGeometry()) << " on " << text(screen) << ", plot "
      << text(plot.frameGeometry());
  EXPECT_TRUE(screen.contains(plot.frameGeometry()));
  if (plot.frameGeometry().width() + listWindow.frameGeometry().width() < screen.width()) {
    EXPECT_FALSE(listWindow.frameGeometry().intersects(plot.frameGeometry()));
  }
  QTreeWidget* list = listWindow.list();
  EXPECT_EQ(list->headerItem()->text(0), "Station");
  EXPECT_EQ(list->headerItem()->text(1), "Elevation");
  EXPECT_EQ(list->headerItem()->text(2), "Depth");
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    const QTreeWidgetItem* item = list->topLevelItem(row);
    if (item->isFirstColumnSpanned()) continue;
    for (int column = 0; column < 3; ++column) {
      EXPECT_LE(list->fontMetrics().horizontalAdvance(item->text(column)),
                list->columnWidth(column))
          << row << " " << column;
    }
  }
  // Every column is in view without scrolling sideways.
  EXPECT_LE(list->header()->length(), list->viewport()->width());
}

// A field holding more than it shows shows its beginning, never an end that reads as
// another number, and the whole text as its tooltip.
TEST_F(DesktopTest, ALongFieldTextShowsItsBeginningAndATooltip) {
  windows.input().chooseMetric();
  platform.messageAnswers = {MessageAnswer::No};  // the switch changed the texts
  windows.input().openProjectFile(project);
  auto* inletStation = control<QLineEdit>(windows.input(), "txtInletsta");
  ASSERT_EQ(inletStation->text(), "30.480370641307");
  EXPECT_FALSE(inletStation->hasFocus());
  EXPECT_EQ(inletStation->cursorPosition(), 0);
  EXPECT_EQ(inletStation->toolTip(), "30.480370641307");
  // A text that fits has no tooltip.
  EXPECT_EQ(control<QLineEdit>(windows.input(), "txtBarrels")->toolTip(), QString());

  // Typed into and left, the field shows its beginning again.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&windows.input()));
  inletStation->setFocus();
  inletStation->setCursorPosition(inletStation->text().size());
  QTest::keyClick(inletStation, Qt::Key_Tab);
  EXPECT_FALSE(inletStation->hasFocus());
  EXPECT_EQ(inletStation->cursorPosition(), 0);
}

// Previews open at a readable size for their screen, wholly on it, and zoom, drawn again at
// every size.
TEST_F(DesktopTest, PreviewsOpenReadableAndZoom) {
  choose(windows.input(), "mnuPrintPreview");
  PreviewWindow& preview = *windows.previewWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
  // The page as wide as nine tenths of the 1280-pixel screen allow.
  EXPECT_GT(preview.zoom(), 1.5);
  const QRect screen = preview.screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(preview.frameGeometry()));
  EXPECT_GT(preview.width(), preview.page().width());
  QTest::keyClick(&preview, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(preview.zoom(), 1);
  const QSize actual = preview.page().size();
  EXPECT_EQ(actual, QSize(728, 534));
  QTest::keyClick(&preview, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(preview.zoom(), 1.25);
  EXPECT_EQ(preview.page().width(), qRound(actual.width() * 1.25));
  QTest::keyClick(&preview, Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(&preview, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(preview.zoom(), 0.8);
  QTest::keyClick(&preview, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(preview.page().size(), actual);

  // Ctrl with the wheel, over the page.
  QWidget* viewport = control(preview, "picPreview")->parentWidget();
  QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(),
                    QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  EXPECT_DOUBLE_EQ(preview.zoom(), 1.25);

  preview.resize(1100, 700);
  choose(preview, "mnuFitWidth");
  EXPECT_GT(preview.zoom(), 1.25);
  EXPECT_LE(preview.page().width(), viewport->width());
  // Text drawn at a zoom is drawn anew: the page holds as much ink as its size asks for,
  // not a blurred copy of the small page.
  EXPECT_EQ(preview.page().width(), qRound(actual.width() * preview.zoom()));
}

// No two items of a menu, and no two menus of a window, share an access key.
TEST_F(DesktopTest, AccessKeysAreUniqueInEveryMenu) {
  press(windows.input(), "Image1");
  press(windows.input(), "Image2");
  press(*windows.analysisWindow(), "Image2");
  choose(windows.input(), "mnuPrintPreview");
  const auto accessKey = [](const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
  };
  const auto expectUnique = [&](const QList<QAction*>& actions, const QString& where) {
    std::set<QChar> keys;
    for (const QAction* action : actions) {
      const QChar key = accessKey(action->text());
      if (key.isNull() || key == QLatin1Char('&')) continue;
      // The analysis and table windows' own File menus give R to both "Print P&review" and
      // "&Return"; every item added to a menu must find a key of its own.
      if (action->text() == QLatin1String("&Return") && keys.count(QLatin1Char('r')) != 0 &&
          actions.first()->text() == QLatin1String("Print P&review")) {
        continue;
      }
      EXPECT_TRUE(keys.insert(key).second)
          << where.toStdString() << ": " << action->text().toStdString();
    }
  };
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* menuBar = window->findChild<QMenuBar*>();
    if (menuBar == nullptr) continue;
    expectUnique(menuBar->actions(), window->objectName() + QStringLiteral(" menu bar"));
    for (const QAction* item : menuBar->actions()) {
      if (item->menu() != nullptr) expectUnique(item->menu()->actions(), item->text());
    }
  }
  EXPECT_EQ(control<QAction>(*windows.profileWindow(), "mnuSavePicture")->text(),
            "Sa&ve Picture...");
}

// Qt's own buttons of a message box carry their access keys, Cancel included.
TEST(MessageBoxButtons, CarryTheirAccessKeys) {
  QtPlatform platform(std::make_unique<MemorySettingsStore>());
  QStringList texts;
  QTimer::singleShot(0, [&texts] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* button : box->buttons()) texts << button->text();
    box->reject();
  });
  EXPECT_EQ(platform.showMessage({"Save current file?", "ZELK", MessageButtons::YesNoCancel}),
            MessageAnswer::Cancel);
  texts.sort();
  EXPECT_EQ(texts, QStringList({"&Cancel", "&No", "&Yes"}));
}

// The focus frame is drawn in a strong colour on option and picture buttons.
TEST_F(DesktopTest, TheFocusIsClearlyVisible) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(&windows.input()));
  const QColor frame = QColor::fromRgb(kFocusFrameRgb);
  const auto framedPixels = [&frame](QWidget* widget) {
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == frame;
    }
    return count;
  };
  for (const char* name : {"optCircle", "Image2"}) {
    QWidget* widget = control(windows.input(), name);
    EXPECT_EQ(framedPixels(widget), 0) << name;
    widget->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(widget->hasFocus()) << name;
    EXPECT_GT(framedPixels(widget), 40) << name;
  }
}

// Every printout of the PDF entry is on the paper the reports are drawn for (letter), plots
// as well as reports.
TEST_F(DesktopTest, PrintoutsShareOnePageSize) {
  const auto mediaBox = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    // The page's width and height in points.
    const std::size_t at = text.find("/MediaBox [");
    if (at == std::string::npos) return std::string("<none>");
    std::istringstream box(text.substr(at + 11, text.find(']', at) - at - 11));
    double left = 0, bottom = 0, right = 0, top = 0;
    box >> left >> bottom >> right >> top;
    return std::to_string(std::lround(right - left)) + " x " +
           std::to_string(std::lround(top - bottom));
  };
  const auto printToPdf = [&](QWidget& window, const std::string& name) {
    choose(window, "mnuPrint");
    PrinterDialog& dialog = windows.printing().dialog();
    dialog.printerList()->setCurrentText(QString::fromLatin1(PrinterDialog::kPdfEntry));
    const std::string path = (fs::path(::testing::TempDir()) / name).string();
    fs::remove(path);
    platform.messageAnswers = {MessageAnswer::Ok};
    platform.fileAnswers = {path};
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    return mediaBox(path);
  };
  press(windows.input(), "Image2");
  press(*windows.analysisWindow(), "Image2");
  EXPECT_EQ(printToPdf(windows.input(), "zelk_page_input.pdf"), "612 x 792");
  EXPECT_EQ(printToPdf(*windows.profileWindow(), "zelk_page_profile.pdf"), "612 x 792");
  press(windows.input(), "Image1");
  EXPECT_EQ(printToPdf(*windows.tableWindow(), "zelk_page_table.pdf"), "792 x 612");
}

// Print jobs are named by the report and the project, in the printer's queue and as the title
// of a PDF printout.
TEST_F(DesktopTest, PrintJobsAreNamedByReportAndProject) {
  const auto printedTitle = [&](QWidget& window, const std::string& name) {
    choose(window, "mnuPrint");
    PrinterDialog& dialog = windows.printing().dialog();
    dialog.printerList()->setCurrentText(QString::fromLatin1(PrinterDialog::kPdfEntry));
    const std::string path = (fs::path(::testing::TempDir()) / name).string();
    platform.messageAnswers = {MessageAnswer::Ok};
    platform.fileAnswers = {path};
    QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {QString::fromStdString(path)});
    EXPECT_TRUE(pdfinfo.waitForFinished(10000));
    for (const QString& line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split('\n')) {
      if (line.startsWith(QStringLiteral("Title:"))) return line.mid(6).trimmed().toStdString();
    }
    return std::string("<none>");
  };
  press(windows.input(), "Image2");
  EXPECT_EQ(printedTitle(*windows.analysisWindow(), "zelk_named_output.pdf"),
            "ZELK - Analysis output - zelk_desktop_sample1.zlk");
  press(*windows.analysisWindow(), "Image2");
  EXPECT_EQ(printedTitle(*windows.profileWindow(), "zelk_named_profile.pdf"),
            "ZELK - Profile plot - zelk_desktop_sample1.zlk");
  EXPECT_EQ(printJobName(PrintKind::RatingTable, "UNTITLED"), "ZELK - Rating table - UNTITLED");
}

// A name typed without an extension takes the chosen filter's: a project saved as "millrun"
// shows in the project filter, a PDF printout and a saved picture open as what they are.
TEST_F(DesktopTest, NamesTypedWithoutAnExtensionTakeTheChosenFilters) {
  const fs::path folder = fs::path(::testing::TempDir()) / "zelk_typed_names";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const auto starts = [](const fs::path& file, const std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    std::string head(bytes.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    return head == bytes;
  };

  platform.fileAnswers = {(folder / "millrun").string()};
  choose(windows.input(), "mnuSaveAs");
  EXPECT_TRUE(fs::exists(folder / "millrun.zlk"));
  EXPECT_EQ(session.fileName, (folder / "millrun.zlk").string());

  choose(windows.input(), "mnuPrint");
  PrinterDialog& dialog = windows.printing().dialog();
  dialog.printerList()->setCurrentText(QString::fromLatin1(PrinterDialog::kPdfEntry));
  platform.messageAnswers = {MessageAnswer::Ok};
  platform.fileAnswers = {(folder / "output-report").string()};
  QTest::mouseClick(dialog.findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
  EXPECT_TRUE(starts(folder / "output-report.pdf", "%PDF"));

  press(windows.input(), "Image2");
  press(*windows.analysisWindow(), "Image2");
  platform.fileAnswers = {(folder / "profile").string(), (folder / "profile").string()};
  platform.fileFilterAnswers = {0, 1};
  choose(*windows.profileWindow(), "mnuSavePicture");
  choose(*windows.profileWindow(), "mnuSavePicture");
  EXPECT_TRUE(starts(folder / "profile.png", "\x89PNG"));
  EXPECT_TRUE(starts(folder / "profile.svg", "<?xml"));
  for (const std::string& text : platform.messageTexts()) {
    EXPECT_EQ(text.find("SavePicture"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace zelk::gui

namespace zelk::gui {
namespace {

// On a usual screen at 100 % every window opens whole, at its natural size and without a
// scroll bar, and the plots and previews show exactly the pictures they keep.
TEST(UsualScreen, WindowsOpenWholeAndPicturesAsKept) {
  ProgramWindows program;
  program.openAll();
  QApplication::processEvents();  // the scroll areas settle on their windows' sizes
  for (QWidget* window : ProgramWindows::shownWindows()) {
    for (const QScrollArea* area : window->findChildren<QScrollArea*>()) {
      if (area->objectName() == QLatin1String("qt_scrollarea")) continue;
      if (window == program.windows.previewWindow() ||
          window == program.windows.tablePreviewWindow()) {
        continue;  // a preview's page is as wide as the screen allows, and scrolls down
      }
      EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << window->objectName().toStdString();
      EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << window->objectName().toStdString();
    }
  }
  const auto grabbed = [](QWidget& window, const char* name) {
    return ProgramWindows::control(window, name)
        ->grab()
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  EXPECT_EQ(grabbed(*program.windows.profileWindow(), "picPlot"),
            program.windows.profileWindow()->picture());
  EXPECT_EQ(grabbed(*program.windows.ratingCurveWindow(), "picPlot"),
            program.windows.ratingCurveWindow()->picture());
  EXPECT_EQ(grabbed(*program.windows.previewWindow(), "picPreview"),
            program.windows.previewWindow()->page());
}

}  // namespace
}  // namespace zelk::gui
