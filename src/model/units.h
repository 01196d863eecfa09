#pragma once

namespace zelk::model {

// English value = metric value x factor.
// Runs, result displays, project files and HY-8 files use these two.
inline constexpr double kFeetPerMetre = 3.2808;
inline constexpr double kCfsPerCms = 35.3147;
// The input form's own unit switch uses these two.
inline constexpr double kFormFeetPerMetre = 3.280839895;
inline constexpr double kFormCfsPerCms = 35.31466672;

// The metric value of an irregular channel coordinate held in feet, as a single.
inline float irregularMetres(float feet) {
  return static_cast<float>(static_cast<double>(feet) / kFeetPerMetre);
}

// The feet of a metric irregular channel coordinate: the English value it was converted
// from while it is still that value's conversion (it was not edited since), otherwise the
// metric value x 3.2808 as a single. Converting through a single both ways would move about
// one coordinate in eight by a rounding step, and repeated switches would walk it away.
inline float irregularFeet(float metres, float keptFeet) {
  if (irregularMetres(keptFeet) == metres) return keptFeet;
  return static_cast<float>(static_cast<double>(metres) * kFeetPerMetre);
}

}  // namespace zelk::model
