/*
 * Checks formatPicture, which writes a number as a pattern of "0", "#" and a point lays down. One
 * table covers which digits, point and sign appear; the other covers rounding to the pattern's
 * decimals. Both run through the same fixture and comparison, so a new rule needs a new row and no
 * new test body.
 */
#include "text/picture_format.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace zelk::text {
namespace {

// The pattern belongs to the case as much as the value does: 2.5 gives "3." with "0." but "3" with
// "##0".
struct PictureCase {
  std::string name;
  double value;
  std::string pattern;
  std::string expected;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.value << " with \"" << c.pattern << "\"";
}

// Two tables instantiate this fixture under the prefixes Digits and Rounding, so a case name has
// to be unique within its own table.
class FormatPictureTest : public testing::TestWithParam<PictureCase> {};

// The type a value came from can decide the result. 2.675 as a double has the 15-digit text 2.675,
// a half, and gives "2.68"; the single 2.675f widened to double reads 2.67499995231628 and gives
// "2.67".
TEST_P(FormatPictureTest, FormatsAsThePatternSays) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(formatPicture(c.value, c.pattern), c.expected);
}

// A "0" also requires the integer places to its right, so 5 with "#00.0" is "05.0". A point in the
// pattern is written even when no decimal follows: 1 with "0.####" is "1.". The sign depends on
// the rounded digits, so -0.004 with "0.00" loses its minus, while -0.5 with "####.00" keeps it as
// "-.50".
INSTANTIATE_TEST_SUITE_P(
    Digits, FormatPictureTest,
    testing::Values(
        // "#" integer digits vanish below 1, a "0" keeps one
        PictureCase{"HashBelowOne", 0.5, "####.00", ".50"},
        PictureCase{"ZeroBelowOne", 0.5, "##0.00", "0.50"},
        PictureCase{"HashZero", 0, "#####.0", ".0"},
        PictureCase{"HashZeroTwoDecimals", 0, "#.00", ".00"},
        PictureCase{"ZeroZero", 0, "0.000", "0.000"},
        PictureCase{"SeveralRequiredIntegerDigits", 5.25, "###0.00", "5.25"},
        PictureCase{"InnerZeroRequiresTheRest", 5, "#00.0", "05.0"},
        // integer digits beyond the pattern are shown in full
        PictureCase{"WiderThanPattern", 12345.6, "##0.00", "12345.60"},
        PictureCase{"WiderThanOneDigit", 987654.321, "0.0", "987654.3"},
        PictureCase{"HugeValue", 1e20, "#.00", "100000000000000000000.00"},
        // optional decimals drop only trailing zeros
        PictureCase{"OptionalDecimalDropped", 6, "##.0#", "6.0"},
        PictureCase{"OptionalDecimalShown", 6.25, "##.0#", "6.25"},
        PictureCase{"OptionalDecimalsPartly", 0.02, "0.####", "0.02"},
        PictureCase{"PointAlwaysWritten", 1, "0.####", "1."},
        PictureCase{"PointOnly", 2, "0.", "2."}, PictureCase{"PointOnlyRounds", 2.5, "0.", "3."},
        PictureCase{"NoPoint", 2.5, "##0", "3"},
        PictureCase{"ManyDecimals", 0.125, "0.00000000", "0.12500000"},
        PictureCase{"FourDecimals", 0.00125, "#.0000", ".0013"},
        PictureCase{"ThreeDecimalsWide", 1234.5678, "#####.000", "1234.568"},
        // signs
        PictureCase{"NegativeBelowOne", -0.5, "####.00", "-.50"},
        PictureCase{"NegativeWithZero", -2.25, "##0.00", "-2.25"},
        PictureCase{"NegativeRoundingToZero", -0.004, "0.00", "0.00"},
        PictureCase{"NegativeRoundingToZeroNoLeadingZero", -0.04, "###.0", ".0"},
        PictureCase{"NegativeZero", -0.0, "0.0", "0.0"}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

// Halves round away from zero on the value's 15-digit decimal text, not on its binary
// value: 0.285 is stored just below the half and still rounds up.
INSTANTIATE_TEST_SUITE_P(
    Rounding, FormatPictureTest,
    testing::Values(PictureCase{"DecimalHalfStoredBelow", 0.285, "0.00", "0.29"},
                    PictureCase{"ExactHalf", 0.125, "0.00", "0.13"},
                    PictureCase{"NegativeHalfAwayFromZero", -0.125, "0.00", "-0.13"},
                    PictureCase{"HalfOfAnInteger", 0.5, "0", "1"},
                    PictureCase{"SingleJustBelowHalf", static_cast<double>(2.675f), "0.00", "2.67"},
                    PictureCase{"CarryIntoNewDigit", 9.996, "#.00", "10.00"},
                    PictureCase{"CarryBelowOne", 0.9996, "#.000", "1.000"},
                    PictureCase{"RoundsUpFromNothing", 0.0006, "0.000", "0.001"},
                    PictureCase{"RoundsDownToZero", 0.0004, "0.000", "0.000"},
                    PictureCase{"DoubleJustBelowHalf", 2.675, "0.00", "2.68"},
                    PictureCase{"TinyValue", 1e-300, "0.00", "0.00"},
                    PictureCase{"MetricDischarge", 100 / 35.31466672, "0.000", "2.832"},
                    PictureCase{"MetricLength", 6.5 / 3.280839895, "0.000", "1.981"},
                    PictureCase{"BackToEnglish", 1.981 * 3.280839895, "0.00", "6.50"}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zelk::text
