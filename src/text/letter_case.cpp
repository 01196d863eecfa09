/*
 * Changes and compares ASCII letter case without the locale. The two char functions hold the rule;
 * the string versions apply them to a copy, and the comparisons rest on equalsIgnoringCase, which
 * lowers both sides as it goes and allocates nothing.
 */
#include "text/letter_case.h"

#include <algorithm>

namespace zelk::text {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string asciiLower(std::string_view text) {
  std::string lower(text);
  // The lambda picks the char overload; the bare name would be ambiguous here.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return asciiLower(c); });
  return lower;
}

std::string asciiUpper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return asciiUpper(c); });
  return upper;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // With both end iterators given, texts of different lengths compare unequal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
  if (part.size() > text.size()) return false;
  // An empty part matches at start 0, even in an empty text.
  for (std::size_t start = 0; start + part.size() <= text.size(); ++start) {
    if (equalsIgnoringCase(text.substr(start, part.size()), part)) return true;
  }
  return false;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view ending) {
  // The length test must come first: the unsigned subtraction would wrap and substr would throw.
  return text.size() >= ending.size() &&
         equalsIgnoringCase(text.substr(text.size() - ending.size()), ending);
}

}  // namespace zelk::text
