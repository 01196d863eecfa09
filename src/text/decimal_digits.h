#pragma once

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
  const char* pos = buffer;
  for (; pos != result.ptr && *pos != 'e'; ++pos) {
    if (*pos >= '0' && *pos <= '9') decimal.digits += *pos;
  }
  // The exponent after 'e' always has a sign.
  const bool isNegative = pos + 1 < result.ptr && pos[1] == '-';
  int exponent = 0;
  for (pos += 2; pos < result.ptr; ++pos) exponent = exponent * 10 + (*pos - '0');
  decimal.exponent = isNegative ? -exponent : exponent;
  return decimal;
}

}  // namespace zelk::text::detail
