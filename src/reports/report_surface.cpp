/*
 * Turns recorded texts back into readable lines, maps paper names both ways, and measures a
 * sheet's printable area in report cells, the unit in which layouts give their positions.
 */
#include "reports/report_surface.h"

#include <algorithm>

#include "text/fields.h"
#include "text/letter_case.h"

namespace zelk::reports {

std::string RecordingSurface::textInReadingOrder() const {
  std::vector<const Text*> ordered;
  for (const Text& text : m_texts) ordered.push_back(&text);
  // The sort is stable, so texts at the same row and column stay in the order they were drawn.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Text* a, const Text* b) {
    return a->row != b->row ? a->row < b->row : a->column < b->column;
  });
  std::string reading;
  const Text* previous = nullptr;
  for (const Text* text : ordered) {
    const std::string words = text::trimmed(text->text);
    // Skipped before previous is updated, so a blank text adds neither a separator nor an empty
    // line.
    if (words.empty()) continue;
    if (previous != nullptr) reading += previous->row == text->row ? "  " : "\n";
    reading += words;
    previous = text;
  }
  return reading;
}

const char* paperName(Paper paper) { return paper == Paper::A4 ? "a4" : "letter"; }

std::optional<Paper> paperOfName(std::string_view name) {
  if (text::equalsIgnoringCase(name, "letter")) return Paper::Letter;
  if (text::equalsIgnoringCase(name, "a4")) return Paper::A4;
  return std::nullopt;
}

PageArea printableArea(Paper paper, Orientation orientation) {
  // The sheet in inches (A4: 210 by 297 mm), less a quarter inch at each edge.
  double width = paper == Paper::A4 ? 210 / 25.4 : 8.5;
  double height = paper == Paper::A4 ? 297 / 25.4 : 11;
  if (orientation == Orientation::Landscape) std::swap(width, height);
  // Letter portrait gives (8.5 - 0.5) * 12 = 96 columns and (11 - 0.5) * 6 = 63 rows; turned, 126
  // and 48.
  return {(width - 0.5) * 12, (height - 0.5) * 6};
}

}  // namespace zelk::reports
