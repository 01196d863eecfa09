/*
 * Trims spaces off a text, or pads it on the left to a width.
 */
#include "text/fields.h"

namespace zelk::text {

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string rightAligned(std::string_view text, int width) {
  const auto length = static_cast<int>(text.size());
  // Returning here keeps width - length above zero; a negative count would become huge in the
  // cast.
  if (length >= width) return std::string(text);
  return std::string(static_cast<std::size_t>(width - length), ' ') + std::string(text);
}

}  // namespace zelk::text
