#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_stamp.h"
#include "form/input/input_form.h"
#include "model/analysis_results.h"
#include "model/codes.h"
#include "model/project_record.h"
#include "text/run_time_error.h"

namespace zelk::form {

// A message box the program shows: its text, title and icon.
struct Message {
  enum class Icon { None, Warning, Question, Information };
  std::string text;
  std::string title = "ZELK";
  Icon icon = Icon::None;
};

// The commands that replace or leave the project on the input form.
enum class LeavingCommand { New, Open, Exit };

class Session;
// The save question a command asks before it replaces or leaves the project, or nothing
// when there is no work to lose: New asks "Save current file?" when the project changed or
// the form holds all three discharges, Open and Exit ask when the project changed.
std::optional<Message> saveQuestionBefore(LeavingCommand command, const Session& session);

// The message shown when a project file cannot be read.
inline std::string readFailureMessage(const std::string& description) {
  return " Program Error: " + description + " RadingTheFile ";
}

// A project file that cannot be read: the reader's failure, and where in the file it met
// it (see readFailureCause; empty when that cannot be said).
class ProjectReadError : public text::RunTimeError {
 public:
  ProjectReadError(const text::RunTimeError& failure, std::string cause)
      : text::RunTimeError(failure), m_cause(std::move(cause)) {}
  const std::string& cause() const { return m_cause; }

 private:
  std::string m_cause;
};

// The read-failure message with its cause as a second paragraph, as a window shows it.
std::string readFailureText(const text::RunTimeError& failure);

// Why a save wrote nothing: the input form could not be taken into the record (`text` is
// the message to show), or the file could not be written (`text` is the description of
// the failure, which the command that saved puts into its own message).
struct SaveProblem {
  enum class Stage { AssignVariables, Write };
  Stage stage = Stage::AssignVariables;
  std::string text;
};

// What an analysis run started from a window came to.
struct RunOutcome {
  bool completed = false;         // the results are ready to be shown
  std::vector<Message> messages;  // shown in order, before any result window
  std::string focusField;         // the input field that gets the focus, if any
  bool analysisFailed = false;    // the analysis itself failed (not one of its checks)
  // What a completed run must tell beside its results (a discharge beyond the capacity of
  // an irregular channel), one text per discharge concerned; shown with the results.
  std::vector<std::string> warnings;
  // Of an analysis that failed: what in the input caused it, where that can be traced (the
  // window's message shows it as its last paragraph); empty otherwise.
  std::string cause;
};

// The title of the message that shows a run's warnings.
inline constexpr const char* kWarningTitle = "ZELK Warning";
// A run's warnings as one message, or nothing when there are none.
std::optional<Message> warningMessage(const RunOutcome& outcome);
// Everything a completed run tells beside its results, in the order the window shows it:
// the texts of its messages (the section slopes that could not be worked out), then its
// warnings. What reaches the window reaches the command-line tool and the Python module.
std::vector<std::string> toldBesideResults(const RunOutcome& outcome);

// One open project: the project record, the results of the last analysis, the rating
// table, the input form and the program-wide values beside them. Both the windows and the
// command-line tool work through it, so a project opened and analysed here is opened and
// analysed exactly as in the program.
class Session {
 public:
  explicit Session(std::string todayText);
  // The same with a results record of the caller's, which must be as a new one is (see
  // model::AnalysisResults::clear).
  Session(std::string todayText, std::unique_ptr<model::AnalysisResults> newResults);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The design run and the range run started from the input form's picture buttons. A range
  // run that fails leaves the rating table as the last complete range run left it, and its
  // message names the row and discharge that could not be analysed.
  // `showBusyPointer`, when given, is called where the run shows the busy pointer: the range
  // run before it works out the section slopes, the design run just after.
  RunOutcome runDesign(const std::function<void()>& showBusyPointer = {});
  RunOutcome runRange(const std::function<void()>& showBusyPointer = {});
  // A rating table row button: the row's discharge analysed again on the record as the
  // range run left it.
  RunOutcome analyseTableRow(int row);

  // Works out the section slopes shown by the reports and the plot from the eight profile
  // fields read as plain numbers; returns the message to show when that fails (the slopes
  // worked out before the failure keep their new values).
  std::optional<Message> calSlope();

  // Reads a project file into the record and shows it in the input form (which then counts
  // as unchanged). Throws ProjectReadError, changing nothing, when the file cannot be read.
  void openProject(const std::string& path);
  // Opens the bytes of a project file as openProject opens a file's bytes; `name` becomes
  // the file name.
  void openProjectText(std::string_view bytes, const std::string& name);

  // The save step of every file command: takes the input form into the record
  // (AssignVariables) and writes the project file atomically; on success the project
  // carries the file's name and counts as unchanged. On a failure nothing is written and
  // the name and the changed flag stay as they were.
  std::optional<SaveProblem> saveToFile(const std::string& path);
  // The same save step for a host that keeps the file itself (the WebAssembly module): the
  // file's bytes go into `bytes`, and the project carries `name`.
  std::optional<SaveProblem> saveToBytes(const std::string& name, std::string& bytes);

  // The bytes a save would write (the input form taken into a project file), leaving the
  // session as it was: its record, name and changed flag.
  std::optional<SaveProblem> projectBytes(std::string& bytes);

  const std::string& today() const { return m_today; }

  // Whether the project's file was changed on disk (its time or size) since this session
  // opened or saved it; false for an untitled project, a file no longer there and one that
  // the session did not read or write itself.
  bool fileChangedOnDisk() const;

  // Whether the project has no file yet (its name reads "UNTITLED" in any case), and the
  // input window's title: "ZELK : UNTITLED", or the project's file name.
  bool isUntitled() const;
  std::string windowTitle() const;

  model::ProjectRecord record;
  std::unique_ptr<model::AnalysisResults> results;
  model::RatingTable table;
  InputForm input;
  model::UnitSystem unitSystem = model::UnitSystem::English;
  model::RunKind runKind = model::RunKind::Design;
  std::string fileName = "UNTITLED";

 private:
  RunOutcome run(bool design, const std::function<void()>& showBusyPointer);
  // AssignVariables, then `write` with the file's bytes (which throws text::RunTimeError
  // when they cannot be written); on success the project carries `name`, unchanged.
  std::optional<SaveProblem> save(const std::string& name,
                                  const std::function<void(const std::string&)>& write);
  // The warning of the discharge the results record holds, when its tailwater was taken at
  // the top of an irregular section.
  void addDesignWarning(RunOutcome& outcome) const;
  void failed(RunOutcome& outcome) const;
  // Adds what caused the failed analysis (the engine's `description`) to its outcome.
  void addCause(RunOutcome& outcome, const std::string& description) const;

  // Remembers the file just read or written, to tell later whether another program changed it.
  void rememberFile(const std::string& path);

  std::string m_today;
  std::string m_stampedFile;  // the file of m_stamp
  std::optional<files::FileStamp> m_stamp;
};

}  // namespace zelk::form
