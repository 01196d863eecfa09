/*
 * Opens a rating table display on one invented table of English values and compares the cell texts
 * with literals in both unit systems. The parameterized tests reach their final units by different
 * sequences of open and switchUnits, which displayAlong replays and finalUnits predicts. The other
 * tests vary one input at a time, such as the discharge of row 0 or the constant tailwater flag.
 */
#include "form/results/rating_table_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/codes.h"

namespace zelk::form {
namespace {

using model::UnitSystem;

// Both rise fields hold 4, the depth at which a row counts as flowing full. Rows 9 and 10 of
// rangeFromZero() are placed around this value, so they have to change with it.
model::ProjectRecord boxOfRise4() {
  model::ProjectRecord record;
  record.ProjectName = "Route 9 crossing";
  record.StationText = "Sta 12+50";
  record.DateText = "03/04/2024";
  record.CulvertShape = model::code::kConcreteBox;
  record.Span = 6;
  record.Rise = 4;
  record.CulvertRise = 4;
  return record;
}

// A range run from a minimum discharge of zero: row 0 unanalysed, row 1 with values below
// one foot, row 9 just below the rise, row 10 flowing full at a discharge wider than its
// pattern.
model::RatingTable rangeFromZero() {
  model::RatingTable table;
  table.TblJump[0] = "NA";
  // Starting at 1 leaves row 0 with its default numbers, which kRowZero expects to read as zeros.
  // The outlet depth grows by only 0.25 a row, so row 8 reaches 2 and stays well below the rise.
  for (std::size_t row = 1; row < model::kRatingRows; ++row) {
    const auto i = static_cast<float>(row);
    table.TblDischarge[row] = 20 * i;
    table.TblHW[row] = i;
    table.TblIC[row] = 100 + i;
    table.TblBC[row] = 99 + i;
    table.TblCriticalDepth[row] = 0.3f * i;
    table.TblOutletDepth[row] = 0.25f * i;
    table.TblOutletVelocity[row] = 2 * i;
    table.TblFroude[row] = 3;
    table.TblTW[row] = 0.2f * i;
    table.TblTWVelocity[row] = i;
    table.TblJump[row] = row < 5 ? "YES" : "NO";
  }
  // Values of one half show that the pattern drops the leading zero: 0.5 reads ".50", and 0.5 /
  // 3.2808 reads ".15". The tailwater velocity of 3.2808 becomes exactly "1.00" in metric.
  table.TblDischarge[1] = 20;
  table.TblHW[1] = 1.2f;
  table.TblIC[1] = 101.37f;
  table.TblBC[1] = 100.5f;
  table.TblCriticalDepth[1] = 0.5f;
  table.TblOutletDepth[1] = 0.5f;
  table.TblOutletVelocity[1] = 0.5f;
  table.TblFroude[1] = 2.345f;
  table.TblTW[1] = 0.5f;
  table.TblTWVelocity[1] = 3.2808f;

  // This is the largest float below 4. It would print as "4.00", so the full-flow decision must
  // compare the depth itself and not its rounded text.
  table.TblOutletDepth[9] = std::nextafter(4.0f, 0.0f);
  // 1.25 is exact in binary, so the expected "1.3" pins a half to rounding up; rounding to even
  // would give "1.2".
  table.TblFroude[9] = 1.25f;

  table.TblDischarge[10] = 12345.6f;
  // A depth equal to the rise already counts as full, and the Froude number of 0.8 set below must
  // then give way to "FULL".
  table.TblOutletDepth[10] = 4;
  table.TblFroude[10] = 0.8f;
  return table;
}

// Expected texts of one cell in both unit systems. Entries must follow the order of cellArrays(),
// and both lists need the same length, because the test walks them with a single index.
struct ExpectedCell {
  const char* cellArray;
  const char* english;
  const char* metric;
};

// Rows 0 and 1 of rangeFromZero(); metric divides by 35.3147 (discharge) or 3.2808.
const std::vector<ExpectedCell> kRowZero{
    {"lblDischarge", ".0", ".000"},
    {"lblHW", ".00", ".00"},
    {"lblIC", ".00", ".00"},
    {"lblBC", ".00", ".00"},
    {"lblCriticalDepth", ".00", ".00"},
    {"lblOutletDepth", ".00", ".00"},
    {"lblOutletVelocity", ".00", ".00"},
    {"lblFroude", ".0", ".0"},
    {"lblTW", ".00", ".00"},
    {"lblTWVelocity", ".00", ".00"},
    {"lblWJ", "NA", "NA"},
};

// Worked metric values: 20 / 35.3147 = 0.5663 gives ".566", 1.2 / 3.2808 = 0.3658 gives ".37", and
// 101.37 / 3.2808 = 30.898 gives "30.90". The Froude number has no unit and reads the same in
// both.
const std::vector<ExpectedCell> kRowOne{
    {"lblDischarge", "20.0", ".566"},
    {"lblHW", "1.20", ".37"},
    {"lblIC", "101.37", "30.90"},
    {"lblBC", "100.50", "30.63"},
    {"lblCriticalDepth", ".50", ".15"},
    {"lblOutletDepth", ".50", ".15"},
    {"lblOutletVelocity", ".50", ".15"},
    {"lblFroude", "2.3", "2.3"},
    {"lblTW", ".50", ".15"},
    {"lblTWVelocity", "3.28", "1.00"},
    {"lblWJ", "YES", "YES"},
};

// A way to reach a unit system: the units at opening, then the switches in order. An empty list
// means the display stays as opened.
struct UnitPath {
  const char* name;
  UnitSystem openedIn;
  std::vector<UnitSystem> switches;
};

// GoogleTest finds this overload through the parameter's namespace and prints the path's name in
// failures instead of raw bytes.
void PrintTo(const UnitPath& path, std::ostream* os) { *os << path.name; }

// The last switch decides. The empty case is handled first because back() on an empty vector is
// undefined.
UnitSystem finalUnits(const UnitPath& path) {
  return path.switches.empty() ? path.openedIn : path.switches.back();
}

// The record and table passed to open() are temporaries that end with that statement, so the later
// switches can work only from what the display itself has kept.
RatingTableDisplay displayAlong(const UnitPath& path) {
  RatingTableDisplay display;
  display.open(boxOfRise4(), rangeFromZero(), path.openedIn, false);
  for (UnitSystem units : path.switches) display.switchUnits(units);
  return display;
}

class RatingTableUnits : public testing::TestWithParam<UnitPath> {};

TEST_P(RatingTableUnits, CellsShowTheTableInTheUnitsOnDisplay) {
  const RatingTableDisplay display = displayAlong(GetParam());
  const bool isMetric = finalUnits(GetParam()) == UnitSystem::Metric;

  // This must stop the test on a mismatch, since the loop below indexes cellArrays() by the length
  // of kRowOne.
  ASSERT_EQ(RatingTableDisplay::cellArrays().size(), kRowOne.size());
  for (std::size_t i = 0; i < kRowOne.size(); ++i) {
    EXPECT_EQ(RatingTableDisplay::cellArrays()[i], kRowOne[i].cellArray);
    EXPECT_EQ(display.column(kRowZero[i].cellArray)[0],
              isMetric ? kRowZero[i].metric : kRowZero[i].english)
        << "row 0 " << kRowZero[i].cellArray;
    EXPECT_EQ(display.column(kRowOne[i].cellArray)[1],
              isMetric ? kRowOne[i].metric : kRowOne[i].english)
        << "row 1 " << kRowOne[i].cellArray;
  }
  // Row 9 lies just below the rise, row 10 at it.
  EXPECT_EQ(display.column("lblFroude")[9], "1.3");
  EXPECT_EQ(display.column("lblFroude")[10], "FULL");
  // Only the Froude cell turns into a word in a full row. The depth still shows its number, 4 /
  // 3.2808 = 1.219, as "1.22" in metric.
  EXPECT_EQ(display.column("lblOutletDepth")[10], isMetric ? "1.22" : "4.00");
  EXPECT_EQ(display.column("lblDischarge")[10], isMetric ? "349.588" : "12345.6");
  EXPECT_EQ(display.column("lblWJ")[10], "NO");

  EXPECT_EQ(display.unitSystem(), finalUnits(GetParam()));
  EXPECT_EQ(display.isMetricChecked(), isMetric);
  EXPECT_EQ(display.isEnglishChecked(), !isMetric);
  EXPECT_EQ(display.dischargeUnit(), isMetric ? "cms" : "cfs");
  EXPECT_EQ(display.lengthUnit(), isMetric ? "m" : "ft");
  EXPECT_EQ(display.velocityUnit(), isMetric ? "m/s" : "ft/s");
  EXPECT_FALSE(display.isRowZeroButtonVisible());
}

// Whatever the way there, a display in one unit system reads exactly like one opened in it.
TEST_P(RatingTableUnits, EveryCellMatchesAFreshOpeningInTheSameUnits) {
  // Comparing whole columns also covers the middle rows, for which no literals are listed.
  const RatingTableDisplay display = displayAlong(GetParam());
  RatingTableDisplay fresh;
  fresh.open(boxOfRise4(), rangeFromZero(), finalUnits(GetParam()), false);
  for (const std::string& cellArray : RatingTableDisplay::cellArrays()) {
    EXPECT_EQ(display.column(cellArray), fresh.column(cellArray)) << cellArray;
  }
}

// The last two paths catch conversions that build on displayed values. Dividing twice would turn
// 101.37 into 9.42 instead of 30.90, and going back from the text ".37" would give 1.21 instead of
// 1.20. The names become parts of test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    AllPaths, RatingTableUnits,
    testing::Values(UnitPath{"OpenedEnglish", UnitSystem::English, {}},
                    UnitPath{"OpenedMetric", UnitSystem::Metric, {}},
                    UnitPath{"EnglishToMetric", UnitSystem::English, {UnitSystem::Metric}},
                    UnitPath{"MetricToEnglish", UnitSystem::Metric, {UnitSystem::English}},
                    UnitPath{"EnglishToMetricAndBack",
                             UnitSystem::English,
                             {UnitSystem::Metric, UnitSystem::English}},
                    UnitPath{"MetricTwice", UnitSystem::Metric, {UnitSystem::Metric}}),
    [](const testing::TestParamInfo<UnitPath>& info) { return std::string(info.param.name); });

TEST(RatingTableDisplay, RowZeroButtonIsHiddenOnlyForAZeroDischarge) {
  struct Case {
    float discharge;
    bool isVisible;
  };
  // Negative zero compares equal to zero and hides the button too. A discharge of 0.01 would print
  // as ".0" but keeps the button, so the stored value decides and not the text.
  for (const Case& c : {Case{0, false}, Case{-0.0f, false}, Case{0.01f, true}, Case{10, true}}) {
    model::RatingTable table = rangeFromZero();
    table.TblDischarge[0] = c.discharge;
    RatingTableDisplay display;
    display.open(boxOfRise4(), table, UnitSystem::English, false);
    EXPECT_EQ(display.isRowZeroButtonVisible(), c.isVisible) << c.discharge;
  }
}

// A row button is heard with what it does and the discharge its row shows.
TEST(RatingTableDisplay, RowCommandsNameTheRowAndItsDischarge) {
  RatingTableDisplay display;
  display.open(boxOfRise4(), rangeFromZero(), UnitSystem::English, false);
  EXPECT_EQ(display.rowCommand(0), "Analyse row 0, .0 cfs");
  EXPECT_EQ(display.rowCommand(4), "Analyse row 4, 80.0 cfs");
  display.switchUnits(UnitSystem::Metric);
  // The command follows the units on display: 80 / 35.3147 = 2.2653, shown with the three decimals
  // of the metric discharge column.
  EXPECT_EQ(display.rowCommand(4), "Analyse row 4, 2.265 cms");
}

TEST(RatingTableDisplay, ConstantTailwaterDisablesTheTailwaterCurveOnly) {
  RatingTableDisplay display;
  display.open(boxOfRise4(), rangeFromZero(), UnitSystem::English, true);
  EXPECT_FALSE(display.isTailwaterCurveEnabled());
  // The tailwater columns are shown all the same.
  EXPECT_EQ(display.column("lblTW")[1], ".50");

  // Opening the same display again must enable the curve that the first opening disabled.
  display.open(boxOfRise4(), rangeFromZero(), UnitSystem::English, false);
  EXPECT_TRUE(display.isTailwaterCurveEnabled());
}

TEST(RatingTableDisplay, ProjectTextsAreShownAsEntered) {
  RatingTableDisplay display;
  display.open(boxOfRise4(), rangeFromZero(), UnitSystem::Metric, false);
  EXPECT_EQ(display.text("lblProject"), "Route 9 crossing");
  EXPECT_EQ(display.text("lblLocation"), "Sta 12+50");
  EXPECT_EQ(display.text("lblDate"), "03/04/2024");
}

// The display is never opened here, so the refusal does not depend on a loaded table. "lblHW" is a
// valid cell array but not a project text, which shows that the two kinds of name are looked up
// separately.
TEST(RatingTableDisplay, UnknownNamesAreRefused) {
  RatingTableDisplay display;
  EXPECT_THROW(display.column("lblNothing"), std::out_of_range);
  EXPECT_THROW(display.text("lblHW"), std::out_of_range);
}

}  // namespace
}  // namespace zelk::form
