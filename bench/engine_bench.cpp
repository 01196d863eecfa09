#include <benchmark/benchmark.h>

#include "culvert_fixture.h"
#include "engine/analysis_run.h"

namespace {

using namespace zelk;

// A steep double broken-back 6 ft x 4 ft box under a low tailwater (supercritical to the
// outlet), and a box with a mild outlet section in which a free jump forms.
model::ProjectRecord steepBox() {
  model::ProjectRecord record = test::boxCulvert(6, 4, test::kSteepDrop, 79.5f);
  record.MinDischarge = 20;
  record.DesDischarge = 100;
  record.MaxDischarge = 300;
  return record;
}

model::ProjectRecord jumpBox() {
  model::ProjectRecord record =
      test::boxCulvert(6, 4, {0, 100, 20, 99.9f, 60, 97.9f, 160, 97.8f}, 97.6f);
  record.MinDischarge = 20;
  record.DesDischarge = 100;
  record.MaxDischarge = 200;
  return record;
}

model::ProjectRecord pipeWithChannel() {
  model::ProjectRecord record = test::pipeCulvert(4, test::kSteepDrop, 0);
  record.MinDischarge = 10;
  record.DesDischarge = 60;
  record.MaxDischarge = 120;
  record.TWType = model::code::kPrismaticChannel;
  record.TWShape = model::code::kTrapezoid;
  record.TWBottom = 10;
  record.TWLeftSide = record.TWRightSide = 2;
  record.TWSlope = 0.005f;
  record.TWRough = 0.035f;
  return record;
}

void designRun(benchmark::State& state, model::ProjectRecord (*culvert)()) {
  const model::ProjectRecord source = culvert();
  model::AnalysisResults results;
  for (auto _ : state) {
    model::ProjectRecord record = source;
    engine::Analysis analysis{record, results};
    engine::designRun(analysis);
    benchmark::DoNotOptimize(results.DHW);
  }
}

void rangeRun(benchmark::State& state, model::ProjectRecord (*culvert)()) {
  const model::ProjectRecord source = culvert();
  model::AnalysisResults results;
  model::RatingTable table;
  for (auto _ : state) {
    model::ProjectRecord record = source;
    engine::Analysis analysis{record, results};
    engine::rangeRun(analysis, table);
    benchmark::DoNotOptimize(table.TblHW[10]);
  }
}

BENCHMARK_CAPTURE(designRun, SteepBox, steepBox)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(designRun, JumpBox, jumpBox)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(rangeRun, SteepBox, steepBox)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(rangeRun, JumpBox, jumpBox)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(rangeRun, PipeWithChannel, pipeWithChannel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
