// The program's windows on a real X server (Xvfb), where the platform decorates what Qt is
// given: window titles as the X server holds them, and, when ZELK_SCREENSHOT_DIR names a
// folder, a tour of the windows saved there as pictures for a person to look at.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/window_registry.h"
#include "form/session.h"
#include "gui/application_setup.h"
#include "gui/input/input_window.h"
#include "gui/input/irregular_channel_window.h"
#include "gui/platform/qt_platform.h"
#include "gui/platform/scripted_platform.h"
#include "gui/print/preview_window.h"
#include "gui/print/print_controller.h"
#include "gui/print/printer_dialog.h"
#include "gui/results/analysis_window.h"
#include "gui/results/profile_window.h"
#include "gui/results/rating_curve_window.h"
#include "gui/results/rating_table_window.h"
#include "gui/sizing/sizing_window.h"
#include "program_windows.h"

namespace zelk::gui {
namespace {

namespace fs = std::filesystem;

// The titles of the X server's windows, as `xwininfo -root -tree` lists them.
QStringList serverTitles() {
  QProcess xwininfo;
  xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
  if (!xwininfo.waitForFinished(10000)) return {};
  QStringList titles;
  for (const QString& line : QString::fromUtf8(xwininfo.readAllStandardOutput()).split('\n')) {
    const qsizetype open = line.indexOf(QLatin1Char('"'));
    const qsizetype close = line.indexOf(QLatin1Char('"'), open + 1);
    if (open >= 0 && close > open) titles << line.mid(open + 1, close - open - 1);
  }
  return titles;
}

void settle() {
  for (int i = 0; i < 10; ++i) {
    QApplication::processEvents();
    QTest::qWait(20);
  }
}

class X11Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
    }
    project = (fs::path(::testing::TempDir()) / "zelk_x11_sample1.zlk").string();
    fs::copy_file(std::string(ZELK_SOURCE_DIR) + "/samples/sample1.zlk", project,
                  fs::copy_options::overwrite_existing);
  }

  std::string project;
};

// The X server holds each title exactly as the program sets it: no program name is added.
TEST_F(X11Windows, TitlesAreExactlyTheProgramsOwn) {
  QtPlatform platform(std::make_unique<MemorySettingsStore>());
  form::Session session("12/15/2026");
  app::WindowRegistry windows(session, platform, QString(), [] {});
  windows.openInput();
  settle();
  EXPECT_TRUE(serverTitles().contains(QStringLiteral("ZELK : UNTITLED")));

  windows.input().openProjectFile(project);
  QTest::mouseClick(windows.input().findChild<QAbstractButton*>(QStringLiteral("Image1")),
                    Qt::LeftButton);
  settle();
  const QStringList titles = serverTitles();
  EXPECT_TRUE(titles.contains(QString::fromStdString(project))) << titles.join(" | ").toStdString();
  EXPECT_TRUE(titles.contains(QStringLiteral("Data Output Table")));

  // A message box carries the program's title alone.
  QStringList boxTitles;
  QTimer::singleShot(200, [&boxTitles] {
    boxTitles = serverTitles();
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  platform.showMessage({"Printing job has been cancelled"});
  EXPECT_TRUE(boxTitles.contains(QStringLiteral("ZELK"))) << boxTitles.join(" | ").toStdString();
  for (const QString& title : titles + boxTitles) {
    EXPECT_FALSE(title.contains(QStringLiteral("Zelkara")) && title != QLatin1String("Zelkara"))
        << title.toStdString();
  }
}

// Saves the program's windows as pictures for a person to look at, in English and metric
// units, once in the desktop's own colours ("light-") and once under a dark desktop theme
// ("dark-"); runs only when ZELK_SCREENSHOT_DIR names a folder. Run it with QT_SCALE_FACTOR=2
// (and a screen of 1920 x 1200) for a small high-density screen.
TEST_F(X11Windows, ScreenshotTour) {
  const QByteArray folder = qgetenv("ZELK_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "set ZELK_SCREENSHOT_DIR to save the tour";
  QDir().mkpath(QString::fromLocal8Bit(folder));
  for (const char* theme : {"light", "dark"}) {
    std::optional<ScopedDesktopPalette> palette;
    if (std::string_view(theme) == "dark") palette.emplace(darkDesktopPalette());
    const auto shoot = [&](const char* name) {
      settle();
      QGuiApplication::primaryScreen()->grabWindow(0).save(
          QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(theme) +
          QLatin1Char('-') + QLatin1String(name) + QStringLiteral(".png"));
    };
    ScriptedPlatform platform;
    form::Session session("12/15/2026");
    app::WindowRegistry windows(session, platform, QString(), [] {});
    windows.openInput();
    windows.input().openProjectFile(project);
    shoot("01-input");
    const auto press = [](QWidget* window, const char* name) {
      ProgramWindows::press(*window, name);
    };
    const auto choose = [](QWidget* window, const char* name) {
      ProgramWindows::choose(*window, name);
    };
    press(&windows.input(), "Image2");
    shoot("02-analysis");
    choose(windows.analysisWindow(), "mnuMetric");
    shoot("03-analysis-metric");
    choose(windows.analysisWindow(), "mnuEnglish");
    press(windows.analysisWindow(), "Image2");
    shoot("04-profile-with-list");
    windows.profileWindow()->close();
    windows.analysisWindow()->close();
    press(&windows.input(), "Image1");
    shoot("05-rating-table");
    choose(windows.tableWindow(), "mnuMetric");
    shoot("06-rating-table-metric");
    press(windows.tableWindow(), "Image4");
    shoot("07-headwater-curve");
    windows.ratingCurveWindow()->close();
    choose(windows.tableWindow(), "mnuPreview");
    shoot("08-table-preview");
    windows.tablePreviewWindow()->close();
    windows.tableWindow()->close();
    choose(&windows.input(), "mnuPrintPreview");
    shoot("09-input-preview");
    windows.previewWindow()->zoomIn();
    shoot("10-input-preview-zoomed");
    windows.previewWindow()->close();
    windows.input().chooseMetric();
    windows.input().findChild<QWidget*>(QStringLiteral("optBox"))->setFocus(Qt::TabFocusReason);
    shoot("11-input-metric-focus");
    platform.messageAnswers = {MessageAnswer::No};
    windows.input().editIrregularChannel();
    shoot("12-irregular-channel");
    windows.input().irregularChannelWindow()->close();
    windows.input().chooseEnglish();
    windows.input().openProjectFile(project);
    windows.openSizing();
    SizingWindow* sizing = windows.sizingWindow();
    for (const auto& [field, text] : {std::pair{"txtHwMax", "507"}, {"txtVoutMax", "12"}}) {
      sizing->field(field)->setText(QString::fromLatin1(text));
      emit sizing->field(field)->textEdited(QString::fromLatin1(text));
    }
    sizing->findChild<QCheckBox*>()->setChecked(true);
    QSignalSpy ended(sizing, &SizingWindow::searchEnded);
    sizing->startSearch();
    if (ended.count() == 0) ended.wait(30000);
    shoot("13-sizing");
    sizing->close();
    platform.printers = {"Office Laser"};
    choose(&windows.input(), "mnuPrint");
    shoot("14-printer-dialog");
    windows.printing().dialog().hide();
  }
}

}  // namespace
}  // namespace zelk::gui
