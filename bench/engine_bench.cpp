/*
 * Times the engine's design and range runs on culverts built in memory, so no file reading is
 * measured. Each builder returns a filled record; the registrations at the end pass a builder to
 * designRun or rangeRun, which calls it once before the loop. Results and the rating table are
 * kept across iterations, so a run starts with what the one before left in them.
 */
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
  // Read as station and elevation pairs, the sections fall 0.1 in 20, 2 in 40 and 0.1 in 100:
  // slopes of 0.005, 0.05 and 0.001.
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

// A single broken-back 5 ft corrugated metal pipe with an irregular downstream channel.
model::ProjectRecord pipeWithIrregularChannel() {
  // The first two points coincide, so the inlet section has no length and the steep one, 20 in 80,
  // starts at the inlet.
  model::ProjectRecord record =
      test::singleBrokenBack(test::pipeCulvert(5, {0, 250, 0, 250, 80, 230, 200, 229}, 0));
  record.MinDischarge = 20;
  record.DesDischarge = 120;
  record.MaxDischarge = 250;
  record.TWType = model::code::kIrregularChannel;
  record.IrrCount = 8;
  const float stations[] = {0, 20, 40, 50, 60, 70, 90, 110};
  const float elevations[] = {236, 233, 231, 229, 228.5f, 229.2f, 231.5f, 235};
  // The record counts points from 1 and the local arrays from 0: point 8 takes stations[7], and
  // slot 0 is left alone.
  for (int point = 1; point <= 8; ++point) {
    record.IrrSta[point] = stations[point - 1];
    record.IrrElev[point] = elevations[point - 1];
  }
  record.IrrLeftBank = 3;
  record.IrrRightBank = 6;
  record.IrrOption = 2;
  // Slot 0 is a filler here too; the three roughness values sit in slots 1 to 3.
  record.IrrN = {0, 0.06f, 0.035f, 0.06f};
  record.IrrSlope = 0.005f;
  return record;
}

void designRun(benchmark::State& state, model::ProjectRecord (*culvert)()) {
  const model::ProjectRecord source = culvert();
  model::AnalysisResults results;
  for (auto _ : state) {
    // A fresh copy keeps changes made by one run out of the next; its cost is part of the measured
    // time.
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
    // Rows count from 0, so row 10 is the last of the eleven.
    benchmark::DoNotOptimize(table.TblHW[10]);
  }
}

BENCHMARK_CAPTURE(designRun, SteepBox, steepBox)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(designRun, JumpBox, jumpBox)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(rangeRun, SteepBox, steepBox)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(rangeRun, JumpBox, jumpBox)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(rangeRun, PipeWithChannel, pipeWithChannel)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(rangeRun, PipeWithIrregularChannel, pipeWithIrregularChannel)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
