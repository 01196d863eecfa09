#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPalette>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "app/window_registry.h"
#include "form/session.h"
#include "gui/input/input_window.h"
#include "gui/platform/scripted_platform.h"
#include "gui/print/print_controller.h"
#include "gui/print/printer_dialog.h"
#include "gui/results/analysis_window.h"
#include "gui/results/profile_window.h"
#include "gui/results/rating_table_window.h"

namespace zelk::gui {

// A dark desktop theme as Qt takes it from GTK's Adwaita-dark: light text on dark faces.
inline QPalette darkDesktopPalette() {
  QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    dark.setColor(group, QPalette::WindowText, QColor(0xee, 0xee, 0xec));
    dark.setColor(group, QPalette::Text, QColor(0xee, 0xee, 0xec));
    dark.setColor(group, QPalette::ButtonText, QColor(0xee, 0xee, 0xec));
    dark.setColor(group, QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
    dark.setColor(group, QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
    dark.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(QPalette::Disabled, role, QColor(0x91, 0x91, 0x90));
  }
  return dark;
}

// The dark palette a desktop commonly gives Qt's Fusion style: white text on dark grey faces
// and a near-black base.
inline QPalette fusionDarkPalette() {
  QPalette dark;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    dark.setColor(group, QPalette::Window, QColor(53, 53, 53));
    dark.setColor(group, QPalette::WindowText, Qt::white);
    dark.setColor(group, QPalette::Base, QColor(25, 25, 25));
    dark.setColor(group, QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(group, QPalette::Text, Qt::white);
    dark.setColor(group, QPalette::Button, QColor(53, 53, 53));
    dark.setColor(group, QPalette::ButtonText, Qt::white);
    dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(group, QPalette::HighlightedText, Qt::black);
  }
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
  }
  dark.setColor(QPalette::Disabled, QPalette::Window, QColor(53, 53, 53));
  dark.setColor(QPalette::Disabled, QPalette::Base, QColor(53, 53, 53));
  dark.setColor(QPalette::Disabled, QPalette::Button, QColor(53, 53, 53));
  return dark;
}

// The desktop's palette for the life of the object.
class ScopedDesktopPalette {
 public:
  explicit ScopedDesktopPalette(const QPalette& palette) : m_saved(QApplication::palette()) {
    QApplication::setPalette(palette);
  }
  ~ScopedDesktopPalette() { QApplication::setPalette(m_saved); }
  ScopedDesktopPalette(const ScopedDesktopPalette&) = delete;
  ScopedDesktopPalette& operator=(const ScopedDesktopPalette&) = delete;

 private:
  QPalette m_saved;
};

// Every window of the program over a fresh session, as main() sets them up, with a
// scripted platform, and a copy of the sample with a hydraulic jump (a copy, so that no
// answer given to a save question can touch the sample) under the name given.
class ProgramWindows {
 public:
  explicit ProgramWindows(const char* copyName = "zelk_every_window.zlk") {
    project = (std::filesystem::path(::testing::TempDir()) / copyName).string();
    std::filesystem::copy_file(std::string(ZELK_SOURCE_DIR) + "/samples/sample1.zlk", project,
                               std::filesystem::copy_options::overwrite_existing);
  }

  template <typename Widget = QWidget>
  static Widget* control(const QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  static void press(const QWidget& window, const char* name) {
    QTest::mouseClick(control<QAbstractButton>(window, name), Qt::LeftButton);
  }
  static void choose(const QWidget& window, const char* name) {
    control<QAction>(window, name)->trigger();
  }

  // Opens the input window on the sample.
  void openProject() {
    windows.openInput();
    windows.input().openProjectFile(project);
  }

  // Opens the input window on the sample, the analysis window with its profile plot and
  // list, the rating table with its headwater curve, the irregular channel window, help,
  // about, both previews and the printer dialog.
  void openAll() {
    openProject();
    press(windows.input(), "Image2");
    press(*windows.analysisWindow(), "Image2");
    press(windows.input(), "Image1");
    press(*windows.tableWindow(), "Image4");
    choose(*windows.tableWindow(), "mnuPreview");
    choose(*windows.analysisWindow(), "mnuPreview");
    windows.openHelp();
    windows.openAbout();
    choose(*windows.tableWindow(), "mnuPrint");
    windows.input().editIrregularChannel();
  }

  // The program's windows now shown.
  static std::vector<QWidget*> shownWindows() {
    std::vector<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible() && !window->objectName().startsWith(QLatin1String("qt_"))) {
        shown.push_back(window);
      }
    }
    return shown;
  }

  std::string project;
  ScriptedPlatform platform;
  form::Session session{"12/15/2026"};
  app::WindowRegistry windows{session, platform, QString(), [] {}};
};

}  // namespace zelk::gui
