/*
 * Holds the decimal texts of singles and doubles to tables of expected strings. Each table row
 * carries a value and the texts it must give; the parameterized test of its type runs once per row
 * and compares them exactly, so a change of digits, sign, exponent form or leading zero fails
 * under that row's name. The last test needs no table: it sets the double's text against the
 * single's for the same whole number.
 */
#include "text/general_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace zelk::text {
namespace {

struct SingleCase {
  std::string name;
  float value;
  // No zero stands before the decimal point: 0.012 gives ".012" and -0.0640392 gives "-.0640392".
  std::string fileText;
  // The same digits with the zero kept: "0.012", "-0.0640392".
  std::string fieldText;
  // The file text with a space where a minus sign would stand; negative zero takes the space too.
  std::string signedText;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. The stream's default six digits apply: 1234.567 shows as 1234.57 in a failure message.
void PrintTo(const SingleCase& c, std::ostream* os) { *os << c.value; }

class SingleTextTest : public testing::TestWithParam<SingleCase> {};

TEST_P(SingleTextTest, ShowsSevenSignificantDigits) {
  const SingleCase& c = GetParam();
  EXPECT_EQ(fileTextOfSingle(c.value), c.fileText);
  EXPECT_EQ(fieldTextOfSingle(c.value), c.fieldText);
  EXPECT_EQ(signedTextOfSingle(c.value), c.signedText);
}

// Plain notation runs from 0.0001 to 9999999. 99999999.0f has no single of its own and is already
// 100000000 before it is formatted, hence "1E+08". The row names become test names, so they must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, SingleTextTest,
    testing::Values(
        SingleCase{"Zero", 0.0f, "0", "0", " 0"}, SingleCase{"NegativeZero", -0.0f, "0", "0", " 0"},
        SingleCase{"Integral", 2.0f, "2", "2", " 2"},
        SingleCase{"TrailingZerosOfAnInteger", 300.0f, "300", "300", " 300"},
        SingleCase{"BelowOne", 0.012f, ".012", "0.012", " .012"},
        SingleCase{"NegativeBelowOne", -0.0640392f, "-.0640392", "-0.0640392", "-.0640392"},
        SingleCase{"Half", 0.5f, ".5", "0.5", " .5"},
        SingleCase{"NegativeInteger", -3.0f, "-3", "-3", "-3"},
        SingleCase{"BinaryNoiseHidden", 304.8f, "304.8", "304.8", " 304.8"},
        SingleCase{"SevenDigits", 1234.567f, "1234.567", "1234.567", " 1234.567"},
        SingleCase{"RoundedToSeven", 2.675f, "2.675", "2.675", " 2.675"},
        SingleCase{"LargestPlain", 9999999.0f, "9999999", "9999999", " 9999999"},
        SingleCase{"CarryIntoExponent", 99999999.0f, "1E+08", "1E+08", " 1E+08"},
        SingleCase{"FirstExponent", 1e7f, "1E+07", "1E+07", " 1E+07"},
        SingleCase{"ExponentWithDigits", 12345678.0f, "1.234568E+07", "1.234568E+07",
                   " 1.234568E+07"},
        SingleCase{"SmallestPlain", 0.0001f, ".0001", "0.0001", " .0001"},
        SingleCase{"SmallExponent", 1.4566e-05f, "1.4566E-05", "1.4566E-05", " 1.4566E-05"},
        SingleCase{"NegativeSmallExponent", -2e-6f, "-2E-06", "-2E-06", "-2E-06"},
        SingleCase{"ThreeDigitExponent", std::numeric_limits<float>::max(), "3.402823E+38",
                   "3.402823E+38", " 3.402823E+38"}),
    [](const testing::TestParamInfo<SingleCase>& info) { return info.param.name; });

struct DoubleCase {
  std::string name;
  double value;
  std::string fileText;
  std::string fieldText;
};

void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.value; }

class DoubleTextTest : public testing::TestWithParam<DoubleCase> {};

TEST_P(DoubleTextTest, ShowsFifteenSignificantDigits) {
  const DoubleCase& c = GetParam();
  EXPECT_EQ(fileTextOfDouble(c.value), c.fileText);
  EXPECT_EQ(fieldTextOfDouble(c.value), c.fieldText);
}

// Fifteen digits move the upper limit: 123456789012345 stays plain and 1e15 takes an exponent.
// They also hide the tail of 0.1 + 0.2, which is 0.30000000000000004 as a double.
INSTANTIATE_TEST_SUITE_P(
    Values, DoubleTextTest,
    testing::Values(
        DoubleCase{"Zero", 0.0, "0", "0"}, DoubleCase{"NegativeZero", -0.0, "0", "0"},
        DoubleCase{"BelowOne", 0.012, ".012", "0.012"},
        // 304.8 m saved in feet as a single and read back in metres
        DoubleCase{
            "MetricQuotient",
            static_cast<double>(static_cast<float>(static_cast<double>(304.8f) * 3.2808)) / 3.2808,
            "304.799985664701", "304.799985664701"},
        DoubleCase{"SingleTimesFactor", static_cast<double>(2.5f) * 35.3147, "88.28675",
                   "88.28675"},
        DoubleCase{"FifteenDigits", 123456789012345.0, "123456789012345", "123456789012345"},
        DoubleCase{"FirstExponent", 1e15, "1E+15", "1E+15"},
        DoubleCase{"RoundedToFifteen", 0.1 + 0.2, ".3", "0.3"},
        DoubleCase{"NegativeSmall", -0.00012345678901234, "-.00012345678901234",
                   "-0.00012345678901234"},
        DoubleCase{"SmallExponent", 1.5e-5, "1.5E-05", "1.5E-05"},
        DoubleCase{"LargeExponent", 1e300, "1E+300", "1E+300"}),
    [](const testing::TestParamInfo<DoubleCase>& info) { return info.param.name; });

// Reading a project skips the comparison of the two texts for whole numbers below 10^7: each
// is a single exactly, and its digits fit in seven. The first and last of each decade and
// their neighbours, negative ones too.
TEST(GeneralNumberText, WholeNumbersBelowTenMillionHaveOneTextAsDoubleAndSingle) {
  // The last pass starts at 1e6 and reaches 9999999. The range can't grow: at 1e7 a single turns
  // to "1E+07" while a double still has digits to spare.
  for (double first = 1; first < 1e7; first *= 10) {
    for (const double whole : {first - 1, first, first + 1, 10 * first - 2, 10 * first - 1}) {
      // The first pass includes 0, so negative zero is compared too.
      for (const double value : {whole, -whole}) {
        EXPECT_EQ(fileTextOfDouble(value), fileTextOfSingle(static_cast<float>(value))) << value;
      }
    }
  }
}

}  // namespace
}  // namespace zelk::text
