#include "engine/section_geometry.h"

#include <cmath>
#include <limits>

#include "engine/checked_math.h"
#include "engine/elementary_functions.h"
#include "engine/float_walk.h"
#include "engine/search_method.h"
#include "model/codes.h"

namespace zelk::engine {

using detail::divide;
using detail::power;
using detail::single;
using detail::squareRoot;

using detail::kGravity;
using detail::kManning;
using detail::kTwiceGravity;

namespace {
constexpr double kPi = 3.14159;
}  // namespace

SegmentGeometry circularSegment(double b, float diameter) {
  const double angle = 2.0 * elementary::atan(divide(b, squareRoot(1.0 - b * b))) + kPi;
  const double sinAngle = elementary::sin(angle);
  SegmentGeometry segment;
  segment.area = double(diameter) * diameter * (angle - sinAngle) * 0.125;
  segment.hydraulicRadius = diameter * (1.0 - divide(sinAngle, angle)) * 0.25;
  return segment;
}

double BarrelSection::area(float depth) const {
  // A box's area alone, without the radius that could fail to divide.
  if (isPipe()) return geometry(depth).area;
  return double(depth) * span;
}

double BarrelSection::hydraulicRadius(float depth) const { return geometry(depth).hydraulicRadius; }

BarrelSection::Geometry BarrelSection::pipeGeometry(float depth) const {
  const float y = belowCrown(depth, rise);
  const SegmentGeometry segment = circularSegment(divide(2.0 * y, rise) - 1.0, rise);
  return {segment.area, segment.hydraulicRadius};
}

BarrelSection barrelSectionOf(const model::ProjectRecord& record) {
  if (record.CulvertShape == model::code::kCircularPipe) {
    return {BarrelShape::Pipe, record.Diameter, record.Diameter};
  }
  return {BarrelShape::Box, record.Span, record.Rise};
}

double minorLoss(double coefficient, double velocity) {
  return coefficient * velocity * velocity / kTwiceGravity;
}

float criticalDepth(const BarrelSection& section, float q) {
  double depth;
  if (section.isPipe()) {
    depth = squareRoot(divide(q, squareRoot(double(section.rise) * kGravity)));
  } else {
    const double unitDischarge = divide(q, section.span);
    depth = power(unitDischarge * unitDischarge / kGravity, 0.3333);
  }
  const float critical = single(depth);
  return critical > section.rise ? section.rise : critical;
}

namespace {

// Manning discharge of one barrel at depth y; a pipe's segment is given by b.
double manningDischarge(const BarrelSection& section, double segmentB, float depth, float n,
                        double slopeRoot) {
  if (section.isPipe()) {
    const SegmentGeometry segment = circularSegment(segmentB, section.rise);
    return divide(kManning, n) * segment.area * power(segment.hydraulicRadius, 0.667) * slopeRoot;
  }
  return divide(kManning, n) * power(double(depth) * section.span, 1.667) *
         power(2.0 * depth + section.span, -0.667) * slopeRoot;
}

}  // namespace

namespace detail {

float plainNormalDepth(const BarrelSection& section, float q, float n, float slope, int stepLimit) {
  const float height = section.rise;
  const double slopeRoot = power(slope, 0.5);
  float depth = static_cast<float>(height / 2.0);
  double segmentB = section.isPipe() ? divide(2.0 * depth, height) - 1.0 : 0.0;
  double discharge = manningDischarge(section, segmentB, depth, n, slopeRoot);
  int counter = 1;
  while (std::fabs(q - discharge) > 0.01) {
    if (static_cast<float>(discharge) >= q) {
      depth = static_cast<float>(depth - 0.01);
    } else {
      depth = static_cast<float>(depth + 0.01);
    }
    bool keepSegment = false;
    if (section.isPipe()) {
      if (depth > height) {
        // Above the crown the walk keeps the area and radius of its previous step.
        depth = height;
        keepSegment = true;
      } else {
        segmentB = divide(2.0 * depth, height) - 1.0;
        if (segmentB >= 1.0) {
          segmentB = 0.9999;
          counter = 350;
        }
      }
    }
    ++counter;
    if (!keepSegment) discharge = manningDischarge(section, segmentB, depth, n, slopeRoot);
    if (counter > stepLimit) break;
  }
  return depth > height ? height : depth;
}

}  // namespace detail

namespace {

// The pipe's walk from `point` on, as the plain walk goes: held at the crown above it, ended
// early when the segment reaches the crown. While neither happens, the discharge depends on
// the depth alone, and an alternation is recognised once it repeats.
float finishPipeWalk(const BarrelSection& section, float q, float n, double slopeRoot,
                     detail::WalkPoint point, int stepLimit) {
  const float height = section.rise;
  float depth = point.value;
  double discharge = point.flow;
  double segmentB = divide(2.0 * depth, height) - 1.0;
  int counter = static_cast<int>(point.steps) + 1;
  detail::WalkMemory memory(depth, counter);
  bool remembers = true;
  while (std::fabs(q - discharge) > 0.01) {
    if (static_cast<float>(discharge) >= q) {
      depth = static_cast<float>(depth - 0.01);
    } else {
      depth = static_cast<float>(depth + 0.01);
    }
    bool keepSegment = false;
    if (depth > height) {
      depth = height;
      keepSegment = true;
      remembers = false;
    } else {
      segmentB = divide(2.0 * depth, height) - 1.0;
      if (segmentB >= 1.0) {
        segmentB = 0.9999;
        counter = 350;
        remembers = false;
      }
    }
    ++counter;
    if (remembers) {
      const std::int64_t earlier = memory.stepOf(depth);
      if (earlier >= 0) return memory.valueAtLastStep(earlier, counter, stepLimit + 1);
    }
    if (!keepSegment) discharge = manningDischarge(section, segmentB, depth, n, slopeRoot);
    if (counter > stepLimit) break;
    if (remembers) memory.remember(depth, counter);
  }
  return depth;
}

// Whether the search can leap: the box's Manning discharge rises with depth at every positive
// depth, the pipe's from a twentieth of the diameter to nine tenths of it (it peaks at about
// 0.94 D), given a positive roughness.
bool canLeap(const BarrelSection& section, float q, float n) {
  return n > 0.0f && std::isfinite(n) && section.rise > 0.0f && std::isfinite(section.rise) &&
         (section.isPipe() || (section.span > 0.0f && std::isfinite(section.span))) &&
         std::isfinite(q);
}

}  // namespace

// The walk of the plain search, found in a few steps: from half the barrel height the walk
// keeps its direction while the discharge lies clearly on one side of q, and the last depth
// at which it does is found by bisection over the depths the walk would visit (for a pipe
// only where its discharge rises with depth). The walk goes on from there as before, up to
// the alternation in which it ends.
float normalDepth(const BarrelSection& section, float q, float n, float slope, int stepLimit) {
  if (detail::searchMethod() == detail::SearchMethod::Plain || stepLimit < 1 ||
      !canLeap(section, q, n)) {
    return detail::plainNormalDepth(section, q, n, slope, stepLimit);
  }
  const float height = section.rise;
  const bool isPipe = section.isPipe();
  const double slopeRoot = power(slope, 0.5);
  const auto dischargeAt = [&](float depth) {
    const double segmentB = isPipe ? divide(2.0 * depth, height) - 1.0 : 0.0;
    return manningDischarge(section, segmentB, depth, n, slopeRoot);
  };
  detail::WalkPoint point{static_cast<float>(height / 2.0), 0.0, 0};
  point.flow = dischargeAt(point.value);
  if (std::fabs(q - point.flow) > 0.01) {
    const double low = isPipe ? 0.05 * height : 0.001;
    const double high = isPipe ? 0.9 * height : std::numeric_limits<double>::infinity();
    detail::leapTowards(point, q, stepLimit, low, high, dischargeAt);
    if (point.steps < stepLimit) {
      point.value = isPipe ? finishPipeWalk(section, q, n, slopeRoot, point, stepLimit)
                           : detail::finishDepthWalk(point, stepLimit, q, dischargeAt);
    }
  }
  return point.value > height ? height : point.value;
}

}  // namespace zelk::engine
