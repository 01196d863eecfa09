/*
 * Turns a left press and a left release inside the label into one clicked() signal; a release
 * dragged outside gives none.
 */
#include "gui/input/clickable_label.h"

#include <QMouseEvent>

namespace zelk::gui {

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
  m_pressed = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = m_pressed && event->button() == Qt::LeftButton &&
                     rect().contains(event->position().toPoint());
  m_pressed = false;
  QLabel::mouseReleaseEvent(event);
  // Emitted last, when the press is already forgotten and QLabel has handled the release.
  if (click && isEnabled()) emit clicked();
}

}  // namespace zelk::gui
