/*
 * Runs the design analysis on 400 generated culverts per barrel shape and checks properties that
 * must hold whatever the input, instead of fixed results. One Generator feeds all trials of a
 * test, so a trial depends on the seed and on the draws made before it. randomCulvert builds a
 * record, designRun analyses it, and checkRandomCulverts either skips the trial on an accepted
 * error or checks the profile points and summary values. A count of finished runs keeps the test
 * from passing when nearly every trial stops with an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "culvert_fixture.h"
#include "engine/analysis_error.h"
#include "engine/analysis_run.h"
#include "text/run_time_error.h"

namespace zelk::engine {
namespace {

// Realistic random culverts from a seeded generator: every design run either finishes with
// a sound profile or stops with the analysis error, never with a crash, a hang or a NaN.

struct Generator {
  std::mt19937 random;
  explicit Generator(unsigned seed) : random(seed) {}
  float uniform(double low, double high) {
    // The draw is made in double and then rounded to float, so the result can land exactly on
    // high.
    return static_cast<float>(std::uniform_real_distribution<double>(low, high)(random));
  }
  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
};

model::ProjectRecord randomCulvert(Generator& gen, bool pipe) {
  const float inletSta = gen.uniform(0, 500);
  const float inletElev = gen.uniform(50, 1000);
  const bool doubleBrokenBack = gen.pick(2) == 1;
  // With a single broken back the inlet section gets length and slope zero, which puts the upper
  // break on the inlet. Two draws are skipped in that case, so the later values of the sequence
  // shift.
  const float inletLen = doubleBrokenBack ? gen.uniform(5, 60) : 0;
  const float inletSlope = doubleBrokenBack ? gen.uniform(0.001, 0.05) : 0;
  const float steepLen = gen.uniform(10, 150);
  const float steepSlope = gen.uniform(0.02, 1.42);
  const float outletLen = gen.uniform(20, 300);
  const float outletSlope = gen.uniform(-0.02, 0.05);
  // Stations and elevations are accumulated downstream, each from the point before it, so the
  // stations strictly increase except where the inlet section has no length.
  test::Invert invert;
  invert.inletSta = inletSta;
  invert.inletElev = inletElev;
  invert.upperSta = inletSta + inletLen;
  invert.upperElev = inletElev - inletLen * inletSlope;
  invert.lowerSta = invert.upperSta + steepLen;
  invert.lowerElev = invert.upperElev - steepLen * steepSlope;
  invert.outletSta = invert.lowerSta + outletLen;
  invert.outletElev = invert.lowerElev - outletLen * outletSlope;

  const float span = gen.uniform(2, 12);
  const float rise = gen.uniform(2, 12);
  model::ProjectRecord record =
      pipe ? test::pipeCulvert(rise, invert, 0) : test::boxCulvert(span, rise, invert, 0);
  if (!doubleBrokenBack) record = test::singleBrokenBack(record);
  record.Barrels = static_cast<float>(1 + gen.pick(3));
  record.DesDischarge = gen.uniform(1, 3000);
  record.MinDischarge = record.DesDischarge / 2;
  record.MaxDischarge = record.DesDischarge * 2;
  record.BarrelN = gen.uniform(0.011, 0.03);
  record.OutletN = record.BarrelN;

  switch (gen.pick(3)) {
    case 0:
      record.TWType = model::code::kConstantTailwater;
      record.TWElev = invert.outletElev + gen.uniform(-2, 2.5 * rise);
      break;
    case 1: {
      // A surveyed section: banks above a lower main channel, the ground rising at the ends.
      record.TWType = model::code::kIrregularChannel;
      // Gives 5 to 15 points. The arrays are filled from index 1, and each step of at least 2
      // keeps the stations increasing.
      record.IrrCount = static_cast<std::int16_t>(5 + gen.pick(11));
      float station = 0;
      for (int point = 1; point <= record.IrrCount; ++point) {
        station += gen.uniform(2, 30);
        record.IrrSta[point] = station;
        // Distance in points from the middle of the section, which makes a V with up to 1 ft of
        // noise either way. With 7 points the middle is 4, so point 1 lies 3 away and is raised
        // 4.5 ft; with 6 points the middle is 3.5, so points 3 and 4 are each raised 0.75 ft.
        const double fromMiddle = std::fabs(point - (record.IrrCount + 1) / 2.0);
        record.IrrElev[point] =
            invert.outletElev + static_cast<float>(fromMiddle) * 1.5f + gen.uniform(-1, 1);
      }
      // The left bank falls in the first half and the right bank in the second, so left is below
      // right for every count. With 5 points, left is 1 or 2 and right is 4 or 5.
      record.IrrLeftBank = static_cast<std::int16_t>(1 + gen.pick(record.IrrCount / 2));
      record.IrrRightBank =
          static_cast<std::int16_t>(record.IrrCount - gen.pick(record.IrrCount / 2));
      record.IrrOption = static_cast<std::int16_t>(1 + gen.pick(4));
      // Index 0 is a filler, as the three roughness values are numbered from 1. A braced list is
      // evaluated left to right, which keeps the order of the draws fixed.
      record.IrrN = {0, gen.uniform(0.03, 0.1), gen.uniform(0.025, 0.06), gen.uniform(0.03, 0.1)};
      record.IrrSlope = gen.uniform(0.0005, 0.03);
      break;
    }
    default:
      record.TWType = model::code::kPrismaticChannel;
      record.TWShape = static_cast<float>(1 + gen.pick(3));
      record.TWBottom = gen.uniform(2, 40);
      record.TWLeftSide = gen.uniform(0, 4);
      record.TWRightSide = gen.uniform(0, 4);
      record.TWSlope = gen.uniform(0.0005, 0.05);
      record.TWRough = gen.uniform(0.02, 0.08);
      break;
  }
  return record;
}

// Text added to failed checks so that the culvert can be identified without replaying the sequence
// up to it.
std::string describe(const model::ProjectRecord& r) {
  std::ostringstream text;
  text << "shape " << r.CulvertShape << " span " << r.Span << " rise " << r.CulvertRise << " Q "
       << r.DesDischarge << " barrels " << r.Barrels << " stations " << r.InletSta << "/"
       << r.InletElev << " " << r.UpperSta << "/" << r.UpperElev << " " << r.LowerSta << "/"
       << r.LowerElev << " " << r.OutletSta << "/" << r.OutletElev << " TW type " << r.TWType
       << " TW " << r.TWElev;
  return text.str();
}

void checkRandomCulverts(bool pipe, unsigned seed) {
  Generator gen(seed);
  int finished = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const model::ProjectRecord record = randomCulvert(gen, pipe);
    test::Analysed analysed(record);
    // Just these two error types count as an orderly stop. Another exception leaves the function
    // and fails the test.
    try {
      designRun(analysed.analysis);
    } catch (const text::RunTimeError&) {
      continue;
    } catch (const AnalysisInputError&) {
      continue;
    }
    ++finished;
    const model::AnalysisResults& res = analysed.res();
    // Limits are read from the record held by the analysis, not from the generated one: the
    // profile is expected to run from station 0 to r.OutletSta even though the inlet station is
    // drawn between 0 and 500.
    const model::ProjectRecord& r = analysed.record;
    const std::string where = describe(record);
    // An ASSERT that fails returns from this function, which also ends the remaining trials; here
    // it guards the indexing by NYW below.
    ASSERT_GE(res.NYW, 1) << where;
    EXPECT_EQ(res.XDIST[1], 0.0f) << where;
    EXPECT_NEAR(res.XDIST[res.NYW], r.OutletSta, 1e-3) << where;
    for (int i = 1; i <= res.NYW; ++i) {
      ASSERT_TRUE(std::isfinite(res.XDIST[i]) && std::isfinite(res.YDEPTH[i])) << where;
      EXPECT_GE(res.XDIST[i], 0.0f) << where << " point " << i;
      EXPECT_LE(res.XDIST[i], r.OutletSta + 1e-3f) << where << " point " << i;
      EXPECT_LE(res.YDEPTH[i], r.CulvertRise) << where << " point " << i;
    }
    for (float value : {res.DHW, res.ELEVIC, res.ELEVBC, res.HWElev, res.DCRIT, res.DTW, res.VTW,
                        res.STAJUMP, res.LENJUMP, res.DOUT, res.VOUT, res.OUTFROUDE, res.DINLET,
                        res.DUPPER, res.DLOWER, res.VINLET, res.VUPPER, res.VLOWER, res.VOUTLET}) {
      EXPECT_TRUE(std::isfinite(value)) << where;
    }
    EXPECT_TRUE(res.JUMP == "YES" || res.JUMP == "NO");
    EXPECT_LE(res.DOUT, r.CulvertRise) << where;
    // Exact equality is intended: the headwater elevation must be one of the two control
    // elevations, the higher one.
    EXPECT_EQ(res.HWElev, std::max(res.ELEVIC, res.ELEVBC)) << where;
  }
  // Most realistic culverts analyse without an error.
  EXPECT_GT(finished, 200);
}

TEST(RandomCulverts, BoxInvariants) { checkRandomCulverts(false, 20261215u); }

TEST(RandomCulverts, PipeInvariants) { checkRandomCulverts(true, 424242u); }

}  // namespace
}  // namespace zelk::engine
