#pragma once

#include <string>
#include <string_view>

namespace zelk::text {

// Formats a number with a picture pattern such as "##0.00", "####.00", "#####.0", "##.0#",
// "0.000", "0.####", "#.00" or "0.". "0" is a digit always shown, "#" a digit shown only
// when significant; the placeholders after the point fix the decimals ("0" always shown,
// "#" only when not a trailing zero); integer digits beyond the pattern are shown in full;
// the point of the pattern is always written ("0." gives "2."). The value is rounded to the
// decimals shown, halves away from zero, on its 15-significant-digit decimal text. A
// negative value gets a leading "-" unless it rounds to zero.
std::string formatPicture(double value, std::string_view pattern);

}  // namespace zelk::text
