#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelk::text {

// Project texts are single-byte (Latin-1, each byte its own code point); tables, JSON and
// the terminal take UTF-8.
std::string utf8OfLatin1(std::string_view text);
// The single-byte text of a UTF-8 text; nothing when it holds a character beyond U+00FF or
// is not valid UTF-8.
std::optional<std::string> latin1OfUtf8(std::string_view text);

}  // namespace zelk::text
