// zelk and zelk-cli run as a user runs them, on a machine without a display: no DISPLAY, no
// WAYLAND_DISPLAY and no QT_QPA_PLATFORM in their environment. --help and --version must
// answer on standard output with status 0; a misuse gives the usage on standard error and
// status 64.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "support/scoped_locale.h"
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

// A program started in the background, its standard output and error going to files.
struct Started {
  pid_t pid = -1;
  std::string outputPath;
  std::string errorsPath;
  std::string problem;  // why it could not be started
};

// Starts a program without the display variables, with the variables of `settings`
// ("NAME=value") in place of the environment's. It starts with SIGXFSZ at its default
// action, whatever this process does with it.
Started start(const std::string& program, const std::vector<std::string>& arguments,
              const std::vector<std::string>& settings = {}) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable = *entry;
    const bool isSet = std::any_of(settings.begin(), settings.end(), [&](const std::string& set) {
      return variable.starts_with(set.substr(0, set.find('=') + 1));
    });
    if (!isSet && !variable.starts_with("DISPLAY=") && !variable.starts_with("WAYLAND_DISPLAY=") &&
        !variable.starts_with("QT_QPA_PLATFORM=")) {
      environment.push_back(variable);
    }
  }
  environment.insert(environment.end(), settings.begin(), settings.end());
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
  Started started;
  started.outputPath = base + ".out";
  started.errorsPath = base + ".err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, started.outputPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, started.errorsPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  const int spawned =
      posix_spawn(&started.pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    started.pid = -1;
    started.problem = std::string("cannot start: ") + std::strerror(spawned);
  }
  return started;
}

Finished waitFor(const Started& started) {
  Finished finished;
  if (started.pid < 0) {
    finished.errors = started.problem;
    return finished;
  }
  int waitStatus = 0;
  waitpid(started.pid, &waitStatus, 0);
  if (WIFEXITED(waitStatus)) finished.status = WEXITSTATUS(waitStatus);
  finished.output = fileText(started.outputPath);
  finished.errors = fileText(started.errorsPath);
  return finished;
}

// Runs a program as start() starts it and waits for it.
Finished run(const std::string& program, const std::vector<std::string>& arguments,
             const std::vector<std::string>& settings = {}) {
  return waitFor(start(program, arguments, settings));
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

// Everything zelk-cli prints and writes for a few projects (a design discharge of 400.5, a
// surveyed channel), in one locale: standard output, the text of the PDF reports, the SVG
// picture and the HY-8 files.
std::vector<std::string> everythingOfZelkCli(const std::string& locale) {
  const std::string folder = ::testing::TempDir() + "zelk_cli_locale/";
  std::filesystem::create_directories(folder);
  const std::string fraction =
      ZELK_SOURCE_DIR "/tests/golden/sample1-discharge-fraction/project.zlk";
  const std::string surveyed = ZELK_SOURCE_DIR "/samples/sample2.zlk";
  const std::vector<std::string> settings{"LANG=" + locale, "LC_ALL=" + locale};
  std::vector<std::string> everything;
  const auto cli = [&](const std::vector<std::string>& arguments) {
    const Finished finished = run(ZELK_CLI_PROGRAM, arguments, settings);
    EXPECT_EQ(finished.status, 0) << arguments.front() << " under " << locale << ": "
                                  << finished.errors;
    everything.push_back(finished.output);
  };
  for (const std::string& project : {fraction, surveyed}) {
    cli({"design", project});
    cli({"design", project, "--metric"});
    cli({"design", project, "--text"});
    cli({"range", project});
    for (const char* report : {"input", "output", "table"}) {
      cli({"report", report, project, "--pdf", folder + "report.pdf"});
      everything.push_back(
          run("/usr/bin/pdftotext", {"-layout", folder + "report.pdf", "-"}).output);
    }
    cli({"plot", "profile", project, "--svg", folder + "profile.svg"});
    everything.push_back(fileText(folder + "profile.svg"));
    cli({"hy8", project, "--out", folder});
    everything.push_back(fileText(folder + "ZELK.INP"));
    everything.push_back(fileText(folder + "ZELK.PC"));
  }
  cli({"batch", fraction, surveyed});
  cli({"export-table", fraction, surveyed});
  return everything;
}

// zelk-cli takes the locale of its environment as every program does, and Qt takes it too
// when a command draws: under a decimal-comma or Turkish locale it prints and writes exactly
// what it does under the C locale.
TEST(EveryLocale, ZelkCliPrintsAndWritesWhatTheCLocaleGives) {
  const std::vector<std::string> expected = everythingOfZelkCli("C");
  ASSERT_NE(expected.front().find("\"lblHWdepth\": \"6.78\""), std::string::npos);
  for (const std::string& locale : test::kHostileLocales) {
    const std::vector<std::string> everything = everythingOfZelkCli(locale);
    ASSERT_EQ(everything.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(everything[i], expected[i]) << "output " << i << " under " << locale;
    }
  }
}

// Whether a running process ignores SIGXFSZ, from the signal masks the system shows.
bool ignoresFileSizeSignal(pid_t pid) {
  std::istringstream status(fileText("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (!line.starts_with("SigIgn:")) continue;
    const unsigned long long ignored = std::stoull(line.substr(7), nullptr, 16);
    return (ignored >> (SIGXFSZ - 1) & 1) != 0;
  }
  return false;
}

// A file-size limit (ulimit -f) is a failed write with its message, not the end of the
// program by SIGXFSZ: zelk-cli reports it with status 2 and leaves no file, and the window
// program ignores the signal from its start (each is started with the signal's default
// action).
TEST(FileSizeLimit, IsAFailedWriteNotTheEndOfTheProgram) {
  const std::string csv = ::testing::TempDir() + "limited.csv";
  std::vector<std::string> batch = {"--fsize=4096", ZELK_CLI_PROGRAM, "batch", "--csv", csv};
  batch.insert(batch.end(), 100, ZELK_SOURCE_DIR "/samples/sample1.zlk");
  const Finished cli = run("/usr/bin/prlimit", batch);
  EXPECT_EQ(cli.status, 2) << cli.errors;
  EXPECT_EQ(cli.errors, "zelk-cli: cannot write " + csv + ": Disk full\n");
  EXPECT_FALSE(std::filesystem::exists(csv));

  const Started zelk = start(ZELK_PROGRAM, {"-platform", "offscreen"});
  ASSERT_GT(zelk.pid, 0) << zelk.problem;
  bool ignores = false;
  for (int attempt = 0; attempt < 200 && !ignores; ++attempt) {
    ignores = ignoresFileSizeSignal(zelk.pid);
    if (!ignores) ::usleep(20'000);
  }
  ::kill(zelk.pid, SIGKILL);
  waitFor(zelk);
  EXPECT_TRUE(ignores);
}

// The command that runs a program as an ordinary user: as nobody when the tests run as root,
// who may write any file.
std::vector<std::string> asOrdinaryUser(std::vector<std::string> command) {
  if (::geteuid() == 0) {
    command.insert(command.begin(), {"--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    command.insert(command.begin(), "/usr/bin/setpriv");
  }
  return command;
}

Finished runCommand(const std::vector<std::string>& command) {
  return run(command.front(), {command.begin() + 1, command.end()});
}

// A CSV file the user may not write is refused as a shell refuses it, and stays as it was; a
// batch killed while it writes its CSV file leaves no temporary file beside it.
TEST(BatchCsv, IsWrittenOnlyAsTheUserMayAndLeavesNothingWhenKilled) {
  const std::string folder = ::testing::TempDir() + "batch_csv";
  std::filesystem::create_directories(folder);
  ASSERT_EQ(::chmod(::testing::TempDir().c_str(), 0711), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  const std::string readOnly = folder + "/read-only.csv";
  std::ofstream(readOnly) << "keep";
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  const Finished refused = runCommand(asOrdinaryUser(
      {ZELK_CLI_PROGRAM, "batch", "--csv", readOnly, ZELK_SOURCE_DIR "/samples/sample1.zlk"}));
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.errors, "zelk-cli: cannot write " + readOnly + ": Permission denied\n");
  EXPECT_EQ(fileText(readOnly), "keep");

  const std::string csv = folder + "/results.csv";
  std::vector<std::string> batch = {"batch", "--jobs", "1", "--csv", csv};
  batch.insert(batch.end(), 20000, ZELK_SOURCE_DIR "/samples/sample2.zlk");
  const Started running = start(ZELK_CLI_PROGRAM, batch);
  ASSERT_GT(running.pid, 0) << running.problem;
  // Killed once it holds its unnamed temporary file in the folder.
  const auto isWriting = [&] {
    std::error_code error;
    for (const auto& fd : std::filesystem::directory_iterator(
             "/proc/" + std::to_string(running.pid) + "/fd", error)) {
      const std::string file = std::filesystem::read_symlink(fd.path(), error).string();
      if (file.starts_with(folder + "/") && file.ends_with(" (deleted)")) return true;
    }
    return false;
  };
  bool wasWriting = false;
  for (int attempt = 0; attempt < 500 && !wasWriting; ++attempt) {
    wasWriting = isWriting();
    if (!wasWriting) ::usleep(10'000);
  }
  ::kill(running.pid, SIGKILL);
  waitFor(running);
  EXPECT_TRUE(wasWriting);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"read-only.csv"});
}

}  // namespace
}  // namespace zelk::app
