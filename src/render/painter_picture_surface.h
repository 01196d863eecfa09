#pragma once

#include <QFont>
#include <QPainter>

#include "pictures/picture_surface.h"

namespace zelk::render {

// The plots' surface over a QPainter: the windows, the printed page, PNG and PDF files.
// Each call is the painter's own; texts are measured with Qt's font metrics.
class PainterPictureSurface : public pictures::PictureSurface {
 public:
  explicit PainterPictureSurface(QPainter& painter);

  void save() override;
  void restore() override;
  void setAntialiasing(bool on) override;
  void translate(pictures::Point offset) override;
  void rotate(double degrees) override;

  void setPen(const pictures::Pen& pen) override;
  void setNoPen() override;
  void setBrush(pictures::Colour colour) override;
  void setNoBrush() override;
  void setFont(const pictures::Font& font) override;
  const pictures::Font& font() const override { return m_fonts.back(); }

  pictures::FontMetrics metrics(const pictures::Font& font) const override;
  double textWidth(const pictures::Font& font, std::string_view text) const override;

  void fillRect(const pictures::Rect& rect, pictures::Colour colour) override;
  void drawLine(pictures::Point from, pictures::Point to) override;
  void drawPolyline(const std::vector<pictures::Point>& points) override;
  void drawPolygon(const std::vector<pictures::Point>& points) override;
  void drawRect(const pictures::Rect& rect) override;
  void drawEllipse(pictures::Point centre, double radiusX, double radiusY) override;
  void drawText(pictures::Point baselineStart, std::string_view text) override;

 private:
  QPainter& m_painter;
  std::vector<pictures::Font> m_fonts{pictures::Font{}};  // the font of each saved state
};

// The Qt font of a plot's font.
QFont qtFont(const pictures::Font& font);

// Paints a plot on a painter that maps its twips to the device.
void paintPlot(const pictures::Plot& plot, QPainter& painter);

}  // namespace zelk::render
