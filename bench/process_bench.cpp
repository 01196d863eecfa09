#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "spawned_process.h"

namespace {

// Whole processes, started and waited for as a shell starts them, their output going to
// /dev/null: `zelk-cli design` of sample 1 next to a program that only reads the same file
// and prints it (print_file), so that their ratio is what zelk-cli adds to the cost of any
// process that reads a file. Further zelk-cli programs named on the command line (another
// build's, to compare) run as designProcess/1, /2 ... Run with
// --benchmark_enable_random_interleaving to take them side by side.

const std::string kSample = std::string(ZELK_SOURCE_DIR) + "/samples/sample1.zlk";

void registerProcess(const std::string& name, const std::vector<std::string>& arguments) {
  benchmark::RegisterBenchmark(
      name.c_str(),
      [arguments](benchmark::State& state) { zelk::bench::runProcesses(state, arguments); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  registerProcess("designProcess", {ZELK_CLI_PROGRAM, "design", kSample});
  registerProcess("printFileProcess", {PRINT_FILE_PROGRAM, kSample});
  for (int i = 1; i < argc; ++i) {
    registerProcess("designProcess/" + std::to_string(i), {argv[i], "design", kSample});
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
