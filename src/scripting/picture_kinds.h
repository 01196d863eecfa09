#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::scripting {

// What zelk-cli and the Python module draw: the water-surface profile or one of the four
// rating curves, and the three reports.
enum class PlotKind { Profile, Headwater, OutletDepth, OutletVelocity, Tailwater };
enum class ReportKind { Input, Output, Table };

// The names of the kinds, in the order above: "profile", "headwater", "outlet-depth",
// "outlet-velocity", "tailwater"; "input", "output", "table".
const std::vector<std::string>& plotKindNames();
const std::vector<std::string>& reportKindNames();

// The kind of a name; nothing for another text.
std::optional<PlotKind> plotKindOf(std::string_view name);
std::optional<ReportKind> reportKindOf(std::string_view name);

}  // namespace zelk::scripting
