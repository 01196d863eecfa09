#pragma once

#include <string>
#include <string_view>

namespace zelk::text {

// Letter case of the program's own names (list entries, column names, file extensions,
// reserved names): only the 26 ASCII letters change case, whatever the process locale, so
// that "Inlet" matches "INLET" under Turkish rules too. Other bytes compare as they are.

char asciiLower(char c);
char asciiUpper(char c);
std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);

bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool containsIgnoringCase(std::string_view text, std::string_view part);
bool endsWithIgnoringCase(std::string_view text, std::string_view ending);

}  // namespace zelk::text
