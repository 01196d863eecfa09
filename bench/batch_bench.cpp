#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "engine/search_method.h"
#include "spawned_process.h"

namespace {

namespace fs = std::filesystem;

// 1,000 project files: 500 copies of each sample, in a temporary folder.
const std::vector<std::string>& projectCopies() {
  static const std::vector<std::string> copies = [] {
    const fs::path folder = fs::temp_directory_path() / "zelk_batch_bench";
    fs::create_directories(folder);
    std::vector<std::string> files;
    for (int i = 0; i < 1000; ++i) {
      const char* sample = i % 2 == 0 ? "sample1.zlk" : "sample2.zlk";
      const fs::path copy = folder / (std::to_string(i) + ".zlk");
      // Copies left in the folder by an earlier run would make copy_file throw without the
      // overwrite option.
      fs::copy_file(fs::path(ZELK_SOURCE_DIR) / "samples" / sample, copy,
                    fs::copy_options::overwrite_existing);
      files.push_back(copy.string());
    }
    return files;
  }();
  return copies;
}

// Arguments: the number of jobs, and 1 to take the plain searches instead of the fast ones.
void batch(benchmark::State& state) {
  using zelk::engine::detail::SearchMethod;
  zelk::engine::detail::setSearchMethod(state.range(1) == 1 ? SearchMethod::Plain
                                                            : SearchMethod::Fast);
  zelk::cli::Options options;
  options.verb = "batch";
  options.files = projectCopies();
  options.jobs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const zelk::cli::CommandResult result = zelk::cli::batchCommand(options);
    benchmark::DoNotOptimize(result.output.size());
  }
  // Reported as files per second: 3 iterations count as 3000 items.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(options.files.size()));
  zelk::engine::detail::setSearchMethod(SearchMethod::Fast);
}

BENCHMARK(batch)
    ->ArgNames({"jobs", "plain"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// `PROGRAM batch FILES... --jobs 1` as a process, its lines going to /dev/null: zelk-cli
// programs of other builds named on the command line, so that builds compare in one run.
void batchProcess(benchmark::State& state, const std::string& program) {
  std::vector<std::string> arguments = {program, "batch"};
  arguments.insert(arguments.end(), projectCopies().begin(), projectCopies().end());
  arguments.insert(arguments.end(), {"--jobs", "1"});
  zelk::bench::runProcesses(state, arguments);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(projectCopies().size()));
}

}  // namespace

// Arguments after Google Benchmark's own: zelk-cli programs to run as batchProcess/1, /2 ...
// beside this build's in-process batch and its own zelk-cli (batchProcess/0).
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<std::string> programs = {ZELK_CLI_PROGRAM};
  programs.insert(programs.end(), argv + 1, argv + argc);
  for (std::size_t i = 0; i < programs.size(); ++i) {
    benchmark::RegisterBenchmark(("batchProcess/" + std::to_string(i)).c_str(), batchProcess,
                                 programs[i])
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
