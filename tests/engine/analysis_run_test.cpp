/*
 * Pins down how the design run and the range run behave from input to results: the discharge rows,
 * the shift of stations, the input checks, the section slopes with their limit, and what is left
 * in the results and the rating table. The helper steps are called directly with hand-computed
 * numbers, and the whole runs go through a culvert record wrapped in test::Analysed. A run writes
 * into both the record and the results of that wrapper, so tests that compare runs either build a
 * new wrapper or put the record back first. Most comparisons are exact, so a change in rounding or
 * in the order of the arithmetic can fail them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "culvert_fixture.h"
#include "engine/analysis_error.h"
#include "engine/analysis_run.h"
#include "engine/section_slopes.h"
#include "text/run_time_error.h"

namespace zelk::engine {
namespace {

using test::boxCulvert;
using test::Invert;
using test::kSteepDrop;

// The rows go from 10 to 110 in steps of (110 - 10) / 10 = 10. The design discharge 35 lies
// between 30 and 40, so it takes the place of 30; the table keeps eleven rows in rising order.
TEST(RangeDischarges, DesignDischargeReplacesTheLowerEndOfItsStep) {
  const auto rows = rangeDischarges(10, 35, 110);
  const std::array<float, 11> expected{10, 20, 35, 40, 50, 60, 70, 80, 90, 100, 110};
  EXPECT_EQ(rows, expected);
}

TEST(RangeDischarges, EdgeCasesOfTheInsertion) {
  // Equal to a row: nothing changes.
  EXPECT_EQ(rangeDischarges(10, 40, 110)[3], 40.0f);
  // Row 2 is checked as well because 40 closes the step from 30 to 40: treating it as inside that
  // step would overwrite 30 and give 40 twice.
  EXPECT_EQ(rangeDischarges(10, 40, 110)[2], 30.0f);
  // Equal to the minimum: the minimum stays.
  EXPECT_EQ(rangeDischarges(10, 10, 110)[0], 10.0f);
  // Between the minimum and row 1: the minimum itself is replaced.
  EXPECT_EQ(rangeDischarges(10, 12, 110)[0], 12.0f);
  // All three equal: eleven equal rows.
  for (float row : rangeDischarges(50, 50, 50)) EXPECT_EQ(row, 50.0f);
  // The step is added row to row in single precision.
  const auto uneven = rangeDischarges(0.1f, 0.5f, 1.0f);
  // The step is worked out in double and only the sum is rounded to float, once per row. Computing
  // the row as minimum + 9 steps, or keeping the step in float, may differ in the last bit, which
  // the exact comparison would show.
  EXPECT_EQ(uneven[9], static_cast<float>(uneven[8] + (double(1.0f) - 0.1f) / 10.0));
}

// The entered inlet station 100 is subtracted from the four stations (150 becomes 50, 300 becomes
// 200) and kept in InletStaEntered, since InletSta itself becomes 0. Elevations are not shifted.
TEST(StationShift, StationsBecomeRelativeToTheInlet) {
  model::ProjectRecord record;
  record.InletSta = 100;
  record.UpperSta = 150;
  record.LowerSta = 230;
  record.OutletSta = 300;
  record.InletElev = 10;
  shiftStations(record);
  EXPECT_EQ(record.InletStaEntered, 100.0f);
  EXPECT_EQ(record.InletSta, 0.0f);
  EXPECT_EQ(record.UpperSta, 50.0f);
  EXPECT_EQ(record.LowerSta, 130.0f);
  EXPECT_EQ(record.OutletSta, 200.0f);
  EXPECT_EQ(record.InletElev, 10.0f);
}

// One input that breaks a single rule, with the error text and the input field expected for it.
// The invert lists station and elevation in pairs: inlet, upper break, lower break, outlet.
struct CheckCase {
  const char* name;
  float minimum, design, maximum;
  bool singleBrokenBack;
  Invert invert;
  const char* message;
  const char* focus;
};

class RunChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(RunChecks, StopBothRunsWithTheirMessageAndFocus) {
  const CheckCase& c = GetParam();
  model::ProjectRecord record = boxCulvert(6, 4, c.invert, 70);
  record.MinDischarge = c.minimum;
  record.DesDischarge = c.design;
  record.MaxDischarge = c.maximum;
  if (c.singleBrokenBack) record = test::singleBrokenBack(record);
  // Both runs must refuse the input in the same way. Each gets its own wrapper built from the
  // untouched record, so nothing the first run wrote can influence the second.
  for (bool design : {true, false}) {
    test::Analysed analysed(record);
    model::RatingTable table;
    try {
      if (design) {
        designRun(analysed.analysis);
      } else {
        rangeRun(analysed.analysis, table);
      }
      // FAIL returns from the test, so when the design run is not stopped the range run is not
      // tried. An exception of another type is not caught below and also fails the test.
      FAIL() << "the run was not stopped";
    } catch (const AnalysisInputError& error) {
      EXPECT_EQ(error.kind(), AnalysisInputError::Kind::Check);
      EXPECT_STREQ(error.what(), c.message);
      EXPECT_EQ(error.focusField(), c.focus);
    }
  }
}

// The focus is on the value that has to be the greater one: with minimum 120 and design 100 it is
// the design discharge, with lower break 170 and outlet 160 the outlet station. In the single
// broken-back case the upper break is entered as 0, 0 and the lower break 90 is compared with the
// inlet 100 directly.
INSTANTIATE_TEST_SUITE_P(
    Messages, RunChecks,
    ::testing::Values(
        CheckCase{"MinimumAboveDesign", 120, 100, 200, false, kSteepDrop,
                  "Program Error:  Design discharge must be greater than minimum discharge",
                  "txtDesDischarge"},
        CheckCase{"DesignAboveMaximum", 10, 300, 200, false, kSteepDrop,
                  "Program Error:  Maximum discharge must be greater than design discharge",
                  "txtMaxDischarge"},
        CheckCase{"UpperBreakBeforeInlet", 10, 100, 200, false,
                  Invert{100, 100, 90, 99, 160, 80, 260, 79},
                  "Program Error:  Inlet station must be less than upper break station\"",
                  "txtUppersta"},
        CheckCase{"UpperBreakAfterLowerBreak", 10, 100, 200, false,
                  Invert{0, 100, 70, 99, 60, 80, 160, 79},
                  "Program Error:  Upper break station must be less than lower break station\"",
                  "txtLowersta"},
        CheckCase{"SingleLowerBreakBeforeInlet", 10, 100, 200, true,
                  Invert{100, 100, 0, 0, 90, 80, 160, 79},
                  "Program Error:  Inlet station must be less than lower break station\"",
                  "txtLowersta"},
        CheckCase{"LowerBreakAfterOutlet", 10, 100, 200, false,
                  Invert{0, 100, 20, 99.6f, 170, 80, 160, 79},
                  "Program Error:  Lower break station must be less than outlet station\"",
                  "txtOutletsta"}),
    [](const auto& info) { return std::string(info.param.name); });

// The discharge checks stop a run only when the order is reversed; equality is accepted, although
// the messages say "greater than".
TEST(RunChecks, EqualValuesPass) {
  model::ProjectRecord record = boxCulvert(6, 4, kSteepDrop, 70);
  record.MinDischarge = record.DesDischarge = record.MaxDischarge = 100;
  test::Analysed analysed(record);
  EXPECT_NO_THROW(designRun(analysed.analysis));
}

TEST(RunChecks, ZeroLengthSteepSectionFailsAsAnAnalysisError) {
  // Upper and lower break at the same station pass the order checks, then the steep slope
  // cannot be computed.
  model::ProjectRecord record = boxCulvert(6, 4, Invert{0, 100, 20, 99.6f, 20, 80, 160, 79}, 70);
  test::Analysed analysed(record);
  // The fall of 19.6 ft would be divided by a length of 0 ft. This surfaces as a run-time error,
  // not as the Check kind of AnalysisInputError.
  EXPECT_THROW(designRun(analysed.analysis), text::RunTimeError);
}

// A slope is fall over length, positive when the invert falls downstream: 1 / 50 = 0.02, 20 / 50 =
// 0.4 and 1 / 100 = 0.01.
TEST(SectionSlopes, WorkedExample) {
  model::ProjectRecord record =
      boxCulvert(6, 4, Invert{100, 1000, 150, 999, 200, 979, 300, 978}, 0);
  shiftStations(record);
  model::AnalysisResults results;
  computeSectionSlopes(record, results);
  EXPECT_EQ(results.InletLen, 50.0f);
  EXPECT_EQ(results.SteepLen, 50.0f);
  EXPECT_EQ(results.OutletLen, 100.0f);
  EXPECT_EQ(results.InletSlope, 0.02f);
  EXPECT_EQ(results.SteepSlope, 0.4f);
  EXPECT_EQ(results.OutletSlope, 0.01f);

  // The shown slopes are separate double values, computed here from the stations as entered,
  // without the shift. That is why they are compared with 0.02 and not with 0.02f.
  calSlope({100, 1000, 150, 999, 200, 979, 300, 978}, results);
  EXPECT_EQ(results.ShownSlopeInlet, 0.02);
  EXPECT_EQ(results.ShownSlopeSteep, 0.4);
  EXPECT_EQ(results.ShownSlopeOutlet, 0.01);
}

TEST(SectionSlopes, SingleBrokenBackHasNoInletSection) {
  model::ProjectRecord record =
      test::singleBrokenBack(boxCulvert(6, 4, Invert{100, 1000, 0, 0, 200, 979, 300, 978}, 0));
  shiftStations(record);
  model::AnalysisResults results;
  computeSectionSlopes(record, results);
  EXPECT_EQ(record.UpperSta, 0.0f);
  EXPECT_EQ(results.InletLen, 0.0f);
  EXPECT_EQ(results.InletSlope, 0.0f);
  // With the upper break placed on the inlet, the steep section covers the whole 100 ft to the
  // lower break: (1000 - 979) / 100 = 0.21.
  EXPECT_EQ(results.SteepSlope, 0.21f);

  // The shown inlet slope keeps the value of the previous run; the steep slope runs from
  // the inlet to the lower break (an empty upper break box reads as 0).
  results.ShownSlopeInlet = 0.05;
  calSlope({100, 1000, 0, 0, 200, 979, 300, 978}, results);
  EXPECT_EQ(results.ShownSlopeInlet, 0.05);
  EXPECT_EQ(results.ShownSlopeSteep, 0.21);
}

TEST(SectionSlopes, ShownSlopesAreRoundedToFourDecimals) {
  model::AnalysisResults results;
  // 1 / 30 rounds to 0.0333 and 19 / 30 to 0.6333; the outlet falls only 0.00001 ft over 30 ft,
  // which rounds to 0.
  calSlope({0, 100, 30, 99, 60, 80, 90, 79.99999}, results);
  EXPECT_EQ(results.ShownSlopeInlet, 0.0333);
  EXPECT_EQ(results.ShownSlopeSteep, 0.6333);
  EXPECT_EQ(results.ShownSlopeOutlet, 0.0);
  // An error keeps the slopes set before it.
  results.ShownSlopeSteep = 7;
  // Only the outlet section has no length (60 to 60); the steep slope could be computed as 0.6333.
  // The marker 7 still standing afterwards shows that the steep slope is not stored before the
  // outlet slope fails.
  EXPECT_THROW(calSlope({0, 100, 30, 99, 60, 80, 60, 79}, results), text::RunTimeError);
  EXPECT_EQ(results.ShownSlopeSteep, 7.0);
}

struct SlopeLimitCase {
  const char* name;
  Invert invert;
  bool designStops;
  bool rangeStops;
};

class SlopeLimit : public ::testing::TestWithParam<SlopeLimitCase> {};

TEST_P(SlopeLimit, StopsTheRunsThatTestTheSection) {
  const SlopeLimitCase& c = GetParam();
  const model::ProjectRecord record = boxCulvert(6, 4, c.invert, 0);
  // Returns whether the run was stopped by the slope limit; other exceptions pass through and fail
  // the test. The lambda returns a value, so only EXPECT macros fit here: ASSERT and FAIL need a
  // function returning void.
  const auto runStops = [&](bool design) {
    test::Analysed analysed(record);
    model::RatingTable table;
    try {
      design ? designRun(analysed.analysis) : rangeRun(analysed.analysis, table);
    } catch (const AnalysisInputError& error) {
      EXPECT_EQ(error.kind(), AnalysisInputError::Kind::Slope);
      EXPECT_STREQ(error.what(), "Slope greater than allowable.");
      return true;
    }
    return false;
  };
  EXPECT_EQ(runStops(true), c.designStops);
  EXPECT_EQ(runStops(false), c.rangeStops);
}

// InletOnly and OutletOnly each fall 15 ft over 10 ft in the named section, a slope of 1.5, while
// their steep sections stay gentle at 5 / 30 and 19.6 / 40. So the differing outcome of the two
// runs comes from the named section alone.
INSTANTIATE_TEST_SUITE_P(
    Sections, SlopeLimit,
    ::testing::Values(
        // Steep section falling 14.5 ft over 10 ft (1.45) stops both runs; 14.0 ft (1.40)
        // passes.
        SlopeLimitCase{"Steep145", {0, 100, 20, 99.6f, 30, 85.1f, 130, 84}, true, true},
        SlopeLimitCase{"Steep140", {0, 100, 20, 99.6f, 30, 85.6f, 130, 84}, false, false},
        // Only the inlet or the outlet section too steep: the design run stops, the range
        // run goes on.
        SlopeLimitCase{"InletOnly", {0, 100, 10, 85, 40, 80, 140, 79}, true, false},
        SlopeLimitCase{"OutletOnly", {0, 100, 20, 99.6f, 60, 80, 70, 65}, true, false},
        // An adverse outlet section always passes.
        SlopeLimitCase{"AdverseOutlet", {0, 100, 20, 99.6f, 60, 80, 160, 81}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The outlet invert rises from 80 to 81 over 100 ft. Uniform flow has no normal depth on a rising
// slope, so the 4 ft height of the box is used instead.
TEST(DesignRun, AdverseOutletGetsTheBarrelHeightAsNormalDepth) {
  const model::ProjectRecord record =
      boxCulvert(6, 4, Invert{0, 100, 20, 99.6f, 60, 80, 160, 81}, 70);
  const auto analysed = test::analyse(record, 100);
  EXPECT_EQ(analysed->res().OutletSlope, -0.01f);
  EXPECT_EQ(analysed->res().OutletYn, 4.0f);
}

// Without an inlet section its slope is 0, which has no normal depth either; the depth is set to
// the 4 ft height.
TEST(DesignRun, SingleBrokenBackUsesTheBarrelHeightForTheInletSection) {
  const model::ProjectRecord record =
      test::singleBrokenBack(boxCulvert(6, 4, Invert{0, 100, 0, 0, 40, 80, 140, 79}, 70));
  const auto analysed = test::analyse(record, 100);
  EXPECT_EQ(analysed->res().InletSlope, 0.0f);
  EXPECT_EQ(analysed->res().InletYn, 4.0f);
}

TEST(DesignRun, ResultsDoNotDependOnAnEarlierRangeRun) {
  const model::ProjectRecord record = boxCulvert(6, 4, kSteepDrop, 79.5f);
  test::Analysed first(record);
  designRun(first.analysis);

  test::Analysed second(record);
  model::RatingTable table;
  rangeRun(second.analysis, table);
  // Only the record is put back, because the range run has changed it. The results are
  // deliberately left as that run filled them, so the design run has to overwrite or reset
  // whatever it depends on.
  second.record = record;
  designRun(second.analysis);

  const model::AnalysisResults& a = first.res();
  const model::AnalysisResults& b = second.res();
  EXPECT_EQ(a.DHW, b.DHW);
  EXPECT_EQ(a.ELEVBC, b.ELEVBC);
  EXPECT_EQ(a.JUMP, b.JUMP);
  EXPECT_EQ(a.STAJUMP, b.STAJUMP);
  EXPECT_EQ(a.DOUT, b.DOUT);
  ASSERT_EQ(a.NYW, b.NYW);
  // Profile points count from 1 to NYW, so index 0 is not compared.
  for (int i = 1; i <= a.NYW; ++i) {
    EXPECT_EQ(a.XDIST[i], b.XDIST[i]);
    EXPECT_EQ(a.YDEPTH[i], b.YDEPTH[i]);
  }
}

TEST(RangeRun, ZeroMinimumRowIsNotAnalysed) {
  model::ProjectRecord record = boxCulvert(6, 4, kSteepDrop, 79.5f);
  record.MinDischarge = 0;
  test::Analysed analysed(record);
  model::RatingTable table;
  rangeRun(analysed.analysis, table);
  EXPECT_EQ(table.TblDischarge[0], 0.0f);
  EXPECT_EQ(table.TblJump[0], "NA");
  EXPECT_EQ(table.TblHW[0], 0.0f);
  EXPECT_EQ(table.TblTW[0], 0.0f);
  EXPECT_EQ(table.TblTWVelocity[0], 0.0f);
  for (int row = 1; row < 11; ++row) {
    EXPECT_GT(table.TblHW[row], 0.0f) << row;
    EXPECT_TRUE(table.TblJump[row] == "YES" || table.TblJump[row] == "NO");
  }
  // The results record holds the last row analysed.
  EXPECT_EQ(analysed.record.Q, table.TblDischarge[10]);
  // The rows share one results record, so after the run it agrees with row 10 and no longer with
  // the earlier rows.
  EXPECT_EQ(analysed.res().DHW, table.TblHW[10]);
}

TEST(RangeRun, RowAnalysisRepeatsTheRow) {
  const model::ProjectRecord record = boxCulvert(6, 4, kSteepDrop, 79.5f);
  test::Analysed analysed(record);
  model::RatingTable table;
  rangeRun(analysed.analysis, table);
  // The wrapper still holds row 10 at this point. The call takes the discharge from row 5 of the
  // table and must reach exactly the same headwater and outlet depth as the range run did.
  analyseTableRow(analysed.analysis, table, 5);
  EXPECT_EQ(analysed.record.Q, table.TblDischarge[5]);
  EXPECT_EQ(analysed.res().DHW, table.TblHW[5]);
  EXPECT_EQ(analysed.res().DOUT, table.TblOutletDepth[5]);
}

// A record that keeps only the points written (the WebAssembly module's projects) looks for
// them up to highestRowPoint: no row may leave one beyond it, whichever row wrote the most.
TEST(RangeRun, NoRowWritesAProfilePointBeyondTheHighestRowPoint) {
  const struct {
    const char* name;
    model::ProjectRecord record;
  } cases[] = {
      {"box, low tailwater", boxCulvert(6, 4, kSteepDrop, 79.5f)},
      // The last rows' profiles are short (12 points), the lower rows' some 5,000.
      {"small box, earlier rows longest", boxCulvert(3, 2, kSteepDrop, 79.5f)},
      {"pipe, low tailwater", test::pipeCulvert(5, kSteepDrop, 79.5f)},
      {"small pipe, tailwater over the outlet", test::pipeCulvert(2, kSteepDrop, 84)},
      {"single broken-back box", test::singleBrokenBack(boxCulvert(6, 4, kSteepDrop, 79.5f))},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(example.name);
    test::Analysed analysed(example.record);
    model::RatingTable table;
    rangeRun(analysed.analysis, table);
    const model::AnalysisResults& res = analysed.res();
    // The bound may exceed the last row's own points, since an earlier row with a longer profile
    // can set it.
    EXPECT_GE(res.highestRowPoint, std::max(res.NSTART, res.NYW));
    std::size_t lastWritten = 0;
    for (std::size_t i = 0; i < res.YDEPTH.size(); ++i) {
      // Untouched points are +0. A stored -0 compares equal to zero, so the sign bit is needed to
      // count it as written.
      const auto isWritten = [](float value) { return value != 0.0f || std::signbit(value); };
      if (isWritten(res.YDEPTH[i]) || isWritten(res.XDIST[i])) lastWritten = i;
    }
    EXPECT_LE(lastWritten, static_cast<std::size_t>(res.highestRowPoint));
    // Guards against an empty pass: if no profile had been written, lastWritten would stay 0 and
    // the bound above would hold trivially.
    EXPECT_GT(lastWritten, 1u);
  }
}

}  // namespace
}  // namespace zelk::engine
