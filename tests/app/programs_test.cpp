// zelk and zelk-cli run as a user runs them, on a machine without a display: no DISPLAY, no
// WAYLAND_DISPLAY and no QT_QPA_PLATFORM in their environment. --help and --version must
// answer on standard output with status 0; a misuse gives the usage on standard error and
// status 64.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "zelk_version.h"

extern char** environ;

namespace zelk::app {
namespace {

struct Finished {
  int status = -1;  // the exit status; -1 when the program did not exit (a signal)
  std::string output;
  std::string errors;
};

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a program without the display variables and waits for it.
Finished run(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    if (!variable.starts_with("DISPLAY=") && !variable.starts_with("WAYLAND_DISPLAY=") &&
        !variable.starts_with("QT_QPA_PLATFORM=")) {
      environment.push_back(variable);
    }
  }
  std::vector<std::string> command = {program};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const auto pointers = [](std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (std::string& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
  };
  std::vector<char*> argv = pointers(command);
  std::vector<char*> envp = pointers(environment);

  std::string testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(testName.begin(), testName.end(), '/', '_');
  const std::string base = ::testing::TempDir() + "program_" + testName;
  const std::string outputPath = base + ".out";
  const std::string errorsPath = base + ".err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  Finished finished;
  if (spawned != 0) {
    finished.errors = std::string("cannot start: ") + std::strerror(spawned);
    return finished;
  }
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  if (WIFEXITED(waitStatus)) finished.status = WEXITSTATUS(waitStatus);
  finished.output = fileText(outputPath);
  finished.errors = fileText(errorsPath);
  return finished;
}

struct ProgramCase {
  const char* name;
  const char* program;
  std::vector<std::string> arguments;
  int status;
  const char* output;  // the beginning of standard output
  const char* errors;  // the beginning of standard error
};

class RunsWithoutADisplay : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(RunsWithoutADisplay, AnswersWithItsStatus) {
  const ProgramCase& c = GetParam();
  const Finished finished = run(c.program, c.arguments);
  EXPECT_EQ(finished.status, c.status) << finished.errors;
  EXPECT_TRUE(finished.output.starts_with(c.output)) << finished.output;
  EXPECT_TRUE(finished.errors.starts_with(c.errors)) << finished.errors;
  if (std::string(c.output).empty()) {
    EXPECT_EQ(finished.output, "");
  }
  if (std::string(c.errors).empty()) {
    EXPECT_EQ(finished.errors, "");
  }
}

const std::string kZelkVersion = std::string("zelk ") + kVersion + "\n";
const std::string kCliVersion = std::string("zelk-cli ") + kVersion + "\n";

INSTANTIATE_TEST_SUITE_P(
    Programs, RunsWithoutADisplay,
    ::testing::Values(
        ProgramCase{"ZelkHelp", ZELK_PROGRAM, {"--help"}, 0, "usage: zelk [QT-OPTIONS]", ""},
        ProgramCase{"ZelkShortHelp", ZELK_PROGRAM, {"-h"}, 0, "usage: zelk [QT-OPTIONS]", ""},
        ProgramCase{"ZelkVersion", ZELK_PROGRAM, {"--version"}, 0, kZelkVersion.c_str(), ""},
        ProgramCase{"ZelkUnknownOption",
                    ZELK_PROGRAM,
                    {"--fast"},
                    kExitUsage,
                    "",
                    "zelk: unknown option '--fast'\nusage: zelk [QT-OPTIONS] [FILE.zlk]\n"},
        // A misuse is told before Qt looks for a display; without one, zelk says so.
        ProgramCase{"ZelkTwoProjects",
                    ZELK_PROGRAM,
                    {"a.zlk", "b.zlk"},
                    kExitUsage,
                    "",
                    "zelk: one project file only\nusage: zelk [QT-OPTIONS] [FILE.zlk]\n"},
        ProgramCase{"ZelkAProject",
                    ZELK_PROGRAM,
                    {ZELK_SOURCE_DIR "/samples/sample1.zlk"},
                    kExitNoDisplay,
                    "",
                    "zelk: no display to open the windows on (DISPLAY is not set).\nWithout a "
                    "display, zelk-cli runs the same analyses: zelk-cli --help.\n"},
        ProgramCase{"CliHelp", ZELK_CLI_PROGRAM, {"--help"}, 0, "usage: zelk-cli COMMAND", ""},
        ProgramCase{"CliCommandHelp",
                    ZELK_CLI_PROGRAM,
                    {"batch", "-h"},
                    0,
                    "usage: zelk-cli batch FILE.zlk...",
                    ""},
        ProgramCase{"CliVersion", ZELK_CLI_PROGRAM, {"--version"}, 0, kCliVersion.c_str(), ""},
        ProgramCase{"CliUnknownCommand",
                    ZELK_CLI_PROGRAM,
                    {"draw"},
                    64,
                    "",
                    "zelk-cli: unknown command 'draw'\nusage: zelk-cli design FILE.zlk"}),
    [](const auto& info) { return std::string(info.param.name); });

// Once Qt has taken its own options, what is left is checked: an option Qt does not know or a
// second project file is a misuse (here Qt starts on its offscreen platform).
TEST(RunsWithQt, RefusesWhatQtLeavesUnknown) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-platform", "offscreen", "-fast"},
        std::vector<std::string>{"-platform", "offscreen", "a.zlk", "b.zlk"}}) {
    const Finished finished = run(ZELK_PROGRAM, arguments);
    EXPECT_EQ(finished.status, kExitUsage) << finished.errors;
    EXPECT_NE(finished.errors.find("zelk: "), std::string::npos) << finished.errors;
    EXPECT_NE(finished.errors.find("usage: zelk [QT-OPTIONS] [FILE.zlk]\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace zelk::app
