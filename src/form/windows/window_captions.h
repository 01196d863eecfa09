#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zelk::form {

// The fixed captions of the program's windows that no form model carries with a value:
// window titles, frames, menus and their items, buttons and headings, keyed
// "window.control" ("output.title" "Zelkara", "table.rowButtons" "Press # for Detailed
// Culvert Output"). Menu captions mark their access key with "&". A browser or another
// host that shows the windows names its controls with these texts.
const std::vector<std::pair<std::string, std::string>>& windowCaptions();

}  // namespace zelk::form
