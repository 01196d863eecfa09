#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/picture_surface.h"
#include "reports/report_surface.h"

namespace zelk::pictures {

// The measures of the fonts the pictures and reports name, without a font system: Arial
// (metrically Liberation Sans) by the advance of each character, Courier New (Liberation
// Mono) 0.6 of the size for every byte (a single-byte project text's characters); an Arial
// text may be UTF-8, the bytes after a character's first counting nothing.
FontMetrics standardFontMetrics(const Font& font);
double standardTextWidth(const Font& font, std::string_view text);

// A picture written as an SVG document, for browsers and `zelk-cli plot --svg`: each call an
// element in the picture's own units (the view box), under the transformation of its state;
// project texts (Windows-1252) are written as UTF-8, in the family named with the
// metrically equal free fonts and a generic family after it.
class SvgSurface : public PictureSurface {
 public:
  // A picture of the given size in its units, shown `unitsPerPixel` units to the pixel.
  SvgSurface(double width, double height, double unitsPerPixel, std::string title);

  // The document as drawn so far, closed.
  std::string document() const;

  void save() override;
  void restore() override;
  void setAntialiasing(bool) override {}
  void translate(Point offset) override;
  void rotate(double degrees) override;

  void setPen(const Pen& pen) override;
  void setNoPen() override;
  void setBrush(Colour colour) override;
  void setNoBrush() override;
  void setFont(const Font& font) override;
  const Font& font() const override { return m_states.back().font; }

  FontMetrics metrics(const Font& font) const override { return standardFontMetrics(font); }
  double textWidth(const Font& font, std::string_view text) const override {
    return standardTextWidth(font, text);
  }

  void fillRect(const Rect& rect, Colour colour) override;
  void drawLine(Point from, Point to) override;
  void drawPolyline(const std::vector<Point>& points) override;
  void drawPolygon(const std::vector<Point>& points) override;
  void drawRect(const Rect& rect) override;
  void drawEllipse(Point centre, double radiusX, double radiusY) override;
  void drawText(Point baselineStart, std::string_view text) override;

 private:
  struct State {
    Pen pen;
    bool hasPen = true;
    Colour brush;
    bool hasBrush = false;
    Font font;
    // The transformation x' = a x + c y + e, y' = b x + d y + f.
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  };

  // The stroke, fill and transformation attributes of an element.
  std::string paintAttributes(bool filled) const;
  std::string transformAttribute() const;
  // svgNumber, remembering a number that cannot be drawn for element() to leave out.
  std::string number(double value) const;
  std::string pointList(const std::vector<Point>& points) const;
  void element(const std::string& text);

  std::string m_head;
  std::string m_body;
  std::vector<State> m_states{State{}};
  mutable bool m_isUndrawable = false;  // the element being written has such a number
};

// The SVG document of a plot, shown at a pixel for 15 of its twips as its window shows it.
std::string svgOf(const Plot& plot);

// A report page written as an SVG document: letter or A4 paper in the report's orientation,
// the printable area a quarter inch in from each edge as on the printed page, the units
// twips. A report drawn on it through drawReportToFit fits the paper whole.
class SvgReportSurface : public reports::ReportSurface {
 public:
  explicit SvgReportSurface(reports::Paper paper = reports::Paper::Letter) : m_paper(paper) {}

  void begin(reports::Orientation orientation) override;
  void setFont(const reports::ReportFont& font) override;
  void drawText(double column, double row, std::string_view text) override;
  void drawRule(double fromColumn, double toColumn, double row) override;
  void finish() override {}

  // The page as drawn, closed.
  std::string document() const;

 private:
  reports::Paper m_paper;
  std::optional<SvgSurface> m_page;  // once begun
  Font m_font;
};

// The text of a number in an SVG attribute, without the locale: at most two decimals and no
// exponent up to 10^15, the shortest decimal beyond; "0" for a value that is not finite, which
// SvgSurface never writes.
std::string svgNumber(double value);

}  // namespace zelk::pictures
