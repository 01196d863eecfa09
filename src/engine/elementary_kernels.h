#pragma once

// The bodies of the engine's elementary functions (see elementary_functions.h), compiled
// twice: in elementary_functions.cpp for every processor, and in
// elementary_functions_fused.cpp with fused multiply-add for the processors that have it.
// Everything here has internal linkage, so that the two builds never mix. The exact product
// of two doubles is the only thing the second build does differently (one fused
// multiply-add in place of Dekker's seventeen operations), and an exact product is the same
// pair of doubles whichever way it is formed: both builds give the same bits.
//
// Each function has two phases (Ziv's method). The fast phase works from tables, in double
// arithmetic where that is accurate enough and in double-double (a value as the unevaluated
// sum of two doubles) where it is not, and bounds its own error; when every value within
// that bound rounds to the same double, that double is the correctly rounded result.
// Otherwise (one argument in 1,000 to 2,000 of the engine's ranges) the accurate
// phase works the value out again to about 2^-100 by series in double-double.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "text/bit_cast.h"

namespace zelk::engine::elementary {

namespace {
namespace kernel {

// A value as the unevaluated sum hi + lo, |lo| at most about half an ulp of hi.
struct Double2 {
  double hi = 0;
  double lo = 0;
};

[[gnu::always_inline]] constexpr double magnitudeOf(double x) { return x < 0 ? -x : x; }

// a + b exactly (Knuth).
[[gnu::always_inline]] constexpr Double2 twoSum(double a, double b) {
  const double sum = a + b;
  const double bPart = sum - a;
  return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// a + b exactly when |a| >= |b| or a is 0 (Dekker).
[[gnu::always_inline]] constexpr Double2 quickTwoSum(double a, double b) {
  const double sum = a + b;
  return {sum, b - (sum - a)};
}

// a * b exactly, unless the product under- or overflows. With fused multiply-add, the
// rounding error of the product is one fused operation: a single rounding of an exact value
// that is itself a double, so it is exact and the pair is the same as Dekker's. Dekker's
// split of each factor into halves of 26 and 27 bits needs factors below 2^996.
[[gnu::always_inline]] constexpr Double2 twoProduct(double a, double b) {
#if defined(__FMA__)
  if (!std::is_constant_evaluated()) {
    const double product = a * b;
    return {product, __builtin_fma(a, b, -product)};
  }
#endif
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double scaledA = kSplitter * a;
  const double aHigh = scaledA - (scaledA - a);
  const double aLow = a - aHigh;
  const double scaledB = kSplitter * b;
  const double bHigh = scaledB - (scaledB - b);
  const double bLow = b - bHigh;
  const double product = a * b;
  return {product, ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow};
}

// A factor split into halves for Dekker's product, once, where it comes from a table.
struct SplitFactor {
  double value = 0;
  double high = 0;
  double low = 0;
};

constexpr SplitFactor splitOf(double value) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double scaled = kSplitter * value;
  const double high = scaled - (scaled - value);
  return {value, high, value - high};
}

// a * b exactly for a factor split beforehand: Dekker's product less the split of b.
[[gnu::always_inline]] constexpr Double2 twoProduct(double a, const SplitFactor& b) {
#if defined(__FMA__)
  if (!std::is_constant_evaluated()) return twoProduct(a, b.value);
#endif
  const SplitFactor split = splitOf(a);
  const double product = a * b.value;
  return {product, ((split.high * b.high - product) + split.high * b.low + split.low * b.high) +
                       split.low * b.low};
}

// a * b exactly for a b of at most 26 significant bits, whose low half is 0.
[[gnu::always_inline]] constexpr Double2 twoProductShort(double a, double b) {
#if defined(__FMA__)
  if (!std::is_constant_evaluated()) return twoProduct(a, b);
#endif
  const SplitFactor split = splitOf(a);
  const double product = a * b;
  return {product, (split.high * b - product) + split.low * b};
}

// -h^2 / 2 exactly: Dekker's product of h and -h/2 with one split, the two cross terms
// (each exact) as one.
[[gnu::always_inline]] constexpr Double2 negatedHalfSquare(double h) {
#if defined(__FMA__)
  if (!std::is_constant_evaluated()) return twoProduct(h, -0.5 * h);
#endif
  const SplitFactor split = splitOf(h);
  const double product = h * (-0.5 * h);
  return {product, ((split.high * (-0.5 * split.high) - product) - split.high * split.low) +
                       split.low * (-0.5 * split.low)};
}

// a * b + c where the product a * b is a double: one fused operation where there is one,
// the same value.
[[gnu::always_inline]] constexpr double exactProductPlus(double a, double b, double c) {
#if defined(__FMA__)
  if (!std::is_constant_evaluated()) return __builtin_fma(a, b, c);
#endif
  return a * b + c;
}

[[gnu::always_inline]] constexpr Double2 add(Double2 a, Double2 b) {
  const Double2 high = twoSum(a.hi, b.hi);
  const Double2 low = twoSum(a.lo, b.lo);
  const Double2 sum = quickTwoSum(high.hi, high.lo + low.hi);
  return quickTwoSum(sum.hi, sum.lo + low.lo);
}

[[gnu::always_inline]] constexpr Double2 add(Double2 a, double b) {
  const Double2 sum = twoSum(a.hi, b);
  return quickTwoSum(sum.hi, sum.lo + a.lo);
}

[[gnu::always_inline]] constexpr Double2 negated(Double2 a) { return {-a.hi, -a.lo}; }

[[gnu::always_inline]] constexpr Double2 multiply(Double2 a, Double2 b) {
  const Double2 product = twoProduct(a.hi, b.hi);
  return quickTwoSum(product.hi, product.lo + (a.hi * b.lo + a.lo * b.hi));
}

[[gnu::always_inline]] constexpr Double2 multiply(Double2 a, double b) {
  const Double2 product = twoProduct(a.hi, b);
  return quickTwoSum(product.hi, product.lo + a.lo * b);
}

// a / b by three quotient digits, each taken from the remainder of the ones before.
constexpr Double2 divide(Double2 a, Double2 b) {
  const double first = a.hi / b.hi;
  Double2 rest = add(a, negated(multiply(b, first)));
  const double second = rest.hi / b.hi;
  rest = add(rest, negated(multiply(b, second)));
  const double third = rest.hi / b.hi;
  return add(quickTwoSum(first, second), third);
}

// a / b with one correction of the quotient (about 2^-104).
[[gnu::always_inline]] constexpr Double2 quotient(Double2 a, Double2 b) {
  const double first = a.hi / b.hi;
  const Double2 product = twoProduct(first, b.hi);
  const double rest = (((a.hi - product.hi) - product.lo) + a.lo) - first * b.lo;
  return quickTwoSum(first, rest / b.hi);
}

// The square root of a double in [1, 4] by Newton's method, for the tables built at compile
// time (std::sqrt is no constant expression); within an ulp, which the Newton step of
// squareRoot below makes good to about 2^-104.
constexpr double constantSquareRoot(double value) {
  double root = value > 2 ? 1.7 : 1.2;
  for (int i = 0; i < 8; ++i) root = 0.5 * (root + value / root);
  return root;
}

// The square root of a non-negative value: the double root and one Newton step.
constexpr Double2 squareRoot(Double2 a) {
  if (a.hi <= 0) return {};
  const double root = std::is_constant_evaluated() ? constantSquareRoot(a.hi) : std::sqrt(a.hi);
  const Double2 square = twoProduct(root, root);
  return quickTwoSum(root, (((a.hi - square.hi) - square.lo) + a.lo) / (2 * root));
}

// x rounded to the nearest whole number, a half to even, for |x| below 2^51: adding and
// taking away 1.5 * 2^52 leaves no fraction bits (the C library's nearbyint is a call that
// also saves and restores the floating-point state).
[[gnu::always_inline]] constexpr double nearestWhole(double x) {
  constexpr double kShifter = 0x1.8p52;
  return (x + kShifter) - kShifter;
}

// 2^exponent for a normal power of two.
[[gnu::always_inline]] constexpr double powerOfTwo(int exponent) {
  return text::bitCast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52);
}

// The double nearest to value * 2^exponent, for a value of about 1 (hi + lo, |lo| below an
// ulp of hi) and any exponent: rounded once, also where the result is subnormal (rounding
// hi + lo first and then scaling would round a second time).
[[gnu::noinline, gnu::cold]] inline double scaledOnce(Double2 value, int exponent) {
  if (exponent > -1022) {
    const double rounded = value.hi + value.lo;
    if (exponent < 1000) return rounded * powerOfTwo(exponent);
    return rounded * powerOfTwo(exponent - 100) * 0x1p100;
  }
  // Counted in units of the smallest subnormal 2^-1074: a whole number of them, rounded
  // from both parts at once. Below 2^-1076 everything rounds to 0.
  if (exponent < -1076) return 0;
  const double units = value.hi * powerOfTwo(exponent + 1074);
  const double unitsLow = value.lo * powerOfTwo(exponent + 1074);
  // Below 2^52 adding and taking away 2^52 rounds to a whole number; from there on the
  // result is normal and its units are whole already.
  double whole = units >= 0x1p52 ? units : (units + 0x1p52) - 0x1p52;
  const double rest = (units - whole) + unitsLow;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
  if (rest < -0.5 || (rest == -0.5 && std::fmod(whole, 2.0) != 0)) whole -= 1;
  return whole * 0x1p-1074;
}

// Ziv's rounding test: whether every value within `error` (absolute) of y rounds to the
// same double, which is then `result`. The low part of y is below 2^-13 of its high part
// in every phase here, so that adding the bound to it rounds by at most 2^-66 of y, which
// each bound leaves room for.
[[gnu::always_inline]] inline bool roundsSurely(Double2 y, double error, double& result) {
  const double up = y.hi + (y.lo + error);
  const double down = y.hi + (y.lo - error);
  result = up;
  return up == down;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

constexpr Double2 kLn2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
// ln 2 in two parts, the first of 42 bits, so that e * kLn2High is exact for any exponent e.
constexpr double kLn2High = 0x1.62e42fefa38p-1;
constexpr double kLn2Low = 0x1.ef35793c7673p-45;
// ln 2 / 128 in three parts (Cody and Waite): n times the first or the second is exact for
// |n| below 2^18, which covers every argument that does not over- or underflow.
constexpr double kLn2By128First = 0x1.62e42fefcp-8;
constexpr double kLn2By128Second = -0x1.c610ca86cp-44;
constexpr double kLn2By128Third = -0x1.c4c67fc0d0951p-83;
constexpr double k128ByLn2 = 0x1.71547652b82fep+7;

constexpr Double2 kHalfPi{0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
// pi / 2 in three parts: k times the first or the second is exact for |k| below 2^20.
constexpr double kHalfPiFirst = 0x1.921fb544p+0;
constexpr double kHalfPiSecond = 0x1.0b4611a6p-34;
constexpr double kHalfPiThird = 0x1.3198a2e037073p-69;
constexpr double kTwoByPi = 0x1.45f306dc9c883p-1;
// Angles up to this take the three-part reduction in the fast phase (k below 2^19).
constexpr double kShortAngle = 0x1p19;

// The bits of 2/pi from the first after the binary point, 64 to a word, with a word of zeros
// in front so that a window may start before the point.
constexpr std::array<std::uint64_t, 25> kTwoByPiBits = {0,
                                                        0xa2f9836e4e441529ULL,
                                                        0xfc2757d1f534ddc0ULL,
                                                        0xdb6295993c439041ULL,
                                                        0xfe5163abdebbc561ULL,
                                                        0xb7246e3a424dd2e0ULL,
                                                        0x06492eea09d1921cULL,
                                                        0xfe1deb1cb129a73eULL,
                                                        0xe88235f52ebb4484ULL,
                                                        0xe99c7026b45f7e41ULL,
                                                        0x3991d639835339f4ULL,
                                                        0x9c845f8bbdf9283bULL,
                                                        0x1ff897ffde05980fULL,
                                                        0xef2f118b5a0a6d1fULL,
                                                        0x6d367ecf27cb09b7ULL,
                                                        0x4f463f669e5fea2dULL,
                                                        0x7527bac7ebe5f17bULL,
                                                        0x3d0739f78a5292eaULL,
                                                        0x6bfb5fb11f8d5d08ULL,
                                                        0x56033046fc7b6babULL,
                                                        0xf0cfbc209af4361dULL,
                                                        0xa9e391615ee61b08ULL,
                                                        0x6599855f14a06840ULL,
                                                        0x8dffd8804d732731ULL,
                                                        0x06061556ca73a8c9ULL};

constexpr int kAtanSteps = 33;  // arctan(j / 32), j = 0 .. 32
constexpr int kSineSteps = 52;  // sin and cos of j / 64 up to pi/4 and a little beyond

// The series of the accurate phase and of the tables, each summed in double-double until a
// term falls below 2^-110 of the first.

// ln v for v = 1 + r, |r| below 0.45: 2 artanh(r / (2 + r)) by its series.
constexpr Double2 logOnePlus(Double2 r) {
  const Double2 t = divide(r, add(r, 2.0));
  const Double2 square = multiply(t, t);
  Double2 sum = t;
  Double2 power = t;
  for (int k = 3; k < 200; k += 2) {
    power = multiply(power, square);
    const Double2 term = divide(power, {static_cast<double>(k), 0});
    sum = add(sum, term);
    if (magnitudeOf(term.hi) <= 0x1p-110 * magnitudeOf(t.hi)) break;
  }
  return multiply(sum, 2.0);
}

// e^a for |a| below 0.7 by its series.
constexpr Double2 expNearZero(Double2 a) {
  Double2 sum{1, 0};
  Double2 term{1, 0};
  for (int k = 1; k < 100; ++k) {
    term = divide(multiply(term, a), {static_cast<double>(k), 0});
    sum = add(sum, term);
    if (magnitudeOf(term.hi) < 0x1p-110) break;
  }
  return sum;
}

// arctan z for z in [0, 1]: the angle halved three times (tan(x/2) = tan x / (1 + sqrt(1 +
// tan^2 x))), then the series.
constexpr Double2 atanByHalving(Double2 z) {
  Double2 t = z;
  for (int i = 0; i < 3; ++i) t = divide(t, add(squareRoot(add(multiply(t, t), 1.0)), 1.0));
  const Double2 square = multiply(t, t);
  Double2 sum = t;
  Double2 power = t;
  for (int k = 3; k < 200; k += 2) {
    power = negated(multiply(power, square));
    const Double2 term = divide(power, {static_cast<double>(k), 0});
    sum = add(sum, term);
    if (magnitudeOf(term.hi) <= 0x1p-110 * magnitudeOf(t.hi)) break;
  }
  return multiply(sum, 8.0);
}

// 1 / k!, to 2^-106.
constexpr std::array<Double2, 30> kInverseFactorials = [] {
  std::array<Double2, 30> inverses{};
  Double2 factorial{1, 0};
  for (int k = 0; k < 30; ++k) {
    if (k > 1) factorial = multiply(factorial, static_cast<double>(k));
    inverses[k] = divide({1, 0}, factorial);
  }
  return inverses;
}();

// The sum of kInverseFactorials[first + step * j] w^j for j = 0 .. count - 1, by Horner's
// scheme in double-double.
constexpr Double2 factorialSeries(Double2 w, int first, int step, int count) {
  Double2 sum = kInverseFactorials[first + step * (count - 1)];
  for (int j = count - 2; j >= 0; --j) {
    sum = add(multiply(sum, w), kInverseFactorials[first + step * j]);
  }
  return sum;
}

// sin r and cos r for |r| a little above pi/4 at most, by their series in w = -r^2 (to the
// terms of r^29 and r^28, below 2^-110).
constexpr Double2 sinSeries(Double2 r) {
  return multiply(factorialSeries(negated(multiply(r, r)), 1, 2, 15), r);
}

constexpr Double2 cosSeries(Double2 r) {
  return factorialSeries(negated(multiply(r, r)), 0, 2, 15);
}

// The tables, worked out by the series above when the program is compiled.
template <typename Entry, std::size_t kSize, typename Make>
constexpr std::array<Entry, kSize> tableOf(Make make) {
  std::array<Entry, kSize> table{};
  for (std::size_t j = 0; j < kSize; ++j) table[j] = make(static_cast<int>(j));
  return table;
}

// 2^(j / 128), and its high part split.
constexpr auto kPowerOfTwoSteps =
    tableOf<Double2, 128>([](int j) { return expNearZero(multiply(kLn2, j / 128.0)); });
constexpr auto kPowerOfTwoSplits =
    tableOf<SplitFactor, 128>([](int j) { return splitOf(kPowerOfTwoSteps[j].hi); });
// The steps of the logarithm's table: z's leading bits after kLogStartBits give the step,
// 128 of them from 0.70703125 to twice it (75 below 1, 53 above, each of equal width in its
// binade); the inverse of the step's middle c, rounded, and ln(1 / invc).
constexpr std::uint64_t kLogStartBits = 0x3fe6a00000000000ULL;  // 0.70703125
struct LogStep {
  SplitFactor inverse;
  Double2 logOfStep;
};
constexpr auto kLogSteps = tableOf<LogStep, 128>([](int j) {
  const double middle =
      text::bitCast<double>(kLogStartBits + (static_cast<std::uint64_t>(j) << 45) + (1ULL << 44));
  const double inverse = 1 / middle;
  return LogStep{splitOf(inverse), negated(logOnePlus(twoSum(inverse, -1)))};
});
// arctan(j / 32).
constexpr auto kAtanOfSteps = tableOf<Double2, kAtanSteps>([](int j) {
  return atanByHalving({j / 32.0, 0});
});
// sin(j / 64) and cos(j / 64).
constexpr auto kSineOfSteps = tableOf<Double2, kSineSteps>([](int j) {
  return sinSeries({j / 64.0, 0});
});
constexpr auto kCosineOfSteps = tableOf<Double2, kSineSteps>([](int j) {
  return cosSeries({j / 64.0, 0});
});
constexpr auto kSineSplits =
    tableOf<SplitFactor, kSineSteps>([](int j) { return splitOf(kSineOfSteps[j].hi); });
constexpr auto kCosineSplits =
    tableOf<SplitFactor, kSineSteps>([](int j) { return splitOf(kCosineOfSteps[j].hi); });

// Bound of the fast phase of e^a relative to the result (the reduction, the polynomial to
// r^6 / 720 and the rounding of its terms come to about 2^-67.5).
constexpr double kExpError = 0x1p-65;

// The fast phase of e^a for a double-double a whose own error is at most `argumentError`:
// a = (128 q + j) ln2 / 128 + r, |r| within ln2 / 256, and e^a = 2^q 2^(j/128) e^r. Only
// for results that are normal doubles; false where it does not decide.
[[gnu::always_inline]] inline bool fastExp(Double2 a, double argumentError, double& result) {
  if (!(a.hi > -707 && a.hi < 709)) return false;
  const double n = nearestWhole(a.hi * k128ByLn2);
  // a.hi - n * first is exact: both lie within a factor of 2 of each other, or n is 0.
  const Double2 reduced =
      twoSum(exactProductPlus(-n, kLn2By128First, a.hi), -(n * kLn2By128Second));
  const double h = reduced.hi;
  const double l = reduced.lo + (a.lo - n * kLn2By128Third);
  // e^r - 1 = h + (l (1 + h) + the higher terms of h, to h^6 / 720).
  const double h2 = h * h;
  const double higherTerms =
      (l + h * l) +
      h2 * ((0.5 + h * (1.0 / 6)) + (1.0 / 24 + h * (1.0 / 120)) * h2 + h2 * h2 * (1.0 / 720));
  const auto whole = static_cast<int>(n);
  const Double2& power = kPowerOfTwoSteps[whole & 127];
  // 2^(j/128) (1 + h + higher terms), the leading parts summed exactly (2^(j/128) h is
  // below 2^(j/128)).
  const Double2 product = twoProduct(h, kPowerOfTwoSplits[whole & 127]);
  const Double2 sum = quickTwoSum(power.hi, product.hi);
  const double low = (sum.lo + product.lo) + ((power.lo + power.hi * higherTerms) + power.lo * h);
  const Double2 value{sum.hi, low};
  if (!roundsSurely(value, (kExpError + argumentError) * sum.hi, result)) return false;
  result *= powerOfTwo(whole >> 7);
  return true;
}

// The accurate phase of e^a: the reduction of the fast phase with the low part of a kept,
// e^r (|r| within ln2 / 256) by its series to r^11 / 11!, times 2^(j/128).
[[gnu::noinline, gnu::cold]] inline double accurateExp(Double2 a) {
  if (std::isnan(a.hi)) return a.hi;
  if (a.hi > 710) return kInfinity;
  if (a.hi < -746) return 0;
  const double n = nearestWhole(a.hi * k128ByLn2);
  Double2 reduced = add(twoSum(a.hi - n * kLn2By128First, -(n * kLn2By128Second)), a.lo);
  reduced = add(reduced, -(n * kLn2By128Third));
  const auto whole = static_cast<int>(n);
  const Double2 value = multiply(kPowerOfTwoSteps[whole & 127], factorialSeries(reduced, 0, 1, 12));
  return scaledOnce(value, whole >> 7);
}

// x = 2^k z with z in [0.70703125, 1.4140625), about [sqrt(1/2), sqrt(2)), for a positive
// finite x, and z in the step of the table that its leading mantissa bits give: 128 steps
// of equal width in each binade, c their middle, r = z / c - 1 (below 2^-8).
struct LogParts {
  double exponent;  // k
  int step;
  Double2 r;  // z invc - 1, exactly: h + rLow
};

[[gnu::always_inline]] inline LogParts logPartsOf(double x) {
  std::uint64_t bits = text::bitCast<std::uint64_t>(x);
  int exponentShift = 0;
  if (bits < 0x0010000000000000ULL) {
    // A subnormal x, made normal.
    bits = text::bitCast<std::uint64_t>(x * 0x1p52);
    exponentShift = 52;
  }
  const std::uint64_t fromStart = bits - kLogStartBits;
  const auto exponent = static_cast<double>(static_cast<std::int64_t>(fromStart) >> 52);
  const auto step = static_cast<int>((fromStart >> 45) & 127);
  const double z = text::bitCast<double>(bits - (fromStart & 0xfff0000000000000ULL));
  const LogStep& entry = kLogSteps[step];
  const Double2 product = twoProduct(z, entry.inverse);
  // The product lies within 1% of 1, so that taking 1 away is exact, and r is its result
  // with the product's low part.
  return {exponent - exponentShift, step, {product.hi - 1, product.lo}};
}

// ln x, for the fast phase of pow: k ln 2 - ln(invc) + ln(1 + r), the leading sums and
// -r^2/2 exact, the terms from r^3 / 3 on in double. Its error is below 2^-71 absolutely
// and 2^-66 relatively (where the terms all shrink with r): `error` is set to a bound of
// both.
[[gnu::always_inline]] inline Double2 fastLog(double x, double& error) {
  const LogParts parts = logPartsOf(x);
  const LogStep& entry = kLogSteps[parts.step];
  const double h = parts.r.hi;
  const double rLow = parts.r.lo;
  // r^3 / 3 - r^4 / 4 + ... + r^9 / 9 (Estrin's scheme: shorter chains).
  const double h2 = h * h;
  const double h4 = h2 * h2;
  const double higherTerms = h2 * h *
                             (((1.0 / 3 - h * 0.25) + (0.2 - h * (1.0 / 6)) * h2) +
                              ((1.0 / 7 - h * 0.125) + h2 * (1.0 / 9)) * h4);
  // k ln2 + log c (the product exact: kLn2High has 42 bits) + h - h^2 / 2, summed exactly.
  // (|k ln 2| is above |log c|, or k is 0.)
  const Double2 whole = quickTwoSum(parts.exponent * kLn2High, entry.logOfStep.hi);
  // The quick sum is exact where a's exponent is at least b's: |h| is below 2^-8, and where
  // k is 0 every step's |log c| is in h's binade or above (at least 2^-9 beside 1).
  const Double2 first = quickTwoSum(whole.hi, h);
  const Double2 halfSquare = negatedHalfSquare(h);
  const Double2 second = twoSum(first.hi, halfSquare.hi);
  // (h + rLow) - (h + rLow)^2 / 2 + (h + rLow)^3 / 3 = ... + rLow (1 - h + h^2).
  const double low = ((whole.lo + first.lo) + (second.lo + halfSquare.lo)) +
                     ((parts.exponent * kLn2Low + entry.logOfStep.lo) +
                      ((rLow - h * rLow) + (h2 * rLow + higherTerms)));
  // Left as it is: the product with the exponent takes the two parts apart, and its
  // rounding of exponent * low (below 2^-78 of the exponent) is within the bound.
  error = 0x1p-71 + 0x1p-66 * magnitudeOf(second.hi);
  return {second.hi, low};
}

// ln x to about 2^-100: k ln 2 - ln(invc) + ln(1 + r) by the series.
[[gnu::noinline, gnu::cold]] inline Double2 accurateLog(double x) {
  const LogParts parts = logPartsOf(x);
  const Double2 logOfMantissa = add(kLogSteps[parts.step].logOfStep, logOnePlus(parts.r));
  return add(multiply(kLn2, parts.exponent), logOfMantissa);
}

// Powers to the exponents of the engine's formulas (0.667, 1.333 ...), each by tables of its
// own, with no logarithm and no exponential: x = 2^k z and z = (1 + r) / invc as for the
// logarithm above, so that
//   x^e = 2^(k e) (1 / invc)^e (1 + r)^e,
// the first two factors from the tables and the third by its binomial series,
//   (1 + r)^e = 1 + e r + C(e, 2) r^2 + ... + C(e, 8) r^8,
// whose terms from r^9 on stay below 2^-73 (|r| is at most about 2^-8).
constexpr int kLowestFixedScale = -64;  // 2^(k e) is held for k = -64 .. 63
constexpr int kFixedScales = 128;
constexpr int kFixedBinomials = 7;  // C(e, 2) .. C(e, 8)

struct FixedPower {
  double exponent = 0;
  SplitFactor exponentSplit;
  std::array<double, kFixedBinomials> binomials{};
  std::array<Double2, 128> ofSteps{};  // (1 / invc)^e for each step of the logarithm's table
  std::array<SplitFactor, 128> ofStepSplits{};
  std::array<Double2, kFixedScales> ofScales{};  // 2^(k e)
  std::array<SplitFactor, kFixedScales> ofScaleSplits{};
};

// e^a for |a| below 700, at compile time: a = m ln2 + s, |s| within ln2 / 2, and e^s by its
// series.
constexpr Double2 constantExp(Double2 a) {
  const double m = nearestWhole(a.hi * (1 / kLn2.hi));
  const Double2 series = expNearZero(add(a, negated(multiply(kLn2, m))));
  const double scale = powerOfTwo(static_cast<int>(m));
  return {series.hi * scale, series.lo * scale};
}

constexpr FixedPower fixedPowerOf(double exponent) {
  FixedPower power;
  power.exponent = exponent;
  power.exponentSplit = splitOf(exponent);
  Double2 binomial{exponent, 0};
  for (int n = 2; n < 2 + kFixedBinomials; ++n) {
    binomial =
        divide(multiply(binomial, add(Double2{exponent, 0}, 1.0 - n)), {static_cast<double>(n), 0});
    power.binomials[n - 2] = binomial.hi + binomial.lo;
  }
  for (std::size_t j = 0; j < power.ofSteps.size(); ++j) {
    power.ofSteps[j] = expNearZero(multiply(kLogSteps[j].logOfStep, exponent));
    power.ofStepSplits[j] = splitOf(power.ofSteps[j].hi);
  }
  for (int i = 0; i < kFixedScales; ++i) {
    // k e exactly (k has 7 bits), times ln 2.
    const Double2 scaled = twoProduct(static_cast<double>(kLowestFixedScale + i), exponent);
    power.ofScales[i] = constantExp(multiply(scaled, kLn2));
    power.ofScaleSplits[i] = splitOf(power.ofScales[i].hi);
  }
  return power;
}

// The largest |r| of the logarithm's steps: z at either end of its step, times invc, less 1.
constexpr double largestStepRemainder() {
  double largest = 0;
  for (std::uint64_t j = 0; j < 128; ++j) {
    for (const std::uint64_t end : {j, j + 1}) {
      const double z = text::bitCast<double>(kLogStartBits + (end << 45));
      const Double2 r = add(twoProduct(z, kLogSteps[j].inverse.value), -1.0);
      largest = magnitudeOf(r.hi) > largest ? magnitudeOf(r.hi) : largest;
    }
  }
  return largest;
}
static_assert(largestStepRemainder() < 0x1.02p-8, "the series of (1 + r)^e is taken to r^8");

// Each exponent's tables a constant of their own: clang bounds the work of one constant.
constexpr FixedPower kPowerOf0667 = fixedPowerOf(0.667);
constexpr FixedPower kPowerOf1333 = fixedPowerOf(1.333);
constexpr FixedPower kPowerOf1667 = fixedPowerOf(1.667);
constexpr FixedPower kPowerOfMinus0667 = fixedPowerOf(-0.667);
constexpr FixedPower kPowerOf03333 = fixedPowerOf(0.3333);
constexpr FixedPower kPowerOf15 = fixedPowerOf(1.5);
constexpr std::array<const FixedPower*, 6> kFixedPowers = {
    &kPowerOf0667, &kPowerOf1333, &kPowerOf1667, &kPowerOfMinus0667, &kPowerOf03333, &kPowerOf15};

// The table of an exponent, or null for an exponent without one.
[[gnu::always_inline]] inline const FixedPower* fixedPowerFor(double exponent) {
  for (const FixedPower* power : kFixedPowers) {
    if (exponent == power->exponent) return power;
  }
  return nullptr;
}

// a * b exactly for two factors split beforehand.
[[gnu::always_inline]] constexpr Double2 twoProduct(const SplitFactor& a, const SplitFactor& b) {
#if defined(__FMA__)
  if (!std::is_constant_evaluated()) return twoProduct(a.value, b.value);
#endif
  const double product = a.value * b.value;
  return {product, ((a.high * b.high - product) + a.high * b.low + a.low * b.high) + a.low * b.low};
}

// Bound of the fast fixed power relative to its value. With |h| below 2^-7.97, |l| below
// 2^-53 and the series' part (from r^2 on) below 2^-16.8 of 1 for every exponent here (-0.667
// has the largest binomials), in units of 2^-70: the roundings of the binomials, of the series
// and of its sums 9.3; the cross term 3 C(e, 3) h^2 l left out 3.1; the terms from r^9 on 0.1;
// the product of the two low words left out 3.5 and the roundings of the low word of the
// result 3.5; the tables' own error (about 2^-95) nothing. In all 19.5 units, 2^-65.7, and the
// rounding test's own rounding (2^-69.7) leaves it below 2^-65.6: the bound keeps a margin.
constexpr double kFixedPowerError = 0x1p-65;

// x^e by the tables of e, for a positive normal x whose k lies in the tables' range; false
// where it does not apply or does not decide.
[[gnu::always_inline]] inline bool fastFixedPower(const FixedPower& power, double x,
                                                  double& result) {
  const auto bits = text::bitCast<std::uint64_t>(x);
  const std::uint64_t fromStart = bits - kLogStartBits;
  // Zeros, negative values, subnormals, infinities and NaN all fall outside the range.
  const std::int64_t scale = (static_cast<std::int64_t>(fromStart) >> 52) - kLowestFixedScale;
  if (scale < 0 || scale >= kFixedScales) return false;
  const auto step = static_cast<int>((fromStart >> 45) & 127);
  const double z = text::bitCast<double>(bits - (fromStart & 0xfff0000000000000ULL));
  // r = z invc - 1 = h + l exactly (the product lies within 1% of 1).
  const Double2 product = twoProduct(z, kLogSteps[step].inverse);
  const double h = product.hi - 1;
  const double l = product.lo;
  // 1 + e h exactly; e l, the cross term 2 C2 h l and C(e, n) h^n from n = 2 on in double.
  const Double2 leading = twoProduct(h, power.exponentSplit);
  const Double2 one = quickTwoSum(1, leading.hi);
  const std::array<double, kFixedBinomials>& c = power.binomials;
  const double h2 = h * h;
  const double h4 = h2 * h2;
  const double series =
      ((c[0] + h * c[1]) + h2 * (c[2] + h * c[3])) + h4 * ((c[4] + h * c[5]) + h2 * c[6]);
  const double low = one.lo + (h2 * series + (leading.lo + l * (power.exponent + 2 * c[0] * h)));
  // 2^(k e) (1 / invc)^e, then times the series.
  const Double2 scaleProduct = twoProduct(power.ofStepSplits[step], power.ofScaleSplits[scale]);
  const Double2& ofStep = power.ofSteps[step];
  const Double2& ofScale = power.ofScales[scale];
  const double scaleLow = scaleProduct.lo + (ofStep.hi * ofScale.lo + ofStep.lo * ofScale.hi);
  const Double2 value = twoProduct(scaleProduct.hi, one.hi);
  const double valueLow = value.lo + (scaleProduct.hi * low + scaleLow * one.hi);
  return roundsSurely({value.hi, valueLow}, kFixedPowerError * value.hi, result);
}

// x = k pi/2 + r with |r| a little above pi/4 at most: the quadrant k mod 4, r, and a bound
// of the error of r (absolute).
struct ReducedAngle {
  int quadrant = 0;
  Double2 angle;
  double error = 0;
};

// Whole numbers of 128 bits, for the products of the reduction below (g++ and clang have
// them on every target, WebAssembly included).
__extension__ typedef unsigned __int128 Wide;

// The reduction for any finite angle (Payne and Hanek): x = M 2^E with a whole M below
// 2^53, and x 2/pi mod 4 from the bits of 2/pi that matter, M times a window of 256 of them
// in whole-number arithmetic. The bits before the window add multiples of 4, those after it
// less than 2^-200; the fraction keeps 128 bits from its first one, enough for the angle
// nearest to a multiple of pi/2 of any double (about 2^-61).
[[gnu::noinline, gnu::cold]] inline ReducedAngle reducedExactly(double x) {
  const auto bits = text::bitCast<std::uint64_t>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t whole = (bits & 0x000fffffffffffffULL) | (biased != 0 ? 1ULL << 52 : 0);
  const int scale = (biased != 0 ? biased : 1) - 1075;  // x = whole * 2^scale
  // The window starts at bit `scale - 1` after the point (bit i counts 2^-i): earlier bits
  // give whole * 2^(scale - i) with scale - i >= 2, multiples of 4. For |x| above 1/2 it
  // starts at or after the word of zeros in front.
  const int start = scale - 1 + 63;
  const int word = start / 64;
  const int shift = start % 64;
  std::array<std::uint64_t, 4> window{};
  for (int j = 0; j < 4; ++j) {
    window[j] = kTwoByPiBits[word + j] << shift;
    if (shift != 0) window[j] |= kTwoByPiBits[word + j + 1] >> (64 - shift);
  }
  // whole * window in 5 words, the first the most significant: the window's bits stand for
  // window * 2^-(scale + 254), so that bit 254 of the product counts the units of x 2/pi.
  std::array<std::uint64_t, 5> product{};
  Wide carry = 0;
  for (int j = 3; j >= 0; --j) {
    const Wide partial = static_cast<Wide>(whole) * window[j] + carry;
    product[j + 1] = static_cast<std::uint64_t>(partial);
    carry = partial >> 64;
  }
  product[0] = static_cast<std::uint64_t>(carry);
  // Bits 255 and 254 (from the least significant) are k mod 4; below them the fraction.
  int quadrant = static_cast<int>((product[1] >> 62) & 3);
  std::array<std::uint64_t, 3> fraction = {(product[1] << 2) | (product[2] >> 62),
                                           (product[2] << 2) | (product[3] >> 62),
                                           (product[3] << 2) | (product[4] >> 62)};
  bool isNegative = false;
  if (fraction[0] >> 63) {
    // Past a half: the angle is negative, from the next multiple of pi/2.
    ++quadrant;
    isNegative = true;
    Wide borrow = 1;
    for (int j = 2; j >= 0; --j) {
      const Wide negatedWord = static_cast<Wide>(~fraction[j]) + borrow;
      fraction[j] = static_cast<std::uint64_t>(negatedWord);
      borrow = negatedWord >> 64;
    }
  }
  // The leading 128 bits of the fraction from its first one bit, as a double-double.
  int leadingZeros = 0;
  while (leadingZeros < 128 && fraction[0] == 0) {
    fraction = {fraction[1], fraction[2], 0};
    leadingZeros += 64;
  }
  if (fraction[0] == 0) return {quadrant & 3, {0, 0}, 0};
  const int leading = __builtin_clzll(fraction[0]);
  Wide top = (static_cast<Wide>(fraction[0]) << 64) | fraction[1];
  if (leading != 0) top = (top << leading) | (fraction[2] >> (64 - leading));
  // Its first 53 bits exactly, the other 75 rounded.
  const double high = static_cast<double>(static_cast<std::uint64_t>(top >> 75)) * 0x1p75;
  const double low = static_cast<double>(top & ((static_cast<Wide>(1) << 75) - 1));
  const double unit = powerOfTwo(-128 - leadingZeros - leading);
  const Double2 fractionValue = quickTwoSum(high * unit, low * unit);
  Double2 angle = multiply(fractionValue, kHalfPi);
  if (isNegative) angle = negated(angle);
  if (x < 0) {
    angle = negated(angle);
    quadrant = -quadrant;
  }
  return {quadrant & 3, angle, magnitudeOf(angle.hi) * 0x1p-100};
}

// The three-part reduction (Cody and Waite) for |x| below kShortAngle: within 2^-100.
[[gnu::always_inline]] inline ReducedAngle reducedShort(double x) {
  const double k = nearestWhole(x * kTwoByPi);
  // x - k * first is exact: x lies within a factor of 2 of k pi/2, or k is 0.
  // The low part is left as it is, below 2^-49 (partsOf takes its square terms).
  const Double2 angle = twoSum(exactProductPlus(-k, kHalfPiFirst, x), -(k * kHalfPiSecond));
  return {static_cast<int>(static_cast<long long>(k) & 3),
          {angle.hi, angle.lo - k * kHalfPiThird},
          k == 0 ? 0 : 0x1p-100};
}

// sin r and cos r for |r| a little above pi/4 at most, as double-doubles to about 2^-66
// (relative): r = c + t with c = j / 64 the step of the table nearest to |r|, |t| within
// 1/128, and
//   sin(c + t) = sin c + (cos c sin t + sin c (cos t - 1)),
//   cos(c + t) = cos c - (sin c sin t - cos c (cos t - 1)),
// the leading products summed exactly, sin t - t and cos t - 1 by their series.
struct AngleParts {
  const Double2& sine;    // sin c
  const Double2& cosine;  // cos c
  const SplitFactor& sineSplit;
  const SplitFactor& cosineSplit;
  double t;  // t (exact) and the low part of r
  double tLow;
  double sinRest;      // sin t - t (t with the low part)
  double cosMinusOne;  // cos t - 1 (t with the low part)
};

[[gnu::always_inline]] inline AngleParts partsOf(Double2 magnitude) {
  const int step = static_cast<int>(nearestWhole(magnitude.hi * 64));
  // |r| - c is exact: both lie within a factor of 2 of each other, or c is 0.
  const double t = magnitude.hi - step / 64.0;
  const double t2 = t * t;
  const double t4 = t2 * t2;
  return {
      kSineOfSteps[step],
      kCosineOfSteps[step],
      kSineSplits[step],
      kCosineSplits[step],
      t,
      magnitude.lo,
      (magnitude.lo - 0.5 * t2 * magnitude.lo) +
          t * t2 * ((-1.0 / 6 + t2 * (1.0 / 120)) + (-1.0 / 5040 + t2 * (1.0 / 362880)) * t4),
      t2 * ((-0.5 + t2 * (1.0 / 24)) + (-1.0 / 720 + t2 * (1.0 / 40320)) * t4) - t * magnitude.lo};
}

// Bound of the fast sine and cosine relative to their value.
constexpr double kSineError = 0x1p-64;

// sin c + cos c t is summed exactly by the quick sum: |cos c t| is below 1/128 and sin c is
// 0 or above 1/64; so is cos c - sin c t, cos c being above 0.7.
[[gnu::always_inline]] inline Double2 fastSinOfReduced(Double2 r) {
  const bool isNegative = r.hi < 0;
  const AngleParts parts = partsOf(isNegative ? negated(r) : r);
  const Double2 product = twoProduct(parts.t, parts.cosineSplit);
  const Double2 sum = quickTwoSum(parts.sine.hi, product.hi);
  const double low = ((sum.lo + product.lo) + (parts.sine.lo + parts.cosine.lo * parts.t)) +
                     (parts.sine.hi * parts.cosMinusOne + parts.cosine.hi * parts.sinRest);
  const Double2 result{sum.hi, low};
  return isNegative ? negated(result) : result;
}

[[gnu::always_inline]] inline Double2 fastCosOfReduced(Double2 r) {
  const AngleParts parts = partsOf(r.hi < 0 ? negated(r) : r);
  const Double2 product = twoProduct(parts.t, parts.sineSplit);
  const Double2 sum = quickTwoSum(parts.cosine.hi, -product.hi);
  const double low = ((sum.lo - product.lo) + (parts.cosine.lo - parts.sine.lo * parts.t)) +
                     (parts.cosine.hi * parts.cosMinusOne - parts.sine.hi * parts.sinRest);
  return {sum.hi, low};
}

// arctan c + arctan t for c = step / 32 from the table and t = numerator / denominator, |t|
// within 1/64, to about 2^-67 (relative): the quotient by one division (the reciprocal,
// then the first digit's remainder times it) and arctan t by its series.
[[gnu::always_inline]] inline Double2 atanOfStepAnd(int step, Double2 numerator,
                                                    Double2 denominator) {
  const double reciprocal = 1 / denominator.hi;
  const double h = numerator.hi * reciprocal;
  const Double2 back = twoProduct(h, denominator.hi);
  const double rest = (((numerator.hi - back.hi) - back.lo) + numerator.lo) - h * denominator.lo;
  const double tLow = rest * reciprocal;
  const double square = h * h;
  const double fourth = square * square;
  const double higherTerms = h * square *
                             ((-1.0 / 3 + square * 0.2) + (-1.0 / 7 + square * (1.0 / 9)) * fourth +
                              fourth * fourth * (-1.0 / 11));
  // The table's value is 0 or above 1/32, t below 1/64.
  const Double2& atanOfStep = kAtanOfSteps[step];
  const Double2 sum = quickTwoSum(atanOfStep.hi, h);
  return {sum.hi, (sum.lo + atanOfStep.lo) + (tLow - tLow * square + higherTerms)};
}

// Beyond this, arctan z rounds to the double nearest pi/2 (pi/2 - 1/z lies within half an
// ulp of it).
constexpr double kAtanOfHalfPi = 0x1p54;

// arctan z for z >= 0, c = j / 32 the step nearest to z or, beyond 1, to 1/z:
//   arctan z = arctan c + arctan((z - c) / (1 + z c)),
//   arctan z = pi/2 - arctan c - arctan((1 - c z) / (z + c)).
// z - c and 1 - c z are exact (each pair within a factor of 2 of each other, or c is 0); the
// step for 1/z comes from a division in single precision, as it needs only to be near.
[[gnu::always_inline]] inline Double2 fastAtanOfMagnitude(Double2 z) {
  if (z.hi <= 1) {
    const int step = static_cast<int>(nearestWhole(z.hi * 32));
    const double c = step / 32.0;
    const Double2 zc = twoProductShort(z.hi, c);
    const Double2 one = quickTwoSum(1, zc.hi);
    return atanOfStepAnd(step, {z.hi - c, z.lo}, {one.hi, one.lo + (zc.lo + z.lo * c)});
  }
  const int step = static_cast<int>(nearestWhole(32.0f / static_cast<float>(z.hi)));
  const double c = step / 32.0;
  const Double2 cz = twoProductShort(z.hi, c);
  const Double2 sum = quickTwoSum(z.hi, c);
  const Double2 complement =
      atanOfStepAnd(step, {1 - cz.hi, -(cz.lo + c * z.lo)}, {sum.hi, sum.lo + z.lo});
  const Double2 result = quickTwoSum(kHalfPi.hi, -complement.hi);
  return {result.hi, (result.lo + kHalfPi.lo) - complement.lo};
}

[[gnu::noinline, gnu::cold]] inline Double2 accurateAtanOfMagnitude(Double2 z) {
  if (z.hi <= 1) return atanByHalving(z);
  return add(kHalfPi, negated(atanByHalving(divide({1, 0}, z))));
}

// Bound of the fast arctangent relative to its value.
constexpr double kAtanError = 0x1p-64;

// Whether a double is a whole number, and an odd one.
[[gnu::always_inline]] inline bool isWhole(double x) { return x == std::floor(x); }
[[gnu::always_inline]] inline bool isOddWhole(double x) {
  const double remainder = std::fmod(x, 2.0);
  return remainder == 1 || remainder == -1;
}

// The double nearest to a double-double.
[[gnu::always_inline]] inline double rounded(Double2 a) { return a.hi + a.lo; }

inline double exp(double x) {
  double result = 0;
  if (fastExp({x, 0}, 0, result)) return result;
  return accurateExp({x, 0});
}

inline double pow(double base, double exponent) {
  if (exponent == 0 || base == 1) return 1;
  if (const FixedPower* fixed = fixedPowerFor(exponent)) {
    double result = 0;
    if (fastFixedPower(*fixed, base, result)) return result;
  }
  if (std::isnan(base) || std::isnan(exponent)) return kNotANumber;
  const bool isNegative = std::signbit(base) && isOddWhole(exponent);
  const double sign = isNegative ? -1 : 1;
  if (base == 0) return exponent < 0 ? sign * kInfinity : sign * 0.0;
  if (std::isinf(base) || std::isinf(exponent)) return std::pow(base, exponent);
  if (base < 0) {
    if (!isWhole(exponent)) return kNotANumber;
    base = -base;
  }
  // The square root is correctly rounded by IEEE 754 itself.
  if (exponent == 0.5) return std::sqrt(base);
  double logError = 0;
  const Double2 logOfBase = fastLog(base, logError);
  if (magnitudeOf(exponent) > 0x1p64) {
    return (logOfBase.hi + logOfBase.lo) * exponent > 0 ? sign * kInfinity : sign * 0.0;
  }
  const Double2 product = twoProduct(exponent, logOfBase.hi);
  const Double2 argument = quickTwoSum(product.hi, product.lo + exponent * logOfBase.lo);
  double result = 0;
  if (fastExp(argument, magnitudeOf(exponent) * logError, result)) {
    return sign * result;
  }
  const Double2 accurate = accurateLog(base);
  const Double2 accurateProduct = twoProduct(exponent, accurate.hi);
  return sign *
         accurateExp(quickTwoSum(accurateProduct.hi, accurateProduct.lo + exponent * accurate.lo));
}

[[gnu::noinline, gnu::cold]] inline double sinOfQuadrant(int quadrant, Double2 r) {
  switch (quadrant) {
    case 0:
      return rounded(sinSeries(r));
    case 1:
      return rounded(cosSeries(r));
    case 2:
      return -rounded(sinSeries(r));
    default:
      return -rounded(cosSeries(r));
  }
}

inline double sin(double x) {
  if (!std::isfinite(x)) return kNotANumber;
  if (x == 0) return x;
  if (magnitudeOf(x) < kShortAngle) {
    const ReducedAngle r = reducedShort(x);
    const Double2 value =
        r.quadrant % 2 == 0 ? fastSinOfReduced(r.angle) : fastCosOfReduced(r.angle);
    double result = 0;
    if (roundsSurely(value, kSineError * magnitudeOf(value.hi) + r.error, result)) {
      return r.quadrant >= 2 ? -result : result;
    }
  }
  const ReducedAngle r = magnitudeOf(x) <= 0.78 ? ReducedAngle{0, {x, 0}, 0} : reducedExactly(x);
  return sinOfQuadrant(r.quadrant, r.angle);
}

inline double tan(double x) {
  if (!std::isfinite(x)) return kNotANumber;
  if (x == 0) return x;
  if (magnitudeOf(x) < kShortAngle) {
    const ReducedAngle r = reducedShort(x);
    const Double2 sineParts = fastSinOfReduced(r.angle);
    const Double2 cosineParts = fastCosOfReduced(r.angle);
    const Double2 sine = quickTwoSum(sineParts.hi, sineParts.lo);
    const Double2 cosine = quickTwoSum(cosineParts.hi, cosineParts.lo);
    // tan(r + pi/2) = -cos r / sin r. The error of r moves tan r by (1 + tan^2 r) times it,
    // relatively by at most 2 / |r| times it.
    const Double2 value =
        r.quadrant % 2 == 0 ? quotient(sine, cosine) : negated(quotient(cosine, sine));
    const double error =
        magnitudeOf(value.hi) *
        (2 * kSineError + 0x1p-100 + (r.error == 0 ? 0 : 2 * r.error / magnitudeOf(r.angle.hi)));
    double result = 0;
    if (roundsSurely(value, error, result)) return result;
  }
  const ReducedAngle r = magnitudeOf(x) <= 0.78 ? ReducedAngle{0, {x, 0}, 0} : reducedExactly(x);
  const Double2 sine = sinSeries(r.angle);
  const Double2 cosine = cosSeries(r.angle);
  const Double2 value = r.quadrant % 2 == 0 ? divide(sine, cosine) : negated(divide(cosine, sine));
  return rounded(value);
}

inline double asin(double x) {
  const double magnitude = magnitudeOf(x);
  if (!(magnitude <= 1)) return kNotANumber;
  if (magnitude == 1) return std::copysign(kHalfPi.hi, x);
  // arcsin a = arctan(a / sqrt((1 - a)(1 + a))), each factor exact.
  const Double2 under = multiply(twoSum(1, -magnitude), twoSum(1, magnitude));
  const Double2 ratio = quotient({magnitude, 0}, squareRoot(under));
  const Double2 value = fastAtanOfMagnitude(ratio);
  double result = 0;
  if (roundsSurely(value, kAtanError * value.hi, result)) return std::copysign(result, x);
  const Double2 accurateRatio = divide({magnitude, 0}, squareRoot(under));
  return std::copysign(rounded(accurateAtanOfMagnitude(accurateRatio)), x);
}

inline double atan(double x) {
  if (std::isnan(x)) return x;
  const double magnitude = magnitudeOf(x);
  if (magnitude >= kAtanOfHalfPi) return std::copysign(kHalfPi.hi, x);
  const Double2 value = fastAtanOfMagnitude({magnitude, 0});
  double result = 0;
  if (roundsSurely(value, kAtanError * value.hi, result)) return std::copysign(result, x);
  return std::copysign(rounded(accurateAtanOfMagnitude({magnitude, 0})), x);
}

}  // namespace kernel
}  // namespace

}  // namespace zelk::engine::elementary
