#include "reports/report_surface.h"

#include <algorithm>

#include "text/fields.h"
#include "text/letter_case.h"

namespace zelk::reports {

std::string RecordingSurface::textInReadingOrder() const {
  // Each text, or each reading line in place of the texts of its rows, with its place.
  struct Piece {
    double row;
    double column;
    std::string words;
  };
  std::vector<Piece> pieces;
  const auto readingOf = [this](double row) -> const Reading* {
    for (const Reading& reading : m_readings) {
      if (row >= reading.fromRow && row <= reading.toRow) return &reading;
    }
    return nullptr;
  };
  for (const Text& text : m_texts) {
    if (readingOf(text.row) == nullptr) pieces.push_back({text.row, text.column, text.text});
  }
  for (const Reading& reading : m_readings) pieces.push_back({reading.fromRow, -1, reading.line});
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  std::string reading;
  const Piece* previous = nullptr;
  for (const Piece& piece : pieces) {
    const std::string words = text::trimmed(piece.words);
    if (words.empty()) continue;
    if (previous != nullptr) reading += previous->row == piece.row ? "  " : "\n";
    reading += words;
    previous = &piece;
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
  return {(width - 0.5) * 12, (height - 0.5) * 6};
}

}  // namespace zelk::reports
