/*
 * Draws a push button whose face is a small vector picture, chosen once at construction.
 * paintEvent() works from back to front: panel, white ground, picture, fading when disabled, focus
 * frame. The pictures are laid out relative to the rectangle they receive, so they follow the
 * button's size. Pressed, enabled and focus states come from the base class.
 */
#include "gui/input/picture_button.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <cmath>

namespace zelk::gui {

PictureButton::PictureButton(Picture picture, QWidget* parent)
    : QAbstractButton(parent), m_picture(picture) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

// Leaves a picture of 68 by 52 pixels inside the 4 pixel inset.
QSize PictureButton::sizeHint() const { return {76, 60}; }

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Off for the panel, whose straight edges should stay sharp; turned on below for the sloping
  // lines of the picture.
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A raised panel that sinks while pressed, the picture on white inside it.
  if (isEnabled()) {
    qDrawShadePanel(&painter, rect(), palette(), isDown(), 2, &palette().brush(QPalette::Button));
  } else {
    qDrawPlainRect(&painter, rect(), palette().color(QPalette::Dark), 1,
                   &palette().brush(QPalette::Button));
  }
  // When pressed, the left and top insets grow to 5 while the right and bottom stay at 4 (-5 + 1).
  // A 68 by 52 picture becomes 67 by 51, its top left corner one pixel further in.
  const int inset = isDown() ? 5 : 4;
  const QRect picture =
      rect().adjusted(inset, inset, -inset + (isDown() ? 1 : 0), -inset + (isDown() ? 1 : 0));
  painter.fillRect(picture, Qt::white);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The save and restore pair limits the clip, pen and brush to the picture. The focus frame
  // reaches 2 pixels outside it and would be cut off if drawn before restore().
  painter.save();
  painter.setClipRect(picture);
  switch (m_picture) {
    case Picture::RatingCurve:
      paintRatingCurve(painter, QRectF(picture));
      break;
    case Picture::CulvertProfile:
      paintCulvertProfile(painter, QRectF(picture));
      break;
    case Picture::EnergyDissipator:
      paintEnergyDissipator(painter, QRectF(picture));
      break;
  }
  // White at 150 of 255 opacity, laid over the finished picture, so the drawing methods need not
  // know about the disabled state.
  if (!isEnabled()) painter.fillRect(picture, QColor(255, 255, 255, 150));
  painter.restore();
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    // initFrom() also fills in the rectangle, so the frame's own is set after it.
    focus.initFrom(this);
    focus.rect = picture.adjusted(-2, -2, 2, 2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

void PictureButton::paintRatingCurve(QPainter& painter, const QRectF& area) const {
  const QRectF plot = area.adjusted(8, 5, -5, -8);
  painter.setPen(QPen(Qt::black, 1.2));
  painter.drawLine(plot.bottomLeft(), plot.topLeft());
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  // Headwater rising with discharge, steeply at first and then more slowly.
  QPainterPath curve;
  QPolygonF points;
  constexpr int kPoints = 6;
  for (int i = 0; i < kPoints; ++i) {
    // The cast avoids integer division, which would give 0 for every point but the last. t runs 0,
    // 0.2 up to 1; at 0.2 the root is about 0.45, so the first fifth of the width takes nearly
    // half the rise. The margin of 3 keeps the dots, of radius 2.2, clear of the axes.
    const double t = static_cast<double>(i) / (kPoints - 1);
    points << QPointF(plot.left() + 3 + t * (plot.width() - 6),
                      plot.bottom() - 3 - std::sqrt(t) * (plot.height() - 6));
  }
  curve.moveTo(points.first());
  for (int i = 1; i < points.size(); ++i) curve.lineTo(points[i]);
  painter.setPen(QPen(QColor(0, 70, 200), 2));
  painter.drawPath(curve);
  // Set only after the curve is drawn, because drawPath() would also fill the open path with it.
  painter.setBrush(QColor(200, 0, 0));
  painter.setPen(Qt::NoPen);
  for (const QPointF& point : points) painter.drawEllipse(point, 2.2, 2.2);
}

void PictureButton::paintCulvertProfile(QPainter& painter, const QRectF& area) const {
  const double w = area.width();
  const double h = area.height();
  // Maps fractions to the area, with y growing downwards: (0, 0) is the top left corner and (1, 1)
  // the bottom right.
  const auto at = [&](double x, double y) {
    return QPointF(area.left() + x * w, area.top() + y * h);
  };
  // The embankment over the barrel.
  QPolygonF fill{at(0, 0.35), at(0.3, 0.15), at(0.7, 0.15), at(1, 0.55), at(1, 1), at(0, 1)};
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(196, 160, 110));
  painter.drawPolygon(fill);
  // Barrel invert and crown: a short inlet reach, the steep reach, a flat outlet reach.
  const QPolygonF invert{at(0.04, 0.5), at(0.28, 0.52), at(0.62, 0.86), at(0.96, 0.88)};
  QPolygonF crown;
  // The crown is the invert raised by a fifth of the height, so (0.04, 0.5) becomes (0.04, 0.3).
  for (const QPointF& point : invert) crown << point - QPointF(0, 0.2 * h);
  QPolygonF barrel = crown;
  // The invert is added backwards to make one closed outline; in forward order the sides would
  // cross.
  for (auto it = invert.crbegin(); it != invert.crend(); ++it) barrel << *it;
  painter.setBrush(QColor(235, 235, 235));
  painter.drawPolygon(barrel);
  // The water: shallow on the steep reach, deeper after the jump in the outlet reach.
  const QPolygonF water{at(0.04, 0.42), at(0.28, 0.47), at(0.62, 0.83),
                        at(0.74, 0.74), at(0.96, 0.74), at(0.96, 0.88),
                        at(0.62, 0.86), at(0.28, 0.52), at(0.04, 0.5)};
  painter.setBrush(QColor(60, 130, 230));
  painter.drawPolygon(water);
  painter.setBrush(Qt::NoBrush);
  // The outlines come last so that the water does not cover them.
  painter.setPen(QPen(Qt::black, 1.4));
  painter.drawPolyline(invert);
  painter.drawPolyline(crown);
}

void PictureButton::paintEnergyDissipator(QPainter& painter, const QRectF& area) const {
  const double w = area.width();
  const double h = area.height();
  const auto at = [&](double x, double y) {
    return QPointF(area.left() + x * w, area.top() + y * h);
  };
  // The barrel's last reach on the left, the basin floor a step lower, the end sill rising.
  const QPolygonF ground{at(0, 0.62),   at(0.34, 0.62), at(0.34, 0.82), at(0.86, 0.82),
                         at(0.86, 0.7), at(1, 0.7),     at(1, 1),       at(0, 1)};
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(170, 170, 170));
  painter.drawPolygon(ground);
  // The slab above the barrel. The opening lies between its underside at 0.3 and the barrel floor
  // at 0.62.
  painter.drawRect(QRectF(at(0, 0.14), at(0.34, 0.3)));
  // Fast shallow water leaving the barrel, the jump, and the deep pool over the basin.
  const QPolygonF water{at(0, 0.52),    at(0.34, 0.54), at(0.42, 0.6), at(0.52, 0.42),
                        at(1, 0.42),    at(1, 0.7),     at(0.86, 0.7), at(0.86, 0.82),
                        at(0.34, 0.82), at(0.34, 0.62), at(0, 0.62)};
  painter.setBrush(QColor(60, 130, 230));
  painter.drawPolygon(water);
  // Baffle blocks on the basin floor.
  painter.setBrush(QColor(110, 110, 110));
  // Drawn after the water, which would hide them. They span 0.52 to 0.59 and 0.66 to 0.73 and
  // stand on the floor at 0.82.
  for (const double x : {0.52, 0.66}) painter.drawRect(QRectF(at(x, 0.72), at(x + 0.07, 0.82)));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 1.4));
  // Open lines, so only the edges towards the water are outlined and not the picture's border.
  painter.drawPolyline(QPolygonF{at(0, 0.3), at(0.34, 0.3), at(0.34, 0.14)});
  painter.drawPolyline(QPolygonF{at(0, 0.62), at(0.34, 0.62), at(0.34, 0.82), at(0.86, 0.82),
                                 at(0.86, 0.7), at(1, 0.7)});
}

}  // namespace zelk::gui
