/*
 * Opens an AnalysisDisplay on records and results filled in by hand, and checks the texts, units,
 * captions and greyed states it shows. boxWithJump supplies the base case and kBoxWithJumpTexts
 * its texts in both unit systems; most tests change a few fields before opening. The parameterised
 * tests reach the final units along several paths of open and switchUnits, so a value converted
 * twice, or a state lost on a switch, shows up. No analysis runs here: the results are plain
 * input.
 */
#include "form/results/analysis_display.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/codes.h"
#include "text/run_time_error.h"

namespace zelk::form {
namespace {

using model::UnitSystem;

// One box of 6 x 4.25 ft, double broken-back, downstream-channel tailwater, entered with
// the inlet at station 100, analysed at 250 cfs with a jump beginning 25.5 ft below the
// inlet and ending at profile point 40.
struct Analysed {
  // The two travel together because open takes both, and some texts depend on both, such as the
  // Froude number, which compares the outlet depth with the culvert's rise.
  model::ProjectRecord record;
  model::AnalysisResults results;
};

Analysed boxWithJump() {
  Analysed a;
  model::ProjectRecord& r = a.record;
  r.ProjectName = "Route 9 crossing";
  r.StationText = "Sta 12+50";
  r.DateText = "03/04/2024";
  r.Barrels = 2;
  r.Q = 250;
  r.ProfileType = model::code::kDoubleBrokenBack;
  r.InletStaEntered = 100;
  r.CulvertShape = model::code::kConcreteBox;
  r.Span = 6;
  r.Rise = 4.25f;
  r.CulvertSpan = 6;
  r.CulvertRise = 4.25f;
  r.MaterialCode = model::code::kCorrugatedMetal;  // a box is concrete whatever the code
  r.InletName = "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)";
  r.TWType = model::code::kPrismaticChannel;

  model::AnalysisResults& s = a.results;
  s.DHW = 5.25f;
  s.ELEVIC = 104.1f;
  s.ELEVBC = 103.85f;
  s.DCRIT = 2.5f;
  // DTW and VOUT are both 0.5, yet one shows as 0.50 and the other as .50, because their formats
  // differ in the zero before the point.
  s.DTW = 0.5f;
  s.VTW = 3.25f;
  s.JUMP = "YES";
  s.STAJUMP = 25.5f;
  s.LENJUMP = 12;
  s.DOUT = 1.75f;
  s.VOUT = 0.5f;
  s.OUTFROUDE = 0.75f;
  s.DINLET = 3;
  s.DUPPER = 1.5f;
  s.DLOWER = 0.75f;
  s.VINLET = 8;
  s.VUPPER = 16.25f;
  s.VLOWER = 32.5f;
  s.VOUTLET = 11.125f;
  // Selects the profile point whose depth is shown as lblDoutlet. An index off by one would show
  // 9.00 in place of 2.25.
  s.NYW = 40;
  s.YDEPTH[39] = 9;  // neighbours that must not be shown
  s.YDEPTH[40] = 2.25f;
  s.YDEPTH[41] = 9;
  s.InletLen = 20;
  return a;
}

// Every value field of boxWithJump(), in English units and in metric units (the stored
// value / 3.2808, the discharge / 35.3147).
struct ExpectedText {
  const char* field;
  const char* english;
  const char* metric;
};

// The order is that of AnalysisDisplay::valueFields, since the two are compared by index. Sums are
// taken before conversion: the metric jump station is (100 + 25.5) / 3.2808, about 38.253, shown
// as 38.25. Halves round up, as 11.125 gives 11.13 and 0.75 gives .8.
const std::vector<ExpectedText> kBoxWithJumpTexts{
    {"lblProject", "Route 9 crossing", "Route 9 crossing"},
    {"lblLocation", "Sta 12+50", "Sta 12+50"},
    {"lblDate", "03/04/2024", "03/04/2024"},
    {"lblHWdepth", "5.25", "1.60"},
    {"lblInletcontrol", "104.10", "31.73"},
    {"lblBreakcontrol", "103.85", "31.65"},
    {"lblCritical", "2.50", "0.76"},
    {"lblTWdepth", "0.50", "0.15"},  // "##0.00" keeps the zero before the point
    {"lblJump", "YES", "YES"},
    {"lblJumpstation", "125.50", "38.25"},  // 100 entered + 25.5 from the inlet
    {"lblJumplength", "12.00", "3.66"},
    {"lblOutdepth", "1.75", "0.53"},
    {"lblOutvelocity", ".50", ".15"},  // "###.00" drops it
    {"lblFroude", ".8", ".8"},         // never converted
    {"lblDinlet", "3.00", "0.91"},
    {"lblDupper", "1.50", "0.46"},
    {"lblDlower", "0.75", "0.23"},
    {"lblDoutlet", "2.25", "0.69"},  // YDEPTH at point NYW
    {"lblTWdep", "0.50", "0.15"},
    {"lblVinlet", "8.00", "2.44"},
    {"lblVupper", "16.25", "4.95"},
    {"lblVlower", "32.50", "9.91"},
    {"lblVoutlet", "11.13", "3.39"},
    {"lblTWVelocity", "3.25", "0.99"},
    {"lblDischarge", "250.0", "7.079"},
    {"lblShape", "Box", "Box"},
    {"lblMaterial", "Concrete", "Concrete"},
    {"lblBarrel", "2", "2"},
    {"lblSpan", "6.0", "1.83"},
    {"lblRise", "4.25", "1.3"},  // "##.0#" drops a second decimal that rounds to zero
    {"lblInlet", "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)",
     "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)"},
};

// How the window reached the unit system it shows: opened in one system, then switched.
struct UnitPath {
  const char* name;
  UnitSystem openedIn;
  std::vector<UnitSystem> switches;
};

void PrintTo(const UnitPath& path, std::ostream* os) { *os << path.name; }

UnitSystem finalUnits(const UnitPath& path) {
  // Without a switch the system the window was opened in still holds.
  return path.switches.empty() ? path.openedIn : path.switches.back();
}

// Some callers pass a temporary as analysed, so the display returned must not refer back to it.
AnalysisDisplay displayAlong(const UnitPath& path, const Analysed& analysed) {
  AnalysisDisplay display;
  display.open(analysed.record, analysed.results, path.openedIn);
  for (UnitSystem units : path.switches) display.switchUnits(units);
  return display;
}

// Switching to the system already on display is included, as it must not convert again: 5.25 ft is
// 1.60 m, and a second division would give 0.49.
const auto kUnitPaths = testing::Values(
    UnitPath{"OpenedEnglish", UnitSystem::English, {}},
    UnitPath{"OpenedMetric", UnitSystem::Metric, {}},
    UnitPath{"EnglishToMetric", UnitSystem::English, {UnitSystem::Metric}},
    UnitPath{"MetricToEnglish", UnitSystem::Metric, {UnitSystem::English}},
    UnitPath{
        "EnglishToMetricAndBack", UnitSystem::English, {UnitSystem::Metric, UnitSystem::English}},
    UnitPath{"MetricTwice", UnitSystem::English, {UnitSystem::Metric, UnitSystem::Metric}},
    UnitPath{"EnglishAgain", UnitSystem::English, {UnitSystem::English}});

// GoogleTest allows only letters, digits and underscores in these names, so the names of the paths
// have to keep to that.
const auto kPathName = [](const testing::TestParamInfo<UnitPath>& info) {
  return std::string(info.param.name);
};

class AnalysisDisplayUnits : public testing::TestWithParam<UnitPath> {};

TEST_P(AnalysisDisplayUnits, EveryFieldShowsTheStoredValueInTheUnitsOnDisplay) {
  const AnalysisDisplay display = displayAlong(GetParam(), boxWithJump());
  const bool isMetric = finalUnits(GetParam()) == UnitSystem::Metric;

  // The loop indexes both lists, so a difference in length has to stop the test here. A field
  // added to the display needs a line in the table as well.
  ASSERT_EQ(AnalysisDisplay::valueFields().size(), kBoxWithJumpTexts.size());
  for (std::size_t i = 0; i < kBoxWithJumpTexts.size(); ++i) {
    const ExpectedText& expected = kBoxWithJumpTexts[i];
    EXPECT_EQ(AnalysisDisplay::valueFields()[i], expected.field);
    EXPECT_EQ(display.text(expected.field), isMetric ? expected.metric : expected.english)
        << expected.field;
  }
  EXPECT_EQ(display.unitSystem(), finalUnits(GetParam()));
  EXPECT_EQ(display.isMetricChecked(), isMetric);
  EXPECT_EQ(display.isEnglishChecked(), !isMetric);
  EXPECT_EQ(display.dischargeUnit(), isMetric ? "cms" : "cfs");
  EXPECT_EQ(display.lengthUnit(), isMetric ? "m" : "ft");
  EXPECT_EQ(display.velocityUnit(), isMetric ? "m/s" : "ft/s");
}

// Without a jump the jump values and their captions are greyed, and the depth and velocity
// at the end of the jump are not applicable whatever the units.
TEST_P(AnalysisDisplayUnits, NoJumpGreysTheJumpAndShowsNotApplicableAtItsEnd) {
  Analysed analysed = boxWithJump();
  analysed.results.JUMP = "NO";
  // NYW still names a point inside the profile, so a depth could be looked up. N/A has to win over
  // it.
  analysed.results.NYW = 7;
  const AnalysisDisplay display = displayAlong(GetParam(), analysed);

  EXPECT_EQ(display.text("lblJump"), "NO");
  EXPECT_EQ(display.text("lblDoutlet"), "N/A");
  EXPECT_EQ(display.text("lblVoutlet"), "N/A");
  // isEnabled takes the words of a caption as well as the name of a value field, so both halves of
  // each pair can be checked.
  for (const char* control : {"Jump Length", "Jump Station", "Depth at End of Hydraulic Jump",
                              "Velocity at End of Hydraulic Jump", "lblJumplength",
                              "lblJumpstation", "lblDoutlet", "lblVoutlet"}) {
    EXPECT_FALSE(display.isEnabled(control)) << control;
  }
  // The greyed jump station and length still carry their numbers.
  const bool isMetric = finalUnits(GetParam()) == UnitSystem::Metric;
  EXPECT_EQ(display.text("lblJumpstation"), isMetric ? "38.25" : "125.50");
  EXPECT_EQ(display.text("lblJumplength"), isMetric ? "3.66" : "12.00");
  // Fields outside the jump have to stay enabled, which shows that the greying is not applied to
  // the whole window.
  EXPECT_TRUE(display.isEnabled("Outlet Depth"));
  EXPECT_TRUE(display.isEnabled("lblBreakcontrol"));
}

// A single broken-back culvert has no break control: "N/A", greyed, in every unit system
// and after every switch.
TEST_P(AnalysisDisplayUnits, SingleBrokenBackShowsNoBreakControlElevation) {
  Analysed analysed = boxWithJump();
  analysed.record.ProfileType = model::code::kSingleBrokenBack;
  analysed.results.InletLen = 0;
  // Shown as a number this would read 0.00. N/A has to take its place, and has to outlast a
  // switch, which renews the numbers.
  analysed.results.ELEVBC = 0;
  const AnalysisDisplay display = displayAlong(GetParam(), analysed);

  EXPECT_EQ(display.text("lblBreakcontrol"), "N/A");
  EXPECT_FALSE(display.isEnabled("lblBreakcontrol"));
  EXPECT_FALSE(display.isEnabled("Break Control Elevation"));
  EXPECT_TRUE(display.isEnabled("lblInletcontrol"));
}

TEST_P(AnalysisDisplayUnits, OutletFlowingFullShowsFullForTheFroudeNumber) {
  Analysed analysed = boxWithJump();
  // A depth equal to the rise already counts as full. The word FULL then replaces the Froude
  // number, while the outlet depth itself stays a number.
  analysed.results.DOUT = analysed.record.CulvertRise;
  analysed.results.OUTFROUDE = 0;
  const AnalysisDisplay display = displayAlong(GetParam(), analysed);

  EXPECT_EQ(display.text("lblFroude"), "FULL");
  const bool isMetric = finalUnits(GetParam()) == UnitSystem::Metric;
  EXPECT_EQ(display.text("lblOutdepth"), isMetric ? "1.30" : "4.25");
}

INSTANTIATE_TEST_SUITE_P(AllPaths, AnalysisDisplayUnits, kUnitPaths, kPathName);

TEST(AnalysisDisplay, OutletDepthJustBelowTheRiseShowsTheFroudeNumber) {
  Analysed analysed = boxWithJump();
  // The largest float below 4.25 also shows as 4.25 when rounded. The test for a full outlet
  // therefore has to compare the stored values, not the shown texts.
  analysed.results.DOUT = std::nextafter(analysed.record.CulvertRise, 0.0f);
  analysed.results.OUTFROUDE = 1.04f;
  AnalysisDisplay display;
  display.open(analysed.record, analysed.results, UnitSystem::English);
  EXPECT_EQ(display.text("lblFroude"), "1.0");
  EXPECT_EQ(display.text("lblOutdepth"), "4.25");
}

TEST(AnalysisDisplay, ConstantTailwaterGreysTheNormalDownstreamVelocity) {
  Analysed analysed = boxWithJump();
  analysed.record.TWType = model::code::kConstantTailwater;
  // Unlike the break control, this field keeps its number, 0.00, and is merely greyed.
  analysed.results.VTW = 0;
  AnalysisDisplay display;
  display.open(analysed.record, analysed.results, UnitSystem::English);

  EXPECT_EQ(display.text("lblTWVelocity"), "0.00");
  EXPECT_FALSE(display.isEnabled("lblTWVelocity"));
  EXPECT_FALSE(display.isEnabled("Tailwater Velocity (Normal Downstream)"));
  EXPECT_TRUE(display.isEnabled("lblTWdep"));
  EXPECT_TRUE(display.isEnabled("Tailwater Depth  (Normal Downstream)"));

  // Switching renews the texts but has to leave the greyed state as opening set it.
  display.switchUnits(UnitSystem::Metric);
  EXPECT_EQ(display.text("lblTWVelocity"), "0.00");
  EXPECT_FALSE(display.isEnabled("lblTWVelocity"));
}

// A second opening (another row of the rating table) replaces every text and state.
TEST(AnalysisDisplay, ReopeningRefillsTextsAndStatesFromTheNewResults) {
  // This first opening greys the jump, the break control and the tailwater velocity, and is made
  // in metric units. Any text or state left over from it would break the checks after the second
  // opening.
  Analysed withoutJump = boxWithJump();
  withoutJump.record.ProfileType = model::code::kSingleBrokenBack;
  withoutJump.record.TWType = model::code::kConstantTailwater;
  withoutJump.results.InletLen = 0;
  withoutJump.results.JUMP = "NO";

  AnalysisDisplay display;
  display.open(withoutJump.record, withoutJump.results, UnitSystem::Metric);
  display.open(boxWithJump().record, boxWithJump().results, UnitSystem::English);

  for (const ExpectedText& expected : kBoxWithJumpTexts) {
    EXPECT_EQ(display.text(expected.field), expected.english) << expected.field;
  }
  // The base case greys nothing, so each field and its caption has to be enabled again.
  for (const std::string& field : AnalysisDisplay::valueFields()) {
    EXPECT_TRUE(display.isEnabled(field)) << field;
    EXPECT_TRUE(display.isEnabled(AnalysisDisplay::captionOf(field))) << field;
  }
  EXPECT_TRUE(display.isEnglishChecked());
}

struct CulvertCase {
  const char* name;
  // The codes and the barrel count are floats, so a count of 1.5 is possible and is shown with its
  // fraction.
  float shape;
  float material;
  float barrels;
  const char* shapeText;
  const char* materialText;
  const char* barrelText;
  const char* spanText;
  const char* riseText;
};

void PrintTo(const CulvertCase& c, std::ostream* os) { *os << c.name; }

class AnalysisDisplayCulvert : public testing::TestWithParam<CulvertCase> {};

// A box shows its span and rise (6 x 4.25 ft), a pipe its diameter (3.5 ft) twice.
TEST_P(AnalysisDisplayCulvert, ShapeMaterialAndSizeFollowTheBarrel) {
  const CulvertCase& c = GetParam();
  Analysed analysed = boxWithJump();
  analysed.record.CulvertShape = c.shape;
  analysed.record.MaterialCode = c.material;
  analysed.record.Barrels = c.barrels;
  // Set for the boxes too, so that a box wrongly showing its diameter would read 3.5 in place of
  // 6.0 and 4.25.
  analysed.record.Diameter = 3.5f;
  AnalysisDisplay display;
  display.open(analysed.record, analysed.results, UnitSystem::English);

  EXPECT_EQ(display.text("lblShape"), c.shapeText);
  EXPECT_EQ(display.text("lblMaterial"), c.materialText);
  EXPECT_EQ(display.text("lblBarrel"), c.barrelText);
  EXPECT_EQ(display.text("lblSpan"), c.spanText);
  EXPECT_EQ(display.text("lblRise"), c.riseText);
}

// Shape 2 is a box; 1 and the unknown 0 are shown as circular. For a pipe, material 1 is concrete
// and 2 is metal, while 3 and the unknown 0 both give the aluminium text. A box says concrete with
// material 3 as well.
INSTANTIATE_TEST_SUITE_P(
    Barrels, AnalysisDisplayCulvert,
    testing::Values(
        CulvertCase{"BoxOfAnyMaterialCode", 2, 3, 1, "Box", "Concrete", "1", "6.0", "4.25"},
        CulvertCase{"ConcretePipe", 1, 1, 2, "Circular", "Concrete", "2", "3.5", "3.5"},
        CulvertCase{"MetalPipe", 1, 2, 3, "Circular", "Corr. Metal Pipe", "3", "3.5", "3.5"},
        CulvertCase{"AluminiumPipe", 1, 3, 1, "Circular", "Corr. Alum. Pipe", "1", "3.5", "3.5"},
        CulvertCase{"PipeOfUnknownMaterial", 1, 0, 1, "Circular", "Corr. Alum. Pipe", "1", "3.5",
                    "3.5"},
        CulvertCase{"UnknownShapeIsCircular", 0, 2, 1, "Circular", "Corr. Metal Pipe", "1", "3.5",
                    "3.5"},
        CulvertCase{"FractionalBarrelCount", 2, 1, 1.5f, "Box", "Concrete", "1.5", "6.0", "4.25"}),
    [](const testing::TestParamInfo<CulvertCase>& info) { return std::string(info.param.name); });

// The three parts of the size are heard as what they are.
TEST(AnalysisDisplay, SpokenCaptionsTellTheSizesPartsApart) {
  // captionOf gives plain Size for lblRise, which would not tell it from the span or the barrels
  // when heard alone.
  EXPECT_EQ(AnalysisDisplay::spokenCaptionOf("lblBarrel"), "Size, barrels");
  EXPECT_EQ(AnalysisDisplay::spokenCaptionOf("lblSpan"), "Size, span");
  EXPECT_EQ(AnalysisDisplay::spokenCaptionOf("lblRise"), "Size, rise");
  EXPECT_EQ(AnalysisDisplay::spokenCaptionOf("lblHWdepth"), "Head Water Depth");
}

TEST(AnalysisDisplay, JumpStationIsMeasuredFromTheEnteredInletStation) {
  Analysed analysed = boxWithJump();
  analysed.record.InletStaEntered = 1000;
  // The station shown is the entered one plus the distance from the inlet, 1000 + 0.25.
  analysed.results.STAJUMP = 0.25f;
  AnalysisDisplay display;
  display.open(analysed.record, analysed.results, UnitSystem::English);
  EXPECT_EQ(display.text("lblJumpstation"), "1000.25");

  analysed.record.InletStaEntered = 0;
  // Changing the record is not enough; the display takes the new station when it is opened again.
  display.open(analysed.record, analysed.results, UnitSystem::English);
  EXPECT_EQ(display.text("lblJumpstation"), "0.25");  // "###0.00" keeps the zero
}

TEST(AnalysisDisplay, DischargeShowsOneDecimalInEnglishAndThreeInMetric) {
  Analysed analysed = boxWithJump();
  analysed.record.Q = 0.5f;
  AnalysisDisplay display;
  display.open(analysed.record, analysed.results, UnitSystem::English);
  EXPECT_EQ(display.text("lblDischarge"), ".5");
  // The metric text comes from the stored 0.5, not from the shown text: 0.5 / 35.3147 is about
  // 0.01416, shown as .014.
  display.switchUnits(UnitSystem::Metric);
  EXPECT_EQ(display.text("lblDischarge"), ".014");  // 0.5 / 35.3147

  // A large value shows that the format neither cuts off digits before the point nor groups them
  // with separators.
  analysed.record.Q = 123456;
  display.open(analysed.record, analysed.results, UnitSystem::English);
  EXPECT_EQ(display.text("lblDischarge"), "123456.0");
  display.switchUnits(UnitSystem::Metric);
  EXPECT_EQ(display.text("lblDischarge"), "3495.881");
}

TEST(AnalysisDisplay, JumpEndingOutsideTheProfileFailsToOpen) {
  Analysed analysed = boxWithJump();
  // The size is the first index past the end, so this is the smallest value above the range. The
  // error has to come from open, not later when a text is asked for.
  analysed.results.NYW = static_cast<std::int32_t>(analysed.results.YDEPTH.size());
  AnalysisDisplay display;
  EXPECT_THAT([&] { display.open(analysed.record, analysed.results, UnitSystem::English); },
              testing::ThrowsMessage<text::RunTimeError>(testing::StrEq("Subscript out of range")));
}

TEST(AnalysisDisplay, UnknownNamesAreRefused) {
  // The display is left unopened, and an unknown name still has to raise an exception instead of
  // giving an empty text.
  AnalysisDisplay display;
  EXPECT_THROW(display.text("lblNothing"), std::out_of_range);
  EXPECT_THROW(display.isEnabled("Nothing"), std::out_of_range);
  EXPECT_THROW(AnalysisDisplay::captionOf("lblNothing"), std::out_of_range);
  // The two blanks before the bracket are part of the caption. Since isEnabled takes captions by
  // their words, a caller has to spell them the same way.
  EXPECT_EQ(AnalysisDisplay::captionOf("lblTWdep"), "Tailwater Depth  (Normal Downstream)");
  EXPECT_EQ(AnalysisDisplay::captionOf("lblRise"), "Size");
}

}  // namespace
}  // namespace zelk::form
