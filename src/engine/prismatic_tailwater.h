#pragma once

#include "model/project_record.h"

namespace zelk::engine {

struct PrismaticTailwater {
  float DTW = 0;     // ft, normal depth in the channel
  float VTW = 0;     // ft/s, channel velocity at that depth
  float TWElev = 0;  // ft, DTW + OutletElev
};

// Normal depth of the total discharge q (cfs) in the record's prismatic downstream channel
// (rectangle, trapezoid, triangle or circle), by the fixed-step walk of 0.01 ft from 15 ft
// (half the diameter for a circle) until the flow is within 0.01 cfs or 1501 steps are made.
// Throws text::RunTimeError "Invalid procedure call or argument" for a channel slope of 0 or
// less, and on arithmetic that cannot be evaluated (a zero roughness, a zero flow area).
PrismaticTailwater prismaticTailwater(const model::ProjectRecord& record, float q);

namespace detail {
// The same walk taken step by step, the reference of the fast search.
PrismaticTailwater plainPrismaticTailwater(const model::ProjectRecord& record, float q);
}  // namespace detail

}  // namespace zelk::engine
