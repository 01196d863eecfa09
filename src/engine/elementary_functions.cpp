#include "engine/elementary_functions.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "text/bit_cast.h"

namespace zelk::engine::elementary {

namespace {

// A value as the unevaluated sum hi + lo, |lo| at most half an ulp of hi (then hi is the sum
// rounded to a double).
struct Double2 {
  double hi = 0;
  double lo = 0;
};

// a + b exactly (Knuth).
[[gnu::always_inline]] inline Double2 twoSum(double a, double b) {
  const double sum = a + b;
  const double bPart = sum - a;
  return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// a + b exactly when |a| >= |b| or a is 0 (Dekker).
[[gnu::always_inline]] inline Double2 quickTwoSum(double a, double b) {
  const double sum = a + b;
  return {sum, b - (sum - a)};
}

// a * b exactly, each factor split into halves of 26 and 27 bits (Dekker): no fused
// multiply-add, which WebAssembly lacks. Factors stay far below 2^996.
[[gnu::always_inline]] inline Double2 twoProduct(double a, double b) {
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

Double2 add(Double2 a, Double2 b) {
  const Double2 high = twoSum(a.hi, b.hi);
  const Double2 low = twoSum(a.lo, b.lo);
  const Double2 sum = quickTwoSum(high.hi, high.lo + low.hi);
  return quickTwoSum(sum.hi, sum.lo + low.lo);
}

Double2 add(Double2 a, double b) {
  const Double2 sum = twoSum(a.hi, b);
  return quickTwoSum(sum.hi, sum.lo + a.lo);
}

Double2 negated(Double2 a) { return {-a.hi, -a.lo}; }

// x rounded to the nearest whole number, a half to even, for |x| below 2^51: adding and
// taking away 1.5 * 2^52 leaves no fraction bits (the C library's nearbyint is a call that
// also saves and restores the floating-point state).
[[gnu::always_inline]] inline double nearestWhole(double x) {
  constexpr double kShifter = 0x1.8p52;
  return (x + kShifter) - kShifter;
}

// 2^exponent for a normal power of two.
double powerOfTwo(int exponent) {
  return text::bitCast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52);
}

Double2 multiply(Double2 a, Double2 b) {
  const Double2 product = twoProduct(a.hi, b.hi);
  return quickTwoSum(product.hi, product.lo + (a.hi * b.lo + a.lo * b.hi));
}

Double2 multiply(Double2 a, double b) {
  const Double2 product = twoProduct(a.hi, b);
  return quickTwoSum(product.hi, product.lo + a.lo * b);
}

// a / b by three quotient digits, each taken from the remainder of the ones before.
Double2 divide(Double2 a, Double2 b) {
  const double first = a.hi / b.hi;
  Double2 rest = add(a, negated(multiply(b, first)));
  const double second = rest.hi / b.hi;
  rest = add(rest, negated(multiply(b, second)));
  const double third = rest.hi / b.hi;
  return add(quickTwoSum(first, second), third);
}

// a / b with one correction of the quotient (about 2^-104), for the fast paths.
Double2 quotient(Double2 a, Double2 b) {
  const double first = a.hi / b.hi;
  const Double2 product = twoProduct(first, b.hi);
  const double rest = (((a.hi - product.hi) - product.lo) + a.lo) - first * b.lo;
  return quickTwoSum(first, rest / b.hi);
}

// The square root of a non-negative value: the double root and one Newton step.
Double2 squareRoot(Double2 a) {
  if (a.hi <= 0) return {};
  const double root = std::sqrt(a.hi);
  const Double2 square = twoProduct(root, root);
  return quickTwoSum(root, (((a.hi - square.hi) - square.lo) + a.lo) / (2 * root));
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

constexpr double kSqrtTwo = 0x1.6a09e667f3bcdp+0;

// The logarithm table covers mantissas in [sqrt(1/2), sqrt(2)]: 128 m rounds to 91 .. 181.
constexpr int kFirstLogStep = 90;
constexpr int kLogSteps = 93;
constexpr int kAtanSteps = 33;  // arctan(j / 32), j = 0 .. 32
constexpr int kSineSteps = 52;  // sin and cos of j / 64 up to pi/4 and a little beyond

Double2 reciprocal(double value) { return divide({1, 0}, {value, 0}); }

// ln v for v in [0.7, 1.43], to about 2^-105: 2 artanh((v - 1) / (v + 1)) by its series.
Double2 logNearOne(double value) {
  const Double2 t = divide({value - 1, 0}, twoSum(value, 1));
  const Double2 square = multiply(t, t);
  Double2 sum = t;
  Double2 power = t;
  for (int k = 3; k < 100; k += 2) {
    power = multiply(power, square);
    const Double2 term = divide(power, {static_cast<double>(k), 0});
    sum = add(sum, term);
    if (std::fabs(term.hi) < 0x1p-110) break;
  }
  return multiply(sum, 2.0);
}

// e^a for |a| below 0.7, to about 2^-105, by its series.
Double2 expNearZero(Double2 a) {
  Double2 sum{1, 0};
  Double2 term{1, 0};
  for (int k = 1; k < 100; ++k) {
    term = divide(multiply(term, a), {static_cast<double>(k), 0});
    sum = add(sum, term);
    if (std::fabs(term.hi) < 0x1p-110) break;
  }
  return sum;
}

// arctan c for c in [0, 1], to about 2^-105: the angle halved three times
// (tan(x/2) = tan x / (1 + sqrt(1 + tan^2 x))), then the series.
Double2 atanByHalving(double value) {
  Double2 t{value, 0};
  for (int i = 0; i < 3; ++i) t = divide(t, add(squareRoot(add(multiply(t, t), 1.0)), 1.0));
  const Double2 square = multiply(t, t);
  Double2 sum = t;
  Double2 power = t;
  for (int k = 3; k < 100; k += 2) {
    power = negated(multiply(power, square));
    const Double2 term = divide(power, {static_cast<double>(k), 0});
    sum = add(sum, term);
    if (std::fabs(term.hi) < 0x1p-110) break;
  }
  return multiply(sum, 8.0);
}

// The coefficients 1/6, 1/24, 1/120 and 1/720 of the sine and cosine series, which no double
// holds exactly.
struct SeriesCoefficients {
  Double2 sixth = reciprocal(6);
  Double2 inverse24 = reciprocal(24);
  Double2 inverse120 = reciprocal(120);
  Double2 inverse720 = reciprocal(720);
};

const SeriesCoefficients& seriesCoefficients() {
  static const SeriesCoefficients coefficients;
  return coefficients;
}

// sin r and cos r for |r| a little above pi/4 at most, by their series: the terms up to
// r^5 and r^6 in double-double, the rest in double. For the tables and for tan.
Double2 sinBySeries(Double2 r) {
  const SeriesCoefficients& table = seriesCoefficients();
  const Double2 square = multiply(r, r);
  const double z = square.hi;
  const double rest =
      -1.0 / 5040 +
      z * (1.0 / 362880 +
           z * (-1.0 / 39916800.0 +
                z * (1.0 / 6227020800.0 + z * (-1.0 / 1307674368000.0 +
                                               z * (1.0 / 355687428096000.0 +
                                                    z * (-1.0 / 121645100408832000.0 +
                                                         z * (1.0 / 51090942171709440000.0)))))));
  Double2 sum = add(table.inverse120, multiply(square, rest));
  sum = add(negated(table.sixth), multiply(square, sum));
  return add(r, multiply(multiply(r, square), sum));
}

Double2 cosBySeries(Double2 r) {
  const SeriesCoefficients& table = seriesCoefficients();
  const Double2 square = multiply(r, r);
  const double z = square.hi;
  const double rest =
      1.0 / 40320 +
      z * (-1.0 / 3628800.0 +
           z * (1.0 / 479001600.0 +
                z * (-1.0 / 87178291200.0 +
                     z * (1.0 / 20922789888000.0 +
                          z * (-1.0 / 6402373705728000.0 + z * (1.0 / 2432902008176640000.0))))));
  Double2 sum = add(negated(table.inverse720), multiply(square, rest));
  sum = add(table.inverse24, multiply(square, sum));
  sum = add({-0.5, 0}, multiply(square, sum));
  return add(multiply(square, sum), 1.0);
}

// The tables and coefficients, worked out once by the slow series above. They come from the
// same exactly rounded operations on every platform, so they are the same everywhere.
struct Tables {
  std::array<Double2, 128> powerOfTwo;    // 2^(j / 128)
  std::array<double, kLogSteps> inverse;  // 128 / (kFirstLogStep + j), rounded
  std::array<Double2, kLogSteps> minusLogOfInverse;
  std::array<Double2, kAtanSteps> atanOfStep;  // arctan(j / 32)
  std::array<Double2, kSineSteps> sinOfStep;   // sin(j / 64)
  std::array<Double2, kSineSteps> cosOfStep;   // cos(j / 64)

  Tables() {
    for (int j = 0; j < 128; ++j) powerOfTwo[j] = expNearZero(multiply(kLn2, j / 128.0));
    for (int j = 0; j < kLogSteps; ++j) {
      inverse[j] = 128.0 / (kFirstLogStep + j);
      minusLogOfInverse[j] = negated(logNearOne(inverse[j]));
    }
    for (int j = 0; j < kAtanSteps; ++j) atanOfStep[j] = atanByHalving(j / 32.0);
    for (int j = 0; j < kSineSteps; ++j) {
      sinOfStep[j] = sinBySeries({j / 64.0, 0});
      cosOfStep[j] = cosBySeries({j / 64.0, 0});
    }
  }
};

const Tables& tables() {
  static const Tables built;
  return built;
}

// ln x for a positive finite x, to about 2^-67 (relative). x = 2^e m with m in
// [sqrt(1/2), sqrt(2)]; m = c (1 + r) with c the step of the table nearest to m, and
// ln(1 + r), |r| below 2^-7.5, by its series.
Double2 logOf(double x) {
  const Tables& table = tables();
  int exponent = 0;
  double mantissa = 0;
  const auto bits = text::bitCast<std::uint64_t>(x);
  if ((bits >> 52) != 0) {
    // A normal number: its exponent field, and the mantissa's bits under the exponent of 1.
    exponent = static_cast<int>(bits >> 52) - 1023;
    mantissa = text::bitCast<double>((bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
  } else {
    mantissa = 2 * std::frexp(x, &exponent);
    --exponent;
  }
  if (mantissa > kSqrtTwo) {
    mantissa *= 0.5;
    ++exponent;
  }
  const int step = static_cast<int>(nearestWhole(mantissa * 128)) - kFirstLogStep;
  const Double2 scaled = twoProduct(mantissa, table.inverse[step]);
  // m / c - 1, exactly: the product lies within 1% of 1.
  const Double2 r = twoSum(scaled.hi - 1, scaled.lo);
  const double h = r.hi;
  // r^3 / 3 - r^4 / 4 + ... - r^10 / 10, in pairs (Estrin's scheme: shorter chains).
  const double h2 = h * h;
  const double h4 = h2 * h2;
  const double higherTerms = h2 * h *
                             (((1.0 / 3 - h * 0.25) + (0.2 - h * (1.0 / 6)) * h2) +
                              ((1.0 / 7 - h * 0.125) + (1.0 / 9 - h * 0.1) * h2) * h4);
  // -ln c + r - r^2 / 2 + the higher terms: the leading parts summed exactly, the rest after.
  const Double2& minusLogOfInverse = table.minusLogOfInverse[step];
  const Double2 first = twoSum(minusLogOfInverse.hi, h);
  // r^2 / 2 in double is within 2^-69 absolutely, as close as the logarithm needs to be.
  const Double2 second = twoSum(first.hi, -0.5 * h2);
  double low = first.lo + second.lo + minusLogOfInverse.lo + r.lo - h * r.lo + higherTerms;
  if (exponent == 0) return quickTwoSum(second.hi, low);
  const Double2 whole = twoSum(exponent * kLn2High, second.hi);
  low += whole.lo + exponent * kLn2Low;
  return quickTwoSum(whole.hi, low);
}

// e^a for a double-double a: a = (128 q + j) ln2 / 128 + r, |r| within ln2 / 256, and
// e^a = 2^q 2^(j/128) e^r.
double expOf(Double2 a) {
  if (std::isnan(a.hi)) return a.hi;
  if (a.hi > 710) return kInfinity;
  if (a.hi < -746) return 0;
  const double n = nearestWhole(a.hi * k128ByLn2);
  // a.hi - n * first is exact: both lie within a factor of 2 of each other, or n is 0.
  Double2 reduced = twoSum(a.hi - n * kLn2By128First, -(n * kLn2By128Second));
  reduced = twoSum(reduced.hi, reduced.lo + (a.lo - n * kLn2By128Third));
  const double h = reduced.hi;
  const double l = reduced.lo;
  // e^r - 1 = h + (l + the higher terms, to r^6 / 720).
  const double h2 = h * h;
  const double higherTerms =
      l + h2 * ((0.5 + h * (1.0 / 6)) + (1.0 / 24 + h * (1.0 / 120)) * h2 + h2 * h2 * (1.0 / 720));
  const auto whole = static_cast<int>(n);
  const Double2& power = tables().powerOfTwo[whole & 127];
  // 2^(j/128) (1 + h + higher terms), the leading parts summed exactly.
  const Double2 product = twoProduct(power.hi, h);
  const Double2 sum = twoSum(power.hi, product.hi);
  const double low = sum.lo + product.lo + power.lo + power.hi * higherTerms + power.lo * h;
  const double result = sum.hi + low;
  const int scale = whole >> 7;
  if (scale > -1022 && scale < 1023) return result * powerOfTwo(scale);
  return std::ldexp(result, scale);
}

// x = k pi/2 + r with |r| a little above pi/4 at most (Cody and Waite): the quadrant k mod 4
// and r.
struct ReducedAngle {
  int quadrant = 0;
  Double2 angle;
};

ReducedAngle reduced(double x) {
  const double k = nearestWhole(x * kTwoByPi);
  // x - k * first is exact: x lies within a factor of 2 of k pi/2, or k is 0.
  Double2 angle = twoSum(x - k * kHalfPiFirst, -(k * kHalfPiSecond));
  angle = add(angle, -(k * kHalfPiThird));
  return {static_cast<int>(static_cast<long long>(k) & 3), angle};
}

// sin r and cos r for |r| a little above pi/4 at most, rounded to a double: r = c + t with c
// = j / 64 the step of the table nearest to |r|, |t| within 1/128, and
//   sin(c + t) = sin c + (cos c sin t + sin c (cos t - 1)),
//   cos(c + t) = cos c - (sin c sin t - cos c (cos t - 1)),
// the leading products summed exactly, sin t - t and cos t - 1 by their series.
struct AngleParts {
  const Double2& sine;    // sin c
  const Double2& cosine;  // cos c
  double t;               // t (exact) and the low part of r
  double tLow;
  double sinRest;      // sin t - t (t with the low part)
  double cosMinusOne;  // cos t - 1 (t with the low part)
};

AngleParts partsOf(Double2 magnitude) {
  const Tables& table = tables();
  const int step = static_cast<int>(nearestWhole(magnitude.hi * 64));
  // |r| - c is exact: both lie within a factor of 2 of each other, or c is 0.
  const double t = magnitude.hi - step / 64.0;
  const double t2 = t * t;
  const double t4 = t2 * t2;
  return {
      table.sinOfStep[step],
      table.cosOfStep[step],
      t,
      magnitude.lo,
      magnitude.lo +
          t * t2 * ((-1.0 / 6 + t2 * (1.0 / 120)) + (-1.0 / 5040 + t2 * (1.0 / 362880)) * t4),
      t2 * ((-0.5 + t2 * (1.0 / 24)) + (-1.0 / 720 + t2 * (1.0 / 40320)) * t4) - t * magnitude.lo};
}

double sinOfReduced(Double2 r) {
  const bool isNegative = r.hi < 0;
  const AngleParts parts = partsOf(isNegative ? negated(r) : r);
  const Double2 product = twoProduct(parts.cosine.hi, parts.t);
  const Double2 sum = twoSum(parts.sine.hi, product.hi);
  const double low = sum.lo + product.lo + parts.sine.lo + parts.sine.hi * parts.cosMinusOne +
                     parts.cosine.hi * parts.sinRest + parts.cosine.lo * parts.t;
  const double result = sum.hi + low;
  return isNegative ? -result : result;
}

double cosOfReduced(Double2 r) {
  const AngleParts parts = partsOf(r.hi < 0 ? negated(r) : r);
  const Double2 product = twoProduct(parts.sine.hi, parts.t);
  const Double2 sum = twoSum(parts.cosine.hi, -product.hi);
  const double low = sum.lo - product.lo + parts.cosine.lo + parts.cosine.hi * parts.cosMinusOne -
                     parts.sine.hi * parts.sinRest - parts.sine.lo * parts.t;
  return sum.hi + low;
}

// arctan z for z in [0, 1]: arctan c + arctan t, c = j / 32 the step nearest to z and
// t = (z - c) / (1 + z c), |t| within 1/64, by its series.
Double2 atanOfFraction(Double2 z) {
  const int step = static_cast<int>(nearestWhole(z.hi * 32));
  const double c = step / 32.0;
  const Double2 t = quotient(add(z, -c), add(multiply(z, c), 1.0));
  const double h = t.hi;
  const double square = h * h;
  const double fourth = square * square;
  const double higherTerms = h * square *
                             ((-1.0 / 3 + square * 0.2) + (-1.0 / 7 + square * (1.0 / 9)) * fourth +
                              fourth * fourth * (-1.0 / 11));
  return add(tables().atanOfStep[step], quickTwoSum(h, t.lo + higherTerms));
}

// arctan z for z >= 0: beyond 1, pi/2 - arctan(1/z).
Double2 atanOfMagnitude(Double2 z) {
  if (z.hi <= 1) return atanOfFraction(z);
  if (std::isinf(z.hi)) return kHalfPi;
  return add(kHalfPi, negated(atanOfFraction(quotient({1, 0}, z))));
}

}  // namespace

double pow(double base, double exponent) {
  if (exponent == 0 || base == 1) return 1;
  if (std::isnan(base) || std::isnan(exponent)) return kNotANumber;
  if (std::isinf(base) || std::isinf(exponent)) return std::pow(base, exponent);
  double sign = 1;
  if (base < 0) {
    if (exponent != std::floor(exponent)) return kNotANumber;
    if (std::fmod(exponent, 2.0) != 0) sign = -1;
    base = -base;
  }
  if (base == 0) return exponent < 0 ? sign * kInfinity : sign * 0.0;
  // The square root is correctly rounded by IEEE 754 itself.
  if (exponent == 0.5) return std::sqrt(base);
  const Double2 logOfBase = logOf(base);
  if (std::fabs(exponent) > 0x1p64) {
    return logOfBase.hi * exponent > 0 ? sign * kInfinity : sign * 0.0;
  }
  const Double2 product = twoProduct(exponent, logOfBase.hi);
  return sign * expOf(quickTwoSum(product.hi, product.lo + exponent * logOfBase.lo));
}

double exp(double x) { return expOf({x, 0}); }

double sin(double x) {
  if (!std::isfinite(x)) return kNotANumber;
  const ReducedAngle r = reduced(x);
  switch (r.quadrant) {
    case 0:
      return sinOfReduced(r.angle);
    case 1:
      return cosOfReduced(r.angle);
    case 2:
      return -sinOfReduced(r.angle);
    default:
      return -cosOfReduced(r.angle);
  }
}

double tan(double x) {
  if (!std::isfinite(x)) return kNotANumber;
  const ReducedAngle r = reduced(x);
  const Double2 sine = sinBySeries(r.angle);
  const Double2 cosine = cosBySeries(r.angle);
  // tan(r + pi/2) = -cos r / sin r.
  return r.quadrant % 2 == 0 ? divide(sine, cosine).hi : -divide(cosine, sine).hi;
}

double asin(double x) {
  const double magnitude = std::fabs(x);
  if (!(magnitude <= 1)) return kNotANumber;
  if (magnitude == 1) return std::copysign(kHalfPi.hi, x);
  // arcsin a = arctan(a / sqrt((1 - a)(1 + a))), each factor exact.
  const Double2 under = multiply(twoSum(1, -magnitude), twoSum(1, magnitude));
  const Double2 ratio = quotient({magnitude, 0}, squareRoot(under));
  return std::copysign(atanOfMagnitude(ratio).hi, x);
}

double atan(double x) {
  if (std::isnan(x)) return x;
  return std::copysign(atanOfMagnitude({std::fabs(x), 0}).hi, x);
}

}  // namespace zelk::engine::elementary
