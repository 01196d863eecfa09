/*
 * Turns a float or double into general-format text. The public functions differ in digit count and
 * in the zero before the point, and all end in generalText, which takes rounded digits and a
 * decimal exponent and lays them out in one of four ways.
 */
#include "text/general_number.h"

#include <cmath>
#include <cstdlib>

#include "text/decimal_digits.h"

namespace zelk::text {
namespace {

constexpr int kSingleDigits = 7;
constexpr int kDoubleDigits = 15;

std::string generalText(double value, int significantDigits, bool hasLeadingZero) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return "0";  // also negative zero

  detail::DecimalDigits decimal = detail::decimalDigits(std::fabs(value), significantDigits);
  std::string& digits = decimal.digits;
  // Zero has already returned, so a nonzero digit remains for front() below.
  digits.erase(digits.find_last_not_of('0') + 1);
  const int exponent = decimal.exponent;
  const int digitCount = static_cast<int>(digits.size());

  std::string text = value < 0 ? "-" : "";
  // The exponent belongs to the first digit: 0.0001 has -4 and stays plain.
  if (exponent <= -5 || exponent >= significantDigits) {
    text += digits.front();
    if (digitCount > 1) {
      text += '.';
      text.append(digits, 1);
    }
    const int power = std::abs(exponent);
    text += exponent < 0 ? "E-" : "E+";
    if (power < 10) text += '0';
    text += std::to_string(power);
  } else if (exponent < 0) {
    if (hasLeadingZero) text += '0';
    text += '.';
    // 0.012 has digits "12" and exponent -2, so one zero follows the point.
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text += digits;
  } else if (digitCount <= exponent + 1) {
    // 250 is "25" with exponent 2: one zero is put back.
    text += digits;
    text.append(static_cast<std::size_t>(exponent + 1 - digitCount), '0');
  } else {
    // 12.5 is "125" with exponent 1, split after two digits.
    const auto integerDigits = static_cast<std::size_t>(exponent + 1);
    text.append(digits, 0, integerDigits);
    text += '.';
    text.append(digits, integerDigits);
  }
  return text;
}

}  // namespace

std::string fileTextOfSingle(float value) { return generalText(value, kSingleDigits, false); }

std::string fileTextOfDouble(double value) { return generalText(value, kDoubleDigits, false); }

std::string fieldTextOfSingle(float value) { return generalText(value, kSingleDigits, true); }

std::string fieldTextOfDouble(double value) { return generalText(value, kDoubleDigits, true); }

std::string signedTextOfSingle(float value) {
  const std::string text = fileTextOfSingle(value);
  // The text is not empty, so front() is valid; negative zero arrives as "0" and gets the blank.
  return text.front() == '-' ? text : " " + text;
}

}  // namespace zelk::text
