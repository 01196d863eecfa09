#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelk::text {

// Project texts are single-byte in the Windows-1252 code page, as project files hold them:
// Latin-1 with the euro sign, dashes, typographic quotes and a few letters in 0x80 to 0x9F
// (its five unassigned bytes there stand for the control characters of the same number).
// Tables, JSON and the terminal take UTF-8.

// Decodes UTF-8 a byte at a time, refusing what is not UTF-8: a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate or a value beyond U+10FFFF.
class Utf8Decoder {
 public:
  enum class Step { Incomplete, Point, Invalid };

  Step feed(unsigned char byte);
  char32_t point() const { return m_point; }
  bool isBetweenPoints() const { return m_needed == 0; }

 private:
  void start(int length, char32_t bits);

  int m_length = 0;
  int m_needed = 0;
  char32_t m_point = 0;
};

// Whether a text is valid UTF-8, its last sequence complete.
bool isUtf8(std::string_view text);

// The character a byte of a project text stands for, and the byte of a character (nothing
// for a character the code page does not hold).
char32_t characterOfProjectByte(unsigned char byte);
std::optional<char> projectByteOf(char32_t character);

std::string utf8OfProjectText(std::string_view text);
// The project text of a UTF-8 text; nothing when it holds a character beyond the code page
// or is not valid UTF-8.
std::optional<std::string> projectTextOfUtf8(std::string_view utf8);
// The first character of a UTF-8 text that a project text cannot hold, as its UTF-8 bytes
// ("Ł"); nothing when it holds none (or is not valid UTF-8).
std::optional<std::string> firstCharacterBeyondProjectText(std::string_view utf8);

// The UTF-8 bytes of a character.
std::string utf8OfCharacter(char32_t character);

}  // namespace zelk::text
