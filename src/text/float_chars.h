#pragma once

#include <charconv>

namespace zelk::text {

// std::to_chars and std::from_chars for float and double. Both are exact (the shortest text
// that reads back to the same value, a correctly rounded text of a given precision, the
// nearest value to a text), so every implementation gives the same texts and values: the
// standard library's where it has them, otherwise (the WebAssembly build's libc++) our own,
// which writes exactly what the standard library writes. A value too large or too small for
// the type (a text that is not zero rounding to zero) is result_out_of_range with the value
// left as it was.

// The shortest decimal text that reads back to the same value, in the shorter of fixed and
// scientific notation (fixed on a tie); in fixed notation a whole number is written exactly.
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);
// Scientific notation with `precision` digits after the point, rounded half to even.
std::to_chars_result toScientificChars(char* first, char* last, double value, int precision);

std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);

// The double nearest to the text toChars writes for a finite float, what a reader of that
// text (strtod, JSON.parse) takes from it, worked out without writing the text. It is not the
// float's own value: 0.1f is written "0.1", read as the double 0.1.
double readingOfShortestText(float value);

namespace detail {
// Our own implementations, used where the standard library has none; compiled into every
// build so that a test can hold them against the standard library's.
std::to_chars_result ownToChars(char* first, char* last, double value);
std::to_chars_result ownToChars(char* first, char* last, float value);
std::to_chars_result ownToScientificChars(char* first, char* last, double value, int precision);
std::from_chars_result ownFromChars(const char* first, const char* last, double& value);
std::from_chars_result ownFromChars(const char* first, const char* last, float& value);
}  // namespace detail

}  // namespace zelk::text
