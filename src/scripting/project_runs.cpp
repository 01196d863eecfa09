#include "scripting/project_runs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/analysis_error.h"
#include "files/project_file.h"
#include "form/results/analysis_display.h"
#include "form/results/rating_table_display.h"
#include "form/session.h"
#include "hy8/hy8_files.h"
#include "hy8/hy8_locations.h"
#include "scripting/result_objects.h"
#include "text/run_time_error.h"

namespace zelk::scripting {

namespace {

Failure analysisFailure(std::string cause = {}) {
  return {Failure::Kind::Analysis, engine::kAnalysisFailedMessage, {}, std::move(cause)};
}

RunResult failed(Failure failure) {
  Value object = errorObject(failure.message, failure.cause);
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
  const auto* read = dynamic_cast<const form::ProjectReadError*>(&error);
  return {Failure::Kind::Read,
          form::readFailureMessage(error.description()),
          {},
          read != nullptr ? read->cause() : std::string()};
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

std::optional<Failure> openTableRow(form::Session& session, const files::InventoryRow& row,
                                    const std::string& name, bool metric) {
  if (!row.problem.empty()) return Failure{Failure::Kind::Read, row.problem, {}};
  std::optional<Failure> failure = openProjectText(session, row.projectText, name, metric);
  if (failure && failure->kind == Failure::Kind::Read) {
    if (std::string named = files::problemOfRow(row); !named.empty()) {
      failure = Failure{Failure::Kind::Read, std::move(named), {}};
    }
  }
  return failure;
}

Failure failureOf(const form::RunOutcome& outcome) {
  if (outcome.analysisFailed) return analysisFailure(outcome.cause);
  const std::string message =
      outcome.messages.empty() ? std::string() : outcome.messages.back().text;
  return {Failure::Kind::Check, message, outcome.focusField};
}

RunResult runDesign(form::Session& session) {
  form::AnalysisDisplay shown;
  return runDesignShowing(session, shown);
}

RunResult runRange(form::Session& session) {
  form::RatingTableDisplay shown;
  return runRangeShowing(session, shown);
}

RunResult runTableRow(form::Session& session, int row) {
  form::AnalysisDisplay shown;
  return runTableRowShowing(session, row, shown);
}

RunResult runDesignShowing(form::Session& session, form::AnalysisDisplay& shown,
                           ProfileLists lists) {
  const form::RunOutcome outcome = session.runDesign();
  if (!outcome.completed) return failed(failureOf(outcome));
  return completed(session, outcome, [&](const form::Session& run, const form::RunOutcome& told) {
    return designObject(run, told, shown, lists);
  });
}

RunResult runRangeShowing(form::Session& session, form::RatingTableDisplay& shown) {
  const form::RunOutcome outcome = session.runRange();
  if (!outcome.completed) return failed(failureOf(outcome));
  return completed(session, outcome, [&](const form::Session& run, const form::RunOutcome& told) {
    return rangeObject(run, told, shown);
  });
}

RunResult runTableRowShowing(form::Session& session, int row, form::AnalysisDisplay& shown,
                             ProfileLists lists) {
  const form::RunOutcome outcome = session.analyseTableRow(row);
  if (!outcome.completed) return failed(failureOf(outcome));
  return completed(session, outcome, [&](const form::Session& run, const form::RunOutcome& told) {
    return designObject(run, told, shown, lists);
  });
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

namespace {

std::optional<Failure> saveFailure(const std::optional<form::SaveProblem>& problem) {
  if (!problem) return std::nullopt;
  if (problem->stage == form::SaveProblem::Stage::AssignVariables) {
    return Failure{Failure::Kind::Check, problem->text, {}};
  }
  return Failure{Failure::Kind::Write, "Error has occurred in Write2File : " + problem->text, {}};
}

Failure hy8WriteFailure(const text::RunTimeError& error) {
  return {Failure::Kind::Write,
          "Error " + std::to_string(error.number()) + ": " + error.description() +
              " occurred while writing the HY-8 files",
          {}};
}

}  // namespace

std::optional<Failure> saveProject(form::Session& session, const std::string& path) {
  return saveFailure(session.saveToFile(path));
}

std::optional<Failure> saveProjectBytes(form::Session& session, const std::string& name,
                                        std::string& bytes) {
  return saveFailure(session.saveToBytes(name, bytes));
}

std::optional<Failure> refusedHy8Name(const std::string& name) {
  if (auto refused = hy8::refusedNameMessage(name)) {
    return Failure{Failure::Kind::Check, *refused, {}};
  }
  return std::nullopt;
}

std::optional<Failure> makeHy8Files(form::Session& session, const std::string& name,
                                    const text::CalendarDate& today, Hy8Files& files) {
  if (auto refused = refusedHy8Name(name)) return refused;
  const form::RunOutcome outcome = session.runDesign();
  if (!outcome.completed) return failureOf(outcome);
  files.name = hy8::hy8BaseName(name);
  try {
    files.input = hy8::inputFileText(session.record, *session.results, files.name, today);
    files.performance =
        hy8::performanceFileText(session.record, *session.results, files.name, today);
  } catch (const text::RunTimeError& error) {
    return hy8WriteFailure(error);
  }
  return std::nullopt;
}

RunResult writeHy8Files(form::Session& session, const std::string& folder, const std::string& name,
                        const text::CalendarDate& today) {
  Hy8Files files;
  if (auto problem = makeHy8Files(session, name, today, files)) return failed(*problem);
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  hy8::Hy8Locations locations;
  locations.inputFile = prefix + files.name + ".INP";
  locations.performanceFile = prefix + files.name + ".PC";
  try {
    hy8::writeHy8Files(locations, files.input, files.performance);
  } catch (const text::RunTimeError& error) {
    return failed(hy8WriteFailure(error));
  }
  Value object = Value::object();
  object.add("kind", "hy8");
  object.add("input", SystemText{locations.inputFile});
  object.add("performance", SystemText{locations.performanceFile});
  return {std::move(object), std::nullopt};
}

namespace {

// How often the calling thread asks whether a batch is to stop while other threads run it.
constexpr std::chrono::milliseconds kStopPollInterval{50};

// Written by each thread of a batch before its first run (see Batch::prepareThread).
thread_local volatile bool threadPrepared = false;

// How the threads of a batch take their runs: take() hands out the next index (nothing when
// none is left or the batch stops; it may wait), run() makes that run and done() follows it;
// stop() ends every wait in take().
class Schedule {
 public:
  virtual ~Schedule() = default;
  virtual std::optional<std::size_t> take() = 0;
  virtual void run(std::size_t index, form::Session& session) = 0;
  virtual void done(std::size_t index) = 0;
  virtual void stop() = 0;
  // Whether a run is left to take (asked once the workers have ended).
  virtual bool hasMore() = 0;
};

// The indices 0 to count - 1, each once, in any order.
class CountedSchedule : public Schedule {
 public:
  CountedSchedule(std::size_t count, const std::function<void(std::size_t, form::Session&)>& work)
      : m_count(count), m_work(work) {}

  std::optional<std::size_t> take() override {
    if (m_stop) return std::nullopt;
    const std::size_t index = m_next++;
    if (index >= m_count) return std::nullopt;
    return index;
  }
  void run(std::size_t index, form::Session& session) override { m_work(index, session); }
  void done(std::size_t) override {}
  void stop() override { m_stop = true; }
  bool hasMore() override { return m_next < m_count; }

 private:
  const std::size_t m_count;
  const std::function<void(std::size_t, form::Session&)>& m_work;
  std::atomic<std::size_t> m_next{0};
  std::atomic<bool> m_stop{false};
};

// Projects read one after another into the slots, their results written in the same order;
// a project is read only while fewer than `slots` are between read and write.
class OrderedSchedule : public Schedule {
 public:
  explicit OrderedSchedule(const OrderedSteps& steps)
      : m_steps(steps), m_isDone(std::max<std::size_t>(steps.slots, 1), false) {}

  std::optional<std::size_t> take() override {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(
        lock, [&] { return m_stop || m_hasEnded || m_nextRead < m_nextWrite + m_isDone.size(); });
    if (m_stop || m_hasEnded) return std::nullopt;
    if (!m_steps.read(slotOf(m_nextRead))) {
      m_hasEnded = true;
      m_changed.notify_all();
      return std::nullopt;
    }
    return m_nextRead++;
  }

  void run(std::size_t index, form::Session& session) override {
    m_steps.run(slotOf(index), session);
  }

  // Writes every result that is next in order.
  void done(std::size_t index) override {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_isDone[slotOf(index)] = true;
    while (m_nextWrite < m_nextRead && m_isDone[slotOf(m_nextWrite)]) {
      m_isDone[slotOf(m_nextWrite)] = false;
      m_steps.write(slotOf(m_nextWrite));
      ++m_nextWrite;
    }
    m_changed.notify_all();
  }

  void stop() override {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    m_changed.notify_all();
  }

  bool hasMore() override {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return !m_hasEnded;
  }

 private:
  std::size_t slotOf(std::size_t index) const { return index % m_isDone.size(); }

  const OrderedSteps& m_steps;
  std::mutex m_mutex;
  std::condition_variable m_changed;  // a project was read or written, or the batch stops
  std::vector<bool> m_isDone;         // of each slot: run, and waiting to be written
  std::size_t m_nextRead = 0;
  std::size_t m_nextWrite = 0;
  bool m_hasEnded = false;
  bool m_stop = false;
};

// What the threads of one batch share: the schedule, whether to stop, the threads started,
// prepared and still running, and the first failure.
class Batch {
 public:
  Batch(Schedule& schedule, const std::string& today) : m_schedule(schedule), m_today(today) {}

  // What a thread needs before its first run: its results record (nullptr when there is no
  // memory for it) and its thread-local storage. The C library allocates the thread-local
  // storage of a library loaded at run time (the Python module holding the engine, the C++
  // runtime under Python) at the thread's first use of it, and aborts the process when it
  // cannot: each thread takes it here, before the next thread is started, while memory is
  // left. (Writing one thread-local of this library takes that of the whole library.)
  static std::unique_ptr<model::AnalysisResults> prepareThread() {
    threadPrepared = std::uncaught_exceptions() == 0;
    try {
      return std::make_unique<model::AnalysisResults>();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }

  // Starts up to `threads` workers, one after the other once the one before is prepared;
  // returns those started. A thread the system refuses ends the starting: the batch runs on
  // the threads it has.
  std::vector<std::thread> startWorkers(std::size_t threads, const BatchControl& control) {
    std::vector<std::thread> workers;
    try {
      workers.reserve(threads);
    } catch (const std::bad_alloc&) {
      return workers;
    }
    for (std::size_t i = 0; i < threads; ++i) {
      {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_running;
      }
      bool started = false;
      try {
        std::function<void()> job = [this] { work(); };
        workers.push_back(control.startThread ? control.startThread(std::move(job))
                                              : std::thread(std::move(job)));
        started = true;
      } catch (const std::system_error&) {
      } catch (const std::bad_alloc&) {
      }
      std::unique_lock<std::mutex> lock(m_mutex);
      if (!started) {
        --m_running;
        break;
      }
      m_changed.wait(lock, [&] { return m_prepared == workers.size(); });
    }
    return workers;
  }

  // Waits until every worker has ended, asking `stopRequested` meanwhile.
  void waitForWorkers(const std::function<bool()>& stopRequested) {
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto ended = [this] { return m_running == 0; };
    if (!stopRequested) {
      m_changed.wait(lock, ended);
      return;
    }
    while (!m_changed.wait_for(lock, kStopPollInterval, ended)) {
      if (m_stop) continue;
      lock.unlock();
      if (stopRequested()) stop();
      lock.lock();
    }
  }

  // Runs what the workers left (all of it when none started) on the calling thread, with the
  // results record it prepared.
  void runLeftOnCallingThread(std::unique_ptr<model::AnalysisResults> results,
                              const std::function<bool()>& stopRequested) {
    if (m_stop || !m_schedule.hasMore()) return;
    try {
      if (!results) throw std::bad_alloc();
      runIndices(std::move(results), [&] {
        if (stopRequested && stopRequested()) stop();
      });
    } catch (...) {
      fail(std::current_exception());
    }
  }

  // Returns whether every index was run; rethrows the failure that stopped the batch.
  bool outcome() const {
    if (m_failure) std::rethrow_exception(m_failure);
    return !m_stopped;
  }

 private:
  // A worker thread's whole life. A thread without a results record takes no index: the
  // others (in the end the calling thread) run them.
  void work() {
    std::unique_ptr<model::AnalysisResults> results = prepareThread();
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      ++m_prepared;
    }
    m_changed.notify_all();
    if (results) {
      try {
        runIndices(std::move(results), {});
      } catch (...) {
        fail(std::current_exception());
      }
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    --m_running;
    m_changed.notify_all();
  }

  // Runs indices until none is left or the batch stops; `afterRun` is called after each.
  void runIndices(std::unique_ptr<model::AnalysisResults> results,
                  const std::function<void()>& afterRun) {
    while (!m_stop) {
      const std::optional<std::size_t> index = m_schedule.take();
      if (!index) return;
      form::Session session(m_today, std::move(results));
      m_schedule.run(*index, session);
      m_schedule.done(*index);
      results = std::move(session.results);
      if (results) {
        // A design run writes no profile point beyond NSTART and NYW.
        results->clear(std::max(results->NSTART, results->NYW));
      } else {
        results = std::make_unique<model::AnalysisResults>();
      }
      if (afterRun) afterRun();
    }
  }

  void stop() {
    m_stopped = true;
    m_stop = true;
    m_schedule.stop();
  }

  void fail(std::exception_ptr failure) {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      if (!m_failure) m_failure = std::move(failure);
      m_stop = true;
    }
    m_schedule.stop();
  }

  Schedule& m_schedule;
  const std::string& m_today;
  std::atomic<bool> m_stop{false};
  bool m_stopped = false;  // stopped on request (only the calling thread asks)
  std::mutex m_mutex;
  std::condition_variable m_changed;  // a worker was prepared or ended
  std::size_t m_prepared = 0;
  int m_running = 0;
  std::exception_ptr m_failure;
};

// Runs a batch of `threads` workers and the calling thread on the schedule.
bool runBatch(Schedule& schedule, std::size_t threads, const std::string& today,
              const BatchControl& control) {
  Batch batch(schedule, today);
  // The calling thread prepares first: it runs whatever the workers cannot.
  std::unique_ptr<model::AnalysisResults> ownResults = Batch::prepareThread();
  std::vector<std::thread> workers = batch.startWorkers(threads, control);
  batch.waitForWorkers(control.stopRequested);
  batch.runLeftOnCallingThread(std::move(ownResults), control.stopRequested);
  for (std::thread& worker : workers) worker.join();
  return batch.outcome();
}

}  // namespace

bool forEachInFreshSession(std::size_t count, int jobs, const std::string& today,
                           const std::function<void(std::size_t, form::Session&)>& work,
                           const BatchControl& control) {
  if (count == 0) return true;
  CountedSchedule schedule(count, work);
  return runBatch(schedule, std::min(count, static_cast<std::size_t>(std::max(jobs, 1))), today,
                  control);
}

std::size_t orderedBatchSlots(int jobs) {
  constexpr std::size_t kMostSlots = 4096;
  return std::min(kMostSlots, 4 * static_cast<std::size_t>(std::max(jobs, 1)));
}

bool forEachInOrder(int jobs, const std::string& today, const OrderedSteps& steps,
                    const BatchControl& control) {
  OrderedSchedule schedule(steps);
  return runBatch(schedule, static_cast<std::size_t>(std::max(jobs, 1)), today, control);
}

}  // namespace zelk::scripting
