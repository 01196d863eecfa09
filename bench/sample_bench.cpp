#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <utility>

#include "engine/barrel_analysis.h"
#include "engine/inlet_table.h"
#include "engine/outlet_profile.h"
#include "engine/search_method.h"
#include "engine/section_geometry.h"
#include "form/session.h"
#include "model/codes.h"
#include "scripting/project_runs.h"
#include "scripting/value.h"

namespace {

using namespace zelk;
using engine::detail::SearchMethod;

// The example projects, opened and run through the same session as the program uses, with
// the fast searches and with the plain walks they replace.

std::string samplePath(const char* name) {
  return std::string(ZELK_SOURCE_DIR) + "/samples/" + name;
}

// Uses one search method for the life of a benchmark.
class Searches {
 public:
  explicit Searches(SearchMethod method) { engine::detail::setSearchMethod(method); }
  ~Searches() { engine::detail::setSearchMethod(SearchMethod::Fast); }
  Searches(const Searches&) = delete;
  Searches& operator=(const Searches&) = delete;
};

using Clock = std::chrono::steady_clock;

// The mean of a time summed over a benchmark's iterations, in microseconds.
double microsecondsPerRun(Clock::duration total, const benchmark::State& state) {
  return std::chrono::duration<double, std::micro>(total).count() /
         static_cast<double>(state.iterations());
}

void designRun(benchmark::State& state, const char* sample, SearchMethod method) {
  const Searches searches(method);
  form::Session session("03-14-2005");
  session.openProject(samplePath(sample));
  for (auto _ : state) {
    if (!session.runDesign().completed) state.SkipWithError("the design run failed");
    benchmark::DoNotOptimize(session.results->DHW);
  }
  state.counters["points"] = session.results->NYW;
}

void rangeRun(benchmark::State& state, const char* sample, SearchMethod method) {
  const Searches searches(method);
  form::Session session("03-14-2005");
  session.openProject(samplePath(sample));
  for (auto _ : state) {
    if (!session.runRange().completed) state.SkipWithError("the range run failed");
    benchmark::DoNotOptimize(session.table.TblHW[10]);
  }
}

// A run and the JSON text of its result object, as zelk-cli prints it and the WebAssembly
// module's design() and range() return it (bench/wasm_bench.mjs holds the two side by side).
void resultObject(benchmark::State& state, const char* sample, SearchMethod method,
                  scripting::RunResult (*run)(form::Session&)) {
  const Searches searches(method);
  form::Session session("03-14-2005");
  session.openProject(samplePath(sample));
  for (auto _ : state) {
    const scripting::RunResult result = run(session);
    if (result.failure) state.SkipWithError("the run failed");
    benchmark::DoNotOptimize(scripting::toJson(result.object));
  }
}

void designObject(benchmark::State& state, const char* sample, SearchMethod method) {
  resultObject(state, sample, method, scripting::runDesign);
}

void rangeObject(benchmark::State& state, const char* sample, SearchMethod method) {
  resultObject(state, sample, method, scripting::runRange);
}

// The share of the profile steps in a design run. Each iteration times a design run, then its
// profile on its own: the barrel analysis and the outlet profile of its case, on the record
// and results the run left (with the driver's resets repeated). The barrel analysis begins
// with the inlet-control search, timed on its own as well, so that the profile steps take
// the difference. Timing the three side by side keeps the ratio clear of the drift of the
// machine from one benchmark to the next.
void designShare(benchmark::State& state, const char* sample, SearchMethod method) {
  constexpr int kInletRepeats = 100;
  const Searches searches(method);
  form::Session session("03-14-2005");
  session.openProject(samplePath(sample));
  Clock::duration design{}, profile{}, inlet{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (!session.runDesign().completed) state.SkipWithError("the design run failed");
    const Clock::time_point designed = Clock::now();

    const model::ProjectRecord& record = session.record;
    model::AnalysisResults& results = *session.results;
    const int points = results.NYW;
    results.JMPFLAG = 0;
    results.JUMP = "NO";
    results.STAJUMP = results.LENJUMP = 0;
    results.DINLET = results.DUPPER = results.DLOWER = 0;
    engine::analyseBarrel(record, results);
    switch (results.ProfileCase) {
      case 1:
        engine::profileFromInlet(record, results);
        break;
      case 2:
        engine::profileFromUpperBreak(record, results);
        break;
      default:
        engine::tailwaterGovernedOutlet(record, results);
        break;
    }
    const Clock::time_point profiled = Clock::now();
    if (results.NYW != points) state.SkipWithError("the profile differs from the design run's");

    const engine::BarrelSection section = engine::barrelSectionOf(record);
    const float slope = results.InletLen == 0.0f ? results.SteepSlope : results.InletSlope;
    for (int i = 0; i < kInletRepeats; ++i) {
      benchmark::DoNotOptimize(
          engine::inletControlDepth(record, section, results.QBarrel, results.DCRIT, slope));
    }
    const Clock::time_point controlled = Clock::now();
    design += designed - start;
    profile += profiled - designed;
    inlet += (controlled - profiled) / kInletRepeats;
  }
  const double steps = microsecondsPerRun(profile, state) - microsecondsPerRun(inlet, state);
  state.counters["design_us"] = microsecondsPerRun(design, state);
  state.counters["steps_us"] = steps;
  state.counters["inlet_us"] = microsecondsPerRun(inlet, state);
  state.counters["design_per_steps"] = microsecondsPerRun(design, state) / steps;
  state.counters["points"] = session.results->NYW;
}

// The floor of a design run: the bare arithmetic of its profile's direct steps, with the C
// library's functions and none of the engine's checks. For each point of the profile the run
// left, its depth's area, hydraulic radius, velocity, Froude number and friction slope, then
// the step from the point before; the sum of the steps keeps the compiler from dropping them.
double profileFloor(const model::ProjectRecord& record, const model::AnalysisResults& results) {
  constexpr double kGravity = 32.2;
  constexpr double kManning = 1.49;
  const double q = results.QBarrel;
  const double n = record.BarrelN;
  const double slope = results.SteepSlope;
  const bool isPipe = record.CulvertShape == model::code::kCircularPipe;
  const double span = isPipe ? record.Diameter : record.Span;
  double froudeBefore = 0;
  double frictionBefore = 0;
  double depthBefore = results.YDEPTH[1];
  double stations = 0;
  for (int i = 1; i <= results.NYW; ++i) {
    const double depth = results.YDEPTH[i];
    double area = 0;
    double radius = 0;
    if (isPipe) {
      const double b = 2 * depth / span - 1;
      const double angle = 2 * std::atan(b / std::sqrt(1 - b * b)) + 3.14159;
      const double sine = std::sin(angle);
      area = span * span * (angle - sine) * 0.125;
      radius = span * (1 - sine / angle) * 0.25;
    } else {
      area = depth * span;
      radius = area / (2 * depth + span);
    }
    const double velocity = q / area;
    const double froude = velocity / std::sqrt(kGravity * depth);
    const double ratio = velocity * n / (std::pow(radius, 0.667) * kManning);
    const double froudeSquared = froude * froude;
    const double friction = ratio * ratio;
    if (i > 1) {
      stations += std::fabs((1 - (froudeBefore + froudeSquared) / 2) * (depth - depthBefore) /
                            (slope - (frictionBefore + friction) / 2));
    }
    froudeBefore = froudeSquared;
    frictionBefore = friction;
    depthBefore = depth;
  }
  return stations;
}

// A design run and its profile floor side by side (the floor repeated, as it is short).
void designFloor(benchmark::State& state, const char* sample, SearchMethod method) {
  constexpr int kFloorRepeats = 20;
  const Searches searches(method);
  form::Session session("03-14-2005");
  session.openProject(samplePath(sample));
  Clock::duration design{}, floor{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    if (!session.runDesign().completed) state.SkipWithError("the design run failed");
    const Clock::time_point designed = Clock::now();
    for (int i = 0; i < kFloorRepeats; ++i) {
      benchmark::DoNotOptimize(profileFloor(session.record, *session.results));
    }
    const Clock::time_point floored = Clock::now();
    design += designed - start;
    floor += (floored - designed) / kFloorRepeats;
  }
  state.counters["design_us"] = microsecondsPerRun(design, state);
  state.counters["floor_us"] = microsecondsPerRun(floor, state);
  state.counters["design_per_floor"] =
      microsecondsPerRun(design, state) / microsecondsPerRun(floor, state);
  state.counters["points"] = session.results->NYW;
}

// Named <run>/<sample>/<searches>, as designRun/sample1/fast.
[[maybe_unused]] const bool registered = [] {
  using Benchmark = void (*)(benchmark::State&, const char*, SearchMethod);
  const std::pair<const char*, Benchmark> runs[] = {
      {"designRun", designRun},     {"rangeRun", rangeRun},         {"designShare", designShare},
      {"designFloor", designFloor}, {"designObject", designObject}, {"rangeObject", rangeObject}};
  for (const auto& [run, function] : runs) {
    for (const char* sample : {"sample1", "sample2"}) {
      for (const auto& [searches, method] :
           {std::pair{"fast", SearchMethod::Fast}, std::pair{"plain", SearchMethod::Plain}}) {
        const std::string name = std::string(run) + "/" + sample + "/" + searches;
        const std::string file = std::string(sample) + ".zlk";
        benchmark::RegisterBenchmark(name.c_str(), [function, file,
                                                    method](benchmark::State& state) {
          function(state, file.c_str(), method);
        })->Unit(benchmark::kMicrosecond);
      }
    }
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
