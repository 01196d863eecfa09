#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/inventory_table.h"
#include "scripting/result_objects.h"
#include "scripting/value.h"
#include "text/date_text.h"

namespace zelk::form {
class AnalysisDisplay;
class RatingTableDisplay;
class Session;
struct RunOutcome;
}  // namespace zelk::form

namespace zelk::scripting {

// Opening, running and saving a project as the program does, for zelk-cli and the Python
// module: each step through form::Session, each failure with the exact text the program
// shows.

// What stopped a step.
struct Failure {
  enum class Kind {
    Read,      // the project file cannot be read
    Check,     // a check refused the input (a run's checks, a field that cannot be stored)
    Analysis,  // a run-time error ended the analysis
    Write,     // a file cannot be written
  };
  Kind kind = Kind::Check;
  std::string message;  // the text the program shows
  std::string field;    // the input field that gets the focus, if any
  // What in the input caused it, where that can be traced (an analysis or a read failure);
  // the windows show it as a paragraph of its own under the message.
  std::string cause = {};
};

// What a run came to: the design or range object, or the failure and its error object.
struct RunResult {
  Value object;
  std::optional<Failure> failure;
};

// Today's date, and its text as the date field shows it.
text::CalendarDate localToday();
std::string todayText();

// Opens a project file into the session as a freshly started program does when the user
// opens it; with `metric` the metric unit system is chosen first. Returns the read failure.
std::optional<Failure> openProject(form::Session& session, const std::string& path, bool metric);

// Opens the bytes of a project file as openProject opens a file's bytes; `name` becomes the
// project's file name.
std::optional<Failure> openProjectText(form::Session& session, std::string_view bytes,
                                       const std::string& name, bool metric);

// Opens a row of an inventory table as openProjectText opens the project file that holds its
// values; a value the reader cannot take is named with its column, every such value of the
// row (files::problemOfRow), as the failure's message.
std::optional<Failure> openTableRow(form::Session& session, const files::InventoryRow& row,
                                    const std::string& name, bool metric);

// The failure that ended a run: its last message, a check unless it is the analysis
// failure message.
Failure failureOf(const form::RunOutcome& outcome);

// The design run and the range run from the input form's picture buttons.
RunResult runDesign(form::Session& session);
RunResult runRange(form::Session& session);
// A rating table row button after the range run: the row's discharge (0 to 10) analysed
// again, and its design object.
RunResult runTableRow(form::Session& session, int row);
// The same runs leaving the result window's display the object was made from in `shown`, for
// a caller that shows the window (its state undefined when the run failed). Named apart so
// that the plain runs can still be passed as functions.
RunResult runDesignShowing(form::Session& session, form::AnalysisDisplay& shown,
                           ProfileLists lists = ProfileLists::Included);
RunResult runRangeShowing(form::Session& session, form::RatingTableDisplay& shown);
RunResult runTableRowShowing(form::Session& session, int row, form::AnalysisDisplay& shown,
                             ProfileLists lists = ProfileLists::Included);

// A fresh session opens the file and runs the design run (the range run): what
// `zelk-cli design FILE` (`range`) prints.
RunResult designOfFile(const std::string& path, const std::string& today, bool metric);
// The same in a fresh session of the caller's.
RunResult designOfFile(form::Session& session, const std::string& path, bool metric);
RunResult rangeOfFile(const std::string& path, const std::string& today, bool metric);

// Save As without its dialogs: the input form into the record, then the project file at
// `path`; afterwards the project carries the file's name and counts as unchanged. Returns
// the AssignVariables message or the write failure ("Error has occurred in Write2File : "
// and its description), having written nothing.
std::optional<Failure> saveProject(form::Session& session, const std::string& path);
// The same without a file: the project file's bytes go into `bytes`, and the project carries
// `name`.
std::optional<Failure> saveProjectBytes(form::Session& session, const std::string& name,
                                        std::string& bytes);

// The HY-8 energy-dissipator files NAME.INP and NAME.PC of the design run, written into
// `folder` with `today` as their date; the object is {"kind": "hy8", "input", "performance"}
// with the two paths. A refused name (hy8::refusedNameMessage) writes nothing.
std::optional<Failure> refusedHy8Name(const std::string& name);
RunResult writeHy8Files(form::Session& session, const std::string& folder, const std::string& name,
                        const text::CalendarDate& today);

// What writeHy8Files writes, without a file: the design run, then the name the files carry
// (NAME, from its first "." on dropped) and the texts of NAME.INP and NAME.PC.
struct Hy8Files {
  std::string name;
  std::string input;
  std::string performance;
};
std::optional<Failure> makeHy8Files(form::Session& session, const std::string& name,
                                    const text::CalendarDate& today, Hy8Files& files);

// What may stop a batch, and how its threads start.
struct BatchControl {
  // Asked on the calling thread about every 50 ms while the batch runs, and after each run
  // the calling thread makes itself; once it answers true, no further run starts.
  std::function<bool()> stopRequested;
  // Starts a thread running `job`; throws std::system_error (or std::bad_alloc) when the
  // system cannot start one. Empty: std::thread.
  std::function<std::thread(std::function<void()>)> startThread;
};

// Calls work(0, session) ... work(count - 1, session) on up to `jobs` threads, each index
// once and with a fresh session, as form::Session(today) makes it, that work may use for one
// design run; returns true when all are done, false when `control` stopped the batch first.
// The batch runs on the threads that could be started and given a results record; when none
// could, on the calling thread, which otherwise waits for them. The first exception that
// escapes work (or a session) stops the batch and is rethrown here once every thread has
// ended; std::bad_alloc when not even the calling thread can have a results record.
// The sessions of one thread take turns with one results record, cleared after each run: a
// new record costs more to clear than a typical project's analysis.
bool forEachInFreshSession(std::size_t count, int jobs, const std::string& today,
                           const std::function<void(std::size_t, form::Session&)>& work,
                           const BatchControl& control = {});

// The three steps of a batch that reads its projects from a stream and writes their results
// to one, on slots numbered 0 to `slots` - 1 that the caller keeps: `read` takes the next
// project into a slot (false when none is left), `run` analyses the project of a slot in a
// fresh session and keeps its result there, `write` puts a slot's result out. Projects are
// read and their results written in the same order, each step of the two on one thread at a
// time; runs go on at once on the batch's threads.
struct OrderedSteps {
  std::size_t slots = 1;
  std::function<bool(std::size_t slot)> read;
  std::function<void(std::size_t slot, form::Session&)> run;
  std::function<void(std::size_t slot)> write;
};

// Runs the steps on up to `jobs` threads, as forEachInFreshSession runs its indices: no more
// than `slots` projects are between their read and their write, so that a batch holds as
// much memory for ten projects as for ten million. Returns true when every project was read,
// run and written; false when `control` stopped the batch first (the results of the projects
// before the stop are written). An exception of a step stops the batch and is rethrown once
// every thread has ended.
bool forEachInOrder(int jobs, const std::string& today, const OrderedSteps& steps,
                    const BatchControl& control = {});

// The slots an ordered batch of `jobs` threads takes: enough for the others to go on while
// one thread is on a long run, and no more than memory for a few thousand projects.
std::size_t orderedBatchSlots(int jobs);

// forEachInOrder over projects and results of the caller's types: `read` fills a Project and
// returns false at the end, `run` makes a Result of it, `write` puts the Result out.
template <typename Project, typename Result>
bool forEachInOrder(int jobs, const std::string& today, const std::function<bool(Project&)>& read,
                    const std::function<Result(const Project&, form::Session&)>& run,
                    const std::function<void(const Result&)>& write,
                    const BatchControl& control = {}) {
  const std::size_t slots = orderedBatchSlots(jobs);
  std::vector<Project> projects(slots);
  std::vector<Result> results(slots);
  return forEachInOrder(jobs, today,
                        {slots, [&](std::size_t slot) { return read(projects[slot]); },
                         [&](std::size_t slot, form::Session& session) {
                           results[slot] = run(projects[slot], session);
                         },
                         [&](std::size_t slot) { write(results[slot]); }},
                        control);
}

}  // namespace zelk::scripting
