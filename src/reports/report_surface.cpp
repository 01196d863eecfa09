/*
 * Reads the recorded texts back as plain lines by sorting pointers to them, leaving the drawing
 * order in m_texts untouched.
 */
#include "reports/report_surface.h"

#include <algorithm>

#include "text/fields.h"

namespace zelk::reports {

std::string RecordingSurface::textInReadingOrder() const {
  std::vector<const Text*> ordered;
  for (const Text& text : m_texts) ordered.push_back(&text);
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

}  // namespace zelk::reports
