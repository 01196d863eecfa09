#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace zelk::gui {

// A picture shown at the pixel density of the screen it stands on: a high-density screen
// gets a drawing with every one of its pixels, never a drawing of 100 % enlarged. The
// drawing is kept and shown again from memory when the picture is uncovered; it is drawn
// anew only when the screen's density changes.
class SharpPicture : public QWidget {
 public:
  // Draws the picture for a device pixel ratio, as an image that carries that ratio.
  using Drawing = std::function<QImage(double ratio)>;

  explicit SharpPicture(QWidget* parent = nullptr);

  // Shows a new drawing, `size` logical pixels large.
  void setDrawing(Drawing drawing, QSize size);
  // The drawing as shown last, at the ratio of the screen it was shown on.
  const QImage& shown() const { return m_shown; }

  // The text a picture of text (a report's page) holds, in reading order, for assistive
  // technology; empty for a plot, which has an accessible name and description instead.
  const QString& readableText() const { return m_readableText; }
  void setReadableText(const QString& text);
  // Where a reader stands in that text; the arrow keys move it by line (Up, Down) and
  // Ctrl+Home and Ctrl+End to the ends, and the view scrolls as well.
  int readingPosition() const { return m_readingPosition; }
  void setReadingPosition(int position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Drawing m_drawing;
  QImage m_shown;
  QString m_readableText;
  int m_readingPosition = 0;
};

}  // namespace zelk::gui
