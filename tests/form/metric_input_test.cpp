#include <gtest/gtest.h>

#include <string>

#include "files/project_file.h"
#include "form/input/input_form.h"
#include "form/session.h"
#include "model/project_record.h"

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
