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

}  // namespace zelk::gui
