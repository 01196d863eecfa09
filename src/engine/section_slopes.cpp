/*
 * Turns stations and elevations into bed slopes as drop over run, so a bed that falls downstream
 * is positive. One path takes the unshifted box values and rounds for display; the other takes the
 * record and also keeps the section lengths, in single precision. In both, an upper station of
 * zero means no separate inlet section.
 */
#include "engine/section_slopes.h"

#include <string>

#include "engine/checked_math.h"
#include "text/number_parse.h"
#include "text/picture_format.h"

namespace zelk::engine {

using detail::divide;
using detail::single;

namespace {

// A shown slope is formatted with four decimals and read back, so that it is exactly the
// number the reports print.
double roundedSlope(double slope) {
  const std::string shown = text::formatPicture(slope, "0.0000");
  return text::toDouble(shown);
}

}  // namespace

void calSlope(const ProfileBoxes& boxes, model::AnalysisResults& results) {
  // A bed falling from 102 to 100 over a run of 50 gives -(-2 / 50), shown as 0.0400.
  results.ShownSlopeOutlet =
      roundedSlope(-divide(boxes.OutletElev - boxes.LowerElev, boxes.OutletSta - boxes.LowerSta));
  if (boxes.UpperSta != 0.0) {
    results.ShownSlopeSteep =
        roundedSlope(-divide(boxes.LowerElev - boxes.UpperElev, boxes.LowerSta - boxes.UpperSta));
    results.ShownSlopeInlet =
        roundedSlope(-divide(boxes.UpperElev - boxes.InletElev, boxes.UpperSta - boxes.InletSta));
  } else {
    results.ShownSlopeSteep =
        roundedSlope(-divide(boxes.LowerElev - boxes.InletElev, boxes.LowerSta - boxes.InletSta));
  }
}

void computeSectionSlopes(const model::ProjectRecord& record, model::AnalysisResults& results) {
  if (record.UpperSta != 0.0f) {
    // The shifted stations start at 0 at the inlet, so UpperSta is itself the inlet length.
    results.InletLen = single(double(record.UpperSta) - 0.0);
    results.SteepLen = single(double(record.LowerSta) - record.UpperSta);
    results.OutletLen = single(double(record.OutletSta) - record.LowerSta);
    results.InletSlope =
        single(divide(double(record.InletElev) - record.UpperElev, results.InletLen));
  } else {
    results.InletLen = 0;
    results.InletSlope = 0;
    results.SteepLen = single(double(record.LowerSta) - record.UpperSta);
    results.OutletLen = single(double(record.OutletSta) - record.LowerSta);
  }
  // The divisor is the stored length, already narrowed to single, so a run that rounds to zero
  // throws here with the lengths already set.
  results.SteepSlope =
      single(divide(double(record.UpperElev) - record.LowerElev, results.SteepLen));
  results.OutletSlope =
      single(divide(double(record.LowerElev) - record.OutletElev, results.OutletLen));
}

}  // namespace zelk::engine
