/*
 * Passes the plots' drawing calls on to a QPainter, after turning their points, rectangles,
 * colours, fonts and texts into Qt's types. The painter keeps the pen, brush and transform, while
 * the current font is also kept here in the plots' own form so that font() can give it back.
 * save() and restore() therefore move two stacks together, and setFont() changes both the painter
 * and the top entry. paintPlot() wraps a painter for the painting of one plot.
 */
#include "render/painter_picture_surface.h"

#include <QFontMetricsF>
#include <QPen>
#include <QPolygonF>
#include <QString>

namespace zelk::render {

namespace {

QPointF qtPoint(pictures::Point point) { return {point.x, point.y}; }

QRectF qtRect(const pictures::Rect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }

QColor qtColour(pictures::Colour colour) { return {colour.red, colour.green, colour.blue}; }

QPolygonF qtPolygon(const std::vector<pictures::Point>& points) {
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const pictures::Point& point : points) polygon << qtPoint(point);
  return polygon;
}

// The plots' texts, as they always reached the painter.
QString qtText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QFont qtFont(const pictures::Font& font) {
  QFont qt(QString::fromStdString(font.family));
  // The size is in the painter's own units, so the painter's scale enlarges or shrinks the type
  // along with the drawing.
  qt.setPixelSize(font.pixelSize);
  qt.setBold(font.bold);
  // The hint guides Qt's choice when the family itself is not installed; "Courier New" asks for a
  // typewriter face so that its replacement keeps to columns.
  if (font.hasFallback) {
    qt.setStyleHint(font.family == "Courier New" ? QFont::TypeWriter : QFont::SansSerif);
  }
  return qt;
}

PainterPictureSurface::PainterPictureSurface(QPainter& painter) : m_painter(painter) {}

void PainterPictureSurface::save() {
  m_painter.save();
  // The new state starts with the font in force, and a later setFont() overwrites only this copy,
  // so the outer font is there again after restore().
  m_fonts.push_back(m_fonts.back());
}

void PainterPictureSurface::restore() {
  m_painter.restore();
  // The last entry stays even after an unmatched restore(), since font() and setFont() take back()
  // of the stack, which needs an element.
  if (m_fonts.size() > 1) m_fonts.pop_back();
}

void PainterPictureSurface::setAntialiasing(bool on) {
  m_painter.setRenderHint(QPainter::Antialiasing, on);
}

void PainterPictureSurface::translate(pictures::Point offset) {
  m_painter.translate(qtPoint(offset));
}

void PainterPictureSurface::rotate(double degrees) { m_painter.rotate(degrees); }

void PainterPictureSurface::setPen(const pictures::Pen& pen) {
  // A style other than Dash or Dot draws solid.
  Qt::PenStyle style = Qt::SolidLine;
  if (pen.style == pictures::LineStyle::Dash) style = Qt::DashLine;
  if (pen.style == pictures::LineStyle::Dot) style = Qt::DotLine;
  m_painter.setPen(QPen(qtColour(pen.colour), pen.width, style));
}

void PainterPictureSurface::setNoPen() { m_painter.setPen(Qt::NoPen); }

void PainterPictureSurface::setBrush(pictures::Colour colour) {
  m_painter.setBrush(qtColour(colour));
}

void PainterPictureSurface::setNoBrush() { m_painter.setBrush(Qt::NoBrush); }

void PainterPictureSurface::setFont(const pictures::Font& font) {
  m_fonts.back() = font;
  m_painter.setFont(qtFont(font));
}

pictures::FontMetrics PainterPictureSurface::metrics(const pictures::Font& font) const {
  const QFontMetricsF metrics(qtFont(font));
  return {metrics.ascent(), metrics.descent()};
}

double PainterPictureSurface::textWidth(const pictures::Font& font, std::string_view text) const {
  return QFontMetricsF(qtFont(font)).horizontalAdvance(qtText(text));
}

void PainterPictureSurface::fillRect(const pictures::Rect& rect, pictures::Colour colour) {
  m_painter.fillRect(qtRect(rect), qtColour(colour));
}

void PainterPictureSurface::drawLine(pictures::Point from, pictures::Point to) {
  m_painter.drawLine(qtPoint(from), qtPoint(to));
}

void PainterPictureSurface::drawPolyline(const std::vector<pictures::Point>& points) {
  m_painter.drawPolyline(qtPolygon(points));
}

void PainterPictureSurface::drawPolygon(const std::vector<pictures::Point>& points) {
  m_painter.drawPolygon(qtPolygon(points));
}

void PainterPictureSurface::drawRect(const pictures::Rect& rect) {
  m_painter.drawRect(qtRect(rect));
}

void PainterPictureSurface::drawEllipse(pictures::Point centre, double radiusX, double radiusY) {
  m_painter.drawEllipse(qtPoint(centre), radiusX, radiusY);
}

void PainterPictureSurface::drawText(pictures::Point baselineStart, std::string_view text) {
  m_painter.drawText(qtPoint(baselineStart), qtText(text));
}

void paintPlot(const pictures::Plot& plot, QPainter& painter) {
  PainterPictureSurface surface(painter);
  plot.paint(surface);
}

}  // namespace zelk::render
