/*
 * Checks how a command line is read in two steps, one before Qt has taken its own options and one
 * after. Each table row supplies both argument lists by hand, so no Qt application is created
 * here. The early list is read first, and the remaining list is read only if that result is Run.
 * The final action, problem text and project file are then compared with the row.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelk::app {
namespace {

using Action = CommandLine::Action;

struct ArgumentsCase {
  const char* name;
  std::vector<std::string> early;      // what main() is given
  // Left empty in the rows that must be settled by the early reading. Were that reading to return
  // Run by mistake, the second would see no arguments and give the plain Run of the "Nothing" row,
  // so the test would fail.
  std::vector<std::string> remaining;  // what Qt leaves of it
  Action action;
  const char* problem;
  const char* projectFile;
};

class ReadsTheCommandLine : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ReadsTheCommandLine, BeforeAndAfterQt) {
  const ArgumentsCase& c = GetParam();
  CommandLine read = readEarlyArguments(c.early);
  // The second result replaces the first whole, so on this path the project file and problem come
  // from the remaining list alone. Any other early action skips this step and is checked as it
  // stands.
  if (read.action == Action::Run) read = readProjectArguments(c.remaining);
  EXPECT_EQ(read.action, c.action);
  EXPECT_EQ(read.problem, c.problem);
  EXPECT_EQ(read.projectFile, c.projectFile);
}

// Row names become test name suffixes, so they must be unique and use only letters and digits.
// Order within a row matters: "--fast" before "--help" expects Misuse, while "a.zlk" before "-h"
// expects Help with no project file. In the last row "xcb" and ":1" belong to the options before
// them, which leaves "a.zlk" and "b.zlk" as two projects.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ReadsTheCommandLine,
    ::testing::Values(ArgumentsCase{"Nothing", {}, {}, Action::Run, "", ""},
                      ArgumentsCase{"AProject", {"a.zlk"}, {"a.zlk"}, Action::Run, "", "a.zlk"},
                      ArgumentsCase{"QtOptionsAndAProject",
                                    {"-platform", "offscreen", "a.zlk"},
                                    {"a.zlk"},
                                    Action::Run,
                                    "",
                                    "a.zlk"},
                      ArgumentsCase{"QtOptionsWithTwoDashes",
                                    {"--platform", "offscreen", "--style=Fusion", "a.zlk"},
                                    {"a.zlk"},
                                    Action::Run,
                                    "",
                                    "a.zlk"},
                      ArgumentsCase{"Help", {"--help"}, {}, Action::Help, "", ""},
                      ArgumentsCase{
                          "ShortHelpAfterAProject", {"a.zlk", "-h"}, {}, Action::Help, "", ""},
                      ArgumentsCase{"Version", {"--version"}, {}, Action::Version, "", ""},
                      ArgumentsCase{"UnknownLongOption",
                                    {"--fast", "--help"},
                                    {},
                                    Action::Misuse,
                                    "unknown option '--fast'",
                                    ""},
                      ArgumentsCase{"TwoDashesAlone",
                                    {"--", "a.zlk"},
                                    {"--", "a.zlk"},
                                    Action::Misuse,
                                    "unknown option '--'",
                                    ""},
                      ArgumentsCase{"OptionQtDoesNotKnow",
                                    {"-fast", "a.zlk"},
                                    {"-fast", "a.zlk"},
                                    Action::Misuse,
                                    "unknown option '-fast'",
                                    ""},
                      ArgumentsCase{"TwoProjects",
                                    {"a.zlk", "b.zlk"},
                                    {"a.zlk", "b.zlk"},
                                    Action::Misuse,
                                    "one project file only",
                                    ""},
                      // Found before Qt starts: Qt's options are taken with their values.
                      ArgumentsCase{"TwoProjectsBetweenQtOptions",
                                    {"-platform", "xcb", "a.zlk", "-reverse", "-style=Fusion",
                                     "-display", ":1", "b.zlk"},
                                    {},
                                    Action::Misuse,
                                    "one project file only",
                                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelk::app
