#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "files/project_file.h"
#include "form/input/input_form.h"
#include "form/session.h"
#include "scripting/form_edits.h"
#include "scripting/project_runs.h"
#include "scripting/value.h"
#include "sizing/culvert_sizing.h"
#include "sizing/sizing_object.h"

namespace zelk::sizing {
namespace {

const std::string kToday = "3/14/2005";
const std::string kSample1 =
    files::readFileBytes(std::string(ZELK_SOURCE_DIR) + "/samples/sample1.zlk");
const std::string kSample2 =
    files::readFileBytes(std::string(ZELK_SOURCE_DIR) + "/samples/sample2.zlk");

TEST(StandardSizes, EveryStandardBarrelOfEachShapeAndUnitSystem) {
  const struct {
    Shape shape;
    model::UnitSystem units;
    std::size_t count;
    BarrelSize first, last;
  } cases[] = {
      {Shape::Box,
       model::UnitSystem::English,
       65,
       {Shape::Box, "3", "2"},
       {Shape::Box, "12", "12"}},
      {Shape::Pipe,
       model::UnitSystem::English,
       27,
       {Shape::Pipe, "1", ""},
       {Shape::Pipe, "12", ""}},
      {Shape::Box,
       model::UnitSystem::Metric,
       65,
       {Shape::Box, "0.9", "0.6"},
       {Shape::Box, "3.6", "3.6"}},
      {Shape::Pipe,
       model::UnitSystem::Metric,
       21,
       {Shape::Pipe, "0.3", ""},
       {Shape::Pipe, "3.6", ""}},
  };
  for (const auto& c : cases) {
    const std::vector<BarrelSize> sizes = standardSizes(c.shape, c.units);
    ASSERT_EQ(sizes.size(), c.count);
    EXPECT_EQ(sizes.front(), c.first);
    EXPECT_EQ(sizes.back(), c.last);
  }
  const std::vector<BarrelSize> pipes = standardSizes(Shape::Pipe, model::UnitSystem::English);
  EXPECT_EQ(pipes[1].span, "1.25");  // 15 in
  EXPECT_EQ(pipes[9].span, "3.5");   // 42 in, after 36 in by 6 in
  const std::vector<BarrelSize> metric = standardSizes(Shape::Pipe, model::UnitSystem::Metric);
  EXPECT_EQ(metric[1].span, "0.375");
  EXPECT_EQ(metric[9].span, "1.05");  // after 900 mm by 150 mm
  EXPECT_EQ(metric[15].span, "2.1");  // after 1800 mm by 300 mm
}

TEST(SizeList, ReadsTheUsersSizesAndNamesTheLineOfAFault) {
  EXPECT_EQ(readSizeList("\xEF\xBB\xBFshape,span,rise\r\nbox, 8 ,6\r\nPipe,4.5,\n\npipe,.75\n"),
            (std::vector<BarrelSize>{
                {Shape::Box, "8", "6"}, {Shape::Pipe, "4.5", ""}, {Shape::Pipe, ".75", ""}}));
  const struct {
    const char* text;
    const char* message;
  } faults[] = {
      {"arch,8,6\n", "line 1: the shape is \"arch\", not box or pipe"},
      {"box,8,6\nbox,8\n", "line 2: a box takes its span and rise: box,SPAN,RISE"},
      {"pipe,4,5\n", "line 1: a pipe takes its diameter: pipe,DIAMETER"},
      {"box,8,6 ft\n",
       "line 1: \"6 ft\" is not a size (a number of digits and one point, above 0)"},
      {"pipe,1.2.5\n",
       "line 1: \"1.2.5\" is not a size (a number of digits and one point, above 0)"},
      {"pipe,0\n", "line 1: \"0\" is not a size (a number of digits and one point, above 0)"},
      {"shape,span\n\n", "the list holds no size"},
  };
  for (const auto& fault : faults) {
    try {
      readSizeList(fault.text);
      ADD_FAILURE() << fault.text;
    } catch (const SizeListError& error) {
      EXPECT_EQ(std::string(error.what()), fault.message);
    }
  }
}

// A candidate's values are those of the design run of the project with its edits typed into
// the input form: here the project is opened, edited and run on its own, one candidate after
// the other, and the search's choice is the first feasible candidate in the order of choice.
TEST(SizeCulvert, EachCandidateIsTheDesignRunOfTheEditedProjectAndTheChoiceTheFirstFeasible) {
  SizingRequest request;
  request.criteria.headwaterElevationMax = 507;
  request.criteria.outletVelocityMax = 12;
  request.criteria.jumpInBarrel = true;
  request.shapes = Shapes::Both;
  request.barrelsMax = 3;
  const SizingResult result = sizeCulvert(kSample1, false, request, kToday, 2);
  ASSERT_TRUE(result.isComplete);
  ASSERT_EQ(result.candidates.size(), (65 + 27) * 3u);

  using Key = std::tuple<double, int, bool, float>;
  std::optional<Key> firstFeasible;
  for (const Candidate& c : result.candidates) {
    form::Session alone(kToday);
    alone.openProjectText(kSample1, "sample1.zlk");
    ASSERT_EQ(applyCandidate(alone.input, c.edits), std::nullopt);
    const form::RunOutcome outcome = alone.runDesign();
    ASSERT_EQ(outcome.completed, c.completed) << c.edits.size.span;
    if (!outcome.completed) {
      EXPECT_EQ(c.message, scripting::failureOf(outcome).message);
      continue;
    }
    const model::AnalysisResults& r = *alone.results;
    EXPECT_EQ(c.HWElev, r.HWElev);
    EXPECT_EQ(c.DHW, r.DHW);
    EXPECT_EQ(c.VOUT, r.VOUT);
    EXPECT_EQ(c.OUTFROUDE, r.OUTFROUDE);
    EXPECT_EQ(c.JUMP, r.JUMP);
    EXPECT_EQ(c.STAJUMP, r.STAJUMP);
    EXPECT_EQ(c.LENJUMP, r.LENJUMP);
    const bool meets = r.HWElev <= 507 && r.VOUT <= 12 && r.JUMP == "YES" &&
                       double(r.STAJUMP) + r.LENJUMP <= r.InletLen + r.SteepLen + r.OutletLen;
    EXPECT_EQ(c.isFeasible, meets);
    const Key key{c.totalArea, c.edits.barrels, false, c.HWElev};
    if (meets && (!firstFeasible || key < *firstFeasible)) firstFeasible = key;
  }
  ASSERT_TRUE(result.chosen.has_value());
  const Candidate& chosen = result.candidates[*result.chosen];
  EXPECT_EQ((Key{chosen.totalArea, chosen.edits.barrels, false, chosen.HWElev}), *firstFeasible);
  for (std::size_t i = 0; i < *result.chosen; ++i) EXPECT_FALSE(result.candidates[i].isFeasible);
}

struct CriterionCase {
  std::string name;
  Criteria criteria;
  CandidateEdits chosen;
  std::optional<Criterion> governing;
  std::optional<std::vector<BarrelSize>> sizes;  // the standard sizes when none
};

class DecidingCriterion : public testing::TestWithParam<CriterionCase> {};

// Each criterion alone moves the choice away from the smallest size whose run completes
// (with no criterion a single box of 3 by 2 ft for the first sample; of a wide low box and a
// narrow high one of about its opening, the wide one), and governs it.
TEST_P(DecidingCriterion, DecidesTheChoice) {
  const CriterionCase& c = GetParam();
  SizingRequest request;
  request.criteria = c.criteria;
  request.sizes = c.sizes;
  const SizingResult result = sizeCulvert(kSample1, false, request, kToday);
  ASSERT_TRUE(result.chosen.has_value());
  EXPECT_EQ(result.candidates[*result.chosen].edits, c.chosen);
  EXPECT_EQ(result.governing, c.governing);
}

Criteria criteria(void (*set)(Criteria&)) {
  Criteria c;
  set(c);
  return c;
}

const std::string kWingwall = "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)";

CandidateEdits boxEdits(const char* span, const char* rise, int barrels) {
  return {{Shape::Box, span, rise}, barrels, kWingwall, ""};
}
// A box 12 ft wide and 2 ft high, and one 5 ft square: at the design discharge the outlet
// velocity of the wide one is 16.67 ft/s, of the square one 21.8 ft/s.
const std::vector<BarrelSize> kWideAndSquare = {{Shape::Box, "12", "2"}, {Shape::Box, "5", "5"}};

INSTANTIATE_TEST_SUITE_P(
    Criteria, DecidingCriterion,
    testing::Values(
        CriterionCase{"None", {}, boxEdits("3", "2", 1), std::nullopt, {}},
        CriterionCase{"HeadwaterElevation",
                      criteria([](Criteria& c) { c.headwaterElevationMax = 507; }),
                      boxEdits("8", "2", 2),
                      Criterion::HeadwaterElevation,
                      {}},
        CriterionCase{"HeadwaterRatio",
                      criteria([](Criteria& c) { c.headwaterRatioMax = 1.2; }),
                      boxEdits("8", "6", 1),
                      Criterion::HeadwaterRatio,
                      {}},
        CriterionCase{"VelocityMax",
                      criteria([](Criteria& c) { c.outletVelocityMax = 10; }),
                      boxEdits("10", "4", 1),
                      Criterion::VelocityMax,
                      {}},
        CriterionCase{"NoneOfTwoSizes", {}, boxEdits("12", "2", 1), std::nullopt, kWideAndSquare},
        CriterionCase{"VelocityMin", criteria([](Criteria& c) { c.outletVelocityMin = 20; }),
                      boxEdits("5", "5", 1), Criterion::VelocityMin, kWideAndSquare},
        CriterionCase{"Jump",
                      criteria([](Criteria& c) { c.jumpInBarrel = true; }),
                      boxEdits("9", "3", 1),
                      Criterion::Jump,
                      {}},
        CriterionCase{"Froude",
                      criteria([](Criteria& c) { c.outletFroudeMax = 1; }),
                      boxEdits("9", "4", 1),
                      Criterion::Froude,
                      {}}),
    [](const testing::TestParamInfo<CriterionCase>& info) { return info.param.name; });

// The metric project is searched over the metric sizes, its criteria in metres; the same
// search on any number of threads gives the same candidates; a stopped search chooses none.
TEST(SizeCulvert, MetricSizesThreadsAndAStop) {
  SizingRequest request;
  request.criteria.headwaterElevationMax = 154.6;
  const SizingResult metric = sizeCulvert(kSample1, true, request, kToday);
  ASSERT_TRUE(metric.chosen.has_value());
  const Candidate& chosen = metric.candidates[*metric.chosen];
  EXPECT_EQ(chosen.edits.size, (BarrelSize{Shape::Box, "2.4", "0.6"}));
  EXPECT_EQ(chosen.edits.barrels, 2);
  EXPECT_DOUBLE_EQ(chosen.totalArea, 2 * 2.4 * 0.6);
  EXPECT_LE(chosen.HWElev / 3.2808, 154.6);
  EXPECT_DOUBLE_EQ(*chosen.checks.front().margin, 154.6 - chosen.HWElev / 3.2808);

  const std::string oneJob = scripting::toJson(sizingObject(metric));
  EXPECT_EQ(scripting::toJson(sizingObject(sizeCulvert(kSample1, true, request, kToday, 4))),
            oneJob);

  // A stop is asked for about every 50 ms: thousands of candidates take longer.
  SizingRequest many = request;
  many.shapes = Shapes::Both;
  many.inlets = Inlets::All;
  many.barrelsMax = kMostBarrels;
  std::atomic<std::size_t> done{0};
  const SizingResult stopped = sizeCulvert(
      kSample1, true, many, kToday, 2, [] { return true; }, &done);
  EXPECT_FALSE(stopped.isComplete);
  EXPECT_FALSE(stopped.chosen.has_value());
  EXPECT_LT(done.load(), stopped.candidates.size());
}

// The edits a candidate is typed with, written down as they are made, bring a second form
// opened from the same project to the same state when they are made again one by one, as a
// host that keeps a journal of the user's edits replays them: the box of the first sample
// as another box and as a pipe (its material chosen first), the pipe of the second as a box.
TEST(ApplyCandidate, TheEditsWrittenDownMakeTheSameForm) {
  const struct {
    const std::string* project;
    CandidateEdits edits;
    std::vector<std::string> written;  // the names of the edits, in order
  } cases[] = {
      {&kSample1,
       {{Shape::Box, "12", "3"}, 2, "Headwall, Square Edge (90-45 deg.)", ""},
       {"box", "txtSpan", "txtRise", "txtBarrels", "cboBoxinlet"}},
      {&kSample1,
       {{Shape::Pipe, "4.5", ""}, 1, "Square Edge with Headwall", "Concrete"},
       {"pipe", "cboPipematerial", "txtDiameter", "txtBarrels", "cboBoxinlet"}},
      {&kSample2,
       {{Shape::Box, "6", "4"}, 3, "Headwall, Square Edge (90-45 deg.)", ""},
       {"box", "txtSpan", "txtRise", "txtBarrels", "cboBoxinlet"}},
  };
  for (const auto& c : cases) {
    form::Session typed(kToday);
    form::Session replayed(kToday);
    typed.openProjectText(*c.project, "project.zlk");
    replayed.openProjectText(*c.project, "project.zlk");
    std::vector<TypedEdit> made;
    ASSERT_EQ(applyCandidate(typed.input, c.edits, &made), std::nullopt) << c.edits.size.span;
    std::vector<std::string> names;
    for (const TypedEdit& edit : made) {
      names.push_back(edit.name);
      switch (edit.kind) {
        case TypedEdit::Kind::Option:
          ASSERT_EQ(scripting::chooseOption(replayed.input, edit.name, false), std::nullopt);
          break;
        case TypedEdit::Kind::ListEntry:
          ASSERT_EQ(scripting::chooseListEntry(replayed.input, edit.name, edit.text), std::nullopt);
          break;
        case TypedEdit::Kind::FieldText:
          scripting::putText(replayed.input, edit.name, edit.text);
          break;
      }
    }
    EXPECT_EQ(names, c.written);
    for (const std::string& field : form::InputForm::fieldNames()) {
      EXPECT_EQ(replayed.input.text(field), typed.input.text(field)) << field;
    }
    for (const std::string& list : form::InputForm::listNames()) {
      EXPECT_EQ(replayed.input.list(list).entries, typed.input.list(list).entries) << list;
      EXPECT_EQ(replayed.input.list(list).selected, typed.input.list(list).selected) << list;
    }
    EXPECT_EQ(replayed.input.barrel(), typed.input.barrel());
    EXPECT_TRUE(replayed.input.fileChanged());
  }
}

// A candidate object names the edits it stands for, so that a host can type them into its
// project; a candidate whose run fails carries the run's message and no values.
TEST(SizingObject, CandidatesCarryTheirEditsValuesAndFailures) {
  SizingRequest request;
  request.criteria.headwaterElevationMax = 507;
  request.sizes = std::vector<BarrelSize>{{Shape::Box, "8", "6"}, {Shape::Pipe, "0.001", ""}};
  request.shapes = Shapes::Both;
  request.barrelsMax = 1;
  const SizingResult result = sizeCulvert(kSample1, false, request, kToday);
  ASSERT_EQ(result.candidates.size(), 2u);
  const scripting::Value object = sizingObject(result);
  const std::string json = scripting::toJson(object);
  EXPECT_TRUE(
      json.starts_with("{\"kind\": \"size\", \"units\": \"english\", \"criteria\": "
                       "{\"hw_max\": 507}, \"candidates\": [{\"shape\": \"pipe\", "
                       "\"barrels\": 1, \"diameter\": 0.001, \"material\": \"Concrete\", "
                       "\"inlet\": \"Flared End Section\", \"total_area\": "
                       "7.853981633974483e-07, \"feasible\": "
                       "false, \"fails\": [], \"margins\": {}, \"message\": "
                       "\"ZELK IS UNABLE"))
      << json;
  const scripting::Value& box =
      std::get<scripting::Value::Array>(object.find("candidates")->data())[1];
  EXPECT_EQ(editsOfObject(box), result.candidates[1].edits);
  EXPECT_NE(json.find("\"governing\": \"hw_max\"}"), std::string::npos);
}

}  // namespace
}  // namespace zelk::sizing
