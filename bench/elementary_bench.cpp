/*
 * Times pairs of one-argument functions on identical pseudo-random inputs, so that their rates
 * compare directly. The pairs are registered during static initialisation, before the main of
 * BENCHMARK_MAIN runs them; each benchmark then draws its arguments and loops over them.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/elementary_functions.h"

namespace {

using namespace zelk::engine;

// The engine's elementary functions next to the C library's, on arguments of the ranges the
// engine meets: a loop of independent calls over 1,024 arguments (how fast a batch of them
// goes through), named <function>/<ours|library>.

std::vector<double> arguments(double low, double high) {
  // The fixed seed gives both halves of a pair the same values, as they share low and high.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> argument(low, high);
  std::vector<double> values(1024);
  for (double& value : values) value = argument(random);
  return values;
}

template <typename Function>
void calls(benchmark::State& state, double low, double high, Function function) {
  const std::vector<double> values = arguments(low, high);
  for (auto _ : state) {
    for (const double value : values) benchmark::DoNotOptimize(function(value));
  }
  // Counts calls, not passes: 10 iterations make 10,240 items.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

// Plain function pointers put both sides through the same kind of call; the lambdas capture by
// value because they run after this returns.
void registerPair(const char* name, double low, double high, double (*ours)(double),
                  double (*library)(double)) {
  benchmark::RegisterBenchmark((std::string(name) + "/ours").c_str(),
                               [=](benchmark::State& state) { calls(state, low, high, ours); });
  benchmark::RegisterBenchmark((std::string(name) + "/library").c_str(),
                               [=](benchmark::State& state) { calls(state, low, high, library); });
}

[[maybe_unused]] const bool registered = [] {
  // A positive base keeps the fractional power from being NaN.
  registerPair(
      "pow1333", 1e-3, 30, [](double x) { return elementary::pow(x, 1.333); },
      [](double x) { return std::pow(x, 1.333); });
  registerPair(
      "pow0667", 1e-3, 30, [](double x) { return elementary::pow(x, 0.667); },
      [](double x) { return std::pow(x, 0.667); });
  // The lambda picks the double overload of std::exp.
  registerPair("exp", -40, 40, elementary::exp, [](double x) { return std::exp(x); });
  registerPair("sin", 0, 7, elementary::sin, [](double x) { return std::sin(x); });
  // Stays short of the poles at ±pi/2, about 1.5708.
  registerPair("tan", -1.5, 1.5, elementary::tan, [](double x) { return std::tan(x); });
  registerPair("asin", -1, 1, elementary::asin, [](double x) { return std::asin(x); });
  registerPair("atan", -60, 60, elementary::atan, [](double x) { return std::atan(x); });
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
