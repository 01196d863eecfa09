#include "text/float_chars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <system_error>

namespace zelk::text {
namespace {

// Our own conversions stand in for the standard library's where it has none (the
// WebAssembly build), so they must write and read exactly what libstdc++ does: every text,
// every value and every out-of-range answer. Here both are at hand and are held against
// each other on the values that are hard to get right and on many others at random.

template <typename Float>
std::string standardText(Float value) {
  char buffer[64];
  // to_chars writes no terminating NUL, so the string is built from the range up to the returned
  // pointer.
  return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr};
}

template <typename Float>
std::string ownText(Float value) {
  char buffer[64];
  const auto result = detail::ownToChars(buffer, buffer + sizeof buffer, value);
  // A fatal ASSERT_EQ would not compile here, as it returns void from a function that has to
  // return a string.
  EXPECT_EQ(result.ec, std::errc());
  return {buffer, result.ptr};
}

std::string standardScientific(double value, int precision) {
  char buffer[400];
  return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value,
                                std::chars_format::scientific, precision)
                      .ptr};
}

std::string ownScientific(double value, int precision) {
  char buffer[400];
  return {buffer,
          detail::ownToScientificChars(buffer, buffer + sizeof buffer, value, precision).ptr};
}

// A text read by both: the value each leaves (starting from 42), its error and the length
// read.
template <typename Float>
void expectSameReading(const std::string& text) {
  // from_chars leaves its output untouched when it finds no number or one out of range. With the
  // same start on both sides, "abc" must leave 42 in each.
  Float standard = 42;
  Float own = 42;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto expected = std::from_chars(first, last, standard);
  const auto actual = detail::ownFromChars(first, last, own);
  // Bits are compared because == holds -0.0 and 0.0 equal, which would hide a lost sign in "-0".
  // Widening a float to double is exact and keeps the sign, so one comparison serves both types.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(own)),
            std::bit_cast<std::uint64_t>(static_cast<double>(standard)))
      << text;
  EXPECT_EQ(actual.ec, expected.ec) << text;
  // The length read matters where a number ends early: "1e" gives 1 and stops after one character,
  // as an exponent without digits is not part of the number.
  EXPECT_EQ(actual.ptr - first, expected.ptr - first) << text;
}

template <typename Float>
void expectSameEverywhere(Float value) {
  EXPECT_EQ(ownText(value), standardText(value)) << std::hexfloat << value;
  expectSameReading<Float>(standardText(value));
  for (const int precision : {0, 1, 5, 6, 13, 14, 16, 25}) {
    EXPECT_EQ(ownScientific(value, precision), standardScientific(value, precision))
        << std::hexfloat << value << " to " << precision << " digits";
  }
}

TEST(FloatChars, WriteWhatTheStandardLibraryWritesAtTheEdges) {
  // Ties go to the even digit: at precision 0, 2.5 becomes "2e+00", while 9.5 carries into a new
  // digit and becomes "1e+01". 1e22 is the last power of ten a double holds exactly; 1e23 is
  // already rounded.
  const double edges[] = {
      0.0,
      -0.0,
      1.0,
      10.0,
      1000.0,
      1e4,
      1e5,
      1e15,
      1e16,
      1e21,
      1e22,
      1e23,
      123456789012345683968.0,  // a whole number in fixed notation, written exactly
      12345678901234567168.0,
      9007199254740993.0,
      0.001,
      0.0001,
      1e-5,
      0.00012,
      1.2345e-4,
      0.3,
      2.0 / 3,
      0.1,
      0.125,
      0.375,
      2.5,
      9.5,
      1234.5,  // halves at the digit kept
      std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::min(),
      std::numeric_limits<double>::max(),
      std::numeric_limits<double>::epsilon(),
      -1.5e-7,
      5e-324,
      1.7976931348623157e308,
      4503599627370495.5,
      0.30000000000000004};
  for (const double value : edges) expectSameEverywhere(value);
  // The shortest text depends on the type: 0.1f is "0.1", but the same value widened to double
  // needs "0.10000000149011612".
  const float singleEdges[] = {0.0f, -0.0f,    1.0f,         1e7f,          1e8f,   16777216.0f,
                               0.1f, 6.77359f, 123456792.0f, 3.4028235e38f, 1e-45f, 1.17549435e-38f,
                               2.86f};
  for (const float value : singleEdges) expectSameEverywhere(value);
}

TEST(FloatChars, ReadWhatTheStandardLibraryReads) {
  // Several texts sit beside a rounding boundary. 9007199254740993 is midway between two doubles
  // and goes to the even 9007199254740992; the nonzero digit far behind the point in the next text
  // tips it to 9007199254740994, so late digits must not be dropped.
  for (const char* text : {"1e400",
                           "-1e400",
                           "1e-400",
                           "1e-320",
                           "2.4703282292062327e-324",
                           "2.4703282292062328e-324",
                           "0e5000",
                           "0.000e-5000",
                           "1.7976931348623158e308",
                           "1.7976931348623159e308",
                           "00001.5e1",
                           ".5",
                           "5.",
                           "-0",
                           "1e",
                           "1e+",
                           "1.e3",
                           "-",
                           "abc",
                           "",
                           "0x10",
                           "7.0000000000000000000000000000000000000000000000000000001",
                           "9007199254740993",
                           "9007199254740993.0000000000000000000000000001",
                           "4.9406564584124654e-324",
                           "2.225073858507201136057409796709131975934819546351645648e-308",
                           "1234567890123456789012345678901234567890e-20"}) {
    expectSameReading<double>(text);
  }
  // 7e-46 and 7.1e-46 lie on either side of half the smallest single, about 1.4e-45: the first
  // underflows, the second rounds up to it.
  for (const char* text : {"1e39", "-1e39", "1e-50", "3.4028236e38", "3.4028235e38", "1e-46",
                           "7e-46", "7.1e-46", "1.4e-45", "16777217", "0.1", "2.86"}) {
    expectSameReading<float>(text);
  }
}

TEST(FloatChars, WriteAndReadWhatTheStandardLibraryDoesAtRandom) {
  // The fixed seed gives the same bit patterns on each run, so a failure can be repeated.
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 20000; ++i) {
    const double anyBits = std::bit_cast<double>(random());
    if (std::isfinite(anyBits)) expectSameEverywhere(anyBits);
    const float anySingle = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(anySingle)) expectSameEverywhere(anySingle);
    // Values such as the engine and the forms meet: depths, discharges, slopes.
    const double magnitude = std::pow(10.0, std::uniform_real_distribution<>(-6, 6)(random));
    expectSameEverywhere(magnitude);
    expectSameEverywhere(static_cast<float>(magnitude));
    expectSameReading<double>(standardScientific(magnitude, 16));
    // Nine significant digits of the double, not of its rounded single, so the reader has to round
    // to single itself.
    expectSameReading<float>(standardScientific(magnitude, 8));
  }
}

// The digits dropped at a half, or a hair off it, where the shortest decimal alone cannot
// tell which way the value rounds: decimals of 6 and 14 kept digits followed by a 5 (and
// perhaps more digits, or a digit in 16th or 17th place), as doubles and as floats.
TEST(FloatChars, RoundNearAHalfOfTheLastDigitKeptAsTheStandardLibraryDoes) {
  std::mt19937_64 random(20270102);
  for (int i = 0; i < 20000; ++i) {
    for (const int precision : {6, 14}) {
      std::string text;
      for (int digit = 0; digit <= precision; ++digit) {
        text += static_cast<char>('0' + (digit == 0 ? 1 + random() % 9 : random() % 10));
      }
      text += '5';
      if (random() % 2 == 0) {
        for (int extra = static_cast<int>(random() % 4); extra > 0; --extra) {
          text += static_cast<char>('0' + random() % 10);
        }
      } else {
        // A hair off the half: the 16th or 17th digit differs from zero.
        const std::size_t zerosTo = std::max<std::size_t>(text.size(), 15 + random() % 2);
        text.append(zerosTo - text.size(), '0');
        text += static_cast<char>('1' + random() % 9);
      }
      text += "e" + std::to_string(static_cast<int>(random() % 41) - 20);
      double value = 0;
      std::from_chars(text.data(), text.data() + text.size(), value);
      EXPECT_EQ(ownScientific(value, precision), standardScientific(value, precision)) << text;
      const double single = static_cast<float>(value);
      EXPECT_EQ(ownScientific(single, precision), standardScientific(single, precision)) << text;
    }
  }
}

// "123.25" needs six characters and "1.000000e+00" twelve; the buffer has four.
TEST(FloatChars, SayWhenTheTextDoesNotFit) {
  char buffer[4];
  EXPECT_EQ(detail::ownToChars(buffer, buffer + sizeof buffer, 123.25).ec,
            std::errc::value_too_large);
  EXPECT_EQ(detail::ownToScientificChars(buffer, buffer + sizeof buffer, 1.0, 6).ec,
            std::errc::value_too_large);
}

}  // namespace
}  // namespace zelk::text
