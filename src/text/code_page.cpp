/*
 * Converts between single-byte project text and UTF-8, one character at a time. Utf8Decoder takes
 * bytes and reports when a code point is complete; the functions that read UTF-8 run a decoder of
 * their own over the text and stop at the first invalid byte. The decoder does not reset itself
 * after an invalid byte, so each text needs a new one. characterOfProjectByte and projectByteOf
 * are each other's inverse and share the table for 0x80 to 0x9F.
 */
#include "text/code_page.h"

#include <array>

namespace zelk::text {

namespace {

// The characters of 0x80 to 0x9F; the unassigned bytes stand for themselves.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// m_needed tells the two states apart: at 0 the byte must begin a character, otherwise it must
// continue one. For the bytes E2 82 AC the lead byte leaves 2, the next makes it 0x82 and the last
// 0x20AC, the euro sign. point() is meaningful only right after Step::Point.
Utf8Decoder::Step Utf8Decoder::feed(unsigned char byte) {
  if (m_needed == 0) {
    if (byte < 0x80) {
      m_point = byte;
      return Step::Point;
    }
    if ((byte & 0xE0) == 0xC0) {
      start(2, byte & 0x1F);
    } else if ((byte & 0xF0) == 0xE0) {
      start(3, byte & 0x0F);
    } else if ((byte & 0xF8) == 0xF0) {
      start(4, byte & 0x07);
    } else {
      // Reached by a continuation byte with no lead before it (0x80 to 0xBF) and by 0xF8 to 0xFF.
      return Step::Invalid;
    }
    return Step::Incomplete;
  }
  if ((byte & 0xC0) != 0x80) return Step::Invalid;
  m_point = (m_point << 6) | (byte & 0x3F);
  if (--m_needed > 0) return Step::Incomplete;
  // The smallest value that needs each length, indexed by the length. C0 80 decodes to 0, below
  // the 0x80 for two bytes, and is refused as overlong. The value is complete only now, so the
  // range and surrogate checks can't come earlier.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (m_point < kSmallest[m_length] || m_point > 0x10FFFF ||
      (m_point >= 0xD800 && m_point <= 0xDFFF)) {
    return Step::Invalid;
  }
  return Step::Point;
}

void Utf8Decoder::start(int length, char32_t bits) {
  m_length = length;
  m_needed = length - 1;
  m_point = bits;
}

bool isUtf8(std::string_view text) {
  Utf8Decoder decoder;
  for (const char c : text) {
    if (decoder.feed(static_cast<unsigned char>(c)) == Utf8Decoder::Step::Invalid) return false;
  }
  // Refuses a text that ends within a character, which no single byte shows as invalid. An empty
  // text is valid.
  return decoder.isBetweenPoints();
}

// Outside 0x80 to 0x9F a byte and its code point have the same number.
char32_t characterOfProjectByte(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

std::optional<char> projectByteOf(char32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
    return static_cast<char>(character);
  }
  // Code points 0x80 to 0x9F are looked up too: U+0081 is in the table and gives 0x81, but U+0080
  // gives nothing, as that byte is the euro sign.
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == character) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

// Expects a code point up to 0x10FFFF and does not check it. U+00E9 becomes C3 A9.
std::string utf8OfCharacter(char32_t character) {
  std::string utf8;
  if (character < 0x80) {
    utf8 += static_cast<char>(character);
  } else if (character < 0x800) {
    utf8 += static_cast<char>(0xC0 | (character >> 6));
    utf8 += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (character >> 12));
    utf8 += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (character >> 18));
    utf8 += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (character & 0x3F));
  }
  return utf8;
}

// Can't fail, since each of the 256 bytes has a character. The space reserved is the least needed;
// bytes from 0x80 up take two or three.
std::string utf8OfProjectText(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += utf8OfCharacter(characterOfProjectByte(byte));
    }
  }
  return utf8;
}

std::optional<std::string> projectTextOfUtf8(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  Utf8Decoder decoder;
  for (const char c : utf8) {
    switch (decoder.feed(static_cast<unsigned char>(c))) {
      case Utf8Decoder::Step::Invalid:
        return std::nullopt;
      case Utf8Decoder::Step::Incomplete:
        break;
      case Utf8Decoder::Step::Point: {
        const std::optional<char> byte = projectByteOf(decoder.point());
        // One character outside the code page refuses the whole text; nothing is replaced or
        // dropped.
        if (!byte) return std::nullopt;
        text += *byte;
        break;
      }
    }
  }
  if (!decoder.isBetweenPoints()) return std::nullopt;
  return text;
}

// Does not check that the last character is complete, so getting nothing back does not mean that
// projectTextOfUtf8 accepts the text.
std::optional<std::string> firstCharacterBeyondProjectText(std::string_view utf8) {
  Utf8Decoder decoder;
  for (const char c : utf8) {
    const Utf8Decoder::Step step = decoder.feed(static_cast<unsigned char>(c));
    if (step == Utf8Decoder::Step::Invalid) return std::nullopt;
    if (step == Utf8Decoder::Step::Point && !projectByteOf(decoder.point())) {
      return utf8OfCharacter(decoder.point());
    }
  }
  return std::nullopt;
}

}  // namespace zelk::text
