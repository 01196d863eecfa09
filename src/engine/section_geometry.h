#pragma once

#include "engine/checked_math.h"
#include "model/project_record.h"

namespace zelk::engine {

// The barrel section functions of the engine, in feet and cfs per barrel.

namespace detail {
inline constexpr double kGravity = 32.2;  // ft/s^2
inline constexpr double kTwiceGravity = 64.4;
inline constexpr double kManning = 1.49;  // the constant of Manning's formula in feet
}  // namespace detail

enum class BarrelShape { Box, Pipe };

// One barrel: a box of width `span` and height `rise`, or a pipe of diameter `rise`.
struct BarrelSection {
  BarrelShape shape = BarrelShape::Box;
  float span = 0;  // ft, box width (the diameter for a pipe)
  float rise = 0;  // ft, box height or pipe diameter

  bool isPipe() const { return shape == BarrelShape::Pipe; }

  // Flow area at depth y (ft^2). A pipe depth at or above the crown is evaluated at
  // D - 0.001.
  double area(float depth) const;
  // Hydraulic radius at depth y (ft); the top of a box is never wetted.
  double hydraulicRadius(float depth) const;
  // Both at once, as area() and hydraulicRadius() give them.
  struct Geometry {
    double area;
    double hydraulicRadius;
  };
  Geometry geometry(float depth) const {
    return isPipe() ? pipeGeometry(depth) : boxGeometry(depth);
  }
  // The same for a section known to be a box, or a pipe.
  Geometry boxGeometry(float depth) const {
    return {double(depth) * span, detail::divide(double(depth) * span, 2.0 * depth + span)};
  }
  Geometry pipeGeometry(float depth) const;
};

// The barrel section of a record: a pipe of `Diameter` or a box of `Span` by `Rise`.
BarrelSection barrelSectionOf(const model::ProjectRecord& record);

// Area and hydraulic radius of a circular segment whose depth gives b = 2y/D - 1.
struct SegmentGeometry {
  double area = 0;
  double hydraulicRadius = 0;
};
SegmentGeometry circularSegment(double b, float diameter);

// A pipe depth at or above the crown replaced by D - 0.001.
inline float belowCrown(float depth, float diameter) {
  return depth >= diameter ? static_cast<float>(diameter - 0.001) : depth;
}

// F^2 = (V / sqrt(32.2 y))^2, with the depth itself for both shapes.
inline double froudeSquared(double velocity, double depth) {
  const double froude = detail::divide(velocity, detail::squareRoot(detail::kGravity * depth));
  return froude * froude;
}
// Sf = (n V / (R^0.667 x 1.49))^2.
inline double frictionSlope(double n, double velocity, double hydraulicRadius) {
  const double ratio =
      detail::divide(n * velocity, detail::power(hydraulicRadius, 0.667) * detail::kManning);
  return ratio * ratio;
}
// Length of one direct step of nominal depth change `depthStep`:
// |(1 - (F1^2 + F2^2)/2) x depthStep / (S - (Sf1 + Sf2)/2)|.
inline double stepLength(double froudeSquaredStart, double froudeSquaredEnd,
                         double frictionSlopeStart, double frictionSlopeEnd, double bedSlope,
                         double depthStep = 0.01) {
  const double meanFroudeSquared = (froudeSquaredStart + froudeSquaredEnd) / 2.0;
  const double meanFrictionSlope = (frictionSlopeStart + frictionSlopeEnd) / 2.0;
  return std::fabs(
      detail::divide((1.0 - meanFroudeSquared) * depthStep, bedSlope - meanFrictionSlope));
}
// hf = (29 n^2 L / R^1.333) x V^2 / 64.4.
inline double frictionLoss(double n, double velocity, double hydraulicRadius, double length) {
  return detail::divide(29.0 * n * n * length, detail::power(hydraulicRadius, 1.333)) * velocity *
         velocity / detail::kTwiceGravity;
}
// K x V^2 / 64.4.
double minorLoss(double coefficient, double velocity);

// Critical depth of one barrel for q cfs, limited to the barrel height (ft).
float criticalDepth(const BarrelSection& section, float q);

// Manning normal depth of one barrel by the fixed-step walk from half the barrel height:
// steps of 0.01 ft until the discharge is within 0.01 cfs or the walk has made
// `stepLimit` evaluations; the result is limited to the barrel height. Throws on a
// negative slope or a zero roughness.
float normalDepth(const BarrelSection& section, float q, float n, float slope, int stepLimit);

namespace detail {
// The same walk taken step by step, the reference of the fast search.
float plainNormalDepth(const BarrelSection& section, float q, float n, float slope, int stepLimit);
}  // namespace detail

}  // namespace zelk::engine
