#include "gui/sharp_picture.h"

#include <QPainter>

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
}

}  // namespace zelk::gui
