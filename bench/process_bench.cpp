#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Whole processes, started and waited for as a shell starts them, their output going to
// /dev/null: `zelk-cli design` of sample 1 next to a program that only reads the same file
// and prints it (print_file), so that their ratio is what zelk-cli adds to the cost of any
// process that reads a file. Further zelk-cli programs named on the command line (another
// build's, to compare) run as designProcess/1, /2 ... Run with
// --benchmark_enable_random_interleaving to take them side by side.

extern "C" char** environ;

void runProcess(benchmark::State& state, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

const std::string kSample = std::string(ZELK_SOURCE_DIR) + "/samples/sample1.zlk";

void registerProcess(const std::string& name, const std::vector<std::string>& arguments) {
  benchmark::RegisterBenchmark(
      name.c_str(), [arguments](benchmark::State& state) { runProcess(state, arguments); })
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
