#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "culvert_fixture.h"
#include "engine/analysis_error.h"
#include "engine/analysis_run.h"
#include "model/analysis_results.h"
#include "random_culvert.h"
#include "text/run_time_error.h"

namespace zelk::engine {
namespace {

// Whether every value from `from` on is +0, as in a new record.
bool allZero(const model::ProfileArray& values, std::size_t from) {
  static const std::vector<float> zeros(model::kMaxProfilePoints + 1, 0.0f);
  return values.size() == zeros.size() && std::memcmp(values.data() + from, zeros.data(),
                                                      (values.size() - from) * sizeof(float)) == 0;
}

// A results record is cleared for the next project by setting back the profile points up to
// NSTART and NYW only; that is sound because a design run writes no point beyond them, also
// when it stops with an error.
TEST(AnalysisResults, ADesignRunWritesNoProfilePointBeyondNstartAndNyw) {
  test::Random random(31);
  for (int trial = 0; trial < 120; ++trial) {
    test::Analysed analysed(test::randomCulvert(random));
    try {
      designRun(analysed.analysis);
    } catch (const text::RunTimeError&) {
    } catch (const AnalysisInputError&) {
    }
    const model::AnalysisResults& res = analysed.res();
    const auto written = static_cast<std::size_t>(std::max(res.NSTART, res.NYW)) + 1;
    EXPECT_TRUE(allZero(res.XDIST, written) && allZero(res.YDEPTH, written)) << "trial " << trial;
  }
}

TEST(AnalysisResults, ClearGivesANewRecordAndKeepsTheProfileStorage) {
  test::Analysed analysed(test::boxCulvert(6, 4, test::kSteepDrop, 79.5f));
  designRun(analysed.analysis);
  model::AnalysisResults& res = *analysed.results;
  ASSERT_GT(res.NYW, 10);
  const float* storage = res.YDEPTH.data();

  res.clear(std::max(res.NSTART, res.NYW));
  const model::AnalysisResults fresh;
  EXPECT_EQ(res.YDEPTH.data(), storage);
  EXPECT_EQ(res.YDEPTH.size(), fresh.YDEPTH.size());
  EXPECT_EQ(res.XDIST.size(), fresh.XDIST.size());
  EXPECT_TRUE(allZero(res.YDEPTH, 0) && allZero(res.XDIST, 0));
  EXPECT_EQ(res.NYW, fresh.NYW);
  EXPECT_EQ(res.NSTART, fresh.NSTART);
  EXPECT_EQ(res.JUMP, fresh.JUMP);
  for (const auto& [value, freshValue] : {std::pair{res.DHW, fresh.DHW},
                                          {res.ELEVIC, fresh.ELEVIC},
                                          {res.DCRIT, fresh.DCRIT},
                                          {res.YW, fresh.YW},
                                          {res.XW, fresh.XW},
                                          {res.IUPPER, fresh.IUPPER},
                                          {res.SteepSlope, fresh.SteepSlope},
                                          {res.OUTFROUDE, fresh.OUTFROUDE}}) {
    EXPECT_EQ(value, freshValue);
  }
  EXPECT_EQ(res.XJEND, fresh.XJEND);
  EXPECT_EQ(res.ShownSlopeSteep, fresh.ShownSlopeSteep);
}

}  // namespace
}  // namespace zelk::engine
