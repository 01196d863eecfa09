#pragma once

#include <algorithm>
#include <string>

#include "text/float_chars.h"

namespace zelk::text::detail {

// The leading significant digits of a finite, non-negative value, correctly rounded from
// its binary value (no locale involved): value = 0.d1d2d3... x 10^(exponent + 1), that is
// the first digit stands for 10^exponent. Zero gives all zeros and exponent 0.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

inline DecimalDigits decimalDigits(double magnitude, int significantDigits) {
  char buffer[64];
  const auto result =
      toScientificChars(buffer, buffer + sizeof buffer, magnitude, significantDigits - 1);
  DecimalDigits decimal;
  const char* pos = std::find(buffer, result.ptr, 'e');
  // The first digit, then those after the point.
  decimal.digits.assign(buffer, 1);
  if (pos - buffer > 2)
    decimal.digits.append(buffer + 2, static_cast<std::size_t>(pos - buffer - 2));
  // The exponent after 'e' always has a sign.
  const bool isNegative = pos + 1 < result.ptr && pos[1] == '-';
  int exponent = 0;
  for (pos += 2; pos < result.ptr; ++pos) exponent = exponent * 10 + (*pos - '0');
  decimal.exponent = isNegative ? -exponent : exponent;
  return decimal;
}

}  // namespace zelk::text::detail
