#include "cli/commands.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <optional>

#ifdef ZELK_WITH_GRAPHICS
#include "cli/graphics_commands.h"
#endif
#include "form/results/analysis_display.h"
#include "form/results/shown_values.h"
#include "form/session.h"
#include "scripting/picture_kinds.h"
#include "scripting/project_runs.h"
#include "scripting/result_objects.h"
#include "scripting/value.h"
#include "text/date_text.h"

namespace zelk::cli {

namespace {

text::CalendarDate todayDate(const Options& options) {
  text::CalendarDate date;
  if (!options.today.empty() && text::readDate(options.today, date)) return date;
  return scripting::localToday();
}

}  // namespace

namespace detail {

CommandResult failure(const std::string& message) {
  return {kExitFailed, scripting::toJson(scripting::errorObject(message)) + "\n", {}};
}

CommandResult printed(const scripting::Value& object, bool failed) {
  return {failed ? kExitFailed : 0, scripting::toJson(object) + "\n", {}};
}

}  // namespace detail

std::string todayText(const Options& options) {
  if (!options.today.empty()) return options.today;
  return text::shortDateText(todayDate(options));
}

namespace {

// zelk-cli design --text: the analysis window as a table of captions, values and units,
// then the run's warnings.
CommandResult designTextCommand(const Options& options) {
  auto session = std::make_unique<form::Session>(todayText(options));
  if (auto problem = scripting::openProject(*session, options.files.front(), options.metric)) {
    return detail::failure(problem->message);
  }
  const form::RunOutcome outcome = session->runDesign();
  if (!outcome.completed) return detail::failure(scripting::failureOf(outcome).message);
  form::AnalysisDisplay display;
  display.open(session->record, *session->results, session->unitSystem);
  std::string text = "Design discharge analysis of " + options.files.front() + "\n\n" +
                     form::shownValuesTable(form::shownValues(display));
  for (const std::string& warning : outcome.warnings) text += "\nWarning: " + warning + "\n";
  return {0, text, {}};
}

}  // namespace

CommandResult designCommand(const Options& options) {
  if (options.asText) return designTextCommand(options);
  const scripting::RunResult result =
      scripting::designOfFile(options.files.front(), todayText(options), options.metric);
  return detail::printed(result.object, result.failure.has_value());
}

CommandResult rangeCommand(const Options& options) {
  const scripting::RunResult result =
      scripting::rangeOfFile(options.files.front(), todayText(options), options.metric);
  return detail::printed(result.object, result.failure.has_value());
}

namespace {

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos && !text.starts_with(' ') &&
      !text.ends_with(' ')) {
    return text;
  }
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// One CSV line for one project: file, discharge, DHW, ELEVIC, ELEVBC, jump, jump station,
// jump length, DOUT, VOUT, OUTFROUDE; or the file and the message that stopped it.
std::string batchLine(const std::string& path, const std::string& today, bool metric) {
  auto session = std::make_unique<form::Session>(today);
  std::string line = csvField(path) + ",";
  if (auto problem = scripting::openProject(*session, path, metric)) {
    return line + csvField(problem->message);
  }
  const form::RunOutcome outcome = session->runDesign();
  if (!outcome.completed) return line + csvField(scripting::failureOf(outcome).message);
  const model::AnalysisResults& r = *session->results;
  for (float value : {session->record.Q, r.DHW, r.ELEVIC, r.ELEVBC}) {
    line += scripting::shortestText(value) + ",";
  }
  line += r.JUMP + ",";
  for (float value : {r.STAJUMP, r.LENJUMP, r.DOUT, r.VOUT}) {
    line += scripting::shortestText(value) + ",";
  }
  line += scripting::shortestText(r.OUTFROUDE);
  return line;
}

}  // namespace

CommandResult batchCommand(const Options& options) {
  const std::string today = todayText(options);
  std::vector<std::string> lines(options.files.size());
  scripting::forEachInParallel(lines.size(), options.jobs, [&](std::size_t index) {
    lines[index] = batchLine(options.files[index], today, options.metric);
  });

  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  if (options.csvPath.empty()) return {0, text, {}};
  std::ofstream out(options.csvPath, std::ios::binary);
  out << text;
  out.close();
  if (!out) return {kExitFailed, {}, "zelk-cli: cannot write " + options.csvPath + "\n"};
  return {0, {}, {}};
}

CommandResult hy8Command(const Options& options) {
  if (auto refused = scripting::refusedHy8Name(options.hy8Name)) {
    return detail::failure(refused->message);
  }
  form::Session session(todayText(options));
  if (auto problem = scripting::openProject(session, options.files.front(), options.metric)) {
    return detail::failure(problem->message);
  }
  const scripting::RunResult result =
      scripting::writeHy8Files(session, options.outputFolder, options.hy8Name, todayDate(options));
  return detail::printed(result.object, result.failure.has_value());
}

std::string usageText() {
  return "usage: zelk-cli design FILE.zlk [--metric] [--text]\n"
         "       zelk-cli range FILE.zlk [--metric]\n"
         "       zelk-cli batch FILE.zlk... [--jobs N] [--csv OUT.csv] [--metric]\n"
         "       zelk-cli hy8 FILE.zlk --out DIR [--name NAME] [--metric]\n"
         "       zelk-cli report input|output|table FILE.zlk --pdf OUT.pdf [--metric]\n"
         "       zelk-cli plot profile|headwater|outlet-depth|outlet-velocity|tailwater "
         "FILE.zlk --png OUT.png | --svg OUT.svg [--metric]\n";
}

bool parseArguments(const std::vector<std::string>& arguments, Options& options,
                    CommandResult& usageError) {
  const auto refuse = [&](const std::string& why) {
    usageError = {kExitUsage, {}, "zelk-cli: " + why + "\n" + usageText()};
    return false;
  };
  if (arguments.empty()) return refuse("no command given");
  options = Options{};
  options.verb = arguments.front();
  if (options.verb != "design" && options.verb != "range" && options.verb != "batch" &&
      options.verb != "hy8" && options.verb != "plot" && options.verb != "report") {
    return refuse("unknown command '" + options.verb + "'");
  }
  std::size_t first = 1;
  if (options.verb == "plot" || options.verb == "report") {
    const std::vector<std::string>& subjects =
        options.verb == "plot" ? scripting::plotKindNames() : scripting::reportKindNames();
    if (arguments.size() < 2 ||
        std::find(subjects.begin(), subjects.end(), arguments[1]) == subjects.end()) {
      return refuse(options.verb + " needs one of: " + [&] {
        std::string names;
        for (const std::string& subject : subjects) names += (names.empty() ? "" : ", ") + subject;
        return names;
      }());
    }
    options.subject = arguments[1];
    first = 2;
  }
  for (std::size_t i = first; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--metric") {
      options.metric = true;
    } else if (argument == "--text" && options.verb == "design") {
      options.asText = true;
    } else if (argument == "--jobs" && options.verb == "batch") {
      if (++i == arguments.size()) return refuse("--jobs needs a number");
      try {
        std::size_t used = 0;
        options.jobs = std::stoi(arguments[i], &used);
        if (used != arguments[i].size() || options.jobs < 1) throw std::invalid_argument("");
      } catch (const std::exception&) {
        return refuse("--jobs needs a whole number of at least 1");
      }
    } else if (argument == "--csv" && options.verb == "batch") {
      if (++i == arguments.size()) return refuse("--csv needs a file name");
      options.csvPath = arguments[i];
    } else if (argument == "--out" && options.verb == "hy8") {
      if (++i == arguments.size()) return refuse("--out needs a folder");
      options.outputFolder = arguments[i];
    } else if (argument == "--name" && options.verb == "hy8") {
      if (++i == arguments.size()) return refuse("--name needs a file name");
      options.hy8Name = arguments[i];
      if (options.hy8Name.empty()) return refuse("--name needs a file name");
    } else if ((argument == "--png" || argument == "--svg") && options.verb == "plot") {
      if (++i == arguments.size() || !options.outputPath.empty()) {
        return refuse("plot needs one --png or --svg file");
      }
      options.outputPath = arguments[i];
      const std::string extension = argument == "--png" ? ".png" : ".svg";
      if (options.outputPath.size() < 4 ||
          !std::equal(
              extension.begin(), extension.end(), options.outputPath.end() - 4,
              [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
        return refuse(argument + " needs a file ending in " + extension);
      }
    } else if (argument == "--pdf" && options.verb == "report") {
      if (++i == arguments.size()) return refuse("--pdf needs a file name");
      options.outputPath = arguments[i];
    } else if (argument.starts_with("--")) {
      return refuse("unknown option '" + argument + "'");
    } else {
      options.files.push_back(argument);
    }
  }
  if (options.files.empty()) return refuse("no project file given");
  if (options.verb != "batch" && options.files.size() > 1) {
    return refuse("one project file only");
  }
  if (options.verb == "hy8" && options.outputFolder.empty()) return refuse("hy8 needs --out DIR");
  if ((options.verb == "plot" || options.verb == "report") && options.outputPath.empty()) {
    return refuse(options.verb == "plot" ? "plot needs --png OUT.png or --svg OUT.svg"
                                         : "report needs --pdf OUT.pdf");
  }
  return true;
}

CommandResult runCommand(const std::vector<std::string>& arguments) {
  Options options;
  CommandResult usageError;
  if (!parseArguments(arguments, options, usageError)) return usageError;
  if (options.verb == "design") return designCommand(options);
  if (options.verb == "range") return rangeCommand(options);
  if (options.verb == "hy8") return hy8Command(options);
  if (options.verb == "plot" || options.verb == "report") {
#ifdef ZELK_WITH_GRAPHICS
    options.today = todayText(options);
    return options.verb == "plot" ? plotCommand(options) : reportCommand(options);
#else
    return {kExitUsage, {}, "zelk-cli: this build has no plots or reports\n"};
#endif
  }
  return batchCommand(options);
}

}  // namespace zelk::cli
