#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelk::pictures {

// A point of a picture; x to the right, y downwards.
struct Point {
  double x = 0;
  double y = 0;

  Point& operator+=(Point other) {
    x += other.x;
    y += other.y;
    return *this;
  }
  Point& operator-=(Point other) {
    x -= other.x;
    y -= other.y;
    return *this;
  }
  friend Point operator+(Point a, Point b) { return a += b; }
  friend Point operator-(Point a, Point b) { return a -= b; }
  friend Point operator*(Point a, double factor) { return {a.x * factor, a.y * factor}; }
  friend Point operator/(Point a, double divisor) { return {a.x / divisor, a.y / divisor}; }
  bool operator==(const Point&) const = default;
};

// A rectangle from its top-left corner and its size.
struct Rect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;

  static Rect between(Point a, Point b) { return {a.x, a.y, b.x - a.x, b.y - a.y}; }
  // The same rectangle with a positive width and height.
  Rect normalized() const;
  Rect adjusted(double left, double top, double right, double bottom) const;
  // Whether the two share an area (touching edges do not count).
  bool intersects(const Rect& other) const;
  // The smallest rectangle holding the points.
  static Rect bounding(const std::vector<Point>& points);
};

struct Colour {
  int red = 0;
  int green = 0;
  int blue = 0;
  bool operator==(const Colour&) const = default;
};

inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kWhite{255, 255, 255};

enum class LineStyle { Solid, Dash, Dot };

struct Pen {
  Colour colour;
  double width = 1;
  LineStyle style = LineStyle::Solid;
};

// A font by its family ("Arial", "Courier New"), its height in the picture's units and
// weight; `hasFallback` names the kind of family beside it (monospace for Courier New,
// sans-serif otherwise) for a system that lacks the family.
struct Font {
  std::string family;
  int pixelSize = 1;
  bool bold = false;
  bool hasFallback = false;
};

struct FontMetrics {
  double ascent = 0;   // from the baseline up
  double descent = 0;  // from the baseline down
};

// What the plots draw on: a window or a printed page through a painter, a PNG or PDF file,
// or an SVG picture. It keeps a painter's state (pen, brush, font, transformation), saved
// and restored in turn. Texts are drawn from the left end of their baseline.
class PictureSurface {
 public:
  virtual ~PictureSurface() = default;

  virtual void save() = 0;
  virtual void restore() = 0;
  virtual void setAntialiasing(bool on) = 0;
  virtual void translate(Point offset) = 0;
  virtual void rotate(double degrees) = 0;

  virtual void setPen(const Pen& pen) = 0;
  virtual void setNoPen() = 0;
  virtual void setBrush(Colour colour) = 0;
  virtual void setNoBrush() = 0;
  virtual void setFont(const Font& font) = 0;
  virtual const Font& font() const = 0;

  // The measures of a font, and the width of a text set in it.
  virtual FontMetrics metrics(const Font& font) const = 0;
  virtual double textWidth(const Font& font, std::string_view text) const = 0;

  virtual void fillRect(const Rect& rect, Colour colour) = 0;
  virtual void drawLine(Point from, Point to) = 0;
  virtual void drawPolyline(const std::vector<Point>& points) = 0;
  // A closed area, filled with the brush and outlined with the pen.
  virtual void drawPolygon(const std::vector<Point>& points) = 0;
  virtual void drawRect(const Rect& rect) = 0;
  virtual void drawEllipse(Point centre, double radiusX, double radiusY) = 0;
  virtual void drawText(Point baselineStart, std::string_view text) = 0;
};

// A plot: its size in its own units (twips of its window) and its painting.
class Plot {
 public:
  virtual ~Plot() = default;
  virtual double width() const = 0;
  virtual double height() const = 0;
  virtual void paint(PictureSurface& surface) const = 0;
};

}  // namespace zelk::pictures
