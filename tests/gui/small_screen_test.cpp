// The program on a small high-density screen: 1920 x 1200 pixels at 200 %, which leaves
// 960 x 600 logical pixels for the windows.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <string>

#include "gui/input/irregular_channel_window.h"
#include "gui/print/preview_window.h"
#include "gui/results/rating_curve_window.h"
#include "program_windows.h"
#include "render/plot_export.h"

namespace zelk::gui {
namespace {

std::string describe(const QWidget& widget) {
  return widget.window()->objectName().toStdString() + " / " + widget.objectName().toStdString();
}

// Whether an image is a smaller one enlarged: every 2 x 2 block of its pixels one colour.
bool isEnlarged(const QImage& image) {
  for (int y = 0; y + 1 < image.height(); y += 2) {
    for (int x = 0; x + 1 < image.width(); x += 2) {
      const QRgb pixel = image.pixel(x, y);
      if (image.pixel(x + 1, y) != pixel || image.pixel(x, y + 1) != pixel ||
          image.pixel(x + 1, y + 1) != pixel) {
        return false;
      }
    }
  }
  return true;
}

class SmallScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2);
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 960, 600));
    program.openAll();
    QApplication::processEvents();  // the scroll areas settle on their windows' sizes
  }

  ProgramWindows program;
};

// Every window opens wholly on the screen, and every button, field and list in it can be
// scrolled into view: the return buttons, the analysis buttons and the jump column included.
TEST_F(SmallScreen, EveryWindowFitsAndEveryControlCanBeReached) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  int reached = 0;
  for (QWidget* window : ProgramWindows::shownWindows()) {
    EXPECT_TRUE(screen.contains(window->frameGeometry()))
        << window->objectName().toStdString() << " " << window->frameGeometry().x() << ","
        << window->frameGeometry().y() << " " << window->frameGeometry().width() << "x"
        << window->frameGeometry().height();
    for (QWidget* control : window->findChildren<QWidget*>()) {
      const bool isControl = qobject_cast<QAbstractButton*>(control) ||
                             qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control);
      if (!isControl || !control->isVisibleTo(window)) continue;
      QWidget* inView = control;
      for (QWidget* parent = control->parentWidget(); parent != nullptr;
           parent = parent->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(parent)) {
          area->ensureWidgetVisible(inView, 0, 0);
          inView = area;
        }
      }
      const QRect shown(control->mapTo(window, QPoint(0, 0)), control->size());
      EXPECT_TRUE(window->rect().contains(shown)) << describe(*control);
      ++reached;
    }
  }
  EXPECT_GT(reached, 150);
  const RatingTableWindow& table = *program.windows.tableWindow();
  EXPECT_TRUE(table.findChild<QScrollArea*>()->horizontalScrollBar()->isVisible());
}

// A window whose content scrolls scrolls to the control that takes the focus, so that Tab
// never lands out of sight.
TEST_F(SmallScreen, TheFocusedControlIsScrolledIntoView) {
  // The irregular channel window, a window of the input window's, would keep the activation.
  program.windows.input().irregularChannelWindow()->close();
  for (QWidget* window : {static_cast<QWidget*>(&program.windows.input()),
                          static_cast<QWidget*>(program.windows.analysisWindow()),
                          static_cast<QWidget*>(program.windows.tableWindow())}) {
    window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QScrollArea* area = nullptr;
    for (QScrollArea* one : window->findChildren<QScrollArea*>()) {
      if (one->window() == window && area == nullptr) area = one;
    }
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->focusPolicy(), Qt::NoFocus);
    int reached = 0;
    for (QWidget* control : area->widget()->findChildren<QWidget*>()) {
      if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(window) ||
          !control->isEnabled() || control->window() != window) {
        continue;
      }
      area->horizontalScrollBar()->setValue(0);
      area->verticalScrollBar()->setValue(0);
      control->clearFocus();  // the focus comes to it, as with Tab
      control->setFocus(Qt::TabFocusReason);
      const QRect shown(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
      EXPECT_TRUE(area->viewport()->rect().contains(shown)) << describe(*control);
      ++reached;
    }
    EXPECT_GT(reached, 0) << window->objectName().toStdString();
  }
}

// The profile's point list stands beside the plot, never over it: the plot gives up width
// and scrolls.
TEST_F(SmallScreen, TheProfileListNeverCoversThePlot) {
  ProfileWindow& plot = *program.windows.profileWindow();
  const QRect list = plot.listWindow().frameGeometry();
  EXPECT_FALSE(list.intersects(plot.frameGeometry()));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(list));
  EXPECT_TRUE(screen.contains(plot.frameGeometry()));
  EXPECT_TRUE(plot.findChild<QScrollArea*>()->horizontalScrollBar()->isVisible());
}

// The plots are drawn at the screen's density, pixel for pixel as a picture of twice the
// size, and so are the previews' pages.
TEST_F(SmallScreen, PicturesAndPreviewsAreDrawnAtTheScreensDensity) {
  const auto grabbed = [](QWidget& window, const char* name) {
    return ProgramWindows::control(window, name)
        ->grab()
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  const auto twice = [](const PictureWindow& window, double width, double height) {
    QImage image = render::renderImage([&window](QPainter& painter) { window.paintPlot(painter); },
                                       width, height, 2.0);
    image.setDevicePixelRatio(2);
    return image;
  };
  ProfileWindow& profile = *program.windows.profileWindow();
  const QImage plot = grabbed(profile, "picPlot");
  EXPECT_EQ(plot.size(), profile.picture().size() * 2);
  EXPECT_EQ(plot, twice(profile, pictures::ProfilePlot::kWidth, pictures::ProfilePlot::kHeight));
  EXPECT_FALSE(isEnlarged(plot));
  RatingCurveWindow& curve = *program.windows.ratingCurveWindow();
  EXPECT_EQ(grabbed(curve, "picPlot"),
            twice(curve, pictures::RatingCurvePlot::kWidth, pictures::RatingCurvePlot::kHeight));

  for (PreviewWindow* preview :
       {program.windows.previewWindow(), program.windows.tablePreviewWindow()}) {
    const QImage page = grabbed(*preview, "picPreview");
    EXPECT_EQ(page.size(), preview->page().size() * 2);
    EXPECT_FALSE(isEnlarged(page));
  }
}

// Previews open within the screen, at no less than the report's own size.
TEST_F(SmallScreen, PreviewsOpenWithinTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (PreviewWindow* preview :
       {program.windows.previewWindow(), program.windows.tablePreviewWindow()}) {
    EXPECT_GE(preview->zoom(), 1);
    EXPECT_TRUE(screen.contains(preview->frameGeometry()));
  }
}

}  // namespace
}  // namespace zelk::gui
