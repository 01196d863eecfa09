#pragma once

#include <cstdint>
#include <string_view>

namespace zelk::text {

// Reads the number at the start of a text, as a box read "as a plain number": blanks, tabs
// and line feeds are skipped anywhere, then an optional sign, digits, an optional point
// with digits and an optional exponent ("E" or "D", sign, digits) are taken as far as they
// go; a text that does not start with a number reads as 0. Throws RunTimeError "Overflow"
// when the number is beyond the range of a double.
double leadingNumber(std::string_view text);

// Converts a whole text to a number: surrounding blanks are allowed, the rest must be one
// decimal number (optional sign, digits with an optional point, optional exponent).
// Throws RunTimeError "Type mismatch" for an empty text or anything else ("abc", "1,5",
// "inf", "nan", "1e5x") and "Overflow" for a number beyond the range of a double.
double toDouble(std::string_view text);

// As toDouble, then rounded to a single; "Overflow" beyond the range of a single.
float toSingle(std::string_view text);

// As toDouble, then rounded to a 16-bit integer, halves to even; "Overflow" outside
// -32768..32767.
std::int16_t toInteger(std::string_view text);

// Rounds a double to a single; throws RunTimeError "Overflow" when the double is finite but
// beyond the range of a single, and for infinities and NaN.
float roundToSingle(double value);

}  // namespace zelk::text
