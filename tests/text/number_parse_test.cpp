#include "text/number_parse.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "text/run_time_error.h"

namespace zelk::text {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

// Shared by the lenient and the strict suite; name becomes the test's name, so it must be unique
// within a table and hold just letters, digits or underscores.
struct NumberCase {
  std::string name;
  std::string text;
  double expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

std::string caseName(const testing::TestParamInfo<NumberCase>& info) { return info.param.name; }

class LeadingNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumberTest, ReadsTheNumberAtTheStart) {
  EXPECT_EQ(leadingNumber(GetParam().text), GetParam().expected);
}

// Blanks, tabs and line ends are skipped even inside a number, so " 1 2\t.\n5 " reads as 12.5. An
// exponent may be marked with D, and one without digits is left out: "2e-x" is 2. A number too
// small for a double becomes 0 without an error.
INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingNumberTest,
    testing::Values(NumberCase{"Plain", "12.5", 12.5}, NumberCase{"Exponent", "1e3", 1000},
                    NumberCase{"DoubleExponent", "1.5D-3", 0.0015},
                    NumberCase{"TrailingLetters", "12abc", 12}, NumberCase{"NoNumber", "abc", 0},
                    NumberCase{"Empty", "", 0}, NumberCase{"SignOnly", "-", 0},
                    NumberCase{"PointOnly", ".", 0},
                    NumberCase{"BlanksAnywhere", " 1 2\t.\n5 ", 12.5},
                    NumberCase{"NegativeFraction", "-.5", -0.5},
                    NumberCase{"ExponentWithoutDigits", "2e", 2},
                    NumberCase{"ExponentSignWithoutDigits", "2e-x", 2},
                    NumberCase{"SecondPointEnds", "1.2.3", 1.2}, NumberCase{"CommaEnds", "1,5", 1},
                    NumberCase{"Underflow", "1e-400", 0}),
    caseName);

TEST(LeadingNumber, RefusesANumberBeyondTheRangeOfADouble) {
  // ThrowsMessage calls the lambda itself, so the call is wrapped rather than made here; StrEq
  // demands the whole message, not a part of it.
  EXPECT_THAT([] { leadingNumber("1e999"); }, ThrowsMessage<RunTimeError>(StrEq("Overflow")));
}

class ToDoubleTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ToDoubleTest, AcceptsADecimalNumber) {
  EXPECT_EQ(toDouble(GetParam().text), GetParam().expected);
}

// 1e-310 lies below the smallest normal double and must survive as a denormal, while 1e-400 is
// below even those and becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ToDoubleTest,
    testing::Values(NumberCase{"Integer", "42", 42}, NumberCase{"LeadingPoint", ".5", 0.5},
                    NumberCase{"TrailingPoint", "5.", 5}, NumberCase{"PlusSign", "+5", 5},
                    NumberCase{"Negative", "-2.25", -2.25},
                    NumberCase{"Exponent", "1.5E-3", 0.0015},
                    NumberCase{"LowerCaseExponent", "2e+2", 200},
                    NumberCase{"DoubleExponent", "1.5D-3", 0.0015},
                    NumberCase{"SurroundingBlanks", " \t7.25 \t", 7.25},
                    NumberCase{"ManyDigits", "304.799985664701", 304.799985664701},
                    NumberCase{"Underflow", "1e-400", 0}, NumberCase{"Denormal", "1e-310", 1e-310}),
    caseName);

TEST(ToDouble, ReadsNegativeZeroAsPlainZero) {
  // Comparing with 0 would pass for -0.0 too, so the sign bit is looked at.
  EXPECT_FALSE(std::signbit(toDouble("-0")));
  EXPECT_EQ(toInteger("-0"), 0);
}

struct RefusedCase {
  std::string name;
  std::string text;
  std::string message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ToDoubleRefusalTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(ToDoubleRefusalTest, RefusesWithTheFailure) {
  const RefusedCase& c = GetParam();
  EXPECT_THAT([&] { toDouble(c.text); }, ThrowsMessage<RunTimeError>(StrEq(c.message)));
}

// The form is judged apart from the size: "1e5x" is a mismatch, "1e999" is well formed and
// overflows. The exponent of twenty digits would not fit a 64-bit integer and must still end as
// "Overflow".
INSTANTIATE_TEST_SUITE_P(
    Refused, ToDoubleRefusalTest,
    testing::Values(RefusedCase{"Empty", "", "Type mismatch"},
                    RefusedCase{"BlanksOnly", "   ", "Type mismatch"},
                    RefusedCase{"Letters", "abc", "Type mismatch"},
                    RefusedCase{"DecimalComma", "1,5", "Type mismatch"},
                    RefusedCase{"Infinity", "inf", "Type mismatch"},
                    RefusedCase{"NotANumber", "nan", "Type mismatch"},
                    RefusedCase{"TrailingLetter", "1e5x", "Type mismatch"},
                    RefusedCase{"ExponentWithoutDigits", "1e", "Type mismatch"},
                    RefusedCase{"DoubleSign", "--1", "Type mismatch"},
                    RefusedCase{"PointOnly", ".", "Type mismatch"},
                    RefusedCase{"InnerBlank", "1 2", "Type mismatch"},
                    RefusedCase{"Hexadecimal", "0x10", "Type mismatch"},
                    RefusedCase{"TooLarge", "1e999", "Overflow"},
                    RefusedCase{"TooLargeNegative", "-1e999", "Overflow"},
                    RefusedCase{"HugeExponent", "1e99999999999999999999", "Overflow"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(ToSingle, RoundsToSingleAndRefusesWhatASingleCannotHold) {
  EXPECT_EQ(toSingle("0.1"), 0.1f);
  // The largest single is about 3.40282347e38, and this text rounds to it. 1e39 below fits a
  // double easily, so the refusal comes from the narrowing.
  EXPECT_EQ(toSingle("3.4028234e38"), std::numeric_limits<float>::max());
  EXPECT_THAT([] { toSingle("1e39"); }, ThrowsMessage<RunTimeError>(StrEq("Overflow")));
  EXPECT_THAT([] { toSingle("-1e39"); }, ThrowsMessage<RunTimeError>(StrEq("Overflow")));
  EXPECT_THAT([] { toSingle("x"); }, ThrowsMessage<RunTimeError>(StrEq("Type mismatch")));
}

// Not a number is reported as "Overflow" like the infinities. A value too small for a single, such
// as 1e-50, becomes 0 instead.
TEST(RoundToSingle, RefusesInfinitiesAndNotANumber) {
  EXPECT_EQ(roundToSingle(1e-50), 0.0f);
  for (double value :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), 1e39}) {
    EXPECT_THAT([&] { roundToSingle(value); }, ThrowsMessage<RunTimeError>(StrEq("Overflow")))
        << value;
  }
}

struct IntegerCase {
  std::string text;
  int expected;
};

// The range applies to the rounded number: 32767.4 is accepted as 32767, and -32768.5 goes to the
// even -32768, which still fits.
TEST(ToInteger, RoundsHalvesToEvenWithinSixteenBits) {
  const IntegerCase cases[] = {{"2.5", 2},       {"3.5", 4},         {"-2.5", -2},
                               {"-3.5", -4},     {"2.51", 3},        {"0.4999", 0},
                               {"32767", 32767}, {"32767.4", 32767}, {"-32768.5", -32768},
                               {" 12 ", 12},     {"1e2", 100}};
  for (const IntegerCase& c : cases) EXPECT_EQ(toInteger(c.text), c.expected) << c.text;
}

// 32767.5 is a tie whose even neighbour is 32768, one too many; -32768.51 is past the tie and
// rounds to -32769.
TEST(ToInteger, RefusesOutsideSixteenBits) {
  for (const char* text : {"32767.5", "32768", "-32769", "-32768.51", "1e10"}) {
    EXPECT_THAT([&] { toInteger(text); }, ThrowsMessage<RunTimeError>(StrEq("Overflow"))) << text;
  }
  EXPECT_THAT([] { toInteger("3,5"); }, ThrowsMessage<RunTimeError>(StrEq("Type mismatch")));
}

}  // namespace
}  // namespace zelk::text
