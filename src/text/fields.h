#pragma once

#include <string>
#include <string_view>

namespace zelk::text {

// Removes leading and trailing blanks (spaces only, like the program's trim).
std::string trimmed(std::string_view text);

// Right-aligns a text in a field of the given width, padding with spaces on the left; a
// longer text is returned whole.
std::string rightAligned(std::string_view text, int width);

}  // namespace zelk::text
