/*
 * Checks the hydraulic section functions against hand-worked numbers, limiting cases and
 * independently written Manning formulas. The first tests cover critical depth, step length, pipe
 * area and normal depth of a barrel; the rest cover the tailwater depth of a prismatic channel,
 * with records built by channel(). Depths found by walking in steps are compared within about one
 * step, while capped or equivalent cases are compared exactly. Inputs without a solution must
 * raise RunTimeError.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/prismatic_tailwater.h"
#include "engine/section_geometry.h"
#include "text/run_time_error.h"

namespace zelk::engine {
namespace {

TEST(CriticalDepth, IsCappedAtTheBarrelHeight) {
  const BarrelSection box{BarrelShape::Box, 4.0f, 3.0f};
  // ((q/B)^2 / 32.2)^0.3333 for q = 40: (100 / 32.2)^0.3333 = exp(0.3333 ln 3.10559) = 1.45892.
  EXPECT_NEAR(criticalDepth(box, 40.0f), 1.45892, 1e-5);
  // Uncapped, the formula gives (10000 / 32.2)^0.3333, about 6.8 ft, so the 3 ft rise is returned.
  EXPECT_EQ(criticalDepth(box, 400.0f), 3.0f);

  const BarrelSection pipe{BarrelShape::Pipe, 2.0f, 2.0f};
  // sqrt(q / sqrt(32.2 D)) for q = 8: sqrt(8 / 8.0250) = 0.99844 ft.
  EXPECT_NEAR(criticalDepth(pipe, 8.0f), 0.99844, 1e-5);
  // Uncapped, this would be sqrt(80 / 8.025), about 3.16 ft, in a 2 ft pipe.
  EXPECT_EQ(criticalDepth(pipe, 80.0f), 2.0f);
}

TEST(SectionFunctions, StepLengthIsZeroForCriticalFlowAtBothEnds) {
  // The first two arguments average 1, so the factor (1 - 1) makes the length zero while the
  // denominator is not zero.
  EXPECT_EQ(stepLength(1.0, 1.0, 0.01, 0.02, 0.3), 0.0);
  // |(1 - 0.5) x 0.01 / (0.01 - 0.02)| = 0.5
  EXPECT_DOUBLE_EQ(stepLength(0.25, 0.75, 0.015, 0.025, 0.01), 0.5);
  // Here the third and fourth arguments average 0.01, the same as the last, so the denominator is
  // zero with a numerator that is not.
  EXPECT_THROW(stepLength(0.5, 0.5, 0.01, 0.01, 0.01), text::RunTimeError);
}

TEST(SectionFunctions, PipeAtTheCrownIsEvaluatedJustBelowIt) {
  const BarrelSection pipe{BarrelShape::Pipe, 3.0f, 3.0f};
  const double fullArea = 3.14159 * 9.0 / 4.0;
  // The cast matters: both calls must receive the same float depth for the areas to be equal bit
  // for bit.
  EXPECT_EQ(pipe.area(3.0f), pipe.area(static_cast<float>(3.0 - 0.001)));
  EXPECT_LT(pipe.area(3.0f), fullArea);
  EXPECT_NEAR(pipe.area(3.0f), fullArea, 0.01);
  EXPECT_LT(pipe.hydraulicRadius(3.0f), 0.75 + 0.01);
  // At half depth the segment angle is pi, so the area is 9 x 3.14159 / 8 = 3.534, half of the
  // full circle.
  EXPECT_NEAR(pipe.area(1.5f), fullArea / 2.0, 1e-4);
  // A dry pipe cannot be evaluated.
  EXPECT_THROW(pipe.area(0.0f), text::RunTimeError);
}

TEST(NormalDepth, BoxWalkSettlesOnTheManningDepth) {
  const BarrelSection box{BarrelShape::Box, 6.0f, 4.0f};
  const float depth = normalDepth(box, 100.0f, 0.012f, 0.01f, 600);
  // Independent check: the Manning discharge at the found depth is within a 0.01 ft step.
  auto manning = [](double y) {
    // The exponents are 5/3 on the area and -2/3 on the wetted perimeter, rounded; the final 0.1
    // is the square root of the 0.01 slope.
    return 1.49 / 0.012 * std::pow(6.0 * y, 1.667) * std::pow(2 * y + 6.0, -0.667) * 0.1;
  };
  // Discharge grows with depth here, so these two checks bracket the exact depth. The extra 0.001
  // leaves room for rounding.
  EXPECT_LE(manning(depth - 0.011), 100.0);
  EXPECT_GE(manning(depth + 0.011), 100.0);
}

TEST(NormalDepth, PipeTooSmallEndsAtItsDiameter) {
  const BarrelSection pipe{BarrelShape::Pipe, 2.0f, 2.0f};
  EXPECT_EQ(normalDepth(pipe, 500.0f, 0.012f, 0.01f, 350), 2.0f);
}

TEST(NormalDepth, NegativeSlopeFails) {
  const BarrelSection box{BarrelShape::Box, 6.0f, 4.0f};
  EXPECT_THROW(normalDepth(box, 100.0f, 0.012f, -0.01f, 500), text::RunTimeError);
}

// Slope, roughness and outlet elevation are the same for every channel. The diameter is not set,
// so a circle has to add its own.
model::ProjectRecord channel(float shape, float bottom, float left, float right) {
  model::ProjectRecord record;
  record.TWType = model::code::kPrismaticChannel;
  record.TWShape = shape;
  record.TWBottom = bottom;
  record.TWLeftSide = left;
  record.TWRightSide = right;
  record.TWSlope = 0.002f;
  record.TWRough = 0.035f;
  record.OutletElev = 50.0f;
  return record;
}

TEST(PrismaticTailwater, TrapezoidWithVerticalSidesIsTheRectangle) {
  const PrismaticTailwater trapezoid =
      prismaticTailwater(channel(model::code::kTrapezoid, 12, 0, 0), 150.0f);
  // The side slopes of 3 must have no effect on a rectangle.
  const PrismaticTailwater rectangle =
      prismaticTailwater(channel(model::code::kRectangle, 12, 3, 3), 150.0f);
  EXPECT_EQ(trapezoid.DTW, rectangle.DTW);
  EXPECT_EQ(trapezoid.VTW, rectangle.VTW);
  EXPECT_EQ(rectangle.TWElev, static_cast<float>(50.0 + rectangle.DTW));
}

TEST(PrismaticTailwater, WalkEndsWithinOneStepOfTheNormalDepth) {
  // A wide rectangle with a shallow normal depth, reached by walking down from 15 ft.
  const model::ProjectRecord wide = channel(model::code::kRectangle, 40, 0, 0);
  const PrismaticTailwater tailwater = prismaticTailwater(wide, 60.0f);
  auto flow = [](double y) {
    return 1.49 / 0.035 * std::pow(40.0 * y, 1.667) * std::pow(2 * y + 40.0, -0.667) *
           std::sqrt(0.002);
  };
  double low = 0.0, high = 15.0;  // bisection for the exact Manning depth
  // The conditional picks which bound to move: low rises while the flow is too small, otherwise
  // high drops. A hundred halvings of 15 ft exhaust the precision of a double.
  for (int i = 0; i < 100; ++i) (flow((low + high) / 2) < 60.0 ? low : high) = (low + high) / 2;
  EXPECT_NEAR(tailwater.DTW, low, 0.0101);
  EXPECT_NEAR(tailwater.VTW, 60.0 / (40.0 * tailwater.DTW), 1e-4);
}

TEST(PrismaticTailwater, TriangleIgnoresTheBottomWidth) {
  EXPECT_EQ(prismaticTailwater(channel(model::code::kTriangle, 0, 2, 3), 40.0f).DTW,
            prismaticTailwater(channel(model::code::kTriangle, 25, 2, 3), 40.0f).DTW);
}

TEST(PrismaticTailwater, CircleNeverExceedsItsDiameter) {
  model::ProjectRecord circle = channel(model::code::kCircle, 0, 0, 0);
  circle.TWDiameter = 3.0f;
  const PrismaticTailwater overloaded = prismaticTailwater(circle, 500.0f);
  EXPECT_LE(overloaded.DTW, 3.0f);
  // Half full, this circle carries about 1.49 / 0.035 x 3.534 x 0.75^(2/3) x sqrt(0.002) = 5.55
  // cfs, so 5 cfs must stay below 1.5 ft.
  const PrismaticTailwater partFull = prismaticTailwater(circle, 5.0f);
  EXPECT_GT(partFull.DTW, 0.0f);
  EXPECT_LT(partFull.DTW, 1.5f);
}

TEST(PrismaticTailwater, LevelOrAdverseChannelStopsTheRun) {
  model::ProjectRecord level = channel(model::code::kRectangle, 12, 0, 0);
  level.TWSlope = 0.0f;
  EXPECT_THROW(prismaticTailwater(level, 100.0f), text::RunTimeError);
  level.TWSlope = -0.001f;
  EXPECT_THROW(prismaticTailwater(level, 100.0f), text::RunTimeError);
}

}  // namespace
}  // namespace zelk::engine
