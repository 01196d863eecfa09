#include "gui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zelk::gui {

void openCentred(QWidget& window) {
  if (!window.isVisible()) {
    // A window given a size of its own keeps it; the others take their layout's size.
    if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
      const QRect area = screen->availableGeometry();
      const QSize size = window.frameGeometry().size();
      window.move(area.x() + std::max(0, (area.width() - size.width()) / 2),
                  area.y() + std::max(0, (area.height() - size.height()) / 2));
    }
    window.show();
  }
  window.raise();
  window.activateWindow();
}

void openBeside(QWidget& window, QWidget& anchor) {
  if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  // Shown first, so that the window's frame is known when it is placed.
  window.show();
  const QScreen* screen = anchor.screen() ? anchor.screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    constexpr int kGap = 8;
    const QRect area = screen->availableGeometry();
    const QRect anchorFrame = anchor.frameGeometry();
    const QSize size = window.frameGeometry().size();
    const int together = anchorFrame.width() + kGap + size.width();
    int x = 0;
    if (together <= area.width()) {
      // Side by side, the pair centred: the anchor moves left to make room.
      const int left = area.x() + (area.width() - together) / 2;
      anchor.move(left, anchorFrame.y());
      x = left + anchorFrame.width() + kGap;
    } else {
      x = area.right() + 1 - size.width();
    }
    const int y = std::clamp(anchorFrame.y(), area.y(),
                             std::max(area.y(), area.bottom() + 1 - size.height()));
    window.move(std::max(area.x(), x), y);
  }
  window.raise();
}

}  // namespace zelk::gui
