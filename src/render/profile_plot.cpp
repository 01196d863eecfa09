/*
 * Works out a culvert's lengthwise profile from a project and its analysis results, then paints it
 * or lists it as text. The constructor fixes the scales, invert and crown first, and then steps
 * the water surface and its list rows from them; the later methods only read these. Coordinates
 * are twips with y growing downwards, and the lines run from the outlet on the right to the inlet
 * on the left, an order that paint(), invertYAt() and slopeLabels() depend on. Lengths are held in
 * feet, and the axis labels convert them for metric projects.
 */
#include "render/profile_plot.h"

#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "form/input/input_form.h"
#include "form/results/analysis_display.h"
#include "model/units.h"
#include "text/date_text.h"
#include "text/fields.h"
#include "text/general_number.h"
#include "text/picture_format.h"

namespace zelk::render {

namespace {

const QColor kBarrelGrey(128, 128, 128);
const QColor kWaterBlue(0, 0, 255);
const QColor kCriticalRed(255, 0, 0);
// Pen widths are given in screen pixels of the window, 15 twips each.
constexpr double kTwipsPerPixel = 15;

// A font whose character height is given in twips (20 twips to the point).
QFont fontOfHeight(const char* family, double twips, bool bold = false) {
  QFont font(family);
  // The font is sized in the painter's units, which are twips here, so 160 makes an 8-point type.
  // At least 1 is kept because Qt refuses a size of zero.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(twips))));
  font.setBold(bold);
  font.setStyleHint(std::string_view(family) == "Courier New" ? QFont::TypeWriter
                                                              : QFont::SansSerif);
  return font;
}

double safeScale(double span, double range) { return range > 0 ? span / range : 0; }

}  // namespace

std::string listTabSeparated(const std::vector<ProfileListRow>& rows, bool withHeadings) {
  std::string text = withHeadings ? "Station\tElevation\tDepth\n" : "";
  for (const ProfileListRow& row : rows) {
    if (row.isPoint()) {
      // Padding is trimmed because tabs part the columns here, while listLines() aligns them by
      // width.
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
  return {display.text("lblProject"),
          display.text("lblLocation"),
          display.text("lblDate"),
          input.text("txtDiameter"),
          input.list("cboPipematerial").selectedText(),
          input.text("txtSpan"),
          input.text("txtRise"),
          input.unitLabel("txtSpan"),
          input.list("cboBoxinlet").selectedText(),
          input.text("txtBoxrough"),
          input.text("txtNOut"),
          std::move(fileName)};
}

ProfilePlot::ProfilePlot(const model::ProjectRecord& record, const model::AnalysisResults& results,
                         model::UnitSystem units, ProfileTexts texts)
    : m_record(record), m_results(results), m_units(units), m_texts(std::move(texts)) {
  // The water surface is built with the scales that buildGeometry() sets, so this order matters.
  buildGeometry();
  buildWaterSurface();
}

void ProfilePlot::buildGeometry() {
  const model::ProjectRecord& r = m_record;
  m_height = r.CulvertShape == model::code::kConcreteBox ? r.Rise : r.Diameter;
  // The height has to hold both the headwater and the barrel's crown at the inlet. With headwater
  // at 108, inlet invert at 100 and a height of 5 the top is 108; over a bottom of 90 that makes
  // 4335 / 18, about 240.8 twips per foot.
  m_top = std::max<double>(m_results.HWElev, double(r.InletElev) + m_height);
  m_bottom = std::min<double>(r.OutletElev, r.LowerElev);
  const double length = double(m_results.InletLen) + m_results.SteepLen + m_results.OutletLen;
  // A plot without length or height is drawn flat rather than divided by zero.
  m_xScale = safeScale(kOutletX - kInletX, length);
  m_yScale = safeScale(4335, m_top - m_bottom);

  // Follows the barrel from outlet to inlet, raised by depth, and returns four points: outlet,
  // lower break, upper break, inlet. slopeLabels() picks crown points by these indexes. A rise in
  // elevation is subtracted since y grows downwards.
  const auto walk = [&](double depth) {
    std::vector<QPointF> points;
    QPointF point(kOutletX, yOf(r.OutletElev) - depth * m_yScale);
    points.push_back(point);
    point +=
        QPointF(-m_results.OutletLen * m_xScale, -(double(r.LowerElev) - r.OutletElev) * m_yScale);
    points.push_back(point);
    point +=
        QPointF(-m_results.SteepLen * m_xScale, -(double(r.UpperElev) - r.LowerElev) * m_yScale);
    points.push_back(point);
    point +=
        QPointF(-m_results.InletLen * m_xScale, -(double(r.InletElev) - r.UpperElev) * m_yScale);
    points.push_back(point);
    return points;
  };
  m_invert = walk(0);
  m_crown = walk(m_height);
}

void ProfilePlot::buildWaterSurface() {
  const model::AnalysisResults& res = m_results;
  const int last = std::clamp(res.NYW, 0, model::kMaxProfilePoints);
  const int lower = static_cast<int>(res.ILOWER);
  const int upper = static_cast<int>(res.IUPPER);
  m_surface.clear();
  m_listRows.clear();
  if (last < 1) return;

  QPointF pen(kOutletX, yOf(m_record.OutletElev) - res.YDEPTH[last] * m_yScale);
  m_surface.push_back(pen);
  const auto row = [&](const QPointF& point, float depth) {
    // Turns the x position back into a distance from the inlet; a plot without length has scale 0
    // and gives 0.
    const double station = m_xScale > 0 ? (point.x() - kInletX) / m_xScale : 0;
    const double elevation =
        m_yScale > 0 ? m_record.OutletElev + std::fabs(point.y() - 6680) / m_yScale : 0;
    return ProfileListRow{
        {},
        {text::formatPicture(station + m_record.InletSta + m_record.InletStaEntered, "0.000"),
         text::formatPicture(elevation, "0.000"), text::formatPicture(depth, "0.000")}};
  };
  // Lists and steps through the points from one index down to another. The pen is shared between
  // the calls, so the sections must follow one another from outlet to inlet. A row is added before
  // the pen moves; the point where a section ends thus opens the rows of the next, if that has
  // any.
  const auto section = [&](const char* heading, int from, int downTo, float slope) {
    m_listRows.push_back({heading, {}});
    // The floor of 2 keeps index k - 1 at 1 or more. With 12 points and a lower break at 8, the
    // first section steps from 12 to 8 and lists 12, 11, 10 and 9.
    for (int k = from; k > downTo && k >= 2; --k) {
      m_listRows.push_back(row(pen, res.YDEPTH[k]));
      const double run = double(res.XDIST[k]) - res.XDIST[k - 1];
      // The surface moves by the change in depth and by the climb of the bed. For a run of 10, a
      // slope of 0.02 and depths going from 3 to 2.9, the sum is 0.1 - 0.2 = -0.1, so the water
      // stands 0.1 higher upstream.
      pen += QPointF(-run * m_xScale,
                     (double(res.YDEPTH[k]) - res.YDEPTH[k - 1] - run * slope) * m_yScale);
      m_surface.push_back(pen);
    }
  };
  section("Outlet -> Lower Break", last, lower, res.OutletSlope);
  m_listRows.emplace_back();
  // Starting no higher than last keeps the index inside the profile: with 5 points and a lower
  // break at 8, the first section has no rows and this one starts at 5.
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

// Interpolates in a straight line between the two invert points around x. Between (2000, 5000) and
// (4000, 5400), x = 2500 gives 5000 + 500 * 400 / 2000 = 5100.
double ProfilePlot::invertYAt(double x) const {
  // The invert points run from the outlet (right) to the inlet (left).
  for (std::size_t i = 0; i + 1 < m_invert.size(); ++i) {
    const QPointF& right = m_invert[i];
    const QPointF& left = m_invert[i + 1];
    if (x <= right.x() && x >= left.x()) {
      if (right.x() == left.x()) return right.y();
      return left.y() + (x - left.x()) * (right.y() - left.y()) / (right.x() - left.x());
    }
  }
  // Beyond the ends the invert is taken as level with the nearer end.
  return x > m_invert.front().x() ? m_invert.front().y() : m_invert.back().y();
}

// Either shape gives three lines of its own before the three shared ones, because paint() puts the
// first three in the left column and the rest in the right.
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
  std::string text = text::trimmed(dischargeLabel());
  for (const std::string& line : culvertDescription()) text += ". " + line;
  text += ". Slopes along the crown, inlet to outlet:";
  const std::vector<SlopeLabel> slopes = slopeLabels();
  for (std::size_t i = 0; i < slopes.size(); ++i) {
    text += (i == 0 ? " " : ", ") + text::trimmed(slopes[i].text);
  }
  return text + ".";
}

std::string ProfilePlot::dischargeLabel() const {
  if (m_units == model::UnitSystem::Metric) {
    return " Q = " + text::formatPicture(m_record.Q / model::kCfsPerCms, "#0.000") + " cms";
  }
  return "Q = " + text::signedTextOfSingle(m_record.Q) + " cfs";
}

std::vector<std::string> ProfilePlot::stationLabels() const {
  const double factor = m_units == model::UnitSystem::Metric ? model::kFeetPerMetre : 1.0;
  std::vector<std::string> labels;
  for (int i = 0; i <= 10; ++i) {
    // Eleven evenly spaced stations match the ticks in paint(). In feet, with 100 entered, an
    // inlet at 0 and an outlet at 200, label 3 reads 160.0.
    const double station = double(m_record.InletStaEntered) + m_record.InletSta +
                           i * (double(m_record.OutletSta) - m_record.InletSta) / 10.0;
    labels.push_back(text::formatPicture(station / factor, "###0.0"));
  }
  return labels;
}

std::vector<std::string> ProfilePlot::elevationLabels() const {
  const double factor = m_units == model::UnitSystem::Metric ? model::kFeetPerMetre : 1.0;
  std::vector<std::string> labels;
  for (int i = 0; i <= 6; ++i) {
    labels.push_back(
        text::formatPicture((m_bottom + i * (m_top - m_bottom) / 6.0) / factor, "###0.0"));
  }
  return labels;
}

// Lays out the slope texts along the crown, in order from inlet to outlet, which description()
// relies on. Each gets an angle, an origin at its bottom-left corner and an outline, measured in
// the font that paintSlopeLabels() draws with.
std::vector<ProfilePlot::SlopeLabel> ProfilePlot::slopeLabels() const {
  const std::string unit = m_units == model::UnitSystem::Metric ? " m/m" : " ft/ft";
  const auto label = [&](double slope) {
    return text::rightAligned(text::formatPicture(slope, "0.####"), 6) + unit;
  };
  std::vector<SlopeLabel> labels;
  // The inlet section is labelled only when it shows as a sloping line of its own.
  const QPointF& inlet = m_crown[3];
  const QPointF& upper = m_crown[2];
  if (inlet.x() != upper.x() && inlet.y() != upper.y()) {
    labels.push_back({label(m_results.ShownSlopeInlet), inlet, upper});
  }
  labels.push_back({label(m_results.ShownSlopeSteep), m_crown[2], m_crown[1]});
  labels.push_back({label(m_results.ShownSlopeOutlet), m_crown[1], m_crown[0]});

  const QFontMetricsF metrics(slopeLabelFont());
  for (SlopeLabel& slope : labels) {
    const double dx = slope.to.x() - slope.from.x();
    const double dy = slope.to.y() - slope.from.y();
    // Qt turns clockwise for positive angles and y grows downwards, so a crown falling to the
    // right gets a positive angle: dx 3000 and dy 150 give about 2.86 degrees.
    slope.degrees = dx != 0 ? std::atan(dy / dx) * 180.0 / 3.14159 : -90.0;
    const double length = std::hypot(dx, dy);
    const QPointF along = length > 0 ? QPointF(dx, dy) / length : QPointF(1, 0);
    // Upwards across the crown: the text's bottom stands just above the crown's thick line.
    const QPointF up(along.y(), -along.x());
    const double width = metrics.horizontalAdvance(QString::fromStdString(slope.text));
    const double height = metrics.ascent() + metrics.descent();
    const QPointF middle = (slope.from + slope.to) / 2.0;
    const auto outlineAt = [&](QPointF origin) {
      return QPolygonF{origin, origin + along * width, origin + along * width + up * height,
                       origin + up * height, origin};
    };
    QPointF origin = middle + up * kCrownClearance;
    // A text that would cross the discharge box slides downstream along the crown, no
    // further than the section's end; failing that, it hangs under the crown instead.
    const QRectF box = dischargeBox().adjusted(-40, -40, 40, 40);
    const auto crossesBox = [&](QPointF at) {
      return outlineAt(at).boundingRect().intersects(box);
    };
    // The text starts at the section's middle, so half the length is left for it. With a length of
    // 4000 and a width of 900 it can slide 1100 twips, where its end meets the section's end.
    for (double slid = 0; crossesBox(origin) && slid + width < length / 2; slid += 20) {
      origin += along * 20;
    }
    // The origin is on the text's bottom edge, so hanging below takes the text height as well as
    // the clearance. Sliding is undone, as this starts from the middle again.
    if (crossesBox(origin)) origin = middle - up * (kCrownClearance + height);
    slope.origin = origin;
    slope.outline = outlineAt(origin);
  }
  return labels;
}

QFont ProfilePlot::slopeLabelFont() { return fontOfHeight("Courier New", 160); }

// Measures with the painter's current font, so the font has to be set before the call.
void ProfilePlot::paintText(QPainter& painter, double x, double y, const std::string& text) const {
  // Texts are placed by their top-left corner.
  const QFontMetricsF metrics(painter.font());
  painter.drawText(QPointF(x, y + metrics.ascent()), QString::fromStdString(text));
}

void ProfilePlot::paintRotated(QPainter& painter, QPointF bottomLeft, double degrees,
                               const std::string& text) const {
  painter.save();
  // Moving before turning makes bottomLeft the pivot. The descent then lifts the baseline so that
  // the text's lower edge lies on that point.
  painter.translate(bottomLeft);
  painter.rotate(degrees);
  const QFontMetricsF metrics(painter.font());
  painter.drawText(QPointF(0, -metrics.descent()), QString::fromStdString(text));
  painter.restore();
}

// Paints in layers, where the later ones cover the earlier, so the order of the steps is part of
// the picture. A font or pen set by one step holds until the next change, and the outer save and
// restore give the caller's painter its state back.
void ProfilePlot::paint(QPainter& painter) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillRect(QRectF(0, 0, kWidth, kHeight), Qt::white);
  const QPen thinBlack(Qt::black, kTwipsPerPixel);
  const bool metric = m_units == model::UnitSystem::Metric;

  // Header, separator and the culvert description.
  painter.setPen(thinBlack);
  painter.setFont(fontOfHeight("Arial", 160, true));
  paintText(painter, 1250, 500 - 160,
            "Project: " + text::trimmed(m_texts.project) + std::string(6, ' ') +
                "Location: " + text::trimmed(m_texts.location) + std::string(6, ' ') +
                "Date: " + text::rewriteDate(text::trimmed(m_texts.date), "mm/dd/yyyy"));
  painter.drawLine(QPointF(0, 720), QPointF(kWidth, 720));

  painter.setFont(fontOfHeight("Arial", 170));
  const std::vector<std::string> description = culvertDescription();
  for (std::size_t i = 0; i < description.size(); ++i) {
    paintText(painter, i < 3 ? 1200 : 5400, 860 + (i % 3) * 260.0, description[i]);
  }

  // The discharge in its red box, and the legend of the critical-depth line.
  painter.setPen(QPen(kCriticalRed, kTwipsPerPixel));
  painter.drawRect(dischargeBox());
  painter.setPen(thinBlack);
  painter.setFont(fontOfHeight("Arial", 180, true));
  paintText(painter, 1300, 1870, dischargeLabel());
  painter.setFont(fontOfHeight("Arial", 170));
  paintText(painter, 8300, 1870, "Critical Depth");
  painter.setPen(QPen(kCriticalRed, 2 * kTwipsPerPixel, Qt::DashLine));
  painter.drawLine(QPointF(7300, 1990), QPointF(8200, 1990));

  // Axes with their ticks and labels.
  painter.setPen(thinBlack);
  painter.setFont(fontOfHeight("Arial", 160));
  const double axisTop = 6640 - 4335;
  painter.drawLine(QPointF(2160, axisTop), QPointF(2160, 6880));
  painter.drawLine(QPointF(2160, 6880), QPointF(kOutletX + 240, 6880));
  const std::vector<std::string> elevations = elevationLabels();
  for (int i = 0; i <= 6; ++i) {
    // The ticks divide the same 4335 twips that the vertical scale spreads the elevations over, so
    // they agree with elevationLabels(); tick 3 is at 4472.5.
    const double y = 6640 - i * 4335 / 6.0;
    painter.drawLine(QPointF(2080, y), QPointF(2160, y));
    const QString label = QString::fromStdString(elevations[i]);
    const double width = QFontMetricsF(painter.font()).horizontalAdvance(label);
    paintText(painter, 2040 - width, y - 90, elevations[i]);
  }
  const std::vector<std::string> stations = stationLabels();
  for (int i = 0; i <= 10; ++i) {
    const double x = kInletX + 720.0 * i;
    painter.drawLine(QPointF(x, 6880), QPointF(x, 6960));
    const QString label = QString::fromStdString(stations[i]);
    const double width = QFontMetricsF(painter.font()).horizontalAdvance(label);
    paintText(painter, x - width / 2, 7000, stations[i]);
  }
  painter.setFont(fontOfHeight("Courier New", 200, true));
  paintText(painter, 5500, 7300, metric ? "STATION(m)" : "STATION(ft)");
  paintRotated(painter, QPointF(960, 4880), -90, metric ? "ELEVATION (m)" : "ELEVATION (ft)");
  painter.setFont(fontOfHeight("Arial", 160));
  paintText(painter, 1200, 7750, "Source: " + m_texts.fileName);

  // Invert with the barrel's ends, and the headwater and tailwater bars.
  const QPointF& outletInvert = m_invert.front();
  const QPointF& inletInvert = m_invert.back();
  painter.setPen(QPen(kBarrelGrey, 2 * kTwipsPerPixel));
  painter.drawPolyline(m_invert.data(), static_cast<int>(m_invert.size()));
  painter.drawLine(inletInvert, inletInvert - QPointF(0, m_height * m_yScale));
  painter.drawLine(outletInvert, outletInvert - QPointF(0, m_height * m_yScale));
  painter.setPen(Qt::NoPen);
  painter.setBrush(kWaterBlue);
  // A negative depth would give a rectangle of negative height, which normalized() turns the right
  // way round.
  painter.drawRect(QRectF(outletInvert.x(), outletInvert.y() - m_results.DTW * m_yScale, 350,
                          m_results.DTW * m_yScale)
                       .normalized());
  painter.drawRect(QRectF(inletInvert.x() - 350, inletInvert.y() - m_results.DHW * m_yScale, 350,
                          m_results.DHW * m_yScale)
                       .normalized());

  // The water: the connector at the outlet, the surface and the shading down to the invert.
  painter.setPen(QPen(kWaterBlue, kTwipsPerPixel));
  const double outletDepthY = outletInvert.y() - m_results.DOUT * m_yScale;
  if (!m_surface.empty()) {
    painter.drawLine(QPointF(kOutletX, outletDepthY), m_surface.front());
  }
  // The water is one smooth area, from the surface (outlet to inlet) down to the invert
  // (inlet to outlet): no seams between pieces, no steps along sloping edges, and no water
  // below the invert.
  if (m_surface.size() >= 2) {
    const double left = m_surface.back().x();
    const double right = m_surface.front().x();
    QPolygonF water(m_surface.begin(), m_surface.end());
    water << QPointF(left, invertYAt(left));
    // The invert is stored from outlet to inlet, so it is walked backwards to bring the outline
    // round to its start. Only points strictly between the ends are added, as the ends come from
    // invertYAt().
    for (auto point = m_invert.rbegin(); point != m_invert.rend(); ++point) {
      if (point->x() > left && point->x() < right) water << *point;
    }
    water << QPointF(right, invertYAt(right));
    painter.setPen(Qt::NoPen);
    painter.setBrush(kWaterBlue);
    painter.drawPolygon(water);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kWaterBlue, kTwipsPerPixel));
    painter.drawPolyline(m_surface.data(), static_cast<int>(m_surface.size()));
  }

  // The invert again over the shading so that the barrel's floor stays visible, the crown,
  // then critical depth.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kBarrelGrey, 2 * kTwipsPerPixel));
  painter.drawPolyline(m_invert.data(), static_cast<int>(m_invert.size()));
  painter.setPen(QPen(kBarrelGrey, 4 * kTwipsPerPixel));
  painter.drawPolyline(m_crown.data(), static_cast<int>(m_crown.size()));
  paintSlopeLabels(painter);
  // Critical depth is the same DCRIT above the invert all along, so its line is a copy of the
  // invert, lifted by subtracting since y grows downwards.
  std::vector<QPointF> critical = m_invert;
  for (QPointF& point : critical) point.ry() -= m_results.DCRIT * m_yScale;
  painter.setPen(QPen(kCriticalRed, 2 * kTwipsPerPixel, Qt::DashLine));
  painter.drawPolyline(critical.data(), static_cast<int>(critical.size()));
  painter.restore();
}

void ProfilePlot::paintSlopeLabels(QPainter& painter) const {
  painter.save();
  painter.setPen(Qt::black);
  painter.setFont(slopeLabelFont());
  for (const SlopeLabel& label : slopeLabels()) {
    painter.save();
    // Each label has its own save and restore, since the next origin is given in the plot's
    // coordinates and not in those of the turned text.
    painter.translate(label.origin);
    painter.rotate(label.degrees);
    painter.drawText(QPointF(0, -QFontMetricsF(painter.font()).descent()),
                     QString::fromStdString(label.text));
    painter.restore();
  }
  painter.restore();
}

}  // namespace zelk::render
