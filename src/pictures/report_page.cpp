/*
 * Fits a report's layout onto a page by drawing it twice: first on a RecordingSurface that keeps
 * its texts and rules, then on the real page. reportScaleToFit compares how far the recording
 * reaches right and down with the printable area, and drawReportToFit then either hands the page
 * straight to the drawing or wraps it in a ScaledReportSurface. The drawing is therefore called
 * twice and must produce the same layout both times.
 */
#include "pictures/report_page.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "pictures/svg_surface.h"

namespace zelk::pictures {

namespace {

constexpr double kTwipsPerColumn = 120;  // 1/12 inch
constexpr double kTwipsPerRow = 240;     // 1/6 inch

Font standardFontOf(const reports::ReportFont& font) {
  // Twenty twips make a point, so a 10-point font becomes size 200, in the unit of the column and
  // row constants above.
  return {font.name, static_cast<int>(std::lround(font.points * 20)), font.bold};
}

// A surface that draws on another with every position and type size scaled.
class ScaledReportSurface : public reports::ReportSurface {
 public:
  ScaledReportSurface(reports::ReportSurface& page, double scale) : m_page(page), m_scale(scale) {}

  void begin(reports::Orientation orientation) override { m_page.begin(orientation); }
  void setFont(const reports::ReportFont& font) override {
    reports::ReportFont scaled = font;
    scaled.points *= m_scale;
    m_page.setFont(scaled);
  }
  void drawText(double column, double row, std::string_view text) override {
    m_page.drawText(column * m_scale, row * m_scale, text);
  }
  void drawRule(double fromColumn, double toColumn, double row) override {
    m_page.drawRule(fromColumn * m_scale, toColumn * m_scale, row * m_scale);
  }
  void finish() override { m_page.finish(); }

 private:
  reports::ReportSurface& m_page;
  double m_scale;
};

}  // namespace

double reportScaleToFit(const reports::RecordingSurface& drawn, const reports::PageArea& area) {
  double right = 0;
  double bottom = 0;
  for (const reports::RecordingSurface::Text& text : drawn.texts()) {
    std::string_view words = text.text;
    while (!words.empty() && (words.back() == ' ' || words.back() == '\t')) words.remove_suffix(1);
    if (words.empty()) continue;
    const Font font = standardFontOf(text.font);
    const FontMetrics metrics = standardFontMetrics(font);
    right = std::max(right, text.column + standardTextWidth(font, words) / kTwipsPerColumn);
    bottom = std::max(bottom, text.row + (metrics.ascent + metrics.descent) / kTwipsPerRow);
  }
  for (const reports::RecordingSurface::Rule& rule : drawn.rules()) {
    right = std::max({right, rule.fromColumn, rule.toColumn});
    bottom = std::max(bottom, rule.row);
  }
  double scale = 1;
  // The tighter direction decides: 100 columns used of 96 give 0.96, 70 rows used of 63 give 0.9,
  // and the report is drawn at 0.9 both ways, which keeps its proportions.
  if (right > area.columns) scale = std::min(scale, area.columns / right);
  if (bottom > area.rows) scale = std::min(scale, area.rows / bottom);
  return scale;
}

void drawReportToFit(const ReportDrawing& draw, reports::ReportSurface& page,
                     const std::function<reports::PageArea(reports::Orientation)>& areaOf) {
  reports::RecordingSurface drawn;
  draw(drawn);
  // The orientation comes from the recording, so the area can be asked for only after the first
  // drawing.
  const double scale = reportScaleToFit(drawn, areaOf(drawn.orientation()));
  if (scale >= 1) {
    draw(page);
    return;
  }
  ScaledReportSurface scaled(page, scale);
  draw(scaled);
}

void drawReportToFit(const ReportDrawing& draw, reports::ReportSurface& page,
                     reports::Paper paper) {
  drawReportToFit(draw, page, [paper](reports::Orientation orientation) {
    return reports::printableArea(paper, orientation);
  });
}

}  // namespace zelk::pictures
