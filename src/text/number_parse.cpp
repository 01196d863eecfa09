#include "text/number_parse.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

#include "text/float_chars.h"
#include "text/run_time_error.h"

namespace zelk::text {
namespace {

constexpr long kExponentLimit = 1'000'000'000;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isExponentLetter(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

// A decimal number found at the start of a text.
struct NumberText {
  bool isNegative = false;
  std::string mantissa;    // digits with at most one point, at least one digit
  long exponent = 0;       // power of ten, held within kExponentLimit
  std::size_t length = 0;  // characters of the text that make up the number
};

// Scans an optional sign, digits with an optional point (at least one digit in all) and an
// optional exponent; an exponent letter without digits after it is not part of the number.
bool scanNumber(std::string_view text, NumberText& number) {
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    number.isNegative = text[pos] == '-';
    ++pos;
  }
  int digitCount = 0;
  while (pos < text.size() && isDigit(text[pos])) {
    number.mantissa += text[pos++];
    ++digitCount;
  }
  if (pos < text.size() && text[pos] == '.') {
    number.mantissa += text[pos++];
    while (pos < text.size() && isDigit(text[pos])) {
      number.mantissa += text[pos++];
      ++digitCount;
    }
  }
  if (digitCount == 0) return false;
  number.length = pos;

  if (pos < text.size() && isExponentLetter(text[pos])) {
    std::size_t exponentPos = pos + 1;
    bool isNegativeExponent = false;
    if (exponentPos < text.size() && (text[exponentPos] == '+' || text[exponentPos] == '-')) {
      isNegativeExponent = text[exponentPos] == '-';
      ++exponentPos;
    }
    if (exponentPos < text.size() && isDigit(text[exponentPos])) {
      long exponent = 0;
      while (exponentPos < text.size() && isDigit(text[exponentPos])) {
        if (exponent < kExponentLimit) exponent = exponent * 10 + (text[exponentPos] - '0');
        ++exponentPos;
      }
      number.exponent = isNegativeExponent ? -exponent : exponent;
      number.length = exponentPos;
    }
  }
  return true;
}

// The power of ten of the first significant digit of a nonzero number.
long leadingPowerOfTen(const NumberText& number) {
  const std::string& mantissa = number.mantissa;
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_not_of("0.");
  const long position =
      first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
  return position + number.exponent;
}

double valueOf(const NumberText& number) {
  const std::string text = number.mantissa + "e" + std::to_string(number.exponent);
  double value = 0;
  const auto result = fromChars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    if (leadingPowerOfTen(number) > 0) throw overflow();
    value = 0;  // too small for a double: it reads as zero
  }
  if (number.isNegative) value = -value;
  return value == 0 ? 0.0 : value;  // "-0" reads as plain zero
}

}  // namespace

double leadingNumber(std::string_view text) {
  std::string packed;
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\n') packed += c;
  }
  NumberText number;
  if (!scanNumber(packed, number)) return 0;
  return valueOf(number);
}

double toDouble(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  NumberText number;
  if (!scanNumber(text, number) || number.length != text.size()) throw typeMismatch();
  return valueOf(number);
}

float toSingle(std::string_view text) { return roundToSingle(toDouble(text)); }

std::int16_t toInteger(std::string_view text) {
  const double value = toDouble(text);
  double whole = std::floor(value);
  const double fraction = value - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
  if (whole < -32768 || whole > 32767) throw overflow();
  return static_cast<std::int16_t>(whole);
}

float roundToSingle(double value) {
  if (!std::isfinite(value)) throw overflow();
  const float single = static_cast<float>(value);
  if (!std::isfinite(single)) throw overflow();
  return single;
}

}  // namespace zelk::text
