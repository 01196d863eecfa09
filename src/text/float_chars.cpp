#include "text/float_chars.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <version>

// WebAssembly has no 128-bit product: the compiler calls a routine that multiplies two
// 128-bit numbers, where the shortest digits need the upper half of a 32- or 64-bit product
// only, which dragonbox otherwise works out from 32-bit halves (the same whole number). The
// library is this file's alone, so the choice is too.
#if defined(__wasm__)
#undef __SIZEOF_INT128__
#endif
#include <dragonbox/dragonbox.h>

#include "text/bit_cast.h"

namespace zelk::text {

namespace detail {
namespace {

// A finite positive value as mantissa * 2^exponent, the mantissa a whole number.
struct BinaryValue {
  std::uint64_t mantissa = 0;
  int exponent = 0;
};

BinaryValue binaryValue(double value) {
  const auto bits = bitCast<std::uint64_t>(value);
  const int field = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0) return {fraction, -1074};
  return {fraction | (std::uint64_t{1} << 52), field - 1075};
}

BinaryValue binaryValue(float value) {
  const auto bits = bitCast<std::uint32_t>(value);
  const int field = static_cast<int>((bits >> 23) & 0xff);
  const std::uint32_t fraction = bits & ((std::uint32_t{1} << 23) - 1);
  if (field == 0) return {fraction, -149};
  return {fraction | (std::uint32_t{1} << 23), field - 150};
}

// The exact decimal expansion of a binary value: value = 0.digits * 10^point, the first digit
// not zero. A binary fraction m * 2^-k is m * 5^k / 10^k, so the digits are those of a whole
// number, worked out in base 2^32 and written out in base 10^9.
struct ExactDecimal {
  std::string digits;
  int point = 0;
};

ExactDecimal exactDecimal(BinaryValue value) {
  // Room for the longest: a 53-bit mantissa times 5^1074 (some 2,550 bits, 770 digits). The
  // words and the groups stay on the stack; a formatted field needs several of these.
  constexpr std::size_t kMaxWords = 84;
  constexpr std::size_t kMaxGroups = 90;
  std::array<std::uint32_t, kMaxWords> number{static_cast<std::uint32_t>(value.mantissa),
                                              static_cast<std::uint32_t>(value.mantissa >> 32)};
  std::size_t words = 2;
  const auto multiply = [&](std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < words; ++i) {
      const std::uint64_t product = std::uint64_t{number[i]} * factor + carry;
      number[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) number[words++] = static_cast<std::uint32_t>(carry);
  };
  int decimalExponent = 0;
  if (value.exponent >= 0) {
    for (int shift = value.exponent; shift > 0; shift -= 16) multiply(1u << std::min(shift, 16));
  } else {
    constexpr std::uint32_t kPowersOfFive[] = {1,       5,        25,        125,       625,
                                               3125,    15625,    78125,     390625,    1953125,
                                               9765625, 48828125, 244140625, 1220703125};
    for (int power = -value.exponent; power > 0; power -= 13) {
      multiply(kPowersOfFive[std::min(power, 13)]);
    }
    decimalExponent = value.exponent;
  }
  // Groups of nine digits, the lowest first.
  std::array<std::uint32_t, kMaxGroups> groups{};
  std::size_t groupCount = 0;
  while (words > 0) {
    std::uint64_t remainder = 0;
    for (std::size_t i = words; i-- > 0;) {
      const std::uint64_t part = (remainder << 32) | number[i];
      number[i] = static_cast<std::uint32_t>(part / 1'000'000'000);
      remainder = part % 1'000'000'000;
    }
    groups[groupCount++] = static_cast<std::uint32_t>(remainder);
    while (words > 0 && number[words - 1] == 0) --words;
  }
  // The highest group without its leading zeros, every other one with all nine digits.
  ExactDecimal decimal;
  decimal.digits.resize(groupCount * 9);
  char* out = decimal.digits.data();
  for (std::size_t i = groupCount; i-- > 0;) {
    std::uint32_t group = groups[i];
    for (int place = 8; place >= 0; --place) {
      out[place] = static_cast<char>('0' + group % 10);
      group /= 10;
    }
    out += 9;
  }
  const std::size_t leadingZeros = decimal.digits.find_first_not_of('0');
  decimal.digits.erase(0, std::min(leadingZeros, std::size_t{8}));
  decimal.point = static_cast<int>(decimal.digits.size()) + decimalExponent;
  return decimal;
}

std::to_chars_result written(char* first, char* last, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(last - first)) {
    return {last, std::errc::value_too_large};
  }
  return {std::copy(text.begin(), text.end(), first), std::errc()};
}

// Writes "e+05", "e-12", "e+308": the sign and at least two digits.
char* writeExponent(char* out, int exponent) {
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) *out++ = '0';
  return std::to_chars(out, out + 4, magnitude).ptr;
}

char* writeZeros(char* out, int count) {
  for (int i = 0; i < count; ++i) *out++ = '0';
  return out;
}

// Whether `count` digits times 10^exponent are written in fixed notation: when it is no
// longer than scientific.
bool isFixedShorter(int count, int exponent) {
  const int scientificExponent = exponent + count - 1;
  const int scientificLength =
      count + (count > 1 ? 1 : 0) + (std::abs(scientificExponent) >= 100 ? 5 : 4);
  const int fixedLength = exponent >= 0          ? count + exponent
                          : count + exponent > 0 ? count + 1
                                                 : 2 - exponent;
  return fixedLength <= scientificLength;
}

// The shortest digits of a value (significand * 10^exponent) in the shorter notation,
// written straight into a buffer (a JSON text holds many of them).
template <typename Float>
std::to_chars_result shortestText(char* first, char* last, Float value) {
  if (std::isnan(value)) return written(first, last, std::signbit(value) ? "-nan" : "nan");
  char text[400];
  char* out = text;
  if (std::signbit(value)) *out++ = '-';
  if (std::isinf(value) || value == 0) {
    return written(first, last, std::string(text, out) + (value == 0 ? "0" : "inf"));
  }

  const auto decimal =
      jkj::dragonbox::to_decimal(std::fabs(value), jkj::dragonbox::policy::sign::ignore);
  char digitChars[24];
  const char* digits = digitChars;
  const char* digitsEnd =
      std::to_chars(digitChars, digitChars + sizeof digitChars, decimal.significand).ptr;
  const int count = static_cast<int>(digitsEnd - digits);
  const int exponent = decimal.exponent;
  const int scientificExponent = exponent + count - 1;
  if (isFixedShorter(count, exponent)) {
    if (exponent >= 0) {
      // A whole number, written exactly (beyond 2^53 its digits need not end in zeros).
      const BinaryValue binary = binaryValue(value);
      if (binary.exponent > 0) {
        const std::string exact = exactDecimal(binary).digits;
        out = std::copy(exact.begin(), exact.end(), out);
      } else {
        out = writeZeros(std::copy(digits, digitsEnd, out), exponent);
      }
    } else if (count + exponent > 0) {
      const char* point = digits + count + exponent;
      out = std::copy(digits, point, out);
      *out++ = '.';
      out = std::copy(point, digitsEnd, out);
    } else {
      *out++ = '0';
      *out++ = '.';
      out = std::copy(digits, digitsEnd, writeZeros(out, -(count + exponent)));
    }
  } else {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      out = std::copy(digits + 1, digitsEnd, out);
    }
    out = writeExponent(out, scientificExponent);
  }
  return written(first, last, std::string_view(text, static_cast<std::size_t>(out - text)));
}

// Rounds the digits to `count` significant digits, a half to even; a carry out of the first
// digit raises the point.
void roundDigits(ExactDecimal& decimal, std::size_t count) {
  std::string& digits = decimal.digits;
  if (digits.size() <= count) {
    digits.append(count - digits.size(), '0');
    return;
  }
  const char next = digits[count];
  const bool isBeyondHalf = digits.find_first_not_of('0', count + 1) != std::string::npos;
  digits.resize(count);
  const bool isOdd = count > 0 && (digits.back() - '0') % 2 == 1;
  if (next < '5' || (next == '5' && !isBeyondHalf && !isOdd)) return;
  std::size_t pos = digits.size();
  while (pos > 0 && digits[pos - 1] == '9') digits[--pos] = '0';
  if (pos == 0) {
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    ++decimal.point;
  } else {
    ++digits[pos - 1];
  }
}

// The value's digits rounded to `count` significant digits, worked out from its shortest
// decimal where that decides them. The shortest decimal, of n digits, lies within half a unit
// in the last place of the value: less than 2^-53 * 10^n units of its own last digit. To 15
// digits or fewer it so rounds as the value does, unless the digits it drops are that close
// to a half. False where they are, for more digits, and below the normal range (where a unit
// in the last place is larger): the exact expansion decides.
bool roundedFromShortest(double value, std::size_t count, ExactDecimal& decimal) {
  if (count > 15 || value < std::numeric_limits<double>::min()) return false;
  const auto shortest = jkj::dragonbox::to_decimal(value, jkj::dragonbox::policy::sign::ignore);
  char chars[24];
  char* end = std::to_chars(chars, chars + sizeof chars, shortest.significand).ptr;
  const auto length = static_cast<std::size_t>(end - chars);
  if (length > count) {
    // The digits dropped as a whole number, against a half of the last digit kept.
    std::uint64_t dropped = 0;
    std::from_chars(chars + count, end, dropped);
    std::uint64_t half = 5;
    for (std::size_t i = count + 1; i < length; ++i) half *= 10;
    constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                       1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    const double distance =
        dropped > half ? static_cast<double>(dropped - half) : static_cast<double>(half - dropped);
    if (distance <= 1.2e-16 * kPowersOfTen[length]) return false;
  }
  decimal = {std::string(chars, end), static_cast<int>(length) + shortest.exponent};
  roundDigits(decimal, count);
  return true;
}

// Whether the part of a number's text before its exponent holds a digit other than zero.
bool hasNonzeroDigit(const char* first, const char* last) {
  for (const char* pos = first; pos != last && *pos != 'e' && *pos != 'E'; ++pos) {
    if (*pos >= '1' && *pos <= '9') return true;
  }
  return false;
}

template <typename Float>
std::from_chars_result parsed(const char* first, const char* last, Float& value) {
  Float number = 0;
  const auto result = fast_float::from_chars(first, last, number);
  if (result.ec != std::errc()) return {result.ptr, result.ec};
  const bool isInfinityText = std::isinf(number) && [&] {
    const char* pos = first != last && *first == '-' ? first + 1 : first;
    return pos != last && (*pos == 'i' || *pos == 'I');
  }();
  if ((std::isinf(number) && !isInfinityText) ||
      (number == 0 && hasNonzeroDigit(first, result.ptr))) {
    return {result.ptr, std::errc::result_out_of_range};
  }
  value = number;
  return {result.ptr, std::errc()};
}

}  // namespace

std::to_chars_result ownToChars(char* first, char* last, double value) {
  return shortestText(first, last, value);
}

std::to_chars_result ownToChars(char* first, char* last, float value) {
  return shortestText(first, last, value);
}

std::to_chars_result ownToScientificChars(char* first, char* last, double value, int precision) {
  if (!std::isfinite(value)) return ownToChars(first, last, value);
  const auto count = static_cast<std::size_t>(precision) + 1;
  ExactDecimal decimal{std::string(count, '0'), 1};
  if (value != 0 && !roundedFromShortest(std::fabs(value), count, decimal)) {
    decimal = exactDecimal(binaryValue(std::fabs(value)));
    roundDigits(decimal, count);
  }
  // Sign, first digit, point and the others, exponent: written straight into the buffer.
  char exponentChars[8];
  char* exponentEnd = writeExponent(exponentChars, decimal.point - 1);
  const auto exponentLength = static_cast<std::size_t>(exponentEnd - exponentChars);
  const bool isNegative = std::signbit(value);
  const std::size_t length =
      (isNegative ? 1 : 0) + count + (precision > 0 ? 1 : 0) + exponentLength;
  if (length > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
  char* out = first;
  if (isNegative) *out++ = '-';
  *out++ = decimal.digits.front();
  if (precision > 0) {
    *out++ = '.';
    out = std::copy(decimal.digits.begin() + 1, decimal.digits.end(), out);
  }
  return {std::copy(exponentChars, exponentEnd, out), std::errc()};
}

std::from_chars_result ownFromChars(const char* first, const char* last, double& value) {
  return parsed(first, last, value);
}

std::from_chars_result ownFromChars(const char* first, const char* last, float& value) {
  return parsed(first, last, value);
}

}  // namespace detail

double readingOfShortestText(float value) {
  if (!std::isfinite(value) || value == 0) return value;
  const auto decimal =
      jkj::dragonbox::to_decimal(std::fabs(value), jkj::dragonbox::policy::sign::ignore);
  int count = 1;
  for (std::uint32_t power = 10; count < 10 && decimal.significand >= power; power *= 10) ++count;
  const int exponent = decimal.exponent;
  // A whole number beyond the float's 24 bits of mantissa written in fixed notation is
  // written exactly (see shortestText): its text reads back as the float itself.
  if (exponent >= 0 && detail::isFixedShorter(count, exponent) &&
      detail::binaryValue(value).exponent > 0) {
    return value;
  }
  // At most 9 digits, a double exactly, and so are the powers of ten up to 10^22: one
  // multiplication or division rounds once, to the double nearest the text, as a reader does.
  constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  double reading = 0;
  if (exponent >= -22 && exponent <= 22) {
    const auto digits = static_cast<double>(decimal.significand);
    reading = exponent < 0 ? digits / kPowersOfTen[-exponent] : digits * kPowersOfTen[exponent];
  } else {
    char text[64];
    fromChars(text, toChars(text, text + sizeof text, std::fabs(value)).ptr, reading);
  }
  return std::signbit(value) ? -reading : reading;
}

// libstdc++ has floating-point charconv (and says so); libc++ 13, the WebAssembly build's,
// has none.
#if defined(__cpp_lib_to_chars)

std::to_chars_result toChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}

std::to_chars_result toChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}

std::to_chars_result toScientificChars(char* first, char* last, double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

std::from_chars_result fromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}

#else

std::to_chars_result toChars(char* first, char* last, double value) {
  return detail::ownToChars(first, last, value);
}

std::to_chars_result toChars(char* first, char* last, float value) {
  return detail::ownToChars(first, last, value);
}

std::to_chars_result toScientificChars(char* first, char* last, double value, int precision) {
  return detail::ownToScientificChars(first, last, value, precision);
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
  return detail::ownFromChars(first, last, value);
}

std::from_chars_result fromChars(const char* first, const char* last, float& value) {
  return detail::ownFromChars(first, last, value);
}

#endif

}  // namespace zelk::text
