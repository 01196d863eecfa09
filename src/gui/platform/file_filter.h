#pragma once

#include <string>
#include <string_view>

namespace zelk::gui {

// The extension of one entry of a file dialog's filter ("Descriptions and patterns
// separated by vertical bars"): ".pdf" for the entry "PDF Files (*.pdf)|*.pdf", from its
// first pattern; "" for an entry that takes any name ("*.*", "*") or an entry not in the
// filter.
std::string filterExtension(std::string_view filter, int entry);

// A name chosen in a save dialog with the filter's entry `entry` chosen: a name typed without
// an extension gets that entry's, so that "millrun" saved as a project is "millrun.zlk" and
// shows in the project filter. A name with an extension of its own keeps it.
std::string withFilterExtension(const std::string& path, std::string_view filter, int entry);

}  // namespace zelk::gui
