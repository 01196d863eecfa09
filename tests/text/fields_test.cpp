/*
 * Checks that trimming takes spaces but not tabs, and that padding to a width leaves a text
 * already that wide whole: "123456" in width 4 keeps six characters.
 */
#include "text/fields.h"

#include <gtest/gtest.h>

namespace zelk::text {
namespace {

TEST(Trimmed, RemovesSpacesAtBothEndsOnly) {
  EXPECT_EQ(trimmed("  Culvert A  "), "Culvert A");
  EXPECT_EQ(trimmed("a  b"), "a  b");
  EXPECT_EQ(trimmed("   "), "");
  EXPECT_EQ(trimmed(""), "");
  EXPECT_EQ(trimmed("\tx\t"), "\tx\t");
}

TEST(RightAligned, PadsOnTheLeftAndNeverCuts) {
  EXPECT_EQ(rightAligned("12.5", 8), "    12.5");
  EXPECT_EQ(rightAligned("12.5", 4), "12.5");
  EXPECT_EQ(rightAligned("123456", 4), "123456");
  EXPECT_EQ(rightAligned("", 3), "   ");
  EXPECT_EQ(rightAligned("x", 0), "x");
}

}  // namespace
}  // namespace zelk::text
