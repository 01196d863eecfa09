#pragma once

#include <string>
#include <vector>

namespace zelk::app {

// What the command line of zelk asks for. It is read twice: before Qt starts, for what must
// work without a display (--help, --version, an unknown long option), and after Qt has taken
// its own options (-platform NAME, -style NAME ...), for the project file.
struct CommandLine {
  enum class Action { Run, Help, Version, Misuse };
  Action action = Action::Run;
  std::string problem;      // Misuse: what is wrong with the command line
  std::string projectFile;  // Run: the project to open at start, if any
};

// Reads the arguments (without the program's name) before Qt sees them: the first of
// --help or -h, --version and an option that starts with "--" and is not one of Qt's decides;
// then what Qt will leave (its own options taken with their values) is read as
// readProjectArguments reads it, so that a misuse is found without a display.
CommandLine readEarlyArguments(const std::vector<std::string>& arguments);

// Reads what Qt left of the arguments (without the program's name): at most one project
// file; a remaining option or a second file is a misuse.
CommandLine readProjectArguments(const std::vector<std::string>& arguments);

// The usage lines printed on standard error after a misuse, and the --help text.
std::string usageText();
std::string helpText();

// The --version line: "zelk X.Y.Z".
std::string versionText();

// The exit status of a misuse of the command line.
inline constexpr int kExitUsage = 64;
// The exit status when no window can be opened (no display).
inline constexpr int kExitNoDisplay = 69;

// What zelk says when Qt cannot open a window, with Qt's reason.
std::string noDisplayText(const std::string& reason);

}  // namespace zelk::app
