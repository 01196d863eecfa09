// The sizing search of the first sample (every standard box, one to four barrels, every box
// inlet), side by side with a batch of the same number of design runs on the same projects:
// each candidate written as a project file and batched as zelk-cli batch does.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "files/project_file.h"
#include "form/session.h"
#include "sizing/culvert_sizing.h"

namespace {

namespace fs = std::filesystem;

const std::string& sample1() {
  static const std::string bytes =
      zelk::files::readFileBytes(std::string(ZELK_SOURCE_DIR) + "/samples/sample1.zlk");
  return bytes;
}

zelk::sizing::SizingRequest everyInlet() {
  zelk::sizing::SizingRequest request;
  request.criteria.headwaterElevationMax = 507;
  request.criteria.outletVelocityMax = 12;
  request.criteria.jumpInBarrel = true;
  request.inlets = zelk::sizing::Inlets::All;
  return request;
}

// Every candidate of the search as a project file, in a temporary folder.
const std::vector<std::string>& candidateFiles() {
  static const std::vector<std::string> files = [] {
    const fs::path folder = fs::temp_directory_path() / "zelk_sizing_bench";
    fs::create_directories(folder);
    std::vector<std::string> paths;
    for (const auto& edits : zelk::sizing::candidatesOf(sample1(), false, everyInlet())) {
      zelk::form::Session session("3/14/2005");
      session.openProjectText(sample1(), "sample1.zlk");
      zelk::sizing::applyCandidate(session.input, edits);
      const std::string path = (folder / (std::to_string(paths.size()) + ".zlk")).string();
      session.saveToFile(path);
      paths.push_back(path);
    }
    return paths;
  }();
  return files;
}

void sizeSample1(benchmark::State& state) {
  const zelk::sizing::SizingRequest request = everyInlet();
  std::size_t candidates = 0;
  for (auto _ : state) {
    const zelk::sizing::SizingResult result = zelk::sizing::sizeCulvert(
        sample1(), false, request, "3/14/2005", static_cast<int>(state.range(0)));
    candidates = result.candidates.size();
    benchmark::DoNotOptimize(result.chosen);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(candidates));
}

void batchOfTheCandidates(benchmark::State& state) {
  zelk::cli::Options options;
  options.verb = "batch";
  options.files = candidateFiles();
  options.jobs = static_cast<int>(state.range(0));
  options.today = "3/14/2005";
  for (auto _ : state) {
    const zelk::cli::CommandResult result = zelk::cli::batchCommand(options);
    benchmark::DoNotOptimize(result.output.size());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(options.files.size()));
}

BENCHMARK(sizeSample1)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(batchOfTheCandidates)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
