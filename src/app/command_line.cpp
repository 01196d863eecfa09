/*
 * Sorts the arguments of zelk into an action with its problem or project file, and builds the
 * texts the program prints. The early pass drops Qt's options and their values, then hands the
 * rest to the same reader that is used after Qt has started, so both passes apply one rule to
 * files and leftover options. Nothing here prints or exits; the caller acts on the returned value.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "zelk_version.h"

namespace zelk::app {

namespace {

CommandLine misuse(const std::string& problem) {
  return {CommandLine::Action::Misuse, problem, {}};
}

// A lone "-" is not an option and so counts as a file name.
bool isOption(const std::string& argument) {
  return argument.size() > 1 && argument.front() == '-';
}

// Qt's own options, which Qt takes with one dash or two (--platform offscreen as well as
// -platform offscreen), some as -name=value.
bool isQtOption(std::string_view argument) {
  // The size must match the number of names: a larger one would pad the array with empty names,
  // which an argument of dashes alone would match.
  static constexpr std::array<std::string_view, 22> kQtOptions = {
      "platform",      "platformpluginpath",
      "platformtheme", "plugin",
      "qmljsdebugger", "qwindowgeometry",
      "qwindowicon",   "qwindowtitle",
      "reverse",       "session",
      "display",       "geometry",
      "name",          "title",
      "visual",        "nograb",
      "dograb",        "sync",
      "style",         "stylesheet",
      "widgetcount",   "fontengine"};
  // For dashes alone the search finds nothing, and the clamp to the size keeps substr from
  // throwing. With "--style=x" the name starts at 2 and "=" is at 7, which leaves the 5 letters of
  // "style".
  const std::size_t start = std::min(argument.find_first_not_of('-'), argument.size());
  const std::string_view name = argument.substr(start, argument.find('=') - start);
  return std::find(kQtOptions.begin(), kQtOptions.end(), name) != kQtOptions.end();
}

// Qt's options that stand alone; every other one takes the next argument as its value
// unless it is given as -name=value.
bool takesNoValue(std::string_view argument) {
  // A name added here must be in kQtOptions as well, since this is asked only about arguments
  // found there.
  static constexpr std::array<std::string_view, 5> kFlags = {"reverse", "nograb", "dograb", "sync",
                                                             "widgetcount"};
  const std::size_t start = std::min(argument.find_first_not_of('-'), argument.size());
  return argument.find('=') != std::string_view::npos ||
         std::find(kFlags.begin(), kFlags.end(), argument.substr(start)) != kFlags.end();
}

}  // namespace

CommandLine readEarlyArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> left;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") return {CommandLine::Action::Help, {}, {}};
    if (argument == "--version") return {CommandLine::Action::Version, {}, {}};
    if (isOption(argument) && isQtOption(argument)) {
      // Skips the value, so in "-style --help" the second word is a style name and not a call for
      // help. If the option comes last, the index passes the end and the loop stops.
      if (!takesNoValue(argument)) ++i;
    } else if (argument.starts_with("--")) {
      return misuse("unknown option '" + argument + "'");
    } else {
      // Unknown options with one dash land here too and are refused by readProjectArguments, but
      // only after the whole line has been searched for --help and --version.
      left.push_back(argument);
    }
  }
  // What Qt will leave is checked now, so that a misuse is told before Qt looks for a
  // display.
  return readProjectArguments(left);
}

CommandLine readProjectArguments(const std::vector<std::string>& arguments) {
  // Starts as Run with no file, which is the answer to an empty list.
  CommandLine commandLine;
  for (const std::string& argument : arguments) {
    if (isOption(argument)) return misuse("unknown option '" + argument + "'");
    if (!commandLine.projectFile.empty()) return misuse("one project file only");
    commandLine.projectFile = argument;
  }
  return commandLine;
}

std::string usageText() {
  return "usage: zelk [QT-OPTIONS] [FILE.zlk]\n"
         "       zelk --help | --version\n";
}

// The exit statuses are written out as digits and must be kept equal to kExitUsage and
// kExitNoDisplay.
std::string helpText() {
  return usageText() +
         "\n"
         "Starts ZELK (Zelkara), the hydraulic analysis of broken-back culverts, with its input\n"
         "form; a project FILE.zlk is opened as File > Open opens it.\n"
         "\n"
         "  -h, --help     print this help and exit\n"
         "  --version      print the version and exit\n"
         "\n"
         "Qt's own options (-platform NAME, -style NAME ...) are taken by Qt. Without a display,\n"
         "zelk-cli runs the same analyses (zelk-cli --help).\n"
         "\n"
         "Exit status: 0 when the program ends; 64 a usage error; 69 no display to open the\n"
         "windows on.\n"
         "The manual page zelk(1) tells more.\n";
}

std::string noDisplayText(const std::string& reason) {
  return "zelk: no display to open the windows on (" + reason +
         ").\nWithout a display, zelk-cli runs the same analyses: zelk-cli --help.\n";
}

std::string versionText() { return std::string("zelk ") + kVersion + "\n"; }

}  // namespace zelk::app
