#include "gui/sharp_picture.h"

#include <QPainter>

#include "gui/application_setup.h"

namespace zelk::gui {

SharpPicture::SharpPicture(QWidget* parent) : QWidget(parent) {}

void SharpPicture::setDrawing(Drawing drawing, QSize size) {
  m_drawing = std::move(drawing);
  m_shown = QImage();
  setFixedSize(size);
  update();
}

void SharpPicture::paintEvent(QPaintEvent*) {
  const double ratio = devicePixelRatioF();
  if (m_drawing && (m_shown.isNull() || m_shown.devicePixelRatio() != ratio)) {
    m_shown = m_drawing(ratio);
  }
  QPainter painter(this);
  painter.drawImage(0, 0, m_shown);
  // A picture reached with Tab shows the program's focus frame over its edge; the drawing
  // itself is never changed.
  if (hasFocus()) {
    painter.setPen(QPen(QColor::fromRgb(kFocusFrameRgb), 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

}  // namespace zelk::gui
