/*
 * Turns one analysed culvert design into a drawn longitudinal profile, a list of its water surface
 * and a description in words. The constructor does the computing: the invert and crown come first
 * and set the two scales, then the water surface is stepped upstream from the outlet on those
 * scales. Painting reads these results and lays them out in twips on a PictureSurface, x to the
 * right and y downwards. Invert, crown and surface points all run from the outlet to the inlet, an
 * order that indexing and shading rely on. Slope label texts are made apart from their placing,
 * which needs a surface's font measures.
 */
#include "pictures/profile_plot.h"

#include <algorithm>
#include <cmath>

#include "form/input/input_form.h"
#include "form/results/analysis_display.h"
#include "model/units.h"
#include "text/code_page.h"
#include "text/date_text.h"
#include "text/fields.h"
#include "text/general_number.h"
#include "text/picture_format.h"

namespace zelk::pictures {

namespace {

constexpr Colour kBarrelGrey{128, 128, 128};
constexpr Colour kWaterBlue{0, 0, 255};
constexpr Colour kCriticalRed{255, 0, 0};
// Pen widths are given in screen pixels of the window, 15 twips each.
constexpr double kTwipsPerPixel = 15;

// A font whose character height is given in twips (20 twips to the point), with its kind
// of family (monospace, sans-serif) to fall back on.
Font fontOfHeight(const char* family, double twips, bool bold = false) {
  // The picture's unit is the twip, so the height goes in unscaled: 160 twips (8 points) gives a
  // pixelSize of 160. Anything that rounds below 1 is raised to 1.
  return {family, std::max(1, static_cast<int>(std::lround(twips))), bold, true};
}

// Gives picture units per foot. A range of zero or less gives a scale of 0, which collapses that
// direction; code that divides by a scale has to test it first.
double safeScale(double span, double range) { return range > 0 ? span / range : 0; }

}  // namespace

// Gives one line per row, each ended by a newline. Point rows lose the padding of their values so
// that the tabs alone part the columns; other rows give their title.
std::string listTabSeparated(const std::vector<ProfileListRow>& rows, bool withHeadings) {
  std::string text = withHeadings ? "Station\tElevation\tDepth\n" : "";
  for (const ProfileListRow& row : rows) {
    if (row.isPoint()) {
      text += text::trimmed(row.values[0]) + "\t" + text::trimmed(row.values[1]) + "\t" +
              text::trimmed(row.values[2]);
    } else {
      text += row.title;
    }
    text += "\n";
  }
  return text;
}

ProfileTexts profileTextsOf(const form::InputForm& input, const form::AnalysisDisplay& display,
                            std::string fileName) {
  // Project texts are single-byte; the picture's texts are UTF-8, as the file name is.
  const auto utf8 = [](const std::string& projectText) {
    return text::utf8OfProjectText(projectText);
  };
  // The values are matched to the fields of ProfileTexts by position, so a change of order there
  // has to be repeated here. The unit label and the file name go in without conversion.
  return {utf8(display.text("lblProject")),
          utf8(display.text("lblLocation")),
          utf8(display.text("lblDate")),
          utf8(input.text("txtDiameter")),
          utf8(input.list("cboPipematerial").selectedText()),
          utf8(input.text("txtSpan")),
          utf8(input.text("txtRise")),
          input.unitLabel("txtSpan"),
          utf8(input.list("cboBoxinlet").selectedText()),
          utf8(input.text("txtBoxrough")),
          utf8(input.text("txtNOut")),
          std::move(fileName)};
}

ProfilePlot::ProfilePlot(const model::ProjectRecord& record, const model::AnalysisResults& results,
                         model::UnitSystem units, ProfileTexts texts)
    : m_record(record), m_results(results), m_units(units), m_texts(std::move(texts)) {
  // The geometry has to be built first: the water surface is placed with the scales it sets.
  buildGeometry();
  buildWaterSurface();
}

void ProfilePlot::buildGeometry() {
  const model::ProjectRecord& r = m_record;
  m_height = r.CulvertShape == model::code::kConcreteBox ? r.Rise : r.Diameter;
  // The vertical range reaches from the lower of the outlet and lower break inverts up to the
  // headwater or the inlet crown, whichever is higher.
  m_top = std::max<double>(m_results.HWElev, double(r.InletElev) + m_height);
  m_bottom = std::min<double>(r.OutletElev, r.LowerElev);
  const double length = double(m_results.InletLen) + m_results.SteepLen + m_results.OutletLen;
  // A plot without length or height is drawn flat rather than divided by zero.
  m_xScale = safeScale(kOutletX - kInletX, length);
  // 4335 is the height of the elevation axis that paint() draws. With m_top at 110 ft and m_bottom
  // at 100 ft the scale is 433.5 twips per foot.
  m_yScale = safeScale(4335, m_top - m_bottom);

  // Walks the barrel's bed upstream, raised by `depth`, and gives four points: 0 the outlet, 1 the
  // lower break, 2 the upper break, 3 the inlet. slopeLabelTexts() picks crown points by these
  // numbers. A rise in elevation is subtracted, since y grows downwards.
  const auto walk = [&](double depth) {
    std::vector<Point> points;
    Point point{kOutletX, yOf(r.OutletElev) - depth * m_yScale};
    points.push_back(point);
    point +=
        Point{-m_results.OutletLen * m_xScale, -(double(r.LowerElev) - r.OutletElev) * m_yScale};
    points.push_back(point);
    point += Point{-m_results.SteepLen * m_xScale, -(double(r.UpperElev) - r.LowerElev) * m_yScale};
    points.push_back(point);
    point += Point{-m_results.InletLen * m_xScale, -(double(r.InletElev) - r.UpperElev) * m_yScale};
    points.push_back(point);
    return points;
  };
  m_invert = walk(0);
  // The crown is the invert moved straight up by the barrel height, not at right angles to the
  // bed, so both share their x values.
  m_crown = walk(m_height);
}

void ProfilePlot::buildWaterSurface() {
  const model::AnalysisResults& res = m_results;
  // NYW is held within the numbering of the profile arrays. With no points the surface and the
  // list stay empty, and paint() then leaves the water out.
  const int last = std::clamp(res.NYW, 0, model::kMaxProfilePoints);
  const int lower = static_cast<int>(res.ILOWER);
  const int upper = static_cast<int>(res.IUPPER);
  m_surface.clear();
  m_listRows.clear();
  if (last < 1) return;

  // The surface starts at the outlet with the depth of the last point. `pen` is shared by the
  // three sections below, so they must run in this order to join up.
  Point pen{kOutletX, yOf(m_record.OutletElev) - res.YDEPTH[last] * m_yScale};
  m_surface.push_back(pen);
  // Works back from a place in the picture to a station and an elevation. Adding InletSta and
  // InletStaEntered returns the station to the numbering the user entered.
  const auto row = [&](const Point& point, float depth) {
    const double station = m_xScale > 0 ? (point.x - kInletX) / m_xScale : 0;
    const double elevation =
        m_yScale > 0 ? m_record.OutletElev + std::fabs(point.y - 6680) / m_yScale : 0;
    return ProfileListRow{
        {},
        {text::formatPicture(station + m_record.InletSta + m_record.InletStaEntered, "0.000"),
         text::formatPicture(elevation, "0.000"), text::formatPicture(depth, "0.000")}};
  };
  const auto section = [&](const char* heading, int from, int downTo, float slope) {
    m_listRows.push_back({heading, {}});
    // The end point `downTo` is left to the next section, so a break is listed once. Stopping at 2
    // keeps k - 1 at 1 or more, as element 0 is unused; point 1 is therefore drawn but not listed.
    for (int k = from; k > downTo && k >= 2; --k) {
      m_listRows.push_back(row(pen, res.YDEPTH[k]));
      const double run = double(res.XDIST[k]) - res.XDIST[k - 1];
      // One step upstream raises the bed by run * slope while the depth changes to that of point k
      // - 1. With a run of 10 ft, a slope of 0.02 and depths of 3.0 and then 2.9 ft, y changes by
      // 0.1 - 0.2 = -0.1 ft times the scale: the surface stands 0.1 ft higher.
      pen += Point{-run * m_xScale,
                   (double(res.YDEPTH[k]) - res.YDEPTH[k - 1] - run * slope) * m_yScale};
      m_surface.push_back(pen);
    }
  };
  section("Outlet -> Lower Break", last, lower, res.OutletSlope);
  m_listRows.emplace_back();
  // A break numbered beyond the last point is cut back to it, so that no depth past the computed
  // profile is read.
  section("Lower Break -> Upper Break", std::min(lower, last), upper, res.SteepSlope);
  m_listRows.emplace_back();
  section("Upper Break -> Inlet Section", std::min(upper, last), 1, res.InletSlope);
}

std::vector<std::string> ProfilePlot::listLines() const {
  std::vector<std::string> lines;
  for (const ProfileListRow& row : m_listRows) {
    if (!row.isPoint()) {
      lines.push_back(row.title);
      continue;
    }
    lines.push_back(text::rightAligned(row.values[0], 20) + " " +
                    text::rightAligned(row.values[1], 20) + " " +
                    text::rightAligned(row.values[2], 15));
  }
  return lines;
}

// Interpolates the invert's y at a given x. At a break the downstream section answers first, and
// beyond either end the y of that end is returned.
double ProfilePlot::invertYAt(double x) const {
  // The invert points run from the outlet (right) to the inlet (left).
  for (std::size_t i = 0; i + 1 < m_invert.size(); ++i) {
    const Point& right = m_invert[i];
    const Point& left = m_invert[i + 1];
    if (x <= right.x && x >= left.x) {
      // A section without horizontal length would divide by zero below; its downstream end is
      // taken.
      if (right.x == left.x) return right.y;
      return left.y + (x - left.x) * (right.y - left.y) / (right.x - left.x);
    }
  }
  return x > m_invert.front().x ? m_invert.front().y : m_invert.back().y;
}

// Both shapes give three lines of their own before the three common ones. paint() sets the first
// three in the left column and the rest in the right, so a line added to one shape moves the inlet
// type across.
std::vector<std::string> ProfilePlot::culvertDescription() const {
  std::vector<std::string> lines;
  if (m_record.CulvertShape == model::code::kConcreteBox) {
    lines = {"Concrete Box Culvert",
             "Span (per barrel)= " + m_texts.span + " " + m_texts.lengthUnit,
             "Rise= " + m_texts.rise + " " + m_texts.lengthUnit};
  } else {
    lines = {"Circle Pipe Culvert", "Diameter=" + m_texts.diameter + " " + m_texts.lengthUnit,
             "Culvert Material: " + m_texts.material};
  }
  lines.push_back("Inlet Type: " + m_texts.inletType);
  lines.push_back("Rough. Coeff.= " + m_texts.barrelN);
  lines.push_back("Outlet Sec. Rough. Coeff.= " + m_texts.outletN);
  return lines;
}

std::string ProfilePlot::description() const {
  // The metric label begins with a space and the slope texts are padded on the left; trimming
  // keeps both out of the sentence.
  std::string text = text::trimmed(dischargeLabel());
  for (const std::string& line : culvertDescription()) text += ". " + line;
  text += ". Slopes along the crown, inlet to outlet:";
  const std::vector<SlopeLabel> slopes = slopeLabelTexts();
  for (std::size_t i = 0; i < slopes.size(); ++i) {
    text += (i == 0 ? " " : ", ") + text::trimmed(slopes[i].text);
  }
  return text + ".";
}

std::string ProfilePlot::dischargeLabel() const {
  if (m_units == model::UnitSystem::Metric) {
    // Q is held in cfs even for a metric display: 353.147 cfs is shown as 10.000 cms.
    return " Q = " + text::formatPicture(m_record.Q / model::kCfsPerCms, "#0.000") + " cms";
  }
  return "Q = " + text::signedTextOfSingle(m_record.Q) + " cfs";
}

// Gives eleven labels in even tenths from inlet to outlet, one for each tick of the station axis.
// An entered inlet station of 100 ft, InletSta 0 and OutletSta 200 ft give 100, 120 and so on to
// 300.
std::vector<std::string> ProfilePlot::stationLabels() const {
  const double factor = m_units == model::UnitSystem::Metric ? model::kFeetPerMetre : 1.0;
  std::vector<std::string> labels;
  for (int i = 0; i <= 10; ++i) {
    const double station = double(m_record.InletStaEntered) + m_record.InletSta +
                           i * (double(m_record.OutletSta) - m_record.InletSta) / 10.0;
    labels.push_back(text::formatPicture(station / factor, "###0.0"));
  }
  return labels;
}

// Gives seven labels from m_bottom to m_top, lowest first, matching the ticks that paint() sets
// from the bottom up.
std::vector<std::string> ProfilePlot::elevationLabels() const {
  const double factor = m_units == model::UnitSystem::Metric ? model::kFeetPerMetre : 1.0;
  std::vector<std::string> labels;
  for (int i = 0; i <= 6; ++i) {
    labels.push_back(
        text::formatPicture((m_bottom + i * (m_top - m_bottom) / 6.0) / factor, "###0.0"));
  }
  return labels;
}

// Each label runs from the upstream to the downstream end of its section, so the text reads left
// to right along the flow. A slope is a ratio, so metric changes the unit text and not the number.
std::vector<ProfilePlot::SlopeLabel> ProfilePlot::slopeLabelTexts() const {
  const std::string unit = m_units == model::UnitSystem::Metric ? " m/m" : " ft/ft";
  const auto label = [&](double slope) {
    return text::rightAligned(text::formatPicture(slope, "0.####"), 6) + unit;
  };
  std::vector<SlopeLabel> labels;
  // The inlet section is labelled only when it shows as a sloping line of its own.
  const Point& inlet = m_crown[3];
  const Point& upper = m_crown[2];
  if (inlet.x != upper.x && inlet.y != upper.y) {
    labels.push_back({label(m_results.ShownSlopeInlet), inlet, upper});
  }
  labels.push_back({label(m_results.ShownSlopeSteep), m_crown[2], m_crown[1]});
  labels.push_back({label(m_results.ShownSlopeOutlet), m_crown[1], m_crown[0]});
  return labels;
}

// Places the labels with the font measures of `measure`, which should be the surface that is
// painted on, as text widths can differ between surfaces.
std::vector<ProfilePlot::SlopeLabel> ProfilePlot::slopeLabels(const PictureSurface& measure) const {
  std::vector<SlopeLabel> labels = slopeLabelTexts();
  const Font font = slopeLabelFont();
  const FontMetrics metrics = measure.metrics(font);
  for (SlopeLabel& slope : labels) {
    const double dx = slope.to.x - slope.from.x;
    const double dy = slope.to.y - slope.from.y;
    slope.degrees = dx != 0 ? std::atan(dy / dx) * 180.0 / 3.14159 : -90.0;
    const double length = std::hypot(dx, dy);
    // `along` is the unit vector downstream. For dx 400 and dy 300 it is (0.8, 0.6), which makes
    // `up` (0.6, -0.8); the negative y points up the picture.
    const Point along = length > 0 ? Point{dx, dy} / length : Point{1, 0};
    // Upwards across the crown: the text's bottom stands just above the crown's thick line.
    const Point up{along.y, -along.x};
    const double width = measure.textWidth(font, slope.text);
    const double height = metrics.ascent + metrics.descent;
    const Point middle = (slope.from + slope.to) / 2.0;
    // The outline is the text's tilted box, closed by repeating its first corner. `origin` is its
    // bottom left corner.
    const auto outlineAt = [&](Point origin) {
      return std::vector<Point>{origin, origin + along * width,
                                origin + along * width + up * height, origin + up * height, origin};
    };
    Point origin = middle + up * kCrownClearance;
    // A text that would cross the discharge box slides downstream along the crown, no
    // further than the section's end; failing that, it hangs under the crown instead.
    const Rect box = dischargeBox().adjusted(-40, -40, 40, 40);
    // The test uses the upright rectangle around the tilted outline, so it can report a crossing
    // when only an empty corner touches the box.
    const auto crossesBox = [&](Point at) { return Rect::bounding(outlineAt(at)).intersects(box); };
    // The text starts at the section's middle, so half the length is left for it. With a length of
    // 2000 and a width of 600 it slides 400 at most, which brings its end to the section's end.
    for (double slid = 0; crossesBox(origin) && slid + width < length / 2; slid += 20) {
      origin += along * 20;
    }
    // Starts again from the middle, dropping the slide. Going down by the text height as well
    // leaves the text's top kCrownClearance below the crown.
    if (crossesBox(origin)) origin = middle - up * (kCrownClearance + height);
    slope.origin = origin;
    slope.outline = outlineAt(origin);
  }
  return labels;
}

Font ProfilePlot::slopeLabelFont() { return fontOfHeight("Courier New", 160); }

// The font has to be set on the surface beforehand, since its ascent turns the top edge into the
// baseline that drawText expects.
void ProfilePlot::paintText(PictureSurface& surface, double x, double y,
                            const std::string& text) const {
  // Texts are placed by their top-left corner.
  surface.drawText({x, y + surface.metrics(surface.font()).ascent}, text);
}

void ProfilePlot::paintRotated(PictureSurface& surface, Point bottomLeft, double degrees,
                               const std::string& text) const {
  surface.save();
  // Moving before turning makes `bottomLeft` the pivot. The baseline is then lifted by the
  // descent, so that the text's bottom edge passes through that point.
  surface.translate(bottomLeft);
  surface.rotate(degrees);
  surface.drawText({0, -surface.metrics(surface.font()).descent}, text);
  surface.restore();
}

// Later shapes cover earlier ones, so the order of drawing matters: background, texts and axes,
// bars, water, then the barrel's lines and critical depth on top.
void ProfilePlot::paint(PictureSurface& surface) const {
  surface.save();
  surface.setAntialiasing(true);
  surface.fillRect({0, 0, kWidth, kHeight}, kWhite);
  const Pen thinBlack{kBlack, kTwipsPerPixel};
  const bool metric = m_units == model::UnitSystem::Metric;

  // Header, separator and the culvert description.
  surface.setPen(thinBlack);
  surface.setFont(fontOfHeight("Arial", 160, true));
  paintText(surface, 1250, 500 - 160,
            "Project: " + text::trimmed(m_texts.project) + std::string(6, ' ') +
                "Location: " + text::trimmed(m_texts.location) + std::string(6, ' ') +
                "Date: " + text::rewriteDate(text::trimmed(m_texts.date), "mm/dd/yyyy"));
  surface.drawLine({0, 720}, {kWidth, 720});

  surface.setFont(fontOfHeight("Arial", 170));
  const std::vector<std::string> description = culvertDescription();
  for (std::size_t i = 0; i < description.size(); ++i) {
    // Fills two columns of three lines: the fifth text (i = 4) goes to x 5400 and y 860 + 260 =
    // 1120.
    paintText(surface, i < 3 ? 1200 : 5400, 860 + (i % 3) * 260.0, description[i]);
  }

  // The discharge in its red box, and the legend of the critical-depth line.
  surface.setPen({kCriticalRed, kTwipsPerPixel});
  surface.drawRect(dischargeBox());
  surface.setPen(thinBlack);
  surface.setFont(fontOfHeight("Arial", 180, true));
  paintText(surface, 1300, 1870, dischargeLabel());
  surface.setFont(fontOfHeight("Arial", 170));
  paintText(surface, 8300, 1870, "Critical Depth");
  surface.setPen({kCriticalRed, 2 * kTwipsPerPixel, LineStyle::Dash});
  surface.drawLine({7300, 1990}, {8200, 1990});

  // Axes with their ticks and labels.
  surface.setPen(thinBlack);
  surface.setFont(fontOfHeight("Arial", 160));
  // The axis height has to stay equal to the 4335 used for m_yScale, or the elevation labels no
  // longer fit the drawn profile.
  const double axisTop = 6640 - 4335;
  surface.drawLine({2160, axisTop}, {2160, 6880});
  surface.drawLine({2160, 6880}, {kOutletX + 240, 6880});
  const std::vector<std::string> elevations = elevationLabels();
  for (int i = 0; i <= 6; ++i) {
    const double y = 6640 - i * 4335 / 6.0;
    surface.drawLine({2080, y}, {2160, y});
    const double width = surface.textWidth(surface.font(), elevations[i]);
    // Subtracting the width aligns the labels on the right, 40 twips short of the ticks.
    paintText(surface, 2040 - width, y - 90, elevations[i]);
  }
  const std::vector<std::string> stations = stationLabels();
  for (int i = 0; i <= 10; ++i) {
    // The last tick stands 7200 twips right of the first, so kOutletX - kInletX has to equal that
    // for the station labels to match the barrel.
    const double x = kInletX + 720.0 * i;
    surface.drawLine({x, 6880}, {x, 6960});
    const double width = surface.textWidth(surface.font(), stations[i]);
    paintText(surface, x - width / 2, 7000, stations[i]);
  }
  surface.setFont(fontOfHeight("Courier New", 200, true));
  paintText(surface, 5500, 7300, metric ? "STATION(m)" : "STATION(ft)");
  paintRotated(surface, {960, 4880}, -90, metric ? "ELEVATION (m)" : "ELEVATION (ft)");
  surface.setFont(fontOfHeight("Arial", 160));
  paintText(surface, 1200, 7750, "Source: " + m_texts.fileName);

  // Invert with the barrel's ends, and the headwater and tailwater bars.
  const Point& outletInvert = m_invert.front();
  const Point& inletInvert = m_invert.back();
  surface.setPen({kBarrelGrey, 2 * kTwipsPerPixel});
  surface.drawPolyline(m_invert);
  surface.drawLine(inletInvert, inletInvert - Point{0, m_height * m_yScale});
  surface.drawLine(outletInvert, outletInvert - Point{0, m_height * m_yScale});
  surface.setNoPen();
  surface.setBrush(kWaterBlue);
  // The tailwater bar stands outside the barrel to the right of the outlet, the headwater bar to
  // the left of the inlet. A negative depth would give a negative height, which normalized() turns
  // round.
  surface.drawRect(
      Rect{outletInvert.x, outletInvert.y - m_results.DTW * m_yScale, 350, m_results.DTW * m_yScale}
          .normalized());
  surface.drawRect(Rect{inletInvert.x - 350, inletInvert.y - m_results.DHW * m_yScale, 350,
                        m_results.DHW * m_yScale}
                       .normalized());

  // The water: the connector at the outlet, the surface and the shading down to the invert.
  surface.setPen({kWaterBlue, kTwipsPerPixel});
  const double outletDepthY = outletInvert.y - m_results.DOUT * m_yScale;
  // Both ends lie at kOutletX, so this is an upright line from the outlet depth to the last
  // profile point; it has no length where the two agree.
  if (!m_surface.empty()) surface.drawLine({kOutletX, outletDepthY}, m_surface.front());
  // The water is one smooth area, from the surface (outlet to inlet) down to the invert
  // (inlet to outlet): no seams between pieces, no steps along sloping edges, and no water
  // below the invert.
  if (m_surface.size() >= 2) {
    const double left = m_surface.back().x;
    const double right = m_surface.front().x;
    std::vector<Point> water(m_surface.begin(), m_surface.end());
    // The surface may stop short of the inlet, so the area is closed on the invert right below its
    // end rather than at the barrel's end.
    water.push_back({left, invertYAt(left)});
    // The invert is stored from outlet to inlet and is walked backwards to carry the outline on
    // from left to right. Only points strictly between the ends are taken, as both ends are added
    // by themselves.
    for (auto point = m_invert.rbegin(); point != m_invert.rend(); ++point) {
      if (point->x > left && point->x < right) water.push_back(*point);
    }
    water.push_back({right, invertYAt(right)});
    // Without a pen the sides and floor of the area get no outline; the surface alone is drawn as
    // a line afterwards.
    surface.setNoPen();
    surface.setBrush(kWaterBlue);
    surface.drawPolygon(water);
    surface.setNoBrush();
    surface.setPen({kWaterBlue, kTwipsPerPixel});
    surface.drawPolyline(m_surface);
  }

  // The invert again over the shading so that the barrel's floor stays visible, the crown,
  // then critical depth.
  surface.setNoBrush();
  surface.setPen({kBarrelGrey, 2 * kTwipsPerPixel});
  surface.drawPolyline(m_invert);
  surface.setPen({kBarrelGrey, 4 * kTwipsPerPixel});
  surface.drawPolyline(m_crown);
  paintSlopeLabels(surface);
  std::vector<Point> critical = m_invert;
  // DCRIT is one depth for the whole barrel, so the line runs parallel to the invert.
  for (Point& point : critical) point.y -= m_results.DCRIT * m_yScale;
  surface.setPen({kCriticalRed, 2 * kTwipsPerPixel, LineStyle::Dash});
  surface.drawPolyline(critical);
  surface.restore();
}

// The font set here has to be the one slopeLabels() measures with, or the texts would not fill
// their outlines.
void ProfilePlot::paintSlopeLabels(PictureSurface& surface) const {
  surface.save();
  surface.setPen({kBlack});
  surface.setFont(slopeLabelFont());
  for (const SlopeLabel& label : slopeLabels(surface)) {
    // Each label is drawn within its own save and restore; otherwise its shift and turn would add
    // to those of the next one.
    surface.save();
    surface.translate(label.origin);
    surface.rotate(label.degrees);
    surface.drawText({0, -surface.metrics(surface.font()).descent}, label.text);
    surface.restore();
  }
  surface.restore();
}

}  // namespace zelk::pictures
