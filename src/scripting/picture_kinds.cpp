/*
 * Turns a name into its enum kind by its position in a list of names, so each list must keep the
 * order of its enum.
 */
#include "scripting/picture_kinds.h"

#include <algorithm>

namespace zelk::scripting {

namespace {

template <typename Kind>
std::optional<Kind> kindOf(const std::vector<std::string>& names, std::string_view name) {
  const auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) return std::nullopt;
  // The enumerators count from 0 without gaps: "outlet-velocity" is at index 3, which is
  // PlotKind::OutletVelocity.
  return static_cast<Kind>(found - names.begin());
}

}  // namespace

const std::vector<std::string>& plotKindNames() {
  // Built on the first call and kept, so the returned reference stays valid for later callers.
  static const std::vector<std::string> names{"profile", "headwater", "outlet-depth",
                                              "outlet-velocity", "tailwater"};
  return names;
}

const std::vector<std::string>& reportKindNames() {
  static const std::vector<std::string> names{"input", "output", "table"};
  return names;
}

std::optional<PlotKind> plotKindOf(std::string_view name) {
  return kindOf<PlotKind>(plotKindNames(), name);
}

std::optional<ReportKind> reportKindOf(std::string_view name) {
  return kindOf<ReportKind>(reportKindNames(), name);
}

}  // namespace zelk::scripting
