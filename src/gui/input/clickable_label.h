#pragma once

#include <QLabel>

namespace zelk::gui {

// The visible caption of an option button: a label that reports a click of its own, so
// that choosing an option by its caption can differ from choosing it by the round button.
class ClickableLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool m_pressed = false;
};

}  // namespace zelk::gui
