#pragma once

#include <string>
#include <string_view>

namespace zelk::text {

// Project texts are single-byte (Latin-1, each byte its own code point); tables, JSON and
// the terminal take UTF-8.
std::string utf8OfLatin1(std::string_view text);

}  // namespace zelk::text
