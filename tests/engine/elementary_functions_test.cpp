#include "engine/elementary_functions.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "text/bit_cast.h"

namespace zelk::engine::elementary {
namespace {

// The engine's own elementary functions against MPFR's correctly rounded values: random
// arguments of every binade of each function's domain, the ranges the engine meets, and the
// hard cases (half-way points, angles nearest to multiples of pi/2, subnormal arguments and
// results, the ends of the domains). A result may differ from the correctly rounded one only
// where the exact value lies within 2^-65 (relative) of a half-way point between doubles;
// every argument runs through both builds of the functions (with fused multiply-add, where
// the processor has it, and without), which must give the same bits.

constexpr double kInfinity = std::numeric_limits<double>::infinity();

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// MPFR with the exponent range of doubles, so that results are rounded as doubles are,
// subnormals included.
class DoubleRange {
 public:
  DoubleRange() : m_emin(mpfr_get_emin()), m_emax(mpfr_get_emax()) {
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
  }
  ~DoubleRange() {
    mpfr_set_emin(m_emin);
    mpfr_set_emax(m_emax);
  }
  DoubleRange(const DoubleRange&) = delete;
  DoubleRange& operator=(const DoubleRange&) = delete;

 private:
  mpfr_exp_t m_emin;
  mpfr_exp_t m_emax;
};

// What one argument came to.
enum class Outcome { Correct, NearHalfway, Wrong };

// Compares `ours` with the value MPFR's `evaluate` gives (a function of the result and its
// rounding mode), both correctly rounded and at 300 bits.
template <typename Evaluate>
Outcome judge(double ours, Evaluate evaluate) {
  const DoubleRange range;
  mpfr_t rounded;
  mpfr_init2(rounded, 53);
  const int inexact = evaluate(rounded, MPFR_RNDN);
  mpfr_subnormalize(rounded, inexact, MPFR_RNDN);
  const double correct = mpfr_get_d(rounded, MPFR_RNDN);
  mpfr_clear(rounded);
  if (std::isnan(correct)) return std::isnan(ours) ? Outcome::Correct : Outcome::Wrong;
  if (ours == correct && std::signbit(ours) == std::signbit(correct)) return Outcome::Correct;
  if (!std::isfinite(ours) || !std::isfinite(correct) || ours == 0 || correct == 0) {
    return Outcome::Wrong;
  }
  // One ulp apart, and the exact value within 2^-65 of the half-way point between them.
  if (std::nextafter(correct, ours) != ours) return Outcome::Wrong;
  mpfr_t exact;
  mpfr_t halfway;
  mpfr_inits2(300, exact, halfway, static_cast<mpfr_ptr>(nullptr));
  evaluate(exact, MPFR_RNDN);
  mpfr_set_d(halfway, ours, MPFR_RNDN);
  mpfr_add_d(halfway, halfway, correct, MPFR_RNDN);
  mpfr_div_2ui(halfway, halfway, 1, MPFR_RNDN);
  mpfr_sub(halfway, halfway, exact, MPFR_RNDN);
  mpfr_div(halfway, halfway, exact, MPFR_RNDN);
  const bool isNear = std::fabs(mpfr_get_d(halfway, MPFR_RNDN)) <= 0x1p-65;
  mpfr_clears(exact, halfway, static_cast<mpfr_ptr>(nullptr));
  return isNear ? Outcome::NearHalfway : Outcome::Wrong;
}

Outcome judgeUnary(double ours, MpfrFunction exact, double x) {
  return judge(ours, [&](mpfr_ptr result, mpfr_rnd_t mode) {
    mpfr_t argument;
    mpfr_init2(argument, 53);
    mpfr_set_d(argument, x, MPFR_RNDN);
    const int inexact = exact(result, argument, mode);
    mpfr_clear(argument);
    return inexact;
  });
}

Outcome judgePow(double ours, double base, double exponent) {
  return judge(ours, [&](mpfr_ptr result, mpfr_rnd_t mode) {
    mpfr_t x;
    mpfr_t y;
    mpfr_inits2(53, x, y, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_d(x, base, MPFR_RNDN);
    mpfr_set_d(y, exponent, MPFR_RNDN);
    const int inexact = mpfr_pow(result, x, y, mode);
    mpfr_clears(x, y, static_cast<mpfr_ptr>(nullptr));
    return inexact;
  });
}

// One function of one argument, or pow with its two.
struct Function {
  const char* name;
  double (*ours)(double);
  MpfrFunction exact;
};

const std::vector<Function>& unaryFunctions() {
  static const std::vector<Function> functions = {{"exp", exp, mpfr_exp},
                                                  {"sin", sin, mpfr_sin},
                                                  {"tan", tan, mpfr_tan},
                                                  {"asin", asin, mpfr_asin},
                                                  {"atan", atan, mpfr_atan}};
  return functions;
}

// Runs each call in both builds of the functions, which must agree bit for bit, and counts
// what the results came to.
class Tally {
 public:
  void unary(const Function& f, double x) {
    const double ours = f.ours(x);
    detail::usePortableProducts(true);
    const double portable = f.ours(x);
    detail::usePortableProducts(false);
    record(ours, portable, judgeUnary(ours, f.exact, x), std::string(f.name) + "(" + hex(x) + ")");
  }
  void pow(double base, double exponent) {
    const double ours = elementary::pow(base, exponent);
    detail::usePortableProducts(true);
    const double portable = elementary::pow(base, exponent);
    detail::usePortableProducts(false);
    record(ours, portable, judgePow(ours, base, exponent),
           "pow(" + hex(base) + ", " + hex(exponent) + ")");
  }
  int nearHalfway() const { return m_nearHalfway; }

 private:
  static std::string hex(double x) {
    char text[40];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
  }
  void record(double ours, double portable, Outcome outcome, const std::string& call) {
    const bool same = text::bitCast<std::uint64_t>(ours) == text::bitCast<std::uint64_t>(portable);
    EXPECT_TRUE(same) << call << ": " << hex(ours) << " with fused multiply-add, " << hex(portable)
                      << " without";
    EXPECT_NE(outcome, Outcome::Wrong) << call << " = " << hex(ours);
    m_nearHalfway += outcome == Outcome::NearHalfway;
  }
  int m_nearHalfway = 0;
};

// A random double of the binade [2^e, 2^(e+1)) (the subnormals for e below -1022).
double randomOfBinade(std::mt19937_64& random, int e) {
  const std::uint64_t mantissa = random() & 0x000fffffffffffffULL;
  if (e < -1022) return text::bitCast<double>(mantissa >> (-1022 - e));
  return text::bitCast<double>((static_cast<std::uint64_t>(e + 1023) << 52) | mantissa);
}

// Arguments per binade and sign.
constexpr int kPerBinade = 12;

TEST(ElementaryFunctions, AreCorrectlyRoundedInEveryBinade) {
  std::mt19937_64 random(20270102);
  Tally tally;
  for (const Function& f : unaryFunctions()) {
    for (int e = -1074; e <= 1023; ++e) {
      for (int i = 0; i < kPerBinade; ++i) {
        const double x = randomOfBinade(random, e);
        tally.unary(f, x);
        tally.unary(f, -x);
      }
    }
  }
  // pow: bases of every binade, each with exponents that take the result over the whole
  // range (subnormal results included) and with integers, negative bases among them.
  std::uniform_real_distribution<double> logOfResult(-750, 712);
  for (int e = -1074; e <= 1023; ++e) {
    for (int i = 0; i < kPerBinade / 2; ++i) {
      const double base = randomOfBinade(random, e);
      const double exponent = logOfResult(random) / std::log(base);
      tally.pow(base, exponent);
      tally.pow(base, std::nearbyint(exponent));
      tally.pow(-base, std::nearbyint(exponent));
    }
  }
  EXPECT_LE(tally.nearHalfway(), 2);
}

// The ranges the engine meets: depths, radii, slopes and discharges to the powers of its
// formulas, the angles of circular sections.
struct EngineRange {
  const char* name;
  double low;
  double high;
  double exponent;  // for pow: the exponent, the argument being the base
  const Function* function;
};

TEST(ElementaryFunctions, AreCorrectlyRoundedInTheEnginesRanges) {
  const auto& f = unaryFunctions();
  const std::vector<EngineRange> ranges = {
      {"pow 0.667", 1e-3, 30, 0.667, nullptr},
      {"pow 1.333", 1e-3, 30, 1.333, nullptr},
      {"pow 1.667", 1e-2, 1000, 1.667, nullptr},
      {"pow -0.667", 1e-2, 1000, -0.667, nullptr},
      {"pow 0.3333", 1e-6, 1e4, 0.3333, nullptr},
      {"pow 1.5", 1e-3, 30, 1.5, nullptr},
      {"pow 0.5", 0, 0.5, 0.5, nullptr},
      {"exp", -40, 40, 0, &f[0]},
      {"sin", 0, 7, 0, &f[1]},
      {"sin far out", -3000, 3000, 0, &f[1]},
      {"tan", -1.5, 1.5, 0, &f[2]},
      {"asin", -1, 1, 0, &f[3]},
      {"atan", -60, 60, 0, &f[4]},
  };
  std::mt19937_64 random(20250314);
  Tally tally;
  for (const EngineRange& range : ranges) {
    std::uniform_real_distribution<double> argument(range.low, range.high);
    for (int i = 0; i < 20000; ++i) {
      const double x = argument(random);
      if (range.function == nullptr) {
        tally.pow(x, range.exponent);
      } else {
        tally.unary(*range.function, x);
      }
    }
  }
  EXPECT_LE(tally.nearHalfway(), 1);
}

// pow to the exponents of the engine's formulas takes tables of its own for bases from 2^-64
// to 2^64, by binade and by step of the logarithm's table (128 steps to a binade, from
// 0.70703125 on): a random base in every step of every binade, the first and last base of
// each step, and bases in the binades just beyond the tables, where pow takes its general
// path. (The last base before 1, 1 - 2^-53, to the power 1.5 lies 2^-107 from a half-way
// point: it is left to the half-way test below.)
TEST(ElementaryFunctions, TheEnginesExponentsAreCorrectlyRoundedInEveryStep) {
  constexpr std::uint64_t kFirstStep = 0x3fe6a00000000000ULL;  // 0.70703125
  constexpr int kStepBits = 45;
  std::mt19937_64 random(20270103);
  Tally tally;
  for (const double exponent : {0.667, 1.333, 1.667, -0.667, 0.3333, 1.5}) {
    for (int scale = -66; scale <= 65; ++scale) {
      for (std::uint64_t step = 0; step < 128; ++step) {
        const std::uint64_t start = kFirstStep + (step << kStepBits);
        const std::uint64_t within = start + (random() & ((1ULL << kStepBits) - 1));
        tally.pow(std::ldexp(text::bitCast<double>(within), scale), exponent);
        if (scale % 16 != 0) continue;
        tally.pow(std::ldexp(text::bitCast<double>(start), scale), exponent);
        const double last = text::bitCast<double>(start - 1);
        if (!(exponent == 1.5 && last == 1 - 0x1p-53)) {
          tally.pow(std::ldexp(last, scale), exponent);
        }
      }
    }
  }
  EXPECT_EQ(tally.nearHalfway(), 0);
}

// Angles nearest to multiples of pi/2 (where the reduced angle is smallest against the
// angle), from small to the largest doubles, and their neighbours.
TEST(ElementaryFunctions, AreCorrectlyRoundedNearMultiplesOfHalfPi) {
  Tally tally;
  std::vector<double> angles = {
      0x1.6ac5b262ca1ffp+849,  // 6381956970095103 * 2^797, within 2^-61 of a multiple
      0x1.921fb54442d18p+0,
      0x1.921fb54442d18p+1,
      0x1.2d97c7f3321d2p+2,
      0x1.921fb54442d18p+2,
      0x1.f6a7a2955385ep+2,
      1e22,
      3e8,
      0x1p1023,
      std::numeric_limits<double>::max()};
  mpfr_t multiple;
  mpfr_init2(multiple, 2200);
  for (int k : {3, 7, 100, 1000, 355, 710, 104348, 1 << 19, (1 << 19) + 1, 1 << 20, 1 << 25}) {
    mpfr_const_pi(multiple, MPFR_RNDN);
    mpfr_mul_si(multiple, multiple, k, MPFR_RNDN);
    mpfr_div_2ui(multiple, multiple, 1, MPFR_RNDN);
    angles.push_back(mpfr_get_d(multiple, MPFR_RNDN));
  }
  for (int e = 20; e <= 1023; e += 7) {
    mpfr_const_pi(multiple, MPFR_RNDN);
    mpfr_mul_2si(multiple, multiple, e, MPFR_RNDN);
    angles.push_back(mpfr_get_d(multiple, MPFR_RNDN));
  }
  mpfr_clear(multiple);
  for (const double angle : angles) {
    for (double x = std::nextafter(angle, 0), i = 0; i < 3; ++i, x = std::nextafter(x, kInfinity)) {
      for (const Function* f : {&unaryFunctions()[1], &unaryFunctions()[2]}) {
        tally.unary(*f, x);
        tally.unary(*f, -x);
      }
    }
  }
  EXPECT_EQ(tally.nearHalfway(), 0);
}

// Values that are exact or special, as std::pow and friends give them (a zero's sign
// included), and the arguments that once crashed or lost digits.
TEST(ElementaryFunctions, SpecialValuesAndFormerFaults) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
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
      {"pow(1, nan)", pow(1, nan), 1},
      {"pow(nan, 0)", pow(nan, 0), 1},
      {"pow(0, 1.5)", pow(0, 1.5), 0},
      {"pow(0, -1)", pow(0, -1), kInfinity},
      {"pow(-0, -1)", pow(-0.0, -1), -kInfinity},
      {"pow(-0, -2)", pow(-0.0, -2), kInfinity},
      {"pow(-0, 3)", pow(-0.0, 3), -0.0},
      {"pow(-0, 0.5)", pow(-0.0, 0.5), 0.0},
      {"pow(-0, -inf)", pow(-0.0, -kInfinity), kInfinity},
      {"pow(-1, inf)", pow(-1, kInfinity), 1},
      {"pow(0.5, inf)", pow(0.5, kInfinity), 0},
      {"pow(-inf, 3)", pow(-kInfinity, 3), -kInfinity},
      {"pow(-inf, -3)", pow(-kInfinity, -3), -0.0},
      {"pow(1e300, 2)", pow(1e300, 2), kInfinity},
      {"pow(-1e300, 3)", pow(-1e300, 3), -kInfinity},
      {"pow(1e-300, 2)", pow(1e-300, 2), 0},
      {"pow(2, -1074)", pow(2, -1074), 0x1p-1074},
      {"pow(2, -1075)", pow(2, -1075), 0},
      {"pow(2, 1024.5)", pow(2, 1024.5), kInfinity},
      {"pow(1 + 2^-52, 2^70)", pow(1 + 0x1p-52, 0x1p70), kInfinity},
      {"exp(0)", exp(0), 1},
      {"exp(-0)", exp(-0.0), 1},
      {"exp(800)", exp(800), kInfinity},
      {"exp(-800)", exp(-800), 0},
      {"exp(inf)", exp(kInfinity), kInfinity},
      {"exp(-inf)", exp(-kInfinity), 0},
      {"sin(0)", sin(0), 0},
      {"sin(-0)", sin(-0.0), -0.0},
      {"tan(-0)", tan(-0.0), -0.0},
      {"asin(-0)", asin(-0.0), -0.0},
      {"atan(-0)", atan(-0.0), -0.0},
      {"asin(1)", asin(1), 0x1.921fb54442d18p+0},
      {"asin(-1)", asin(-1), -0x1.921fb54442d18p+0},
      {"atan(inf)", atan(kInfinity), 0x1.921fb54442d18p+0},
      {"atan(-inf)", atan(-kInfinity), -0x1.921fb54442d18p+0},
      {"atan(1)", atan(1), 0x1.921fb54442d18p-1},
      {"atan(2^1000)", atan(0x1p1000), 0x1.921fb54442d18p+0},
      {"atan(-max)", atan(-std::numeric_limits<double>::max()), -0x1.921fb54442d18p+0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.actual, c.expected) << c.what;
    EXPECT_EQ(std::signbit(c.actual), std::signbit(c.expected)) << c.what;
  }
  for (const double value :
       {pow(-2, 0.5), pow(nan, 2), pow(2, nan), exp(nan), sin(kInfinity), sin(-kInfinity),
        tan(kInfinity), sin(nan), asin(1.5), asin(-1.5), asin(nan), atan(nan)}) {
    EXPECT_TRUE(std::isnan(value));
  }

  // The arguments of the former faults, against MPFR: angles whose reduction fell off the
  // end of the tables or lost digits, arctangents whose division overflowed, a base near 1
  // to a large power (the logarithm's error grew with it), results rounded twice below the
  // normal range.
  Tally tally;
  for (const double x : {1e22, -1e22, 3e8, 0x1p996, 0x1.fffffffffffffp+1023, 1e300, 5e15}) {
    tally.unary(unaryFunctions()[1], x);
    tally.unary(unaryFunctions()[2], x);
  }
  for (const double x : {0x1p996, 0x1p997, 1e300, 0x1p54, 0x1.fffffffffffffp53, 0x1p-1074}) {
    tally.unary(unaryFunctions()[4], x);
    tally.unary(unaryFunctions()[4], -x);
  }
  for (const double x :
       {0x1p-1074, 0x1p-1022, 0x1.fffffffffffffp-1, 0x1.ffffffffffffep-1, 0x1p-27, 1e-300}) {
    tally.unary(unaryFunctions()[3], x);
    tally.unary(unaryFunctions()[3], -x);
  }
  for (const double x : {-708.5, -709.1, -720.3, -744.44, -745.1, -745.13321910194122, -745.2,
                         709.78, 709.7827128933840}) {
    tally.unary(unaryFunctions()[0], x);
  }
  for (const auto& [base, exponent] :
       std::vector<std::pair<double, double>>{{1 + 0x1p-30, 0x1.5p38},
                                              {1 - 0x1p-40, 0x1.3p48},
                                              {1 + 0x1p-52, 0x1.1p61},
                                              {0x1.0000000000003p0, 1e17},
                                              {0.5, 1074.5},
                                              {0.5, 1060.25},
                                              {10, -310.7},
                                              {0x1.8p-1000, 1.07},
                                              {2, -1074.4}}) {
    tally.pow(base, exponent);
  }
  EXPECT_EQ(tally.nearHalfway(), 0);
}

// Exact half-way points: the functions may give either neighbour there, but the same one in
// both builds (the tally checks), and nothing farther off.
TEST(ElementaryFunctions, HalfwayPointsRoundToANeighbour) {
  Tally tally;
  // (2^27 + 2k + 1)^2 needs 55 bits: its square is half-way when it has exactly 54.
  for (double odd : {134217729.0, 134217731.0, 94906267.0, 94906265.0}) {
    tally.pow(odd, 2);
    tally.pow(odd * 0x1p-40, 2);
  }
  // (1 - 2^-53)^1.5 = 1 - 1.5 2^-53 + 0.375 2^-106: just above the half-way point.
  for (int scale : {-64, -16, 0, 32}) tally.pow(std::ldexp(1 - 0x1p-53, scale), 1.5);
}

}  // namespace
}  // namespace zelk::engine::elementary
