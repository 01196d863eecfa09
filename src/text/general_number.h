#pragma once

#include <string>

namespace zelk::text {

// General-format number texts. A single shows at most 7 significant digits, a double at
// most 15; plain notation while the decimal exponent lies between -5 (exclusive) and the
// digit count (exclusive), otherwise mantissa, "E", sign and at least two exponent digits
// ("1.4566E-05", "1E+07"); trailing zeros and a trailing point are dropped; an integral
// value has no point; "." is the decimal point.

// The project file's text: no zero before the point below 1 (".012", "-.0640392").
std::string fileTextOfSingle(float value);
std::string fileTextOfDouble(double value);

// The text a field shows: a zero before the point below 1 ("0.012", "-0.5").
std::string fieldTextOfSingle(float value);
std::string fieldTextOfDouble(double value);

// The file text with a leading blank for a value that is not negative (" 250", " .5",
// "-3"), as labels that print a number directly show it.
std::string signedTextOfSingle(float value);

}  // namespace zelk::text
