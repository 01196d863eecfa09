#pragma once

#include "model/analysis_results.h"
#include "model/project_record.h"

namespace zelk::engine {

// The eight profile boxes read as plain numbers, in the units shown, before the shift.
struct ProfileBoxes {
  double InletSta = 0, InletElev = 0;
  double UpperSta = 0, UpperElev = 0;
  double LowerSta = 0, LowerElev = 0;
  double OutletSta = 0, OutletElev = 0;
};

// Works out the section slopes shown by the reports and the profile plot, each rounded to
// four decimals: the outlet slope, then either the steep and inlet slopes or (UpperSta 0, a
// single broken-back culvert) the slope from the inlet to the lower break; the inlet slope
// of a single broken-back culvert is left as it was. Throws text::RunTimeError on a
// division by zero, leaving the slopes set before it.
void calSlope(const ProfileBoxes& boxes, model::AnalysisResults& results);

// Lengths and bed slopes of the three sections from the shifted stations and the
// elevations. Throws text::RunTimeError when a section used in a slope has zero length.
void computeSectionSlopes(const model::ProjectRecord& record, model::AnalysisResults& results);

// The steepest slope a section may have (about 55 degrees).
inline constexpr float kSlopeLimit = 1.42f;

// True when a bed slope is steeper than the limit (a slope equal to it passes).
inline bool isTooSteep(float slope) { return slope > kSlopeLimit; }

}  // namespace zelk::engine
