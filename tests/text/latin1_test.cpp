#include "text/latin1.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zelk::text {
namespace {

TEST(Latin1, EveryByteGoesToUtf8AndBack) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  const std::string utf8 = utf8OfLatin1(all);
  EXPECT_EQ(utf8.substr(0, 3), "\x01\x02\x03");
  EXPECT_EQ(utf8OfLatin1("\xE9"), "\xC3\xA9");
  EXPECT_EQ(latin1OfUtf8(utf8), all);
}

TEST(Latin1, TextsBeyondSingleBytesHaveNone) {
  for (const char* text : {"\xE2\x82\xAC",  // the euro sign, U+20AC
                           "\xC3",          // a sequence cut short
                           "\xC3\x41",      // a lead byte without its follower
                           "\xA9",          // a follower alone
                           "\xC0\x80"}) {   // an overlong NUL
    EXPECT_EQ(latin1OfUtf8(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace zelk::text
