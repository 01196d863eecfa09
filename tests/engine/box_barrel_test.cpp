#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "culvert_fixture.h"
#include "engine/barrel_analysis.h"
#include "engine/outlet_profile.h"
#include "engine/section_geometry.h"
#include "engine/section_slopes.h"

namespace zelk::engine {
namespace {

using test::analyse;
using test::analyseBarrelOnly;
using test::boxCulvert;
using test::Invert;
using test::kSteepDrop;

// A 6 ft x 4 ft box carrying 100 cfs has a critical depth of
// ((100 / 6)^2 / 32.2)^0.3333 = 2.0508 ft.
constexpr float kQ = 100.0f;
constexpr double kCritical = 2.0508;

// A nearly flat culvert on which the tailwater can stand above the upper break's critical
// level and still meet the crown inside any of the three sections: inlet section 20 ft at
// 0.005, steep section 40 ft at 0.01, outlet section 100 ft at 0.005.
constexpr Invert kFlat{0, 100, 20, 99.9f, 60, 99.5f, 160, 99};

// A culvert whose mild outlet section lets a free jump form: inlet 20 ft at 0.005, steep
// 40 ft at 0.05, outlet 100 ft at 0.001.
constexpr Invert kMildOutlet{0, 100, 20, 99.9f, 60, 97.9f, 160, 97.8f};

struct CaseChoice {
  const char* name;
  Invert invert;
  float tailwater;
  bool singleBrokenBack;
  BarrelCase expected;
};

class BarrelCaseChoice : public ::testing::TestWithParam<CaseChoice> {};

TEST_P(BarrelCaseChoice, FollowsTheTailwaterLevel) {
  model::ProjectRecord record = boxCulvert(6, 4, GetParam().invert, GetParam().tailwater);
  if (GetParam().singleBrokenBack) record = test::singleBrokenBack(record);
  const auto barrel = analyseBarrelOnly(record, kQ);
  EXPECT_EQ(barrelCaseOf(barrel->record, barrel->res()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tailwater, BarrelCaseChoice,
    ::testing::Values(
        // Below the upper break's critical level 99.6 + 2.0508 = 101.65
        CaseChoice{"LowWithoutInletSection", kSteepDrop, 79.5f, true, BarrelCase::L0},
        CaseChoice{"LowCriticalAtUpperBreak", kSteepDrop, 79.5f, false, BarrelCase::L2},
        // Between the upper break's and the inlet's critical levels (101.65 to 102.05)
        CaseChoice{"BetweenCriticalLevels", kSteepDrop, 101.8f, false, BarrelCase::H0},
        // Above the inlet crown 104
        CaseChoice{"AboveInletCrown", kSteepDrop, 105.0f, false, BarrelCase::H1},
        // Above the outlet crown 103 (flat culvert)
        CaseChoice{"AboveOutletCrown", kFlat, 103.2f, false, BarrelCase::H2},
        CaseChoice{"AtOrBelowOutletCrown", kFlat, 102.5f, false, BarrelCase::H3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BarrelCaseChoice, TiesFallAsTheComparisonsSay) {
  const float critical = criticalDepth({BarrelShape::Box, 6, 4}, kQ);
  // Tailwater exactly at the upper break's critical level takes the high branch, and up to
  // the inlet's critical level inclusive no break control is computed.
  for (const float tailwater :
       {static_cast<float>(99.6f + double(critical)), static_cast<float>(100.0 + critical)}) {
    const auto barrel = analyseBarrelOnly(boxCulvert(6, 4, kSteepDrop, tailwater), kQ);
    EXPECT_EQ(barrelCaseOf(barrel->record, barrel->res()), BarrelCase::H0) << tailwater;
  }
  // Exactly at the outlet crown: still a free surface from the outlet.
  const auto atCrown = analyseBarrelOnly(boxCulvert(6, 4, kFlat, 103.0f), kQ);
  EXPECT_EQ(barrelCaseOf(atCrown->record, atCrown->res()), BarrelCase::H3);
}

TEST(BoxBarrel, LowTailwaterWithoutInletSectionHasNoBreakControl) {
  const auto barrel =
      analyseBarrelOnly(test::singleBrokenBack(boxCulvert(6, 4, kSteepDrop, 79.5f)), kQ);
  const model::AnalysisResults& res = barrel->res();
  EXPECT_EQ(res.ELEVBC, 0.0f);
  EXPECT_EQ(res.IUPPER, 1.0f);
  EXPECT_EQ(res.NSTART, 1);
  EXPECT_EQ(res.NYW, 1);
  EXPECT_GT(res.ELEVIC, 100.0f);
}

TEST(BoxBarrel, CriticalDepthAtTheUpperBreakStepsUpToTheInlet) {
  const auto barrel = analyseBarrelOnly(boxCulvert(6, 4, kSteepDrop, 79.5f), kQ);
  const model::AnalysisResults& res = barrel->res();
  ASSERT_NEAR(res.DCRIT, kCritical, 1e-4);
  // Point 1 is the inlet, the last point the upper break at critical depth.
  EXPECT_EQ(res.XDIST[1], 0.0f);
  EXPECT_EQ(res.XDIST[res.NYW], 20.0f);
  EXPECT_EQ(res.YDEPTH[res.NYW], res.DCRIT);
  EXPECT_EQ(res.NSTART, res.NYW);
  EXPECT_EQ(res.IUPPER, static_cast<float>(res.NYW));
  EXPECT_EQ(res.DUPPER, res.DCRIT);
  EXPECT_EQ(res.DINLET, res.YDEPTH[1]);
  // The depth rises by 0.01 ft per step going upstream (the crown is not reached here).
  EXPECT_NEAR(res.DINLET, res.DCRIT + 0.01 * (res.NYW - 1), 1e-4);
  for (int i = 1; i < res.NYW; ++i) EXPECT_GT(res.XDIST[i + 1], res.XDIST[i]);
  // The break control lies above the energy at critical depth: 99.6 + yc + Vc^2/2g.
  const double criticalVelocity = kQ / (6.0 * res.DCRIT);
  EXPECT_GT(res.ELEVBC, 99.6 + res.DCRIT + criticalVelocity * criticalVelocity / 64.4);
}

TEST(BoxBarrel, CriticalRunIsHeldAtTheCrown) {
  // 4 ft x 3 ft box at 110 cfs: critical depth 2.86 ft, reached the crown after 14 steps up
  // the 200 ft inlet section and held there.
  const Invert longInlet{0, 100, 200, 99, 240, 80, 340, 79};
  const auto barrel = analyseBarrelOnly(boxCulvert(4, 3, longInlet, 70), 110);
  const model::AnalysisResults& res = barrel->res();
  ASSERT_EQ(barrelCaseOf(barrel->record, res), BarrelCase::L2);
  EXPECT_EQ(res.DINLET, 3.0f);
  for (int i = 1; i <= res.NYW; ++i) EXPECT_LE(res.YDEPTH[i], 3.0f);
  EXPECT_EQ(res.YDEPTH[res.NYW - 14], 3.0f);
  EXPECT_LT(res.YDEPTH[res.NYW - 13], 3.0f);
  EXPECT_EQ(res.XDIST[1], 0.0f);
  EXPECT_EQ(res.XDIST[res.NYW], 200.0f);
}

TEST(BoxBarrel, DrownedInletSectionIsFullAtTheInlet) {
  // A rising inlet section (100 to 100.4 ft) under a tailwater of 104.2 ft, with the box at
  // critical depth 4 ft (300 cfs). The driver cannot reach this case (the normal depth of a
  // rising section fails), so the barrel analysis is called with the depths set by hand.
  model::ProjectRecord record =
      boxCulvert(6, 4, Invert{0, 100, 20, 100.4f, 60, 80, 160, 79}, 104.2f);
  shiftStations(record);
  auto results = std::make_unique<model::AnalysisResults>();
  computeSectionSlopes(record, *results);
  results->QBarrel = 300;
  results->DCRIT = 4;
  results->InletYn = results->SteepYn = results->OutletYn = 4;
  ASSERT_EQ(barrelCaseOf(record, *results), BarrelCase::L1);
  analyseBarrel(record, *results);

  // DUPPER = TW - UpperElev = 3.8 ft; HL = (29 n^2 L / R^1.333 + Ke) V^2 / 64.4 with R at
  // 3.8 ft = 22.8 / 13.6 and V = 300 / 24; the break depth is critical (3.8 < 4).
  const double radius = 22.8 / 13.6;
  const double velocity = 300.0 / 24.0;
  const double loss =
      (29.0 * 0.012 * 0.012 * 20.0 / std::pow(radius, 1.333) + 0.2) * velocity * velocity / 64.4;
  EXPECT_NEAR(results->DUPPER, 3.8, 1e-5);
  EXPECT_NEAR(results->ELEVBC, 4.0 + loss + 100.4, 1e-4);
  ASSERT_EQ(results->NYW, 2);
  EXPECT_EQ(results->XDIST[1], 0.0f);
  EXPECT_EQ(results->YDEPTH[1], 4.0f);
  EXPECT_EQ(results->XDIST[2], 20.0f);
  EXPECT_EQ(results->YDEPTH[2], results->DUPPER);
  EXPECT_EQ(results->IUPPER, 2.0f);
  EXPECT_EQ(results->NSTART, 2);
  EXPECT_EQ(results->DINLET, 4.0f);
}

TEST(BoxBarrel, TailwaterBetweenTheCriticalLevelsHasNoBreakControl) {
  const auto barrel = analyseBarrelOnly(boxCulvert(6, 4, kSteepDrop, 101.8f), kQ);
  EXPECT_EQ(barrel->res().ELEVBC, 0.0f);
  EXPECT_EQ(barrel->res().NSTART, 1);
  EXPECT_EQ(barrel->res().NYW, 1);
}

TEST(BoxBarrel, FullBarrelLossesInClosedForm) {
  const auto barrel = analyseBarrelOnly(boxCulvert(6, 4, kSteepDrop, 105), kQ);
  const model::AnalysisResults& res = barrel->res();
  // HL = (29 n^2 L / R^1.333 + Ke + 1 + Kb1 + Kb2) V^2 / 64.4 with L = 160, R = 24 / 14,
  // V = 100 / 24, the bends from the slopes 0.02, 0.49 and 0.01 taken as radians.
  const auto bend = [](double a, double b) {
    const double angle = std::fabs(std::tan(a) - std::tan(b)) * 57.3;
    return angle * 0.0139 - angle * 0.00008;
  };
  const double steep = res.SteepSlope;
  const double velocity = 100.0 / 24.0;
  const double loss = (29.0 * 0.012 * 0.012 * 160.0 / std::pow(24.0 / 14.0, 1.333) + 0.2 + 1.0 +
                       bend(steep, res.InletSlope) + bend(steep, res.OutletSlope)) *
                      velocity * velocity / 64.4;
  // The tailwater depth at the outlet (26 ft) exceeds (yc + D) / 2.
  EXPECT_NEAR(res.ELEVBC, 26.0 + loss + 79.0, 1e-4);

  ASSERT_EQ(res.NYW, 4);
  const float stations[] = {0, 20, 60, 160};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(res.XDIST[i], stations[i - 1]);
    EXPECT_EQ(res.YDEPTH[i], 4.0f);
  }
  EXPECT_EQ(res.IUPPER, 2.0f);
  EXPECT_EQ(res.ILOWER, 3.0f);
  EXPECT_EQ(res.DINLET, 4.0f);
  EXPECT_EQ(res.DUPPER, 4.0f);
  EXPECT_EQ(res.DLOWER, 4.0f);
}

struct CrownMeeting {
  const char* name;
  float tailwater;
  float crownStation;  // station where the tailwater level meets the crown
  float lowerBreakDepth;
};

class FullFromTheOutlet : public ::testing::TestWithParam<CrownMeeting> {};

TEST_P(FullFromTheOutlet, TailwaterMeetsTheCrownInEachSection) {
  const auto barrel = analyseBarrelOnly(boxCulvert(6, 4, kFlat, GetParam().tailwater), kQ);
  const model::AnalysisResults& res = barrel->res();
  ASSERT_EQ(barrelCaseOf(barrel->record, res), BarrelCase::H2);
  // The outlet end is full, and full up to the crown meeting point.
  EXPECT_EQ(res.XDIST[res.NYW], 160.0f);
  EXPECT_EQ(res.YDEPTH[res.NYW], 4.0f);
  bool foundMeeting = false;
  for (int i = 1; i <= res.NYW; ++i) {
    if (std::fabs(res.XDIST[i] - GetParam().crownStation) < 0.001f) {
      foundMeeting = true;
      EXPECT_EQ(res.YDEPTH[i], 4.0f);
    }
    // Every point downstream of the meeting point is full.
    if (res.XDIST[i] > GetParam().crownStation + 0.001f) {
      EXPECT_EQ(res.YDEPTH[i], 4.0f) << i;
    }
  }
  EXPECT_TRUE(foundMeeting);
  EXPECT_EQ(res.XDIST[1], 0.0f);
  EXPECT_EQ(res.XDIST[static_cast<int>(res.ILOWER)], 60.0f);
  EXPECT_EQ(res.XDIST[static_cast<int>(res.IUPPER)], 20.0f);
  EXPECT_NEAR(res.DLOWER, GetParam().lowerBreakDepth, 1e-5);
  EXPECT_EQ(res.DUPPER, 4.0f);
  EXPECT_LT(res.DINLET, 4.0f);
  EXPECT_EQ(res.NSTART, res.NYW);
  // ELEVBC stands on the tailwater at the outlet plus the losses.
  EXPECT_GT(res.ELEVBC, GetParam().tailwater);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, FullFromTheOutlet,
    ::testing::Values(
        // (103.2 - 99 - 4) / 0.005 = 40 ft upstream of the outlet: station 120; the outlet
        // run then steps the free surface up to the lower break.
        CrownMeeting{"InOutletSection", 103.2f, 120.0006f, 3.68f},
        // 100 + (103.7 - 99.5 - 4) / 0.01 = 120 ft upstream: station 40.
        CrownMeeting{"InSteepSection", 103.7f, 40.0f, 4.0f},
        // 140 + (103.95 - 99.9 - 4) / 0.005 = 150 ft upstream: station 10.
        CrownMeeting{"InInletSection", 103.95f, 10.0f, 4.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoxBarrel, FreeSurfaceFromTheOutletEndsEachRunAtItsSectionEnd) {
  const auto barrel = analyseBarrelOnly(boxCulvert(6, 4, kFlat, 102.5f), kQ);
  const model::AnalysisResults& res = barrel->res();
  ASSERT_EQ(barrelCaseOf(barrel->record, res), BarrelCase::H3);
  const int upper = static_cast<int>(res.IUPPER);
  const int lower = static_cast<int>(res.ILOWER);
  EXPECT_LT(1, upper);
  EXPECT_LT(upper, lower);
  EXPECT_LT(lower, res.NYW);
  EXPECT_EQ(res.XDIST[1], 0.0f);
  EXPECT_EQ(res.XDIST[upper], 20.0f);
  EXPECT_EQ(res.XDIST[lower], 60.0f);
  EXPECT_EQ(res.XDIST[res.NYW], 160.0f);
  // The outlet point stands at the tailwater depth 102.5 - 99 = 3.5 ft.
  EXPECT_EQ(res.YDEPTH[res.NYW], 3.5f);
  EXPECT_EQ(res.DLOWER, res.YDEPTH[lower]);
  EXPECT_EQ(res.DUPPER, res.YDEPTH[upper]);
  EXPECT_EQ(res.DINLET, res.YDEPTH[1]);
  // Each step changes the depth by 0.01 ft.
  EXPECT_NEAR(res.YDEPTH[res.NYW - 1], 3.49, 1e-5);
}

TEST(OutletProfile, WorkedJumpExample) {
  // y1 = 1.0 ft with F1^2 = 2.25: sequent depth (sqrt(19) - 1) / 2, length
  // 220 tanh(0.5 / 22).
  EXPECT_NEAR(boxSequentDepth(1.0, 2.25), 1.679, 0.0005);
  EXPECT_NEAR(boxJumpLength(1.0, 2.25), 4.999, 0.0005);
}

TEST(OutletProfile, CaseOneStartsAtCriticalDepthAtTheInlet) {
  // No break control (tailwater between the critical levels): inlet control governs.
  const auto analysed = analyse(boxCulvert(6, 4, kSteepDrop, 101.8f), kQ);
  const model::AnalysisResults& res = analysed->res();
  EXPECT_EQ(res.ProfileCase, 1);
  EXPECT_EQ(res.HWElev, res.ELEVIC);
  EXPECT_EQ(res.YDEPTH[1], res.DCRIT);
  EXPECT_EQ(res.XDIST[1], 0.0f);
  EXPECT_EQ(res.DINLET, res.DCRIT);
  EXPECT_EQ(res.XDIST[static_cast<int>(res.IUPPER)], 20.0f);
  EXPECT_EQ(res.XDIST[static_cast<int>(res.ILOWER)], 60.0f);
  EXPECT_EQ(res.XDIST[res.NYW], 160.0f);
  EXPECT_FLOAT_EQ(res.DHW, res.ELEVIC - 100.0f);
}

TEST(OutletProfile, CaseTwoContinuesFromTheUpperBreak) {
  const auto analysed = analyse(boxCulvert(6, 4, kSteepDrop, 79.5f), kQ);
  const model::AnalysisResults& res = analysed->res();
  // ELEVIC 103.16 > ELEVBC 102.81, and the inlet depth of the break-control profile lies
  // above critical depth.
  EXPECT_GT(res.ELEVIC, res.ELEVBC);
  EXPECT_EQ(res.ProfileCase, 2);
  EXPECT_EQ(res.IUPPER, static_cast<float>(res.NSTART));
  EXPECT_EQ(res.XDIST[res.NSTART], 20.0f);
  EXPECT_EQ(res.XDIST[static_cast<int>(res.ILOWER)], 60.0f);
  EXPECT_EQ(res.XDIST[res.NYW], 160.0f);
  // Supercritical to the outlet: no jump, the outlet depth is where the profile ended.
  EXPECT_EQ(res.JUMP, "NO");
  EXPECT_EQ(res.DOUT, res.YDEPTH[res.NYW]);
  EXPECT_GT(res.OUTFROUDE, 1.0f);
  EXPECT_FLOAT_EQ(res.VOUT, 100.0f / (6.0f * res.DOUT));
  EXPECT_FLOAT_EQ(res.VINLET, 100.0f / (6.0f * res.DINLET));
}

TEST(OutletProfile, CaseThreeTakesTheOutletFromTheTailwater) {
  const auto analysed = analyse(boxCulvert(6, 4, kSteepDrop, 105), kQ);
  const model::AnalysisResults& res = analysed->res();
  EXPECT_EQ(res.ProfileCase, 3);
  EXPECT_EQ(res.HWElev, res.ELEVBC);
  // The tailwater depth 26 ft is above the barrel: the outlet flows full.
  EXPECT_EQ(res.DOUT, 4.0f);
  EXPECT_FLOAT_EQ(res.VOUT, 100.0f / 24.0f);
  EXPECT_EQ(res.NYW, 4);
}

TEST(OutletProfile, FreeJumpInTheOutletSection) {
  const auto analysed = analyse(boxCulvert(6, 4, kMildOutlet, 97.6f), kQ);
  const model::AnalysisResults& res = analysed->res();
  ASSERT_EQ(res.JUMP, "YES");
  EXPECT_GT(res.STAJUMP, 60.0f);
  EXPECT_LT(res.STAJUMP + res.LENJUMP, 160.0f);
  // The jump starts at a profile point; its length and sequent depth follow from that
  // point's depth and Froude number, and the next point is the end of the jump.
  int start = 0;
  for (int i = 1; i <= res.NYW; ++i) {
    if (res.XDIST[i] == res.STAJUMP) start = i;
  }
  ASSERT_GT(start, 0);
  const double depth = res.YDEPTH[start];
  const double velocity = 100.0 / (6.0 * depth);
  const double froudeSquared = velocity * velocity / (32.2 * depth);
  EXPECT_LT(froudeSquared, 2.89);
  EXPECT_NEAR(res.LENJUMP, boxJumpLength(depth, froudeSquared), 1e-4);
  EXPECT_NEAR(res.XDIST[start + 1], res.STAJUMP + res.LENJUMP, 1e-4);
  EXPECT_NEAR(res.YDEPTH[start + 1], boxSequentDepth(depth, froudeSquared), 1e-4);
  // Downstream of the jump the surface is level: the last point lies S0 (160 - end) higher.
  EXPECT_EQ(res.NYW, start + 2);
  EXPECT_EQ(res.XDIST[res.NYW], 160.0f);
  EXPECT_NEAR(res.YDEPTH[res.NYW], res.YDEPTH[start + 1] + 0.001 * (160.0 - res.XJEND), 1e-4);
  // With the tailwater below critical depth, critical depth sets the outlet.
  EXPECT_EQ(res.DOUT, res.DCRIT);
}

TEST(OutletProfile, JumpEndingBeyondTheOutletIsNotReported) {
  // The same culvert with an outlet section ending at 150 ft: the jump that forms at
  // 147.5 ft would end at 157.6 ft.
  const auto analysed =
      analyse(boxCulvert(6, 4, Invert{0, 100, 20, 99.9f, 60, 97.9f, 150, 97.81f}, 97.6f), kQ);
  const model::AnalysisResults& res = analysed->res();
  EXPECT_EQ(res.JUMP, "NO");
  EXPECT_EQ(res.STAJUMP, 0.0f);
  EXPECT_EQ(res.LENJUMP, 0.0f);
  EXPECT_EQ(res.XDIST[res.NYW], 150.0f);
  EXPECT_EQ(res.DOUT, res.YDEPTH[res.NYW]);
  EXPECT_LT(res.DOUT, res.DCRIT);
  EXPECT_GT(res.OUTFROUDE, 1.0f);
}

TEST(OutletProfile, JumpForcedByTailwater) {
  // Supercritical flow down the steep section meets a tailwater of 90 ft.
  const auto analysed = analyse(boxCulvert(6, 4, kSteepDrop, 90), kQ);
  const model::AnalysisResults& res = analysed->res();
  ASSERT_EQ(res.JUMP, "YES");
  EXPECT_GT(res.STAJUMP, 20.0f);
  EXPECT_LT(res.STAJUMP, 60.0f);
  // Downstream of a forced jump the outlet section is not stepped: it adds the tailwater
  // depth at its end, limited to the barrel height.
  EXPECT_EQ(res.XDIST[res.NYW], 160.0f);
  EXPECT_EQ(res.YDEPTH[res.NYW], 4.0f);
  // Tailwater depth 11 ft above the barrel: the outlet flows full.
  EXPECT_EQ(res.DOUT, 4.0f);
}

TEST(OutletProfile, SectionsDownstreamOfAForcedJumpTakeTheTailwaterDepth) {
  // A taller box (8 ft) under a tailwater of 86.5 ft: the jump forced in the steep section
  // ends in the outlet section on the level tailwater surface, below the crown.
  const auto analysed = analyse(boxCulvert(6, 8, kSteepDrop, 86.5f), kQ);
  const model::AnalysisResults& res = analysed->res();
  ASSERT_EQ(res.JUMP, "YES");
  EXPECT_LT(res.STAJUMP, 60.0f);
  const double jumpEnd = res.XJEND;
  EXPECT_NEAR(jumpEnd, res.STAJUMP + res.LENJUMP, 1e-4);
  ASSERT_GT(jumpEnd, 60.0);
  const int lower = static_cast<int>(res.ILOWER);
  // The jump-end point closes the steep section: (E - 160) x 0.01 + (86.5 - 79).
  EXPECT_EQ(res.XDIST[lower], 60.0f);
  EXPECT_NEAR(res.YDEPTH[lower], (jumpEnd - 160.0) * 0.01 + 7.5, 1e-4);
  // The outlet section is not stepped and adds the tailwater depth at the outlet.
  EXPECT_EQ(res.JMPFLAG, 2);
  EXPECT_EQ(res.NYW, lower + 1);
  EXPECT_EQ(res.XDIST[res.NYW], 160.0f);
  EXPECT_EQ(res.YDEPTH[res.NYW], 7.5f);
  // Tailwater between critical depth and the crown sets the outlet depth.
  EXPECT_EQ(res.DOUT, 7.5f);
  EXPECT_FLOAT_EQ(res.VOUT, 100.0f / (6.0f * 7.5f));
}

TEST(OutletProfile, SectionStartingFullIsNotStepped) {
  // A jump in the steep section ends at the crown; the outlet section starts full and adds
  // one point at the barrel height.
  const auto analysed = analyse(boxCulvert(6, 4, kSteepDrop, 101.8f), kQ);
  const model::AnalysisResults& res = analysed->res();
  ASSERT_EQ(res.JUMP, "YES");
  const int lower = static_cast<int>(res.ILOWER);
  EXPECT_EQ(res.XDIST[lower], 60.0f);
  EXPECT_EQ(res.YDEPTH[lower], 4.0f);
  EXPECT_EQ(res.NYW, lower + 1);
  EXPECT_EQ(res.XDIST[res.NYW], 160.0f);
  EXPECT_EQ(res.YDEPTH[res.NYW], 4.0f);
}

}  // namespace
}  // namespace zelk::engine
