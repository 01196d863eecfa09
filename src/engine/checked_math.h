#pragma once

#include <cmath>

#include "engine/elementary_functions.h"
#include "text/run_time_error.h"

// Floating point does not trap, so the engine checks every operation that can fail:
// a division by zero, a NaN or an infinity never becomes a result, it raises the
// run-time error at the operation that produced it.
namespace zelk::engine::detail {

// Throws the run-time error `made` makes. Out of line, so that the checks below stay small
// enough to be inlined at every operation (the WebAssembly build left them as calls).
[[noreturn, gnu::noinline, gnu::cold]] inline void raise(text::RunTimeError (*made)()) {
  throw made();
}

// Raises "Overflow" for an infinity or a NaN.
[[gnu::always_inline]] inline double finite(double value) {
  if (!std::isfinite(value)) raise(text::overflow);
  return value;
}

// a / b; "Division by zero" for a non-zero a over 0, "Overflow" for 0 / 0 or a result
// beyond the double range.
[[gnu::always_inline]] inline double divide(double numerator, double denominator) {
  if (denominator == 0.0) raise(numerator == 0.0 ? text::overflow : text::divisionByZero);
  return finite(numerator / denominator);
}

// Square root; "Invalid procedure call or argument" for a negative argument.
[[gnu::always_inline]] inline double squareRoot(double value) {
  if (value < 0.0) raise(text::invalidProcedureCall);
  return std::sqrt(finite(value));
}

// base ^ exponent; "Invalid procedure call or argument" for a negative base with a
// non-integral exponent, "Division by zero" for 0 to a negative power.
[[gnu::always_inline]] inline double power(double base, double exponent) {
  if (base < 0.0 && exponent != std::floor(exponent)) raise(text::invalidProcedureCall);
  if (base == 0.0 && exponent < 0.0) raise(text::divisionByZero);
  return finite(elementary::pow(finite(base), exponent));
}

// Rounds to a single; "Overflow" when the value does not fit.
[[gnu::always_inline]] inline float single(double value) {
  const float rounded = static_cast<float>(finite(value));
  if (!std::isfinite(rounded)) raise(text::overflow);
  return rounded;
}

}  // namespace zelk::engine::detail
