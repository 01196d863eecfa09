/*
 * Writes pictures and report pages as SVG text, with font measures taken from built-in tables
 * instead of a font system. SvgSurface keeps a stack of drawing states; a drawing call formats its
 * coordinates through number(), adds the paint and transformation attributes of the top state, and
 * hands the finished tag to element(), which appends it to the body or drops it. document() joins
 * head, body and closing tag. SvgReportSurface turns columns and rows into twips and draws on an
 * SvgSurface that exists once begin has been called.
 */
#include "pictures/svg_surface.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "text/code_page.h"
#include "text/float_chars.h"

namespace zelk::pictures {

namespace {

// The advances of the printable ASCII characters, space to tilde, in thousandths of the
// size: Arial (and Liberation Sans), regular and bold.
constexpr int kArialWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584};
constexpr int kArialBoldWidths[95] = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667,
    611, 778, 722, 278, 556, 722, 611, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 333, 278, 333, 584, 556, 333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556,
    278, 889, 611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584};

// The name must match exactly; a font of any other family is measured and written as Arial.
bool isMonospace(const Font& font) { return font.family == "Courier New"; }

std::string familyList(const Font& font) {
  if (isMonospace(font)) return "'Courier New', 'Liberation Mono', Courier, monospace";
  return "Arial, 'Liberation Sans', Helvetica, sans-serif";
}

std::string colourText(Colour colour) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (const int part : {colour.red, colour.green, colour.blue}) {
    // Two hexadecimal digits for a part, high half first: 200 is 12 * 16 + 8 and gives "c8".
    text += kDigits[(part >> 4) & 15];
    text += kDigits[part & 15];
  }
  return text;
}

// The characters that XML reserves, in a picture's UTF-8 text; the control characters that
// an XML document cannot hold at all (every one below a space but tab, line feed and carriage
// return) are left out.
std::string escaped(std::string_view text) {
  std::string result;
  for (const char c : text) {
    // The cast matters where char is signed: the bytes of a UTF-8 character beyond ASCII would be
    // negative there, compare below 0x20 and be dropped.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    switch (c) {
      case '&':
        result += "&amp;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '>':
        result += "&gt;";
        break;
      case '"':
        result += "&quot;";
        break;
      default:
        result += c;
    }
  }
  return result;
}

constexpr double kPi = 3.14159265358979323846;
// Below this bound a value times 100 stays under 1e17, well inside the range of long long, so
// llround in svgNumber cannot overflow.
constexpr double kLargestInHundredths = 1e15;

}  // namespace

std::string svgNumber(double value) {
  if (!std::isfinite(value)) return "0";
  // Beyond a whole number of hundredths that llround can hold, the shortest decimal (an SVG
  // number may carry an exponent); no coordinate of a picture comes near.
  if (std::fabs(value) >= kLargestInHundredths) {
    char digits[32];
    const auto end = text::toChars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
  }
  // The sign is taken from the rounded hundredths, not from the value: -1.256 becomes -126 and
  // "-1.26", while -0.001 becomes 0 and is written "0" rather than "-0".
  const long long hundredths = std::llround(value * 100);
  const unsigned long long magnitude = static_cast<unsigned long long>(std::llabs(hundredths));
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, magnitude / 100).ptr;
  std::string text = (hundredths < 0 ? "-" : "") + std::string(digits, end);
  const auto fraction = static_cast<int>(magnitude % 100);
  // Trailing zeros are left out but a leading one is kept: a fraction of 50 gives ".5", 5 gives
  // ".05", and 0 gives no decimal point at all.
  if (fraction != 0) {
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  return text;
}

// The results are in the unit of the font's size: an Arial size of 200 gives an ascent of about
// 181 and a descent of about 42.
FontMetrics standardFontMetrics(const Font& font) {
  // The ascent and descent of Liberation Mono and Liberation Sans (2048 units to the em).
  if (isMonospace(font)) return {font.pixelSize * 1705.0 / 2048, font.pixelSize * 615.0 / 2048};
  return {font.pixelSize * 1854.0 / 2048, font.pixelSize * 434.0 / 2048};
}

double standardTextWidth(const Font& font, std::string_view text) {
  if (isMonospace(font)) return 0.6 * font.pixelSize * static_cast<double>(text.size());
  const int* widths = font.bold ? kArialBoldWidths : kArialWidths;
  // Sums whole thousandths and scales once at the end: "Hi" in regular Arial is 722 + 222 = 944,
  // which at size 200 is 188.8.
  double thousandths = 0;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if ((code & 0xC0) == 0x80) continue;  // the rest of a UTF-8 character
    // A character outside the printable ASCII range counts as 556, the width of a digit; its first
    // byte brings that in and the bytes after it were skipped above.
    thousandths += code >= 32 && code < 127 ? widths[code - 32] : 556;
  }
  return thousandths * font.pixelSize / 1000;
}

SvgSurface::SvgSurface(double width, double height, double unitsPerPixel, std::string title) {
  // The width and height attributes are in pixels, the view box in the picture's own units: 10470
  // x 8070 at 15 units to the pixel shows as 698 x 538. The head is complete from here on, so the
  // size and title cannot change later.
  m_head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
      svgNumber(width / unitsPerPixel) + "\" height=\"" + svgNumber(height / unitsPerPixel) +
      "\" viewBox=\"0 0 " + svgNumber(width) + " " + svgNumber(height) + "\">\n<title>" +
      escaped(title) + "</title>\n";
}

// The closing tag goes on the returned copy, not on the body, so drawing may go on after a call.
std::string SvgSurface::document() const { return m_head + m_body + "</svg>\n"; }

std::string SvgSurface::number(double value) const {
  // The mark is set while the arguments of element() are being put together, which is before
  // element() itself looks at it. It is mutable because the attribute builders that come through
  // here are const.
  if (!std::isfinite(value)) m_isUndrawable = true;
  return svgNumber(value);
}

std::string SvgSurface::pointList(const std::vector<Point>& points) const {
  std::string list;
  for (const Point& point : points) {
    if (!list.empty()) list += ' ';
    list += number(point.x) + "," + number(point.y);
  }
  return list;
}

// An element with a coordinate that is not a number, or infinite, is left out, as a painter
// draws nothing for it.
void SvgSurface::element(const std::string& text) {
  // The mark is cleared whether or not the element was written, so one bad coordinate costs one
  // element and the next starts afresh.
  if (!m_isUndrawable) m_body += text + "\n";
  m_isUndrawable = false;
}

void SvgSurface::save() { m_states.push_back(m_states.back()); }

void SvgSurface::restore() {
  // The first state stays on the stack, so back() is valid everywhere else and a restore without
  // its save does nothing.
  if (m_states.size() > 1) m_states.pop_back();
}

void SvgSurface::translate(Point offset) {
  State& s = m_states.back();
  // The offset is in the current, possibly rotated, axes: after rotate(90) an offset of (10, 0)
  // adds 0 to e and 10 to f, which moves the origin down the page.
  s.e += s.a * offset.x + s.c * offset.y;
  s.f += s.b * offset.x + s.d * offset.y;
}

void SvgSurface::rotate(double degrees) {
  State& s = m_states.back();
  const double angle = degrees * kPi / 180;
  const double cosine = std::cos(angle);
  const double sine = std::sin(angle);
  // The four terms are worked out before any is stored, since each needs the old values. From the
  // identity, 90 degrees gives a = 0, b = 1, c = -1, d = 0: the x axis points down, a clockwise
  // turn. e and f stay, so the turn is about the current origin.
  const double a = s.a * cosine + s.c * sine;
  const double b = s.b * cosine + s.d * sine;
  const double c = s.c * cosine - s.a * sine;
  const double d = s.d * cosine - s.b * sine;
  s.a = a;
  s.b = b;
  s.c = c;
  s.d = d;
}

void SvgSurface::setPen(const Pen& pen) {
  m_states.back().pen = pen;
  m_states.back().hasPen = true;
}

void SvgSurface::setNoPen() { m_states.back().hasPen = false; }

void SvgSurface::setBrush(Colour colour) {
  m_states.back().brush = colour;
  m_states.back().hasBrush = true;
}

void SvgSurface::setNoBrush() { m_states.back().hasBrush = false; }

void SvgSurface::setFont(const Font& font) { m_states.back().font = font; }

std::string SvgSurface::transformAttribute() const {
  const State& s = m_states.back();
  // An exact comparison is enough here: a state that was not moved or turned still holds the
  // initial ones and zeros, and a tiny remainder merely costs a longer element.
  if (s.a == 1 && s.b == 0 && s.c == 0 && s.d == 1 && s.e == 0 && s.f == 0) return {};
  // The rotation's terms keep more decimals than coordinates need.
  const auto term = [this](double value) {
    // Scaling by 10000 gives six decimals in place of two: 0.8660254 is written "8660.25e-4".
    // Larger values go unscaled, because their text may already carry an exponent and a second one
    // would not be a number. A value that is not finite fails the comparison and is marked by
    // number().
    return std::fabs(value) * 10000 < kLargestInHundredths ? number(value * 10000) + "e-4"
                                                           : number(value);
  };
  return " transform=\"matrix(" + term(s.a) + " " + term(s.b) + " " + term(s.c) + " " + term(s.d) +
         " " + number(s.e) + " " + number(s.f) + ")\"";
}

std::string SvgSurface::paintAttributes(bool filled) const {
  const State& s = m_states.back();
  std::string attributes =
      " fill=\"" + (filled && s.hasBrush ? colourText(s.brush) : std::string("none")) + "\"";
  if (!s.hasPen) return attributes + " stroke=\"none\"" + transformAttribute();
  // A pen of width zero or less is drawn one unit wide, and the dash lengths below follow that
  // width: a dashed pen of 15 gives "60 30".
  const double width = s.pen.width > 0 ? s.pen.width : 1;
  attributes += " stroke=\"" + colourText(s.pen.colour) + "\" stroke-width=\"" + number(width) +
                "\" stroke-linecap=\"square\" stroke-linejoin=\"bevel\"";
  // Qt's dashes: four widths drawn and two left out; dots: one drawn, two left out.
  if (s.pen.style == LineStyle::Dash) {
    attributes += " stroke-dasharray=\"" + number(4 * width) + " " + number(2 * width) + "\"";
  } else if (s.pen.style == LineStyle::Dot) {
    attributes += " stroke-dasharray=\"" + number(width) + " " + number(2 * width) + "\"";
  }
  return attributes + transformAttribute();
}

void SvgSurface::fillRect(const Rect& rect, Colour colour) {
  // SVG treats a negative width or height as an error, so the corners are put in order before the
  // sides are written.
  const Rect r = rect.normalized();
  element("<rect x=\"" + number(r.left) + "\" y=\"" + number(r.top) + "\" width=\"" +
          number(r.width) + "\" height=\"" + number(r.height) + "\" fill=\"" + colourText(colour) +
          "\" stroke=\"none\"" + transformAttribute() + "/>");
}

void SvgSurface::drawLine(Point from, Point to) {
  element("<line x1=\"" + number(from.x) + "\" y1=\"" + number(from.y) + "\" x2=\"" + number(to.x) +
          "\" y2=\"" + number(to.y) + "\"" + paintAttributes(false) + "/>");
}

void SvgSurface::drawPolyline(const std::vector<Point>& points) {
  // An explicit "none" is needed for the fill, since SVG would otherwise fill the area between an
  // open line's ends with black.
  element("<polyline points=\"" + pointList(points) + "\"" + paintAttributes(false) + "/>");
}

void SvgSurface::drawPolygon(const std::vector<Point>& points) {
  // Under the even-odd rule an area that the outline encloses twice stays unfilled.
  element("<polygon points=\"" + pointList(points) + "\" fill-rule=\"evenodd\"" +
          paintAttributes(true) + "/>");
}

void SvgSurface::drawRect(const Rect& rect) {
  const Rect r = rect.normalized();
  element("<rect x=\"" + number(r.left) + "\" y=\"" + number(r.top) + "\" width=\"" +
          number(r.width) + "\" height=\"" + number(r.height) + "\"" + paintAttributes(true) +
          "/>");
}

void SvgSurface::drawEllipse(Point centre, double radiusX, double radiusY) {
  element("<ellipse cx=\"" + number(centre.x) + "\" cy=\"" + number(centre.y) + "\" rx=\"" +
          number(radiusX) + "\" ry=\"" + number(radiusY) + "\"" + paintAttributes(true) + "/>");
}

void SvgSurface::drawText(Point baselineStart, std::string_view text) {
  const State& s = m_states.back();
  // A painter draws texts in the pen's colour.
  const Colour colour = s.hasPen ? s.pen.colour : kBlack;
  // The brush plays no part in texts. xml:space keeps leading and repeated blanks, which a viewer
  // would otherwise collapse and so shift aligned columns.
  element("<text x=\"" + number(baselineStart.x) + "\" y=\"" + number(baselineStart.y) +
          "\" font-family=\"" + familyList(s.font) + "\" font-size=\"" + number(s.font.pixelSize) +
          "\"" + (s.font.bold ? " font-weight=\"bold\"" : "") + " fill=\"" + colourText(colour) +
          "\" xml:space=\"preserve\"" + transformAttribute() + ">" + escaped(text) + "</text>");
}

std::string svgOf(const Plot& plot) {
  SvgSurface surface(plot.width(), plot.height(), 15, "ZELK plot");
  plot.paint(surface);
  return surface.document();
}

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kMargin = kTwipsPerInch / 4;

}  // namespace

void SvgReportSurface::begin(reports::Orientation orientation) {
  // The sheet is the printable area and its margins.
  const reports::PageArea area = reports::printableArea(m_paper, orientation);
  // An area of 96 by 63, for instance, gives 96 * 120 + 720 = 12240 and 63 * 240 + 720 = 15840
  // twips, which is 8.5 by 11 inches. Calling begin again replaces the page and what was drawn on
  // it.
  const double width = area.columns * kTwipsPerInch / 12 + 2 * kMargin;
  const double height = area.rows * kTwipsPerInch / 6 + 2 * kMargin;
  // Shown at 96 pixels to the inch.
  m_page.emplace(width, height, kTwipsPerInch / 96, "ZELK report");
  m_page->fillRect({0, 0, width, height}, kWhite);
  // A black pen 10 twips wide draws the rules and also gives the texts their colour.
  m_page->setPen({kBlack, kTwipsPerInch / 144});
}

void SvgReportSurface::setFont(const reports::ReportFont& font) {
  m_font = {font.name, static_cast<int>(std::lround(font.points * 20)), font.bold};
  if (m_page) m_page->setFont(m_font);
}

void SvgReportSurface::drawText(double column, double row, std::string_view text) {
  // Before begin there is no page, and a text is dropped without an error.
  if (!m_page) return;
  // A column is 1/12 inch, a row 1/6 inch; texts stand by their top-left corner.
  const double top = kMargin + row * kTwipsPerInch / 6;
  // Reports print project texts, single-byte; a picture's texts are UTF-8.
  m_page->drawText(
      {kMargin + column * kTwipsPerInch / 12, top + standardFontMetrics(m_font).ascent},
      text::utf8OfProjectText(text));
}

void SvgReportSurface::drawRule(double fromColumn, double toColumn, double row) {
  if (!m_page) return;
  // A rule lies on the top edge of its row: row 2 gives 360 + 480 = 840 twips from the sheet's
  // top.
  const double y = kMargin + row * kTwipsPerInch / 6;
  m_page->drawLine({kMargin + fromColumn * kTwipsPerInch / 12, y},
                   {kMargin + toColumn * kTwipsPerInch / 12, y});
}

std::string SvgReportSurface::document() const {
  return m_page ? m_page->document() : std::string();
}

}  // namespace zelk::pictures
