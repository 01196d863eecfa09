// The dialogs of the desktop on a laptop's screen at 200 %: 1366 x 768 pixels leave 683 x 384
// logical pixels.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "gui/platform/qt_platform.h"
#include "gui/platform/settings_store.h"
#include "gui/results/hy8_link.h"

namespace zelk::gui {
namespace {

// Where the modal dialog that opens while `open` runs stands; it is then cancelled.
QRect dialogFrame(const std::function<void()>& open) {
  QRect frame;
  QTimer::singleShot(300, [&frame] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      frame = dialog->frameGeometry();
      dialog->close();
    }
  });
  open();
  return frame;
}

// The HY-8 path dialog ("Enter Path", a file dialog) and the input box for the HY-8 file
// name open wholly on the screen.
TEST(LaptopScreen, TheHy8DialogsFitTheScreen) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 683, 384));
  QtPlatform platform(std::make_unique<MemorySettingsStore>());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  FileDialogRequest request;
  request.filter = Hy8Link::kProgramFilter;
  request.initialFilter = 1;
  const QRect files = dialogFrame([&] { platform.openFileName(request); });
  ASSERT_FALSE(files.isEmpty());
  EXPECT_TRUE(screen.contains(files)) << files.width() << "x" << files.height();
  const QRect name = dialogFrame([&] { platform.inputBox("Enter the file name", "ZELK", "ZELK"); });
  ASSERT_FALSE(name.isEmpty());
  EXPECT_TRUE(screen.contains(name)) << name.width() << "x" << name.height();
}

}  // namespace
}  // namespace zelk::gui
