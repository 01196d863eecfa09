#include "scripting/project_runs.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "engine/analysis_error.h"
#include "files/project_file.h"
#include "form/session.h"
#include "hy8/hy8_files.h"
#include "hy8/hy8_locations.h"
#include "scripting/result_objects.h"
#include "text/run_time_error.h"

namespace zelk::scripting {

namespace {

Failure analysisFailure() { return {Failure::Kind::Analysis, engine::kAnalysisFailedMessage, {}}; }

RunResult failed(Failure failure) {
  Value object = errorObject(failure.message);
  return {std::move(object), std::move(failure)};
}

// The result object of a completed run; a window that cannot be filled shows the analysis
// failure, as the analysis window does.
template <typename Build>
RunResult completed(const form::Session& session, const form::RunOutcome& outcome, Build build) {
  try {
    return {build(session, outcome), std::nullopt};
  } catch (const text::RunTimeError&) {
    return failed(analysisFailure());
  }
}

}  // namespace

text::CalendarDate localToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string todayText() { return text::shortDateText(localToday()); }

namespace {

Failure readFailure(const text::RunTimeError& error) {
  return {Failure::Kind::Read, form::readFailureMessage(error.description()), {}};
}

}  // namespace

std::optional<Failure> openProject(form::Session& session, const std::string& path, bool metric) {
  try {
    return openProjectText(session, files::readFileBytes(path), path, metric);
  } catch (const text::RunTimeError& error) {
    return readFailure(error);
  }
}

std::optional<Failure> openProjectText(form::Session& session, std::string_view bytes,
                                       const std::string& name, bool metric) {
  if (metric) session.input.chooseMetric();
  try {
    session.openProjectText(bytes, name);
  } catch (const text::RunTimeError& error) {
    return readFailure(error);
  }
  return std::nullopt;
}

Failure failureOf(const form::RunOutcome& outcome) {
  if (outcome.analysisFailed) return analysisFailure();
  const std::string message =
      outcome.messages.empty() ? std::string() : outcome.messages.back().text;
  return {Failure::Kind::Check, message, outcome.focusField};
}

RunResult runDesign(form::Session& session) {
  const form::RunOutcome outcome = session.runDesign();
  if (!outcome.completed) return failed(failureOf(outcome));
  return completed(session, outcome, designObject);
}

RunResult runRange(form::Session& session) {
  const form::RunOutcome outcome = session.runRange();
  if (!outcome.completed) return failed(failureOf(outcome));
  return completed(session, outcome, rangeObject);
}

RunResult designOfFile(const std::string& path, const std::string& today, bool metric) {
  form::Session session(today);
  return designOfFile(session, path, metric);
}

RunResult designOfFile(form::Session& session, const std::string& path, bool metric) {
  if (auto problem = openProject(session, path, metric)) return failed(*problem);
  return runDesign(session);
}

RunResult rangeOfFile(const std::string& path, const std::string& today, bool metric) {
  form::Session session(today);
  if (auto problem = openProject(session, path, metric)) return failed(*problem);
  return runRange(session);
}

std::optional<Failure> saveProject(form::Session& session, const std::string& path) {
  const std::optional<form::SaveProblem> problem = session.saveToFile(path);
  if (!problem) return std::nullopt;
  if (problem->stage == form::SaveProblem::Stage::AssignVariables) {
    return Failure{Failure::Kind::Check, problem->text, {}};
  }
  return Failure{Failure::Kind::Write, "Error has occurred in Write2File : " + problem->text, {}};
}

std::optional<Failure> refusedHy8Name(const std::string& name) {
  if (auto refused = hy8::refusedNameMessage(name)) {
    return Failure{Failure::Kind::Check, *refused, {}};
  }
  return std::nullopt;
}

RunResult writeHy8Files(form::Session& session, const std::string& folder, const std::string& name,
                        const text::CalendarDate& today) {
  if (auto refused = refusedHy8Name(name)) return failed(*refused);
  const form::RunOutcome outcome = session.runDesign();
  if (!outcome.completed) return failed(failureOf(outcome));

  const std::string baseName = hy8::hy8BaseName(name);
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  hy8::Hy8Locations locations;
  locations.inputFile = prefix + baseName + ".INP";
  locations.performanceFile = prefix + baseName + ".PC";
  try {
    hy8::writeHy8Files(locations,
                       hy8::inputFileText(session.record, *session.results, baseName, today),
                       hy8::performanceFileText(session.record, *session.results, baseName, today));
  } catch (const text::RunTimeError& error) {
    return failed({Failure::Kind::Write,
                   "Error " + std::to_string(error.number()) + ": " + error.description() +
                       " occurred while writing the HY-8 files",
                   {}});
  }
  Value object = Value::object();
  object.add("kind", "hy8");
  object.add("input", SystemText{locations.inputFile});
  object.add("performance", SystemText{locations.performanceFile});
  return {std::move(object), std::nullopt};
}

void forEachInFreshSession(std::size_t count, int jobs, const std::string& today,
                           const std::function<void(std::size_t, form::Session&)>& work) {
  std::atomic<std::size_t> next{0};
  const auto job = [&] {
    auto results = std::make_unique<model::AnalysisResults>();
    for (std::size_t index = next++; index < count; index = next++) {
      form::Session session(today, std::move(results));
      work(index, session);
      results = std::move(session.results);
      if (results) {
        // A design run writes no profile point beyond NSTART and NYW.
        results->clear(std::max(results->NSTART, results->NYW));
      } else {
        results = std::make_unique<model::AnalysisResults>();
      }
    }
  };
  const int threads = std::max(1, std::min<int>(jobs, static_cast<int>(count)));
  std::vector<std::thread> others;
  for (int thread = 1; thread < threads; ++thread) others.emplace_back(job);
  job();
  for (std::thread& thread : others) thread.join();
}

}  // namespace zelk::scripting
