#pragma once

namespace zelk::model {

// English value = metric value x factor.
// Runs, result displays, project files and HY-8 files use these two.
inline constexpr double kFeetPerMetre = 3.2808;
inline constexpr double kCfsPerCms = 35.3147;
// The input form's own unit switch uses these two.
inline constexpr double kFormFeetPerMetre = 3.280839895;
inline constexpr double kFormCfsPerCms = 35.31466672;

}  // namespace zelk::model
