/*
 * Carries a project from the input form through the engine into the results and the rating table,
 * and between the record and project files. A run takes the fields in before the engine starts,
 * and input and run-time errors of the analysis come back as messages in its outcome. A range run
 * replaces the table, from which single rows can then be analysed. Saving and opening keep the
 * file name, the form's changed flag and a stamp of the file on disk in step, and these decide the
 * save questions and whether the file was changed elsewhere.
 */
#include "form/session.h"

#include "engine/analysis_error.h"
#include "engine/analysis_run.h"
#include "engine/section_slopes.h"
#include "files/atomic_write.h"
#include "files/project_file.h"
#include "form/failure_causes.h"
#include "form/results/rating_table_display.h"
#include "model/units.h"
#include "text/fields.h"
#include "text/letter_case.h"
#include "text/number_parse.h"
#include "text/picture_format.h"
#include "text/run_time_error.h"

namespace zelk::form {

namespace {

// The discharge of a tailwater taken at the top of an irregular section, the elevation and
// depth used, in the unit system the run read the form in.
std::string capacityWarning(float discharge, float tailwaterElevation, float tailwaterDepth,
                            model::UnitSystem units) {
  // The values arrive in feet and cfs whatever `units` says; they are converted here for the text
  // alone.
  const bool metric = units == model::UnitSystem::Metric;
  const auto length = [&](float feet, const char* pattern) {
    return text::trimmed(
               text::formatPicture(metric ? feet / model::kFeetPerMetre : feet, pattern)) +
           (metric ? " m" : " ft");
  };
  const std::string dischargeText =
      metric ? text::formatPicture(discharge / model::kCfsPerCms, "####.000") + " cms"
             : text::formatPicture(discharge, "#####.0") + " cfs";
  return "The discharge of " + text::trimmed(dischargeText) +
         " is beyond the capacity of the irregular downstream channel. The tailwater is taken "
         "at the top of its section: elevation " +
         length(tailwaterElevation, "###0.00") + ", depth " + length(tailwaterDepth, "##0.00") +
         ".";
}

// Which discharge of a range run could not be analysed, and what became of the table.
std::string failedRowText(const engine::RowAnalysisError& error, model::UnitSystem units) {
  // Uses the table's own formatting, so the message shows the discharge as its cell would.
  const std::string discharge =
      text::trimmed(RatingTableDisplay::dischargeText(error.discharge(), units)) +
      (units == model::UnitSystem::Metric ? " cms" : " cfs");
  return "The range run stopped at row " + std::to_string(error.row()) + ", the discharge " +
         discharge + " (" + error.description() + "). The rating table is unchanged.";
}

}  // namespace

std::optional<Message> saveQuestionBefore(LeavingCommand command, const Session& session) {
  const InputForm& input = session.input;
  switch (command) {
    case LeavingCommand::New: {
      // Three filled discharge boxes are enough for the question, even when nothing was changed.
      // With one of them empty, only a changed file brings it up.
      const bool hasDischarges = !input.text("txtMinDischarge").empty() &&
                                 !input.text("txtDesDischarge").empty() &&
                                 !input.text("txtMaxDischarge").empty();
      if (!hasDischarges && !input.fileChanged()) return std::nullopt;
      return Message{"Save current file?"};
    }
    case LeavingCommand::Open:
      if (!input.fileChanged()) return std::nullopt;
      return Message{"WISH TO SAVE : " + session.fileName + " BEFORE OPENING OTHER FILE ?", "ZELK",
                     Message::Icon::Question};
    case LeavingCommand::Exit:
      // Leaves the switch for the changed-file test below, which also gives any value outside the
      // cases a defined return.
      break;
  }
  if (!input.fileChanged()) return std::nullopt;
  return Message{"WISH TO SAVE FILE BEFORE EXITING ?", "ZELK", Message::Icon::Question};
}

std::optional<Message> warningMessage(const RunOutcome& outcome) {
  if (outcome.warnings.empty()) return std::nullopt;
  std::string text;
  for (const std::string& warning : outcome.warnings) {
    if (!text.empty()) text += "\n\n";
    text += warning;
  }
  return Message{text, kWarningTitle, Message::Icon::Warning};
}

std::vector<std::string> toldBesideResults(const RunOutcome& outcome) {
  std::vector<std::string> told;
  for (const Message& message : outcome.messages) told.push_back(message.text);
  told.insert(told.end(), outcome.warnings.begin(), outcome.warnings.end());
  return told;
}

Session::Session(std::string todayText)
    : Session(std::move(todayText), std::make_unique<model::AnalysisResults>()) {}

// Members are initialised in the order the class declares them, not in the order written here.
// `input` must be declared before m_today, or it would be given a text already moved from.
Session::Session(std::string todayText, std::unique_ptr<model::AnalysisResults> newResults)
    : results(std::move(newResults)), input(record, todayText), m_today(std::move(todayText)) {}

std::string readFailureText(const text::RunTimeError& failure) {
  std::string text = readFailureMessage(failure.description());
  // Only a ProjectReadError, as openProjectText throws it, carries a cause; any other run-time
  // error gives the general text alone.
  if (const auto* read = dynamic_cast<const ProjectReadError*>(&failure)) {
    if (!read->cause().empty()) text += "\n\n" + read->cause();
  }
  return text;
}

// Appends to the last message, so `outcome` must already hold one: call failed() first, as back()
// on an empty vector is undefined.
void Session::addCause(RunOutcome& outcome, const std::string& description) const {
  outcome.cause = runFailureCause(input, record, description);
  if (!outcome.cause.empty()) outcome.messages.back().text += "\n\n" + outcome.cause;
}

void Session::failed(RunOutcome& outcome) const {
  outcome.analysisFailed = true;
  outcome.messages.push_back(
      {engine::kAnalysisFailedMessage, "ZELK Monitor", Message::Icon::Warning});
}

RunOutcome Session::run(bool design, const std::function<void()>& showBusyPointer) {
  RunOutcome outcome;
  // The fields are always read in the unit system they are shown in.
  unitSystem = input.unitSystem();

  // The callback may be empty, and calling an empty std::function would throw.
  if (!design && showBusyPointer) showBusyPointer();
  // A slope problem does not stop the run. Its message is kept and the analysis goes on, so even a
  // completed outcome can carry a message.
  if (std::optional<Message> problem = calSlope()) outcome.messages.push_back(*problem);
  if (design && showBusyPointer) showBusyPointer();
  runKind = design ? model::RunKind::Design : model::RunKind::Range;

  try {
    input.readForRun(*results);
    engine::Analysis analysis{record, *results, unitSystem};
    if (design) {
      engine::designRun(analysis);
    } else {
      // The rating table takes a range run's rows only once all eleven are analysed, so
      // that the table, its window's rows, buttons and curves, stays one set of values.
      model::RatingTable ranged;
      engine::rangeRun(analysis, ranged);
      table = ranged;
    }
  } catch (const engine::AnalysisInputError& error) {
    // An input error does not count as a failed analysis: analysisFailed stays unset, no cause is
    // looked up, and the focus field tells the window where to go.
    Message message{error.what()};
    if (error.kind() != engine::AnalysisInputError::Kind::Check) {
      message.icon = Message::Icon::Warning;
    }
    outcome.messages.push_back(message);
    outcome.focusField = error.focusField();
    return outcome;
  } catch (const engine::RowAnalysisError& error) {
    failed(outcome);
    // back() is the message failed() has just pushed, not an earlier one from calSlope.
    outcome.messages.back().text += "\n\n" + failedRowText(error, unitSystem);
    addCause(outcome, error.description());
    return outcome;
  } catch (const text::RunTimeError& error) {
    failed(outcome);
    addCause(outcome, error.description());
    return outcome;
  }
  outcome.completed = true;
  if (design) {
    addDesignWarning(outcome);
  } else {
    // Each marked row gives its own warning, so rows 9 and 10 both above capacity give two, in row
    // order.
    for (int row = 0; row < model::kRatingRows; ++row) {
      if (!table.TblTWAboveCapacity[row]) continue;
      const float depth = table.TblTW[row];
      // The table holds the tailwater as a depth, so the elevation is rebuilt from the outlet:
      // depth 8.5 over an outlet at 100 gives 108.5. The sum is made in double and rounded once to
      // single.
      outcome.warnings.push_back(capacityWarning(
          table.TblDischarge[row], text::roundToSingle(double(depth) + record.OutletElev), depth,
          unitSystem));
    }
  }
  return outcome;
}

// Reads the flag and depth the engine left in the results, so it belongs after an analysis that
// returned normally.
void Session::addDesignWarning(RunOutcome& outcome) const {
  if (!results->TWAboveCapacity) return;
  outcome.warnings.push_back(capacityWarning(record.Q, record.TWElev, results->DTW, unitSystem));
}

// Takes the eight profile boxes straight from the form's text, which lets it run before
// readForRun. A run-time error, also one from reading a box, becomes a message instead of leaving
// the function.
std::optional<Message> Session::calSlope() {
  const auto box = [&](const char* field) { return text::leadingNumber(input.text(field)); };
  try {
    const engine::ProfileBoxes boxes{box("txtInletsta"),  box("txtInletelev"), box("txtUppersta"),
                                     box("txtUpperelev"), box("txtLowersta"),  box("txtLowerelev"),
                                     box("txtOutletsta"), box("txtOutletelev")};
    engine::calSlope(boxes, *results);
  } catch (const text::RunTimeError& error) {
    return Message{"Error:" + error.description() + " occurred in CalSlope"};
  }
  return std::nullopt;
}

RunOutcome Session::runDesign(const std::function<void()>& showBusyPointer) {
  return run(true, showBusyPointer);
}

RunOutcome Session::runRange(const std::function<void()>& showBusyPointer) {
  return run(false, showBusyPointer);
}

// Works from the record and table as they stand and does not read the fields again. Unlike run(),
// it leaves unitSystem and runKind alone.
RunOutcome Session::analyseTableRow(int row) {
  RunOutcome outcome;
  try {
    engine::Analysis analysis{record, *results, input.unitSystem()};
    engine::analyseTableRow(analysis, table, row);
    addDesignWarning(outcome);
  } catch (const engine::AnalysisInputError& error) {
    outcome.messages.push_back({error.what(), "ZELK", Message::Icon::Warning});
    return outcome;
  } catch (const text::RunTimeError& error) {
    failed(outcome);
    addCause(outcome, error.description());
    return outcome;
  }
  outcome.completed = true;
  return outcome;
}

// The steps run in a fixed order: fields into the record, bytes built and written, then name and
// changed flag. A failure in either earlier stage returns before the last, so the project keeps
// its old name and still counts as changed. `write` reports failure by throwing
// text::RunTimeError; other exceptions pass through to the caller.
std::optional<SaveProblem> Session::save(const std::string& name,
                                         const std::function<void(const std::string&)>& write) {
  unitSystem = input.unitSystem();
  if (std::optional<std::string> problem = input.assignVariables()) {
    return SaveProblem{SaveProblem::Stage::AssignVariables, *problem};
  }
  try {
    write(files::projectFileBytes(record, unitSystem, input.valuesBehindRecord()));
  } catch (const text::RunTimeError& error) {
    return SaveProblem{SaveProblem::Stage::Write, error.description()};
  }
  fileName = name;
  input.setFileChanged(false);
  return std::nullopt;
}

// Builds the bytes through save() and then puts back what save() altered, so that taking a copy
// does not count as saving. The current name is passed in, which leaves fileName as it was. When
// there is a problem before the bytes are built, `bytes` keeps its former content.
std::optional<SaveProblem> Session::projectBytes(std::string& bytes) {
  const model::ProjectRecord before = record;
  const model::UnitSystem units = unitSystem;
  const std::string name = fileName;
  const bool changed = input.fileChanged();
  std::optional<SaveProblem> problem = save(name, [&](const std::string& built) { bytes = built; });
  record = before;
  unitSystem = units;
  input.setFileChanged(changed);
  return problem;
}

std::optional<SaveProblem> Session::saveToFile(const std::string& path) {
  std::optional<SaveProblem> problem =
      save(path, [&](const std::string& bytes) { files::writeFileAtomically(path, bytes); });
  // Stamps the file just written, so that the session's own save is not later taken for a change
  // from outside.
  if (!problem) rememberFile(path);
  return problem;
}

std::optional<SaveProblem> Session::saveToBytes(const std::string& name, std::string& bytes) {
  std::optional<SaveProblem> problem = save(name, [&](const std::string& built) { bytes = built; });
  // The bytes went to the caller and not to a path known here, so there is no file to compare with
  // and the old stamp must go.
  if (!problem) m_stamp.reset();
  return problem;
}

void Session::openProject(const std::string& path) {
  // Must come before rememberFile, because openProjectText clears the stamp.
  openProjectText(files::readFileBytes(path), path);
  rememberFile(path);
}

void Session::rememberFile(const std::string& path) {
  m_stampedFile = path;
  m_stamp = files::stampOf(path);
}

bool Session::fileChangedOnDisk() const {
  // Answers only for the file last stamped under the current name. Without a stamp, or after a
  // change of name, the result is false.
  if (isUntitled() || !m_stamp || m_stampedFile != fileName) return false;
  const std::optional<files::FileStamp> now = files::stampOf(fileName);
  // A file that yields no stamp now counts as not changed.
  return now && *now != *m_stamp;
}

void Session::openProjectText(std::string_view bytes, const std::string& name) {
  unitSystem = input.unitSystem();
  try {
    const files::ReadProject read = files::readProjectText(bytes, record, unitSystem);
    input.showRecord(read, m_today);
  } catch (const text::RunTimeError& error) {
    // Adds a cause found from the bytes themselves. The throw also skips the lines below, so a
    // failed opening leaves the file name, changed flag and stamp as they were.
    throw ProjectReadError(error, readFailureCause(bytes, error.description()));
  }
  fileName = name;
  // Follows showRecord, so that filling the fields cannot leave a newly opened project marked as
  // changed.
  input.setFileChanged(false);
  m_stamp.reset();
}

// Blanks around the name and the case of its letters do not matter: " Untitled " counts too.
bool Session::isUntitled() const { return text::asciiUpper(text::trimmed(fileName)) == "UNTITLED"; }

std::string Session::windowTitle() const {
  return isUntitled() ? std::string("ZELK : UNTITLED") : fileName;
}

}  // namespace zelk::form
