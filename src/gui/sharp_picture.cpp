/*
 * Shows a drawing as a kept image and moves a reading position through the text that goes with it.
 * setDrawing drops the image, and the next paint event asks the drawing for a new one. Key presses
 * and new text move the position, and a change is announced to assistive technology.
 */
#include "gui/sharp_picture.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "gui/application_setup.h"

namespace zelk::gui {

SharpPicture::SharpPicture(QWidget* parent) : QWidget(parent) {}

void SharpPicture::setDrawing(Drawing drawing, QSize size) {
  m_drawing = std::move(drawing);
  m_shown = QImage();
  setFixedSize(size);
  update();
}

void SharpPicture::setReadableText(const QString& text) {
  m_readableText = text;
  setReadingPosition(0);
}

void SharpPicture::setReadingPosition(int position) {
  position = std::clamp(position, 0, static_cast<int>(m_readableText.size()));
  if (position == m_readingPosition) return;
  m_readingPosition = position;
  QAccessibleTextCursorEvent moved(this, position);
  QAccessible::updateAccessibility(&moved);
}

void SharpPicture::keyPressEvent(QKeyEvent* event) {
  // The view scrolls with the keys as well (the event goes on to the scroll area).
  event->ignore();
  if (m_readableText.isEmpty()) return;
  const QString& text = m_readableText;
  // Gives the start of the line that holds `at`: in "ab\ncd", position 4 finds the break at 2 and
  // gives 3. Position 0 is answered apart, because a search from -1 would begin at the text's end.
  const auto lineStart = [&text](int at) {
    return at <= 0 ? 0 : static_cast<int>(text.lastIndexOf(QLatin1Char('\n'), at - 1)) + 1;
  };
  const int here = lineStart(m_readingPosition);
  switch (event->key()) {
    case Qt::Key_Down: {
      const qsizetype next = text.indexOf(QLatin1Char('\n'), here);
      if (next >= 0) setReadingPosition(static_cast<int>(next) + 1);
      break;
    }
    case Qt::Key_Up:
      // here - 1 is the break that ends the line above.
      if (here > 0) setReadingPosition(lineStart(here - 1));
      break;
    case Qt::Key_Home:
      setReadingPosition((event->modifiers() & Qt::ControlModifier) ? 0 : here);
      break;
    case Qt::Key_End:
      if (event->modifiers() & Qt::ControlModifier)
        setReadingPosition(static_cast<int>(text.size()));
      break;
    default:
      break;
  }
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
    // A pen 2 wide, inset by 1, covers the outer 2 pixels without being cut off.
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

}  // namespace zelk::gui
