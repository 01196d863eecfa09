#pragma once

#include <cmath>

#include "engine/elementary_functions.h"
#include "text/run_time_error.h"

// Floating point does not trap, so the engine checks every operation that can fail:
// a division by zero, a NaN or an infinity never becomes a result, it raises the
// run-time error at the operation that produced it.
namespace zelk::engine::detail {

// Raises "Overflow" for an infinity or a NaN.
inline double finite(double value) {
  if (!std::isfinite(value)) throw text::overflow();
  return value;
}

// a / b; "Division by zero" for a non-zero a over 0, "Overflow" for 0 / 0 or a result
// beyond the double range.
inline double divide(double numerator, double denominator) {
  if (denominator == 0.0) {
    if (numerator == 0.0) throw text::overflow();
    throw text::divisionByZero();
  }
  return finite(numerator / denominator);
}

// Square root; "Invalid procedure call or argument" for a negative argument.
inline double squareRoot(double value) {
  if (value < 0.0) throw text::invalidProcedureCall();
  return std::sqrt(finite(value));
}

// base ^ exponent; "Invalid procedure call or argument" for a negative base with a
// non-integral exponent, "Division by zero" for 0 to a negative power.
inline double power(double base, double exponent) {
  if (base < 0.0 && exponent != std::floor(exponent)) throw text::invalidProcedureCall();
  if (base == 0.0 && exponent < 0.0) throw text::divisionByZero();
  return finite(elementary::pow(finite(base), exponent));
}

// Rounds to a single; "Overflow" when the value does not fit.
inline float single(double value) {
  const float rounded = static_cast<float>(finite(value));
  if (!std::isfinite(rounded)) throw text::overflow();
  return rounded;
}

}  // namespace zelk::engine::detail
