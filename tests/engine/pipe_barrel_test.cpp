#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "culvert_fixture.h"
#include "engine/barrel_analysis.h"
#include "engine/outlet_profile.h"
#include "engine/section_geometry.h"

namespace zelk::engine {
namespace {

using test::analyse;
using test::analyseBarrelOnly;
using test::Invert;
using test::kSteepDrop;
using test::pipeCulvert;

// The nearly flat culvert of the box tests: inlet section 20 ft at 0.005, steep section
// 40 ft at 0.01, outlet section 100 ft at 0.005.
constexpr Invert kFlat{0, 100, 20, 99.9f, 60, 99.5f, 160, 99};

// Segment geometry at depth y of a pipe of diameter D, evaluated independently.
struct Segment {
  double area, radius;
};
Segment segmentAt(double depth, double diameter) {
  const double b = 2.0 * depth / diameter - 1.0;
  const double angle = 2.0 * std::atan(b / std::sqrt(1.0 - b * b)) + 3.14159;
  return {diameter * diameter * (angle - std::sin(angle)) / 8.0,
          diameter / 4.0 * (1.0 - std::sin(angle) / angle)};
}

struct PipeCase {
  const char* name;
  Invert invert;
  float q;
  float tailwater;
  bool singleBrokenBack;
  BarrelCase expected;
};

class PipeCaseChoice : public ::testing::TestWithParam<PipeCase> {};

TEST_P(PipeCaseChoice, FollowsTheTailwaterLevel) {
  const PipeCase& c = GetParam();
  model::ProjectRecord record = pipeCulvert(4, c.invert, c.tailwater);
  if (c.singleBrokenBack) record = test::singleBrokenBack(record);
  const auto barrel = analyseBarrelOnly(record, c.q);
  EXPECT_EQ(barrelCaseOf(barrel->record, barrel->res()), c.expected);
}

// A 4 ft pipe at 60 cfs has critical depth sqrt(60 / sqrt(32.2 x 4)) = 2.2993 ft; at
// 40 cfs 1.8774 ft.
INSTANTIATE_TEST_SUITE_P(
    Tailwater, PipeCaseChoice,
    ::testing::Values(PipeCase{"L0", kSteepDrop, 60, 79.5f, true, BarrelCase::L0},
                      PipeCase{"L2", kSteepDrop, 60, 79.5f, false, BarrelCase::L2},
                      PipeCase{"H0", kSteepDrop, 60, 102.0f, false, BarrelCase::H0},
                      PipeCase{"H1", kSteepDrop, 60, 105.0f, false, BarrelCase::H1},
                      PipeCase{"H2", kFlat, 40, 103.2f, false, BarrelCase::H2},
                      PipeCase{"H3", kFlat, 40, 102.5f, false, BarrelCase::H3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PipeBarrel, FullBarrelUsesTheSegmentJustBelowTheCrown) {
  const auto barrel = analyseBarrelOnly(pipeCulvert(4, kSteepDrop, 105), 60);
  const model::AnalysisResults& res = barrel->res();
  // V and R at D - 0.001, which lie just below the full-pipe values pi D^2 / 4 and D / 4.
  const Segment nearlyFull = segmentAt(static_cast<float>(4.0 - 0.001), 4.0);
  EXPECT_LT(nearlyFull.area, 3.14159 * 4.0);
  EXPECT_NEAR(nearlyFull.area, 3.14159 * 4.0, 0.01);
  // The radius just below the crown lies slightly above D / 4 (the wetted perimeter closes).
  EXPECT_NEAR(nearlyFull.radius, 1.0, 0.02);
  const auto bend = [](double a, double b) {
    const double angle = std::fabs(std::tan(a) - std::tan(b)) * 57.3;
    return angle * 0.0139 - angle * 0.00008;
  };
  const double velocity = 60.0 / nearlyFull.area;
  const double loss =
      (29.0 * 0.012 * 0.012 * 160.0 / std::pow(nearlyFull.radius, 1.333) + 0.5 + 1.0 +
       bend(res.SteepSlope, res.InletSlope) + bend(res.SteepSlope, res.OutletSlope)) *
      velocity * velocity / 64.4;
  // The pipe keeps its head-loss sum as a single.
  EXPECT_NEAR(res.ELEVBC, 26.0 + static_cast<float>(loss) + 79.0, 1e-4);
  ASSERT_EQ(res.NYW, 4);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(res.YDEPTH[i], 4.0f);
  EXPECT_EQ(res.IUPPER, 2.0f);
  EXPECT_EQ(res.ILOWER, 3.0f);
}

TEST(PipeBarrel, CriticalDepthAtTheDiameterStepsBelowTheCrown) {
  // A 2 ft pipe at 40 cfs is full at critical depth (sqrt(40 / 8.025) = 2.23 > 2).
  const auto barrel = analyseBarrelOnly(pipeCulvert(2, kSteepDrop, 79.5f), 40);
  const model::AnalysisResults& res = barrel->res();
  ASSERT_EQ(barrelCaseOf(barrel->record, res), BarrelCase::L2);
  ASSERT_EQ(res.DCRIT, 2.0f);
  // The first point (the upper break, last after the reversal) keeps depth D; every
  // stepped point lies at or below D - 0.001.
  EXPECT_EQ(res.YDEPTH[res.NYW], 2.0f);
  EXPECT_EQ(res.XDIST[res.NYW], 20.0f);
  for (int i = 1; i < res.NYW; ++i) EXPECT_LE(res.YDEPTH[i], static_cast<float>(2.0 - 0.001));
  EXPECT_EQ(res.DINLET, static_cast<float>(2.0 - 0.001));
  EXPECT_EQ(res.DUPPER, 2.0f);
}

TEST(PipeBarrel, TailwaterMeetsTheCrownInEachSection) {
  // (103.2 - 99 - 4) / 0.005 = 40 ft upstream of the outlet; 100 + (103.7 - 99.5 - 4) /
  // 0.01 = 120 ft; 140 + (103.95 - 99.9 - 4) / 0.005 = 150 ft.
  const struct {
    float tailwater;
    float crownStation;
  } cases[] = {{103.2f, 120.0006f}, {103.7f, 40.0f}, {103.95f, 10.0f}};
  for (const auto& c : cases) {
    const auto barrel = analyseBarrelOnly(pipeCulvert(4, kFlat, c.tailwater), 40);
    const model::AnalysisResults& res = barrel->res();
    ASSERT_EQ(barrelCaseOf(barrel->record, res), BarrelCase::H2) << c.tailwater;
    bool foundMeeting = false;
    for (int i = 1; i <= res.NYW; ++i) {
      if (std::fabs(res.XDIST[i] - c.crownStation) < 0.001f) foundMeeting = true;
      if (res.XDIST[i] > c.crownStation + 0.001f) {
        EXPECT_EQ(res.YDEPTH[i], 4.0f);
      }
      // Stepped points upstream of the meeting point stay below the crown margin.
      if (res.XDIST[i] < c.crownStation - 0.001f) {
        EXPECT_LE(res.YDEPTH[i], static_cast<float>(4.0 - 0.001));
      }
    }
    EXPECT_TRUE(foundMeeting) << c.tailwater;
    EXPECT_EQ(res.XDIST[static_cast<int>(res.ILOWER)], 60.0f);
    EXPECT_EQ(res.XDIST[static_cast<int>(res.IUPPER)], 20.0f);
    EXPECT_EQ(res.DUPPER, 4.0f);
  }
}

TEST(PipeBarrel, FreeSurfaceFromTheOutletEndsEachRunAtItsSectionEnd) {
  const auto barrel = analyseBarrelOnly(pipeCulvert(4, kFlat, 102.5f), 40);
  const model::AnalysisResults& res = barrel->res();
  const int upper = static_cast<int>(res.IUPPER);
  const int lower = static_cast<int>(res.ILOWER);
  EXPECT_LT(1, upper);
  EXPECT_LT(upper, lower);
  EXPECT_LT(lower, res.NYW);
  EXPECT_EQ(res.XDIST[upper], 20.0f);
  EXPECT_EQ(res.XDIST[lower], 60.0f);
  EXPECT_EQ(res.XDIST[res.NYW], 160.0f);
  EXPECT_EQ(res.YDEPTH[res.NYW], 3.5f);
}

TEST(PipeProfile, CaseOneAtCriticalDiameterStartsJustBelowTheCrown) {
  const auto analysed = analyse(pipeCulvert(2, kSteepDrop, 101.8f), 40);
  const model::AnalysisResults& res = analysed->res();
  EXPECT_EQ(res.ProfileCase, 1);
  EXPECT_EQ(res.YDEPTH[1], static_cast<float>(2.0 - 0.001));
  EXPECT_EQ(res.XDIST[res.NYW], 160.0f);
  for (int i = 1; i <= res.NYW; ++i) EXPECT_LE(res.YDEPTH[i], 2.0f);
  // The outlet flows full: full-pipe area and the pipe's Froude number 0.176 q / (D^2 sqrt D).
  EXPECT_EQ(res.DOUT, 2.0f);
  EXPECT_FLOAT_EQ(res.VOUT, static_cast<float>(40.0 / (3.14159 * 4.0 / 4.0)));
  EXPECT_FLOAT_EQ(res.OUTFROUDE, static_cast<float>(0.176 * 40.0 / (4.0 * std::sqrt(2.0))));
}

TEST(PipeProfile, CaseTwoSupercriticalToTheOutlet) {
  const auto analysed = analyse(pipeCulvert(4, kSteepDrop, 79.5f), 60);
  const model::AnalysisResults& res = analysed->res();
  EXPECT_EQ(res.ProfileCase, 2);
  EXPECT_EQ(res.JUMP, "NO");
  EXPECT_EQ(res.DOUT, res.YDEPTH[res.NYW]);
  const Segment outlet = segmentAt(res.DOUT, 4.0);
  EXPECT_NEAR(res.VOUT, 60.0 / outlet.area, 1e-3);
  EXPECT_NEAR(res.OUTFROUDE, 0.176 * 60.0 / (res.DOUT * res.DOUT * 2.0), 1e-4);
  // The profile steps 0.005 ft at a time in a pipe.
  EXPECT_NEAR(res.YDEPTH[res.NYW] - res.YDEPTH[res.NYW - 1], 0.005, 1e-5);
}

TEST(PipeProfile, CaseThreeFullOutlet) {
  const auto analysed = analyse(pipeCulvert(4, kSteepDrop, 105), 60);
  const model::AnalysisResults& res = analysed->res();
  EXPECT_EQ(res.ProfileCase, 3);
  EXPECT_EQ(res.DOUT, 4.0f);
  // Depths at the crown become D - 0.001 for their velocities.
  EXPECT_EQ(res.DINLET, static_cast<float>(4.0 - 0.001));
  EXPECT_EQ(res.DUPPER, static_cast<float>(4.0 - 0.001));
  EXPECT_EQ(res.DLOWER, static_cast<float>(4.0 - 0.001));
  EXPECT_NEAR(res.VINLET, 60.0 / segmentAt(static_cast<float>(4.0 - 0.001), 4.0).area, 1e-3);
}

TEST(PipeProfile, FreeJumpLengthIsSixSequentDepths) {
  const auto analysed =
      analyse(pipeCulvert(4, Invert{0, 100, 20, 99.9f, 60, 97.9f, 260, 97.7f}, 97.6f), 40);
  const model::AnalysisResults& res = analysed->res();
  ASSERT_EQ(res.JUMP, "YES");
  int start = 0;
  for (int i = 1; i <= res.NYW; ++i) {
    if (res.XDIST[i] == res.STAJUMP) start = i;
  }
  ASSERT_GT(start, 0);
  // Sequent depth DCRIT^2 / y1 and length 6 x sequent depth.
  const double sequent = double(res.DCRIT) * res.DCRIT / res.YDEPTH[start];
  EXPECT_NEAR(res.LENJUMP, 6.0 * static_cast<float>(sequent), 1e-4);
  EXPECT_NEAR(res.YDEPTH[start + 1], sequent, 1e-5);
  EXPECT_NEAR(res.XDIST[start + 1], res.STAJUMP + res.LENJUMP, 1e-4);
  EXPECT_EQ(res.DOUT, res.DCRIT);
}

}  // namespace
}  // namespace zelk::engine
