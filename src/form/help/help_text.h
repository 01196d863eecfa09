#pragma once

#include <string>

namespace zelk::form {

// The operating instructions of the help window (UTF-8): each section is its heading, an
// empty line and its paragraphs, each followed by an empty line; paragraphs begin with one
// space, list items stand on lines of their own, indented by a tab and beginning " · ".
std::string helpText();

}  // namespace zelk::form
