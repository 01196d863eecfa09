/*
 * Turns a culvert rating table into a picture of one quantity against discharge, drawn in twips.
 * The constructor does the arithmetic once: it picks the column for the curve's kind, scales the
 * rows into m_points and interpolates the design point, and the label methods and paint() then
 * read the stored results. Engine values stay in cfs and feet until a label converts them. The
 * velocity curve is built from the table's displayed texts, which are already in display units, so
 * the value and axis labels skip conversion when isVelocity() holds.
 */
#include "pictures/rating_curve_plot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "form/input/input_form.h"
#include "model/units.h"
#include "text/code_page.h"
#include "text/date_text.h"
#include "text/fields.h"
#include "text/number_parse.h"
#include "text/picture_format.h"

namespace zelk::pictures {

// The braces fill RatingCurveTexts by position, so the order here must follow that type. The
// design discharge stays as typed, paired with the input form's unit system, which is how the
// constructor later knows whether to convert it.
RatingCurveTexts ratingCurveTextsOf(const form::InputForm& input,
                                    const form::RatingTableDisplay& display, std::string fileName) {
  // Project texts are single-byte; the picture's texts are UTF-8, as the file name is.
  return {text::utf8OfProjectText(display.text("lblProject")),
          text::utf8OfProjectText(display.text("lblLocation")),
          text::utf8OfProjectText(display.text("lblDate")),
          input.text("txtDesDischarge"),
          std::move(fileName),
          input.unitSystem()};
}

namespace {

constexpr Colour kCurveRed{255, 0, 0};
constexpr Colour kDesignBlue{0, 0, 255};
constexpr double kTwipsPerPixel = 15;
// The plot is 7200 twips wide, which paint() divides into ten steps of 720. Moving an edge means
// changing that step too.
constexpr double kLeft = 1800;
constexpr double kRight = 9000;
// y grows downwards, so heights are subtracted from this baseline. Six grid steps of 720 reach up
// to 6480 - 4320 = 2160.
constexpr double kBase = 6480;

// The size is in twips because the whole plot is. The lower limit of 1 keeps a tiny height from
// rounding to a zero-size font.
Font fontOfHeight(const char* family, double twips, bool bold = false) {
  return {family, std::max(1, static_cast<int>(std::lround(twips))), bold};
}

// Takes y as the top of the text and adds the current font's ascent to reach the baseline, so the
// font must be set before the call.
void paintText(PictureSurface& surface, double x, double y, const std::string& text) {
  surface.drawText({x, y + surface.metrics(surface.font()).ascent}, text);
}

}  // namespace

RatingCurvePlot::RatingCurvePlot(const model::RatingTable& table,
                                 const form::RatingTableDisplay& display, RatingCurveKind kind,
                                 model::UnitSystem units, RatingCurveTexts texts)
    : m_kind(kind), m_units(units), m_texts(std::move(texts)) {
  // The design discharge in the units of the curve's discharges: the engine's cfs, or for
  // the velocity curve the display units of the table, whatever system it was entered in.
  const double entered = text::leadingNumber(m_texts.designDischarge);
  const bool enteredInMetric = m_texts.designDischargeUnits == model::UnitSystem::Metric;
  // The cfs value is kept whatever the curve's units, for example 2 cms becomes about 70.6 cfs, so
  // designDischargeText() can convert from one known unit.
  const double designCfs = enteredInMetric ? entered * model::kCfsPerCms : entered;
  m_designCfs = designCfs;
  if (!isVelocity()) {
    m_design = designCfs;
  } else if (m_texts.designDischargeUnits == units) {
    m_design = entered;
  } else {
    // Like the table's discharges, as shown: converted and rounded to the table's decimals.
    m_design = text::leadingNumber(form::RatingTableDisplay::dischargeText(designCfs, units));
  }

  // For the velocity curve this pointer stays on the headwater column but is not read, since the
  // loop below takes that curve's rows from the display.
  const std::array<float, model::kRatingRows>* values = &table.TblHW;
  if (kind == RatingCurveKind::OutletDepth) values = &table.TblOutletDepth;
  if (kind == RatingCurveKind::Tailwater) values = &table.TblTW;
  for (int i = 0; i < model::kRatingRows; ++i) {
    if (isVelocity()) {
      // The velocity curve plots the table's texts as shown, in display units and rounding.
      m_discharges[i] = text::leadingNumber(display.column("lblDischarge")[i]);
      m_values[i] = text::leadingNumber(display.column("lblOutletVelocity")[i]);
    } else {
      m_discharges[i] = table.TblDischarge[i];
      m_values[i] = (*values)[i];
    }
  }
  // Starting from the first row rather than zero lets the vertical axis begin at the smallest
  // value in the table.
  m_minimum = m_maximum = static_cast<float>(m_values[0]);
  for (double value : m_values) {
    m_minimum = std::min(m_minimum, static_cast<float>(value));
    m_maximum = std::max(m_maximum, static_cast<float>(value));
  }

  // Equal discharges or equal values cannot be scaled: they are drawn across the middle.
  const double dischargeRange = m_discharges[10] - m_discharges[0];
  const double valueRange = double(m_maximum) - m_minimum;
  // 4320 is exactly the six grid steps. The other two kinds rise 15 twips, one pixel, above the
  // top grid line.
  const double height =
      kind == RatingCurveKind::Headwater || kind == RatingCurveKind::Tailwater ? 4320 : 4335;
  for (int i = 0; i < model::kRatingRows; ++i) {
    // With discharges from 0 to 200, a row at 50 lands at 1800 + 50 * 7200 / 200 = 3600.
    const double x = dischargeRange != 0 ? kLeft + (m_discharges[i] - m_discharges[0]) *
                                                       (kRight - kLeft) / dischargeRange
                                         : (kLeft + kRight) / 2;
    // With values from 1 to 4 and a height of 4320, the value 2.5 lands at 6480 - 1.5 * 4320 / 3 =
    // 4320.
    const double y = valueRange != 0 ? kBase - (m_values[i] - m_minimum) * height / valueRange
                                     : kBase - height / 2;
    m_points[i] = Point{x, y};
  }

  // Finds the pair of neighbouring rows that encloses the design discharge, which needs discharges
  // that rise down the table. A design equal to an inner row matches two pairs, and both give that
  // same row. Outside the table nothing matches and no design point is set.
  for (int i = 1; i < model::kRatingRows; ++i) {
    const double low = m_discharges[i - 1];
    const double high = m_discharges[i];
    if (!(low <= m_design && m_design <= high)) continue;
    // A design of 75 between rows at 50 and 100 gives 0.5, so values 2 and 3 yield 2.5. Two equal
    // discharges would divide by zero, so the later row is taken instead.
    const double fraction = high != low ? (m_design - low) / (high - low) : 1.0;
    m_hasDesignPoint = true;
    m_designValue = m_values[i - 1] + (m_values[i] - m_values[i - 1]) * fraction;
    // Using the same fraction on the scaled points keeps the design point on the drawn line
    // between the two rows.
    m_designPoint = m_points[i - 1] + (m_points[i] - m_points[i - 1]) * fraction;
  }
}

// Empty when the design discharge lies outside the table; designValueLabel() then shows its
// caption and unit without a number.
std::string RatingCurvePlot::designValueText() const {
  if (!m_hasDesignPoint) return "";
  const bool convert = m_units == model::UnitSystem::Metric && !isVelocity();
  return text::formatPicture(convert ? m_designValue / model::kFeetPerMetre : m_designValue,
                             "####.00");
}

std::string RatingCurvePlot::designDischargeText() const {
  const char* unit = m_units == model::UnitSystem::Metric ? " cms" : " cfs";
  // Entered in the curve's units the text stands as typed; otherwise the converted value is
  // shown as the table shows discharges.
  if (m_texts.designDischargeUnits == m_units) return m_texts.designDischarge + unit;
  // Converts from m_designCfs rather than m_design, because m_design may already be in display
  // units for the velocity curve.
  return form::RatingTableDisplay::dischargeText(m_designCfs, m_units) + unit;
}

std::string RatingCurvePlot::designValueLabel() const {
  const bool metric = m_units == model::UnitSystem::Metric;
  const std::string valueUnit = isVelocity() ? (metric ? "m/s" : "ft/s") : (metric ? "m" : "ft");
  return (isVelocity() ? "Design V = " : "Design D = ") + text::trimmed(designValueText()) + " " +
         valueUnit;
}

std::string RatingCurvePlot::description() const {
  return "Design Q = " + text::trimmed(designDischargeText()) + ", " + designValueLabel();
}

std::vector<std::string> RatingCurvePlot::dischargeLabels() const {
  const bool metric = m_units == model::UnitSystem::Metric;
  // Labels divide the range evenly to match the evenly spaced ticks, so they need not equal the
  // discharges of the rows between the ends.
  const double step = (m_discharges[10] - m_discharges[0]) / 10.0;
  std::vector<std::string> labels;
  for (int i = 0; i <= 10; ++i) {
    const double discharge = m_discharges[0] + i * step;
    if (metric && !isVelocity()) {
      labels.push_back(text::formatPicture(discharge / model::kCfsPerCms, "####.000"));
    } else {
      labels.push_back(text::formatPicture(discharge, "####.0"));
    }
  }
  return labels;
}

std::vector<std::string> RatingCurvePlot::valueLabels() const {
  const bool metric = m_units == model::UnitSystem::Metric;
  std::vector<std::string> labels;
  for (int i = 0; i <= 6; ++i) {
    // A range from 1 to 4 gives labels 0.5 apart, one for each of the seven ticks. The conversion
    // to metres comes after the division, so the spacing stays even.
    double value = m_minimum + i * (double(m_maximum) - m_minimum) / 6.0;
    if (metric && !isVelocity()) value /= model::kFeetPerMetre;
    labels.push_back(text::formatPicture(value, metric ? "####.0" : "####.00"));
  }
  return labels;
}

std::string RatingCurvePlot::title() const {
  switch (m_kind) {
    case RatingCurveKind::Headwater:
      return "DISCHARGE vs. HEADWATER DEPTH";
    case RatingCurveKind::OutletDepth:
      return "DISCHARGE vs. OUTLET DEPTH";
    case RatingCurveKind::OutletVelocity:
      return "DISCHARGE vs. OUTLET VELOCITY";
    case RatingCurveKind::Tailwater:
      return "DISCHARGE vs. TAILWATER DEPTH";
  }
  return {};
}

std::string RatingCurvePlot::verticalTitle() const {
  const bool metric = m_units == model::UnitSystem::Metric;
  switch (m_kind) {
    case RatingCurveKind::Headwater:
      return std::string("HEADWATER DEPTH") + (metric ? " (m)" : " (ft)");
    case RatingCurveKind::OutletDepth:
      return std::string("OUTLET DEPTH") + (metric ? " (m)" : " (ft)");
    case RatingCurveKind::OutletVelocity:
      return std::string("OUTLET VELOCITY") + (metric ? " (m/s)" : " (ft/s)");
    case RatingCurveKind::Tailwater:
      return std::string("TAILWATER DEPTH") + (metric ? " (m)" : " (ft)");
  }
  return {};
}

std::string RatingCurvePlot::horizontalTitle() const {
  return m_units == model::UnitSystem::Metric ? "DISCHARGE (cms)" : "DISCHARGE (cfs)";
}

void RatingCurvePlot::paintVerticalTitle(PictureSurface& surface, Point start) const {
  surface.save();
  surface.setPen({kBlack});
  surface.setFont(fontOfHeight("Courier New", 200, true));
  // Moving the origin before turning makes the text rotate about its start point instead of the
  // window's corner; save and restore keep this from affecting later drawing.
  surface.translate(start);
  surface.rotate(-90);
  surface.drawText({0, 0}, verticalTitle());
  surface.restore();
}

void RatingCurvePlot::paint(PictureSurface& surface) const {
  surface.save();
  surface.setAntialiasing(true);
  surface.fillRect({0, 0, kWidth, kHeight}, kWhite);
  const Pen black{kBlack, kTwipsPerPixel};

  surface.setPen(black);
  // The header line in 10-point bold type, made smaller only when long texts would run past
  // the window's edge.
  const std::string header =
      "Project: " + text::trimmed(m_texts.project) + std::string(9, ' ') +
      "Location: " + text::trimmed(m_texts.location) + std::string(9, ' ') +
      "Date: " + text::rewriteDate(text::trimmed(m_texts.date), "mm/dd/yyyy");
  Font headerFont = fontOfHeight("Courier New", 200, true);
  const double headerWidth = surface.textWidth(headerFont, header);
  if (headerWidth > kWidth - 900) {
    // The text starts at 700, so a width of kWidth - 900 leaves 200 twips at the right. A header
    // 1.25 times too wide gets 200 / 1.25 = 160.
    headerFont.pixelSize = std::max(1, static_cast<int>(200 * (kWidth - 900) / headerWidth));
  }
  surface.setFont(headerFont);
  surface.drawText({700, 800}, header);
  surface.setFont(fontOfHeight("Arial", 240, true));
  paintText(surface, (kLeft + kRight) / 2 - surface.textWidth(surface.font(), title()) / 2, 950,
            title());

  // Grid, axes, ticks and their labels.
  surface.setPen({{128, 128, 128}, kTwipsPerPixel, LineStyle::Dot});
  // Starts at 1 because the axis itself is drawn at the left edge; 2160 is the height of the top
  // grid line.
  for (int i = 1; i <= 10; ++i) surface.drawLine({kLeft + 720 * i, kBase}, {kLeft + 720 * i, 2160});
  for (int i = 1; i <= 6; ++i)
    surface.drawLine({kLeft, kBase - 720 * i}, {kRight, kBase - 720 * i});
  surface.setPen(black);
  surface.drawLine({kLeft, kBase}, {kLeft, 2000});
  surface.drawLine({kLeft, kBase}, {kRight + 200, kBase});
  surface.setFont(fontOfHeight("Arial", 160));
  const Font labelFont = surface.font();
  const std::vector<std::string> discharges = dischargeLabels();
  for (int i = 0; i <= 10; ++i) {
    const double x = kLeft + 720.0 * i;
    surface.drawLine({x, kBase}, {x, kBase + 80});
    paintText(surface, x - surface.textWidth(labelFont, discharges[i]) / 2, kBase + 120,
              discharges[i]);
  }
  const std::vector<std::string> values = valueLabels();
  for (int i = 0; i <= 6; ++i) {
    const double y = kBase - 720.0 * i;
    surface.drawLine({kLeft - 80, y}, {kLeft, y});
    // Right-aligns the label to end 120 twips left of the axis, clear of the 80-twip tick, and
    // lifts it by 90 to sit roughly centred on the tick.
    paintText(surface, kLeft - 120 - surface.textWidth(labelFont, values[i]), y - 90, values[i]);
  }
  surface.setFont(fontOfHeight("Courier New", 200, true));
  paintText(surface,
            (kLeft + kRight) / 2 - surface.textWidth(surface.font(), horizontalTitle()) / 2,
            kBase + 420, horizontalTitle());
  paintVerticalTitle(surface, {960, 5265});

  // Legend and the design labels.
  surface.setFont(fontOfHeight("Arial", 170));
  surface.setPen(black);
  surface.drawRect(Rect::between({7200, 1450}, {9300, 1900}));
  paintText(surface, 8000, 1580, "Design Value");
  surface.setPen({kDesignBlue, 2 * kTwipsPerPixel});
  surface.drawLine({7350, 1675}, {7850, 1675});
  surface.setPen(black);
  paintText(surface, 2000, 1450, "Design Q = " + designDischargeText());
  paintText(surface, 2000, 1700, designValueLabel());
  surface.setFont(fontOfHeight("Arial", 160));
  paintText(surface, 1200, 7600, "Source: " + m_texts.fileName);

  // The curve, the circle at a design discharge equal to the first row's, and the design
  // point's two lines.
  surface.setPen({kCurveRed, 2 * kTwipsPerPixel});
  surface.drawPolyline({m_points.begin(), m_points.end()});
  surface.setPen({kDesignBlue, 2 * kTwipsPerPixel});
  // Compared in single precision because the table's rows are floats: a typed 0.1 held as a double
  // would differ from the same 0.1 stored as a float. At the first row both design lines normally
  // shrink to nothing, so the circle marks the spot.
  if (static_cast<float>(m_design) == static_cast<float>(m_discharges[0])) {
    surface.drawEllipse(m_points[0], 50, 50);
  }
  if (m_hasDesignPoint) {
    // Drops to the height of the first row's point, which is the baseline when that row holds the
    // smallest value and the values differ.
    surface.drawLine(m_designPoint, {m_designPoint.x, m_points[0].y});
    surface.drawLine(m_designPoint, {kLeft, m_designPoint.y});
  }
  surface.restore();
}

}  // namespace zelk::pictures
