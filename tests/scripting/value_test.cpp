/*
 * Checks that jsonReading turns a float into the same double that a reader gets from the float's
 * written text. The tests take the long way round, writing the text with shortestText and parsing
 * it, and compare both results for chosen edge values and random floats.
 */
#include "scripting/value.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace zelk::scripting {
namespace {

// What a JSON reader takes from the text toJson writes: the nearest double to that text.
double readingOfWrittenText(float number) {
  const std::string text = shortestText(number);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Compares bits, not values, because 0.0 == -0.0 would hide a lost sign.
void expectReadingOfText(float number) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(jsonReading(number)),
            std::bit_cast<std::uint64_t>(readingOfWrittenText(number)))
      << shortestText(number);
}

TEST(JsonReading, IsTheNearestDoubleToTheWrittenTextNotTheFloat) {
  EXPECT_EQ(jsonReading(0.1f), 0.1);
  // Widening 0.1f gives about 0.100000001490116, not the double nearest to 0.1.
  EXPECT_NE(jsonReading(0.1f), static_cast<double>(0.1f));
  EXPECT_EQ(jsonReading(6.77359f), 6.77359);
  EXPECT_TRUE(std::signbit(jsonReading(-0.0f)));
}

TEST(JsonReading, AgreesWithReadingTheTextAtTheEdges) {
  // The literal 16777217 has no float of its own and becomes 16777216. As doubles, 1e22 is exact
  // and 1e23 is not.
  const float edges[] = {0.0f,
                         -0.0f,
                         1.0f,
                         -2.5f,
                         0.1f,
                         2.86f,
                         1e7f,
                         16777216.0f,
                         16777217.0f,
                         123456792.0f,  // a whole number written exactly
                         1e15f,
                         1e22f,
                         1e23f,
                         3.4028235e38f,
                         1e-22f,
                         1e-23f,
                         1.17549435e-38f,
                         1e-45f,
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::max()};
  for (const float number : edges) expectReadingOfText(number);
}

TEST(JsonReading, AgreesWithReadingTheTextAtRandom) {
  std::mt19937 random(20251215);
  for (int i = 0; i < 100000; ++i) {
    // Random bits reach all exponents and both signs; infinities and NaNs are skipped.
    const float anyBits = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(anyBits)) expectReadingOfText(anyBits);
    // Stations, depths and velocities such as a profile holds.
    expectReadingOfText(
        static_cast<float>(std::pow(10.0, std::uniform_real_distribution<>(-4, 5)(random))));
  }
}

}  // namespace
}  // namespace zelk::scripting
