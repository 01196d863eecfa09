#include "engine/elementary_functions.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace zelk::engine::elementary {
namespace {

// The engine's own elementary functions against MPFR's exact values, on random arguments in
// the ranges the engine meets (depths, radii, slopes and discharges to the powers of its
// formulas; the angles of circular sections). A result may differ from the correctly rounded
// one only where the exact value lies within 2^-10 ulp of a half-way point between doubles:
// it is within (0.5 + 2^-10) ulp of the exact value, and correctly rounded on all but a few
// arguments in a hundred thousand (the C library misses on one in a thousand or more).

// The error of `value` in ulps of the correctly rounded result, from a 256-bit exact value.
double errorInUlps(double value, const mpfr_t exact) {
  mpfr_t difference;
  mpfr_init2(difference, 256);
  mpfr_set_d(difference, value, MPFR_RNDN);
  mpfr_sub(difference, difference, exact, MPFR_RNDN);
  const double rounded = mpfr_get_d(exact, MPFR_RNDN);
  const double ulp = std::nextafter(std::fabs(rounded), std::numeric_limits<double>::infinity()) -
                     std::fabs(rounded);
  const double error = std::fabs(mpfr_get_d(difference, MPFR_RNDN)) / ulp;
  mpfr_clear(difference);
  return error;
}

struct FunctionCase {
  std::string name;
  double low;
  double high;
  double (*ours)(double);
  int (*exact)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
  double exponent;  // for pow: the exponent, the argument being the base
};

class ElementaryFunction : public testing::TestWithParam<FunctionCase> {};

TEST_P(ElementaryFunction, IsCorrectlyRoundedSaveNearHalfwayPoints) {
  const FunctionCase& c = GetParam();
  std::mt19937_64 random(20250314);
  std::uniform_real_distribution<double> argument(c.low, c.high);
  mpfr_t x;
  mpfr_t y;
  mpfr_t power;
  mpfr_inits2(256, x, y, power, static_cast<mpfr_ptr>(nullptr));
  constexpr int kArguments = 20000;
  int incorrectlyRounded = 0;
  for (int i = 0; i < kArguments; ++i) {
    const double a = argument(random);
    mpfr_set_d(x, a, MPFR_RNDN);
    double ours = 0;
    if (c.exact == nullptr) {
      mpfr_set_d(power, c.exponent, MPFR_RNDN);
      mpfr_pow(y, x, power, MPFR_RNDN);
      ours = pow(a, c.exponent);
    } else {
      c.exact(y, x, MPFR_RNDN);
      ours = c.ours(a);
    }
    const double error = errorInUlps(ours, y);
    ASSERT_LE(error, 0.5 + 0x1p-10) << c.name << " of " << std::hexfloat << a;
    incorrectlyRounded += error > 0.5;
  }
  EXPECT_LE(incorrectlyRounded, kArguments / 10000) << c.name;
  mpfr_clears(x, y, power, static_cast<mpfr_ptr>(nullptr));
}

double powNotUsed(double) { return 0; }

INSTANTIATE_TEST_SUITE_P(
    EngineRanges, ElementaryFunction,
    testing::Values(FunctionCase{"Pow0667", 1e-3, 30, powNotUsed, nullptr, 0.667},
                    FunctionCase{"Pow1333", 1e-3, 30, powNotUsed, nullptr, 1.333},
                    FunctionCase{"Pow1667", 1e-2, 1000, powNotUsed, nullptr, 1.667},
                    FunctionCase{"PowMinus0667", 1e-2, 1000, powNotUsed, nullptr, -0.667},
                    FunctionCase{"Pow03333", 1e-6, 1e4, powNotUsed, nullptr, 0.3333},
                    FunctionCase{"Pow15", 1e-3, 30, powNotUsed, nullptr, 1.5},
                    FunctionCase{"Pow05", 0, 0.5, powNotUsed, nullptr, 0.5},
                    FunctionCase{"Exp", -40, 40, exp, mpfr_exp, 0},
                    FunctionCase{"Sin", 0, 7, sin, mpfr_sin, 0},
                    FunctionCase{"SinFarOut", -3000, 3000, sin, mpfr_sin, 0},
                    FunctionCase{"Tan", -1.5, 1.5, tan, mpfr_tan, 0},
                    FunctionCase{"Asin", -1, 1, asin, mpfr_asin, 0},
                    FunctionCase{"Atan", -60, 60, atan, mpfr_atan, 0}),
    [](const testing::TestParamInfo<FunctionCase>& info) { return info.param.name; });

// Values that are exact, special or at the ends of the ranges.
TEST(ElementaryFunctions, ExactAndSpecialValues) {
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    double actual;
    double expected;
  };
  const std::vector<Case> cases = {
      {"pow(3, 2)", pow(3, 2), 9},
      {"pow(2, 10)", pow(2, 10), 1024},
      {"pow(0.25, 1.5)", pow(0.25, 1.5), 0.125},
      {"pow(4, 0.5)", pow(4, 0.5), 2},
      {"pow(-2, 3)", pow(-2, 3), -8},
      {"pow(-2, 2)", pow(-2, 2), 4},
      {"pow(7.5, 1)", pow(7.5, 1), 7.5},
      {"pow(1, 0.667)", pow(1, 0.667), 1},
      {"pow(0, 1.5)", pow(0, 1.5), 0},
      {"pow(0, -1)", pow(0, -1), infinity},
      {"pow(1e300, 2)", pow(1e300, 2), infinity},
      {"pow(1e-300, 2)", pow(1e-300, 2), 0},
      {"exp(0)", exp(0), 1},
      {"exp(800)", exp(800), infinity},
      {"exp(-800)", exp(-800), 0},
      {"sin(0)", sin(0), 0},
      {"tan(0)", tan(0), 0},
      {"asin(1)", asin(1), 0x1.921fb54442d18p+0},
      {"asin(-1)", asin(-1), -0x1.921fb54442d18p+0},
      {"atan(infinity)", atan(infinity), 0x1.921fb54442d18p+0},
      {"atan(1)", atan(1), 0x1.921fb54442d18p-1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
  EXPECT_TRUE(std::isnan(pow(-2, 0.5)));
  EXPECT_TRUE(std::isnan(asin(1.5)));
  EXPECT_TRUE(std::isnan(sin(infinity)));
}

}  // namespace
}  // namespace zelk::engine::elementary
