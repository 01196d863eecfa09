#include "reports/report_surface.h"

#include <algorithm>

#include "text/fields.h"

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

}  // namespace zelk::reports
