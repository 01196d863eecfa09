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
// anything else is left for Qt and for readProjectArguments.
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

}  // namespace zelk::app
