/*
 * Converts between Latin-1 and UTF-8, where bytes below 0x80 are the same and the others take two
 * bytes.
 */
#include "text/latin1.h"

namespace zelk::text {

std::string utf8OfLatin1(std::string_view text) {
  std::string utf8;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      // 0xE9 becomes C3 A9: the top two bits go into the first byte, the low six into the second.
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

std::optional<std::string> latin1OfUtf8(std::string_view text) {
  std::string latin1;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      latin1 += static_cast<char>(byte);
      continue;
    }
    // U+0080 to U+00FF are the two-byte sequences C2 80 to C3 BF.
    if ((byte != 0xC2 && byte != 0xC3) || pos + 1 == text.size()) return std::nullopt;
    // The size check above guarantees this byte; advancing pos here keeps the loop from reading it
    // again.
    const auto next = static_cast<unsigned char>(text[++pos]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    latin1 += static_cast<char>(((byte & 0x03) << 6) | (next & 0x3F));
  }
  return latin1;
}

}  // namespace zelk::text
