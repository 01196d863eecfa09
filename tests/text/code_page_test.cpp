#include "text/code_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zelk::text {
namespace {

TEST(CodePage, EveryByteGoesToUtf8AndBack) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  const std::string utf8 = utf8OfProjectText(all);
  EXPECT_EQ(utf8.substr(0, 3), "\x01\x02\x03");
  EXPECT_EQ(projectTextOfUtf8(utf8), all);
  const struct {
    const char* projectText;
    const char* utf8;
  } characters[] = {
      {"\xE9", "\xC3\xA9"},                      // e acute, as in Latin-1
      {"\x80", "\xE2\x82\xAC"},                  // the euro sign
      {"\x96", "\xE2\x80\x93"},                  // the en dash
      {"\x93\x94", "\xE2\x80\x9C\xE2\x80\x9D"},  // typographic double quotes
      {"\x8A", "\xC5\xA0"},                      // S caron
      {"\x81", "\xC2\x81"},                      // unassigned: the control character of its number
  };
  for (const auto& c : characters) {
    EXPECT_EQ(utf8OfProjectText(c.projectText), c.utf8) << c.utf8;
    EXPECT_EQ(projectTextOfUtf8(c.utf8), c.projectText) << c.utf8;
  }
}

TEST(CodePage, TextsBeyondTheCodePageHaveNone) {
  for (const char* text : {"\xC5\x81\xC3\xB3"
                           "d\xC5\xBA",         // Lodz with its Polish letters
                           "\xF0\x9F\x8C\x8A",  // an emoji beyond the BMP
                           "\xC2\x80",          // U+0080, which 0x80 is not
                           "\xC3",              // a sequence cut short
                           "\xC3\x41",          // a lead byte without its follower
                           "\xA9",              // a follower alone
                           "\xC0\x80"}) {       // an overlong NUL
    EXPECT_EQ(projectTextOfUtf8(text), std::nullopt) << text;
  }
  EXPECT_EQ(firstCharacterBeyondProjectText("\xC5\x81\xC3\xB3"
                                            "d\xC5\xBA"),
            "\xC5\x81");
  EXPECT_EQ(firstCharacterBeyondProjectText("Caf\xC3\xA9 \xE2\x82\xAC 5"), std::nullopt);
  EXPECT_EQ(firstCharacterBeyondProjectText("x \xF0\x9F\x8C\x8A"), "\xF0\x9F\x8C\x8A");
}

}  // namespace
}  // namespace zelk::text
