#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/project_file.h"
#include "form/input/input_form.h"
#include "form/session.h"
#include "model/project_record.h"
#include "text/picture_format.h"

namespace zelk::form {
namespace {

constexpr const char* kToday = "12/15/2026";

// The second sample: a single broken-back pipe over an irregular channel of eight surveyed
// points.
const std::string kSurveyedProject =
    files::readFileBytes(std::string(ZELK_SOURCE_DIR) + "/samples/sample2.zlk");

// The coordinates a file holds, read as an English reading reads them.
model::ProjectRecord fileCoordinates(const std::string& bytes) {
  return files::readProjectText(bytes, model::ProjectRecord{}, model::UnitSystem::English).record;
}

void expectSameGround(const model::ProjectRecord& actual, const model::ProjectRecord& expected,
                      const std::string& step) {
  for (int k = 1; k <= model::kMaxIrregularPoints; ++k) {
    EXPECT_EQ(actual.IrrSta[k], expected.IrrSta[k]) << step << ", station " << k;
    EXPECT_EQ(actual.IrrElev[k], expected.IrrElev[k]) << step << ", elevation " << k;
  }
}

TEST(MetricInput, ARunReadsTheMetricTextOnceInDoublePrecision) {
  model::ProjectRecord record;
  InputForm form(record, kToday);
  form.chooseMetric();
  // Texts as a file opened in metric shows them: the 15-digit quotients of 120 ft, 236 ft
  // and 13 cfs. Rounded to a single before the conversion, each would come out one step off.
  form.setText("txtInletsta", "36.5764447695684");
  form.setText("txtInletelev", "71.9336747134845");
  form.setText("txtDesDischarge", "0.368118658802142");
  for (const char* name :
       {"txtMinDischarge", "txtMaxDischarge", "txtSpan", "txtRise", "txtUppersta", "txtUpperelev",
        "txtLowersta", "txtLowerelev", "txtOutletsta", "txtOutletelev", "txtTWbottom", "txtTWslope",
        "txtTWleftside", "txtTWrightside"}) {
    form.setText(name, "1");
  }
  model::AnalysisResults results;
  form.readForRun(results);
  EXPECT_EQ(record.InletSta, 120.0f);
  EXPECT_EQ(record.InletElev, 236.0f);
  EXPECT_EQ(record.DesDischarge, 13.0f);
  EXPECT_NE(static_cast<float>(36.5764447695684f * 3.2808), 120.0f);
}

TEST(MetricInput, SurveyedGroundRoundTripsThroughSwitchesAndSaves) {
  const model::ProjectRecord file = fileCoordinates(kSurveyedProject);
  for (const bool openInMetric : {false, true}) {
    const std::string opened = openInMetric ? "opened in metric" : "opened in English";
    Session session(kToday);
    if (openInMetric) session.input.chooseMetric();
    session.openProjectText(kSurveyedProject, "survey.zlk");
    for (int round = 1; round <= 5; ++round) {
      session.input.chooseEnglish();
      expectSameGround(session.record, file,
                       opened + ", English after round " + std::to_string(round));
      session.input.chooseMetric();
    }
    // Saved in either system, the file holds the surveyed ground as it was.
    for (const model::UnitSystem units : {model::UnitSystem::Metric, model::UnitSystem::English}) {
      if (units == model::UnitSystem::English) session.input.chooseEnglish();
      ASSERT_EQ(session.input.assignVariables(), std::nullopt);
      const std::string saved = files::projectFileText(session.record, units);
      expectSameGround(fileCoordinates(saved), file,
                       opened + (units == model::UnitSystem::Metric ? ", saved in metric"
                                                                    : ", saved in English"));
    }
  }
}

// The discharges and lengths a unit switch converts, as the record names them.
float convertedItem(const model::ProjectRecord& r, std::string_view item) {
  const std::pair<std::string_view, float> items[] = {{"MinDischarge", r.MinDischarge},
                                                      {"DesDischarge", r.DesDischarge},
                                                      {"MaxDischarge", r.MaxDischarge},
                                                      {"TWElev", r.TWElev},
                                                      {"TWBottom", r.TWBottom},
                                                      {"Diameter", r.Diameter},
                                                      {"Span", r.Span},
                                                      {"Rise", r.Rise},
                                                      {"InletSta", r.InletSta},
                                                      {"InletElev", r.InletElev},
                                                      {"UpperSta", r.UpperSta},
                                                      {"UpperElev", r.UpperElev},
                                                      {"LowerSta", r.LowerSta},
                                                      {"LowerElev", r.LowerElev},
                                                      {"OutletSta", r.OutletSta},
                                                      {"OutletElev", r.OutletElev}};
  for (const auto& [name, value] : items) {
    if (name == item) return value;
  }
  ADD_FAILURE() << "no item " << item;
  return 0;
}

const std::vector<std::string_view> kConvertedItems{
    "MinDischarge", "DesDischarge", "MaxDischarge", "TWElev",    "TWBottom", "Diameter",
    "Span",         "Rise",         "InletSta",     "InletElev", "UpperSta", "UpperElev",
    "LowerSta",     "LowerElev",    "OutletSta",    "OutletElev"};

// The first sample with values finer than the English texts of a switch show ("0.0" for
// discharges, "0.00" for lengths), a constant tailwater and a pipe besides.
const std::string kFineProject =
    "\"Fine values\",\"Sta 1\",\"3/14/2005\"\r\n"
    "100.04,400.55,800.06,1\r\n"
    "497.123,2,2,2,6,0,.001,.045\r\n"
    "5.432,1,0,0,\"Square Edge with Headwall\",.012,.012\r\n"
    "100.004,499.987,130.0051,499.7049,190.123,493.7,330.456,493.2001\r\n"
    "1,1,2\r\n";

struct RoundTripCase {
  std::string name;
  std::string bytes;
};

class MainFieldsRoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Switched any number of times, an unedited field shows the file's value in the English
// format, and saving in either system or running gives the file's value exactly.
TEST_P(MainFieldsRoundTrip, SwitchesSavesAndRunsKeepTheFileValues) {
  const std::string& bytes = GetParam().bytes;
  const model::ProjectRecord file = fileCoordinates(bytes);
  Session reference(kToday);
  reference.openProjectText(bytes, "project.zlk");
  ASSERT_TRUE(reference.runDesign().completed);

  for (const bool openInMetric : {false, true}) {
    const std::string opened = openInMetric ? "opened in metric" : "opened in English";
    Session session(kToday);
    if (openInMetric) session.input.chooseMetric();
    session.openProjectText(bytes, "project.zlk");
    for (int round = 1; round <= 5; ++round) {
      session.input.chooseEnglish();
      session.input.chooseMetric();
    }
    ASSERT_TRUE(session.runDesign().completed) << opened;
    EXPECT_EQ(session.results->DHW, reference.results->DHW) << opened << ", metric run";
    EXPECT_EQ(session.results->DOUT, reference.results->DOUT) << opened << ", metric run";
    session.input.chooseEnglish();
    EXPECT_EQ(session.input.text("txtInletelev"), text::formatPicture(file.InletElev, "0.00"))
        << opened;
    EXPECT_EQ(session.input.text("txtDesDischarge"), text::formatPicture(file.DesDischarge, "0.0"))
        << opened;
    ASSERT_TRUE(session.runDesign().completed) << opened;
    EXPECT_EQ(session.results->DHW, reference.results->DHW) << opened << ", English run";

    for (const model::UnitSystem units : {model::UnitSystem::English, model::UnitSystem::Metric}) {
      if (units == model::UnitSystem::Metric) session.input.chooseMetric();
      ASSERT_EQ(session.input.assignVariables(), std::nullopt);
      const model::ProjectRecord saved = fileCoordinates(
          files::projectFileText(session.record, units, session.input.valuesBehindRecord()));
      for (std::string_view item : kConvertedItems) {
        // The tailwater items not in use hold what the last run or the file left there.
        if (item == "TWElev" && file.TWOption != model::code::kConstantTailwater) continue;
        if (item == "TWBottom" && file.TWOption != model::code::kPrismaticChannel) continue;
        EXPECT_EQ(convertedItem(saved, item), convertedItem(file, item))
            << opened
            << (units == model::UnitSystem::Metric ? ", saved in metric, " : ", saved in English, ")
            << item;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Projects, MainFieldsRoundTrip,
    testing::Values(RoundTripCase{"Sample1", files::readFileBytes(std::string(ZELK_SOURCE_DIR) +
                                                                  "/samples/sample1.zlk")},
                    RoundTripCase{"Sample2", kSurveyedProject},
                    RoundTripCase{"FineValues", kFineProject}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// A file first saved in metric holds numbers of fifteen digits: the lower break at 54.86467 m
// is 180.000008679199 ft, which an English field shows as "180" (and the barrel roughness
// .012345678 as ".01234568"). At 180 ft the steep section falls 14.2 ft over 10 ft, beyond
// the steepest slope allowed; at the file's value it passes.
const std::string kMetricFirstProject =
    "\"Sample 1: Elk Creek crossing\",\"Sta 104+50\",\"12/15/2026\"\r\n"
    "100,400,800,1\r\n"
    "0,2,2,2,6,0,.001,.045\r\n"
    "0,0,8,6,\"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)\",.012345678,.012\r\n"
    "100,500.5,170,500,180.000008679199,485.8,330,485.5\r\n"
    "2,2,2\r\n";

// What an English field shows is what a run reads, and a save of the unedited project writes
// the file's numbers as read: opening and saving loses nothing.
TEST(FileValues, AnEnglishFieldRunsAsShownAndSavesAsTheFileHoldsIt) {
  Session english(kToday);
  english.openProjectText(kMetricFirstProject, "metric-first.zlk");
  EXPECT_EQ(english.input.text("txtLowersta"), "180");
  EXPECT_EQ(english.input.text("txtBoxrough"), "0.01234568");
  RunOutcome refused = english.runDesign();
  ASSERT_FALSE(refused.completed);
  ASSERT_EQ(refused.messages.size(), 1u);
  EXPECT_EQ(refused.messages[0].text, "Slope greater than allowable.");
  EXPECT_EQ(english.record.BarrelN, 0.01234568f);
  std::string saved;
  ASSERT_EQ(english.saveToBytes("again.zlk", saved), std::nullopt);
  EXPECT_EQ(saved, kMetricFirstProject);

  // Opened in metric, the field shows the file's value to fifteen digits, and the run passes.
  Session metric(kToday);
  metric.input.chooseMetric();
  metric.openProjectText(kMetricFirstProject, "metric-first.zlk");
  ASSERT_EQ(metric.saveToBytes("again.zlk", saved), std::nullopt);
  EXPECT_EQ(saved, kMetricFirstProject);
  EXPECT_TRUE(metric.runDesign().completed);

  // A unit switch converts what the English field shows; an edited field saves its text.
  english.input.chooseMetric();
  english.input.chooseEnglish();
  EXPECT_EQ(english.input.text("txtLowersta"), "180.00");
  EXPECT_FALSE(english.runDesign().completed);
  english.input.setText("txtLowersta", "180.5");
  english.input.setText("txtBoxrough", ".012");
  ASSERT_EQ(english.saveToBytes("edited.zlk", saved), std::nullopt);
  EXPECT_NE(saved.find(",.012,.012\r\n100,500.5,170,500,180.5,"), std::string::npos) << saved;
}

TEST(MetricInput, AnEditedFieldTakesItsTextThroughTheSwitch) {
  Session session(kToday);
  session.input.chooseMetric();
  session.openProjectText(
      files::readFileBytes(std::string(ZELK_SOURCE_DIR) + "/samples/sample1.zlk"), "sample1.zlk");
  session.input.setText("txtInletelev", "152.5");
  session.input.chooseEnglish();
  EXPECT_EQ(session.input.text("txtInletelev"), "500.33");  // 152.5 x 3.280839895
  EXPECT_EQ(session.input.text("txtLowerelev"), "493.70");  // unedited: the file's 493.7
  // A typed English value goes to metric and back as the form's formats round it.
  session.input.setText("txtDesDischarge", "100");
  session.input.chooseMetric();
  EXPECT_EQ(session.input.text("txtDesDischarge"), "2.832");
  session.input.chooseEnglish();
  EXPECT_EQ(session.input.text("txtDesDischarge"), "100.0");
}

TEST(MetricInput, TheRoundedWindowTextsStoreTheValuesTheyShow) {
  Session session(kToday);
  session.openProjectText(kSurveyedProject, "survey.zlk");
  session.input.chooseMetric();
  IrregularChannelForm& window = session.input.openIrregularChannelForm();
  EXPECT_EQ(window.text("txtSTA2"), "6.10");  // 20 ft
  EXPECT_FALSE(window.hasUnsavedChanges());
  // "&Save and Exit" without an edit keeps the ground; an edited coordinate takes its text.
  window.setText("txtELEV3", "70.5");
  EXPECT_TRUE(window.hasUnsavedChanges());
  ASSERT_EQ(session.input.saveAndCloseIrregularChannelForm(), std::nullopt);
  session.input.chooseEnglish();
  EXPECT_EQ(session.record.IrrSta[2], 20.0f);
  EXPECT_EQ(session.record.IrrElev[2], 233.0f);
  EXPECT_EQ(session.record.IrrElev[3], static_cast<float>(70.5f * 3.2808));
}

TEST(MetricInput, MetricAndEnglishRunsOfASurveyedChannelAgree) {
  const auto designOf = [](bool metric) {
    auto session = std::make_unique<Session>(kToday);
    if (metric) session->input.chooseMetric();
    session->openProjectText(kSurveyedProject, "survey.zlk");
    const RunOutcome outcome = session->runDesign();
    EXPECT_TRUE(outcome.completed);
    return session;
  };
  const auto english = designOf(false);
  const auto metric = designOf(true);
  EXPECT_EQ(metric->record.TWElev, english->record.TWElev);
  EXPECT_EQ(metric->results->DTW, english->results->DTW);
  EXPECT_EQ(metric->results->VTW, english->results->VTW);
  // A second run builds the same channel from the record the first one completed.
  ASSERT_TRUE(metric->runDesign().completed);
  EXPECT_EQ(metric->record.TWElev, english->record.TWElev);
}

}  // namespace
}  // namespace zelk::form
