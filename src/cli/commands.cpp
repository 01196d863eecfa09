#include "cli/commands.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "cli/json_writer.h"
#ifdef ZELK_WITH_GRAPHICS
#include "cli/graphics_commands.h"
#endif
#include "form/results/analysis_display.h"
#include "form/results/rating_table_display.h"
#include "form/results/shown_values.h"
#include "form/session.h"
#include "hy8/hy8_files.h"
#include "hy8/hy8_locations.h"
#include "text/date_text.h"
#include "text/run_time_error.h"

namespace zelk::cli {

namespace {

text::CalendarDate todayDate(const Options& options) {
  text::CalendarDate date;
  if (!options.today.empty() && text::readDate(options.today, date)) return date;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string errorJson(const std::string& message) {
  JsonWriter json;
  json.beginObject();
  json.key("kind");
  json.value("error");
  json.key("message");
  json.value(message);
  json.endObject();
  return json.text() + "\n";
}

}  // namespace

namespace detail {

CommandResult failure(const std::string& message) { return {kExitFailed, errorJson(message), {}}; }

std::optional<std::string> openProject(form::Session& session, const std::string& path,
                                       bool metric) {
  if (metric) session.input.chooseMetric();
  try {
    session.openProject(path);
  } catch (const text::RunTimeError& error) {
    return form::readFailureMessage(error.description());
  }
  return std::nullopt;
}

std::string stoppingMessage(const form::RunOutcome& outcome) {
  return outcome.messages.empty() ? std::string() : outcome.messages.back().text;
}

}  // namespace detail

namespace {

using detail::failure;
using detail::openProject;
using detail::stoppingMessage;

// The unit labels a result window shows beside its values.
template <typename Display>
void writeUnitLabels(JsonWriter& json, const Display& display) {
  json.key("lblLLLPT");
  json.value(display.dischargeUnit());
  json.key("lblL");
  json.value(display.lengthUnit());
  json.key("lblLPT");
  json.value(display.velocityUnit());
}

// What the run tells beside its results: an empty list when it has nothing to say.
void writeWarnings(JsonWriter& json, const form::RunOutcome& outcome) {
  json.key("warnings");
  json.beginArray();
  for (const std::string& warning : outcome.warnings) json.value(warning);
  json.endArray();
}

void writeDesignResults(JsonWriter& json, const form::Session& session) {
  const model::AnalysisResults& r = *session.results;
  const model::ProjectRecord& record = session.record;
  const auto number = [&](const char* name, float value) {
    json.key(name);
    json.value(value);
  };
  json.key("results");
  json.beginObject();
  number("DHW", r.DHW);
  number("HWElev", r.HWElev);
  number("ELEVIC", r.ELEVIC);
  number("ELEVBC", r.ELEVBC);
  number("DCRIT", r.DCRIT);
  number("DTW", r.DTW);
  number("VTW", r.VTW);
  number("TWElev", record.TWElev);
  json.key("JUMP");
  json.value(r.JUMP);
  number("STAJUMP", r.STAJUMP);
  number("LENJUMP", r.LENJUMP);
  number("DOUT", r.DOUT);
  number("VOUT", r.VOUT);
  number("OUTFROUDE", r.OUTFROUDE);
  number("DINLET", r.DINLET);
  number("DUPPER", r.DUPPER);
  number("DLOWER", r.DLOWER);
  number("VINLET", r.VINLET);
  number("VUPPER", r.VUPPER);
  number("VLOWER", r.VLOWER);
  number("VOUTLET", r.VOUTLET);
  number("QBarrel", r.QBarrel);
  number("InletYn", r.InletYn);
  number("SteepYn", r.SteepYn);
  number("OutletYn", r.OutletYn);
  number("InletLen", r.InletLen);
  number("SteepLen", r.SteepLen);
  number("OutletLen", r.OutletLen);
  number("InletSlope", r.InletSlope);
  number("SteepSlope", r.SteepSlope);
  number("OutletSlope", r.OutletSlope);
  json.key("ProfileCase");
  json.value(r.ProfileCase);
  json.key("NYW");
  json.value(static_cast<int>(r.NYW));
  json.key("NSTART");
  json.value(static_cast<int>(r.NSTART));
  number("IUPPER", r.IUPPER);
  number("ILOWER", r.ILOWER);
  json.key("XDIST");
  json.beginArray();
  for (int i = 1; i <= r.NYW; ++i) json.value(r.XDIST[i]);
  json.endArray();
  json.key("YDEPTH");
  json.beginArray();
  for (int i = 1; i <= r.NYW; ++i) json.value(r.YDEPTH[i]);
  json.endArray();
  json.endObject();
}

}  // namespace

std::string todayText(const Options& options) {
  if (!options.today.empty()) return options.today;
  return text::shortDateText(todayDate(options));
}

CommandResult designCommand(const Options& options) {
  form::Session session(todayText(options));
  if (auto problem = openProject(session, options.files.front(), options.metric)) {
    return failure(*problem);
  }
  const form::RunOutcome outcome = session.runDesign();
  if (!outcome.completed) return failure(stoppingMessage(outcome));

  form::AnalysisDisplay display;
  display.open(session.record, *session.results, session.unitSystem);
  if (options.asText) {
    std::string text = "Design discharge analysis of " + options.files.front() + "\n\n" +
                       form::shownValuesTable(form::shownValues(display));
    for (const std::string& warning : outcome.warnings) text += "\nWarning: " + warning + "\n";
    return {0, text, {}};
  }
  JsonWriter json;
  json.beginObject();
  json.key("kind");
  json.value("design");
  json.key("Q");
  json.value(session.record.Q);
  writeDesignResults(json, session);
  json.key("display");
  json.beginObject();
  for (const std::string& field : form::AnalysisDisplay::valueFields()) {
    json.key(field);
    json.value(display.text(field));
  }
  writeUnitLabels(json, display);
  json.endObject();
  writeWarnings(json, outcome);
  json.endObject();
  return {0, json.text() + "\n", {}};
}

CommandResult rangeCommand(const Options& options) {
  form::Session session(todayText(options));
  if (auto problem = openProject(session, options.files.front(), options.metric)) {
    return failure(*problem);
  }
  const form::RunOutcome outcome = session.runRange();
  if (!outcome.completed) return failure(stoppingMessage(outcome));

  const model::RatingTable& table = session.table;
  JsonWriter json;
  json.beginObject();
  json.key("kind");
  json.value("range");
  json.key("table");
  json.beginObject();
  const std::pair<const char*, const std::array<float, model::kRatingRows>*> columns[] = {
      {"TblDischarge", &table.TblDischarge},
      {"TblHW", &table.TblHW},
      {"TblIC", &table.TblIC},
      {"TblBC", &table.TblBC},
      {"TblFroude", &table.TblFroude},
      {"TblCriticalDepth", &table.TblCriticalDepth},
      {"TblOutletDepth", &table.TblOutletDepth},
      {"TblOutletVelocity", &table.TblOutletVelocity},
      {"TblTW", &table.TblTW},
      {"TblTWVelocity", &table.TblTWVelocity}};
  for (const auto& [name, values] : columns) {
    json.key(name);
    json.beginArray();
    for (float value : *values) json.value(value);
    json.endArray();
  }
  json.key("TblJump");
  json.beginArray();
  for (const std::string& jump : table.TblJump) json.value(jump);
  json.endArray();
  json.endObject();

  form::RatingTableDisplay display;
  display.open(session.record, table, session.unitSystem,
               session.input.tailwater() == form::TailwaterChoice::Constant);
  json.key("display");
  json.beginObject();
  for (const std::string& cells : form::RatingTableDisplay::cellArrays()) {
    json.key(cells);
    json.beginArray();
    for (const std::string& cell : display.column(cells)) json.value(cell);
    json.endArray();
  }
  writeUnitLabels(json, display);
  json.endObject();
  writeWarnings(json, outcome);
  json.endObject();
  return {0, json.text() + "\n", {}};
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
  if (auto problem = openProject(*session, path, metric)) return line + csvField(*problem);
  const form::RunOutcome outcome = session->runDesign();
  if (!outcome.completed) return line + csvField(stoppingMessage(outcome));
  const model::AnalysisResults& r = *session->results;
  for (float value : {session->record.Q, r.DHW, r.ELEVIC, r.ELEVBC}) {
    line += shortestText(value) + ",";
  }
  line += r.JUMP + ",";
  for (float value : {r.STAJUMP, r.LENJUMP, r.DOUT, r.VOUT}) line += shortestText(value) + ",";
  line += shortestText(r.OUTFROUDE);
  return line;
}

}  // namespace

CommandResult batchCommand(const Options& options) {
  const std::string today = todayText(options);
  std::vector<std::string> lines(options.files.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t index = next++; index < lines.size(); index = next++) {
      lines[index] = batchLine(options.files[index], today, options.metric);
    }
  };
  const int jobs = std::max(1, std::min<int>(options.jobs, static_cast<int>(lines.size())));
  std::vector<std::thread> workers;
  for (int job = 1; job < jobs; ++job) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();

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
  if (auto refused = hy8::refusedNameMessage(options.hy8Name)) return failure(*refused);
  form::Session session(todayText(options));
  if (auto problem = openProject(session, options.files.front(), options.metric)) {
    return failure(*problem);
  }
  const form::RunOutcome outcome = session.runDesign();
  if (!outcome.completed) return failure(stoppingMessage(outcome));

  const std::string name = hy8::hy8BaseName(options.hy8Name);
  const std::string folder =
      options.outputFolder.ends_with('/') ? options.outputFolder : options.outputFolder + "/";
  hy8::Hy8Locations locations;
  locations.inputFile = folder + name + ".INP";
  locations.performanceFile = folder + name + ".PC";
  const text::CalendarDate today = todayDate(options);
  try {
    hy8::writeHy8Files(locations, hy8::inputFileText(session.record, *session.results, name, today),
                       hy8::performanceFileText(session.record, *session.results, name, today));
  } catch (const text::RunTimeError& error) {
    return failure("Error " + std::to_string(error.number()) + ": " + error.description() +
                   " occurred while writing the HY-8 files");
  }
  JsonWriter json;
  json.beginObject();
  json.key("kind");
  json.value("hy8");
  json.key("input");
  json.value(locations.inputFile);
  json.key("performance");
  json.value(locations.performanceFile);
  json.endObject();
  return {0, json.text() + "\n", {}};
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
    const std::vector<std::string> subjects =
        options.verb == "plot" ? std::vector<std::string>{"profile", "headwater", "outlet-depth",
                                                          "outlet-velocity", "tailwater"}
                               : std::vector<std::string>{"input", "output", "table"};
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
