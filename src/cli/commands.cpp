/*
 * Carries out the commands of zelk-cli: it reads the arguments into Options, runs the command
 * asked for and gathers the result as a status, a text for standard output and a text for standard
 * error. runCommand chooses the command, and printResult or runAndPrint writes what comes back.
 * Single-project commands open a session, run it and print one object or table. A batch differs in
 * that its rows go through BatchOutput while it runs, either to a file or to the stream the caller
 * passed. The table in commandHelps is both the help text and the list of verbs that
 * parseArguments accepts.
 */
#include "cli/commands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <optional>

#ifdef ZELK_WITH_GRAPHICS
#include "cli/graphics_commands.h"
#endif
#include "files/atomic_write.h"
#include "files/csv_table.h"
#include "files/inventory_table.h"
#include "files/project_file.h"
#include "files/workbook_table.h"
#include "form/results/analysis_display.h"
#include "form/results/shown_values.h"
#include "form/session.h"
#include "scripting/picture_kinds.h"
#include "scripting/project_runs.h"
#include "scripting/result_objects.h"
#include "scripting/value.h"
#include "text/code_page.h"
#include "text/date_text.h"
#include "text/letter_case.h"
#include "text/run_time_error.h"
#include "zelk_version.h"

namespace zelk::cli {

namespace {

// Falls back to the local day both when no date was given and when the text given cannot be read
// as a date.
text::CalendarDate todayDate(const Options& options) {
  text::CalendarDate date;
  if (!options.today.empty() && text::readDate(options.today, date)) return date;
  return scripting::localToday();
}

}  // namespace

namespace detail {

// Failures of the single-project commands are JSON on standard output, so that a program reading
// the output finds an object in either case. Standard error stays empty.
CommandResult failure(const std::string& message) {
  return {kExitFailed, scripting::toJson(scripting::errorObject(message)) + "\n", {}};
}

// As above, but the cause goes into the object beside the message.
CommandResult failure(const scripting::Failure& failure) {
  return {kExitFailed,
          scripting::toJson(scripting::errorObject(failure.message, failure.cause)) + "\n",
          {}};
}

// The object is printed the same way whether the run failed or not; a failure shows in the status
// and in what the object holds.
CommandResult printed(const scripting::Value& object, bool failed) {
  return {failed ? kExitFailed : 0, scripting::toJson(object) + "\n", {}};
}

}  // namespace detail

// A date that was given is passed on as it was typed, without being parsed. todayDate is the one
// that reads it.
std::string todayText(const Options& options) {
  if (!options.today.empty()) return options.today;
  return text::shortDateText(todayDate(options));
}

namespace {

// zelk-cli design --text: the analysis window as a table of captions, values and units,
// then the run's warnings.
CommandResult designTextCommand(const Options& options) {
  form::Session session(todayText(options));
  if (auto problem = scripting::openProject(session, options.files.front(), options.metric)) {
    return detail::failure(*problem);
  }
  const form::RunOutcome outcome = session.runDesign();
  // Must come before the display is opened: the results are dereferenced there, and they are
  // relied on only after a completed run.
  if (!outcome.completed) return detail::failure(scripting::failureOf(outcome));
  form::AnalysisDisplay display;
  display.open(session.record, *session.results, session.unitSystem);
  // The path is the system's bytes as given; the window's texts are single-byte project
  // texts, printed as UTF-8 like the JSON.
  std::string text = "Design discharge analysis of " + options.files.front() + "\n\n" +
                     text::utf8OfProjectText(form::shownValuesTable(form::shownValues(display)));
  for (const std::string& warning : form::toldBesideResults(outcome)) {
    text += "\nWarning: " + text::utf8OfProjectText(warning) + "\n";
  }
  return {0, text, {}};
}

}  // namespace

// Relies on parseArguments having accepted exactly one file, as do the other commands that use
// files.front().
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

using files::csvTextField;

// A row of a batch's results: its cells (numbers as their shortest decimals, texts), whether
// its project failed, and what it warns of (for standard error, as "line N: warning: ...").
struct ResultRow {
  // isNumber decides how the cell is written: a number gets the decimal mark in CSV and is marked
  // as a number in a workbook, while a text goes through csvTextField.
  struct Cell {
    std::string text;
    bool isNumber = false;
  };
  std::vector<Cell> cells;
  bool failed = false;
  std::vector<std::string> warnings;

  void text(std::string value) { cells.push_back({std::move(value), false}); }
  // The text is kept in one form here, and the decimal mark is applied in csvOf, so the same row
  // serves CSV and workbook.
  void number(float value) { cells.push_back({scripting::shortestText(value), true}); }
  // Adds blank text cells that keep later cells under their columns.
  void empty(int count) {
    for (int i = 0; i < count; ++i) cells.push_back({});
  }
};

// A row as a line of CSV, numbers with the decimal mark.
std::string csvOf(const ResultRow& row, files::DecimalMark mark) {
  // With the decimal comma the separator is a semicolon, so the two cannot be confused: a text
  // a.zlk and the number 2.5 become a.zlk;2,5.
  const char separator = files::separatorOf(mark);
  std::string line;
  for (std::size_t i = 0; i < row.cells.size(); ++i) {
    if (i > 0) line += separator;
    const ResultRow::Cell& cell = row.cells[i];
    line += cell.isNumber ? files::withDecimalMark(cell.text, mark)
                          : csvTextField(cell.text, separator);
  }
  return line + "\n";
}

files::DecimalMark markOf(const Options& options) {
  return options.decimalComma ? files::DecimalMark::Comma : files::DecimalMark::Point;
}

// The key results of a completed design run: discharge, DHW, ELEVIC, ELEVBC, jump, jump
// station, jump length, DOUT, VOUT, OUTFROUDE.
void addKeyResults(ResultRow& row, const form::Session& session) {
  // The run must have completed, since the results are dereferenced without a test.
  const model::AnalysisResults& r = *session.results;
  // The order of these cells must match the names from Q to OUTFROUDE in tableResultsHeader and
  // the columns named in the help of batch.
  for (float value : {session.record.Q, r.DHW, r.ELEVIC, r.ELEVBC}) row.number(value);
  row.text(r.JUMP);
  for (float value : {r.STAJUMP, r.LENJUMP, r.DOUT, r.VOUT, r.OUTFROUDE}) row.number(value);
}
// Four numbers, the jump text and five more numbers. It must follow addKeyResults, because failing
// table rows leave this many cells blank.
constexpr int kKeyResults = 10;

// The message of a failure as a CSV cell holds it: the program's text, then its cause.
std::string withCause(const scripting::Failure& failure) {
  // A message M with the cause C becomes "M (C)"; without a cause it stays "M".
  return failure.cause.empty() ? failure.message : failure.message + " (" + failure.cause + ")";
}

// One row for one project: file, then the key results; or the file and the message that
// stopped it.
ResultRow batchRow(form::Session& session, const std::string& path, bool metric) {
  // A row that succeeds has eleven cells, the path and ten results, and a row that fails has two,
  // the path and the message.
  ResultRow row;
  row.text(path);
  const auto failed = [&](const scripting::Failure& failure) {
    row.text(withCause(failure));
    row.failed = true;
    return row;
  };
  if (auto problem = scripting::openProject(session, path, metric)) return failed(*problem);
  const form::RunOutcome outcome = session.runDesign();
  if (!outcome.completed) return failed(scripting::failureOf(outcome));
  addKeyResults(row, session);
  return row;
}

// "zelk-cli: cannot write standard output: Disk full" and the like.
std::string cannotWrite(const std::string& target, const text::RunTimeError& error) {
  return "zelk-cli: cannot write " + target + ": " + error.description() + "\n";
}

// Where the rows of a batch go as they are done, as CSV with the options' decimal mark (a
// table of decimal commas starts with a byte-order mark): the --csv file, put in place only
// when every row is down, or the command's output. Lines are passed on in pieces of a fair
// size, so that a batch of many short lines makes few writes.
class BatchOutput {
 public:
  // Keeps references to `output` and `collected`, so both must outlive this object. A workbook
  // path is looked at before a CSV path.
  BatchOutput(const Options& options, const OutputStream& output, std::string& collected)
      : m_mark(markOf(options)), m_output(output), m_collected(collected) {
    if (!options.xlsxPath.empty()) {
      m_file.emplace(options.xlsxPath);
      m_isWorkbook = true;
    } else if (!options.csvPath.empty()) {
      m_file.emplace(options.csvPath);
    }
    // Put into the pending text first, so the mark precedes the header and the rows. A workbook is
    // not CSV text and gets none.
    if (m_mark == files::DecimalMark::Comma && !m_isWorkbook) {
      m_pending = files::kUtf8ByteOrderMark;
    }
  }

  void write(const ResultRow& row) {
    // Workbook rows stay in memory until finish(), so memory grows with the batch, whereas CSV
    // rows are let go piece by piece.
    if (m_isWorkbook) {
      std::vector<files::WorkbookCell>& cells = m_workbookRows.emplace_back();
      for (const ResultRow::Cell& cell : row.cells) cells.push_back({cell.text, cell.isNumber});
      return;
    }
    m_pending += csvOf(row, m_mark);
    // Tested after a whole line is added, so a line is not split and a piece can exceed the limit:
    // 65,500 bytes pending and a line of 100 go out together as 65,600.
    if (m_pending.size() >= kPieceBytes) flush();
  }

  // To be called once, after the last row. The order matters: a workbook is built from all its
  // rows, then the rest is flushed, and then the file is committed. Without this call the last
  // piece is not passed on and the file is not put in place.
  void finish() {
    if (m_isWorkbook) m_pending = files::xlsxOfRows(m_workbookRows, "Results");
    flush();
    if (m_file) m_file->commit();
  }

  // Lets runBatch tell a file from the command's output, both for its error message and after a
  // table that stopped being readable.
  bool isFile() const { return m_file.has_value(); }

 private:
  static constexpr std::size_t kPieceBytes = 64 * 1024;

  // Passes the pending bytes to the first target there is: the file, then the caller's stream,
  // then the string that becomes the command's output.
  void flush() {
    if (m_file) {
      m_file->append(m_pending);
    } else if (m_output) {
      m_output(m_pending);
    } else {
      m_collected += m_pending;
    }
    m_pending.clear();
  }

  files::DecimalMark m_mark;
  bool m_isWorkbook = false;  // --xlsx: the rows are kept, and written as a workbook at the end
  std::vector<std::vector<files::WorkbookCell>> m_workbookRows;
  std::optional<files::AtomicFile> m_file;
  // A reference to the caller's function, which may be empty; flush() tests it before calling.
  const OutputStream& m_output;
  std::string& m_collected;
  std::string m_pending;
};

// Analyses the projects that `read` hands out, on the batch's threads (`rowOf` making each
// one's row), and writes the header and then each row, in the order read, as soon as the
// rows before it are written: to the --csv file or to the command's output. The file is
// opened before the first analysis (a path that cannot be written stops the batch before it
// starts) and replaces an existing file only when every row is written. The status is 1
// when a row's project failed, its warnings go to standard error after `source`. A `read`
// that sets `readFailure` ends the projects there: those read before it are analysed and
// their rows written to the command's output, the --csv file is left as it was, and the
// failure is returned for the caller to tell.
template <typename Project>
CommandResult runBatch(const Options& options, const OutputStream& output,
                       const std::optional<ResultRow>& header, int jobs,
                       const std::function<bool(Project&)>& read,
                       const std::function<ResultRow(const Project&, form::Session&)>& rowOf,
                       const std::string& source = {},
                       const std::optional<std::string>& readFailure = std::nullopt) {
  // Declared before `rows`, which holds a reference to result.output and must therefore be
  // destroyed first.
  CommandResult result;
  // Stands outside the try block so that the handler can still ask it where the rows were going.
  std::optional<BatchOutput> rows;
  try {
    rows.emplace(options, output, result.output);
    // Written before any analysis starts, so a table without rows still gives its header.
    if (header) rows->write(*header);
    bool someFailed = false;
    // The last lambda changes someFailed and result.errors without a lock, so it depends on being
    // called for one row at a time.
    scripting::forEachInOrder<Project, ResultRow>(
        jobs, todayText(options), read, rowOf, [&](const ResultRow& row) {
          rows->write(row);
          // Once a row has failed this stays true, but the batch goes on with the remaining rows.
          someFailed = someFailed || row.failed;
          for (const std::string& warning : row.warnings) {
            result.errors += "zelk-cli: " + source + ": " + warning + "\n";
          }
        });
    // The caller's `read` sets this through its own variable while the loop runs, so it has to be
    // looked at after the loop and not before.
    if (readFailure) {
      // Rows bound for the command's output are still flushed. For a file finish() is left out,
      // and with it the commit.
      if (!rows->isFile()) rows->finish();
      result.status = kExitFailed;
      return result;
    }
    rows->finish();
    result.status = someFailed ? kExitSomeFailed : 0;
    return result;
  } catch (const text::RunTimeError& error) {
    // An empty `rows` means that its constructor threw, which points to the file that was to be
    // opened. Otherwise the failure came from whichever target was in use.
    const bool toFile = !rows || rows->isFile();
    // Chooses in the same order as BatchOutput, so that the message names the file that was really
    // used.
    const std::string& file = options.xlsxPath.empty() ? options.csvPath : options.xlsxPath;
    return {kExitFailed, {}, cannotWrite(toFile ? file : "standard output", error)};
  }
}

// The columns of batch --table: the row's line in the table and its project name, the key
// results, and the message of a row that fails (its results then empty) or what it warns of.
ResultRow tableResultsHeader() {
  // Thirteen columns: two that identify the row, the ten key results and the message.
  // tableBatchRow must give the same number of cells whether a row fails or not.
  ResultRow header;
  for (const char* name : {"Line", "ProjectName", "Q", "DHW", "ELEVIC", "ELEVBC", "JUMP", "STAJUMP",
                           "LENJUMP", "DOUT", "VOUT", "OUTFROUDE", "Message"}) {
    header.text(name);
  }
  return header;
}

// One row of an inventory table opened as a project file holding its values and analysed at
// the design discharge.
ResultRow tableBatchRow(form::Session& session, const files::InventoryRow& row,
                        const std::string& name, bool metric) {
  ResultRow result;
  // Pushed directly and not through number(), which takes a float: above 16,777,216 a float cannot
  // hold every whole number, and a line number would change.
  result.cells.push_back({std::to_string(row.line), true});
  result.text(row.projectName);
  const auto failed = [&](const std::string& message) {
    // The blanks stand for the missing results, so the message lands in the thirteenth cell, under
    // Message.
    result.empty(kKeyResults);
    result.text(message);
    result.failed = true;
    return result;
  };
  if (auto problem = scripting::openTableRow(session, row, name, metric)) {
    return failed(problem->message);
  }
  const form::RunOutcome outcome = session.runDesign();
  if (!outcome.completed) return failed(withCause(scripting::failureOf(outcome)));
  addKeyResults(result, session);
  std::string warnings;
  for (const std::string& warning : row.warnings) {
    // Each warning is told twice. Two warnings A and B share one cell as "warning: A; B", while
    // for standard error each becomes a line of its own with the row's line number.
    warnings += (warnings.empty() ? "warning: " : "; ") + warning;
    result.warnings.push_back("line " + std::to_string(row.line) + ": warning: " + warning);
  }
  // Added even when there are no warnings, so that a good row has as many cells as the header.
  result.text(warnings);
  return result;
}

// Threads enough for `count` projects, and no more than asked.
int jobsFor(const Options& options, std::uintmax_t count) {
  // With 8 jobs asked for and 3 projects the answer is 3, and an empty table still gets 1. The
  // cast back to int cannot overflow, since the result is no larger than options.jobs.
  return static_cast<int>(std::min<std::uintmax_t>(static_cast<std::uintmax_t>(options.jobs),
                                                   std::max<std::uintmax_t>(count, 1)));
}

}  // namespace

CommandResult batchCommand(const Options& options, const OutputStream& output) {
  if (!options.tablePath.empty()) return batchTableCommand(options, output);
  // A plain counter without a lock, so it depends on the projects being handed out by one call at
  // a time.
  std::size_t next = 0;
  return runBatch<std::size_t>(
      options, output, std::nullopt, jobsFor(options, options.files.size()),
      [&](std::size_t& index) {
        index = next;
        // Tests the old value and then steps on: with two files the calls give index 0, index 1
        // and then false, which ends the batch.
        return next++ < options.files.size();
      },
      [&](const std::size_t& index, form::Session& session) {
        return batchRow(session, options.files[index], options.metric);
      });
}

// Opens the table, lets a reader hand out its rows, and leaves analysis and writing to runBatch.
// Problems of the table itself are told on standard error as text, not as JSON.
CommandResult batchTableCommand(const Options& options, const OutputStream& output) {
  const bool isStandardInput = options.tablePath == "-";
  const std::string source = isStandardInput ? "standard input" : options.tablePath;
  const auto tableProblem = [&](const std::string& problem) {
    return "zelk-cli: " + source + ": " + problem + "\n";
  };
  // Declared outside the try block, so that a warning already gathered is still put in front of an
  // error that is caught below.
  std::string warning;
  try {
    // Must stay alive until runBatch returns, because the reader is built on its bytes and is
    // called throughout the batch.
    files::TableFile file(options.tablePath);
    // Without --decimal-comma no mark is passed, and markFor is left to settle it. With the option
    // the comma is asked for explicitly.
    files::InventoryReader table(
        file.bytes(), file.markFor(options.decimalComma ? std::optional(files::DecimalMark::Comma)
                                                        : std::nullopt));
    if (!table.warning().empty()) warning = tableProblem(table.warning());
    // A table that can no longer be read (cut or changed while the batch runs) ends the rows
    // there: the rows before it are analysed and written, then the failure is told.
    std::optional<std::string> readFailure;
    CommandResult result = runBatch<files::InventoryRow>(
        options, output, tableResultsHeader(), jobsFor(options, table.rowCount()),
        [&](files::InventoryRow& row) {
          // Exceptions are caught here, inside the callback, and turned into an ordinary end of
          // input. Thrown further they would end the batch and lose the rows already read.
          try {
            return table.next(row);
          } catch (const files::TableError& error) {
            readFailure = error.what();
          } catch (const text::RunTimeError& error) {
            readFailure = error.description();
          }
          return false;
        },
        [&](const files::InventoryRow& row, form::Session& session) {
          const std::string name = source + ":" + std::to_string(row.line);
          return tableBatchRow(session, row, name, options.metric);
        },
        source, readFailure);
    if (readFailure && result.errors.empty()) result.errors = tableProblem(*readFailure);
    result.errors = warning + result.errors;
    return result;
  } catch (const files::TableError& error) {
    // Reached when the table cannot be opened or its reader cannot be set up, and so without any
    // rows in the output.
    return {kExitFailed, {}, warning + tableProblem(error.what())};
  } catch (const text::RunTimeError& error) {
    return {kExitFailed, {}, warning + tableProblem(error.description())};
  }
}

// Gathers the whole table in memory before anything is printed. One project that cannot be read
// therefore stops the export without leaving half a table on standard output.
CommandResult exportTableCommand(const Options& options) {
  const files::DecimalMark mark = markOf(options);
  std::string text =
      mark == files::DecimalMark::Comma ? std::string(files::kUtf8ByteOrderMark) : "";
  text += files::inventoryHeader(mark);
  for (const std::string& path : options.files) {
    try {
      const files::ReadProject read =
          files::readProjectFile(path, model::ProjectRecord{}, model::UnitSystem::English);
      // Takes the values as the file stores them, so no session is opened and no analysis is run.
      text += files::inventoryLine(read.asStored, mark);
    } catch (const text::RunTimeError& error) {
      return {kExitFailed,
              {},
              "zelk-cli: " + path + ": " + form::readFailureMessage(error.description()) + "\n"};
    }
  }
  return {0, text, {}};
}

CommandResult hy8Command(const Options& options) {
  // The name is checked first, so that a name that would be refused costs no opening of the
  // project and no analysis.
  if (auto refused = scripting::refusedHy8Name(options.hy8Name)) {
    return detail::failure(refused->message);
  }
  form::Session session(todayText(options));
  if (auto problem = scripting::openProject(session, options.files.front(), options.metric)) {
    return detail::failure(*problem);
  }
  // The date goes in twice in two forms: as text for the session above and as a calendar date for
  // the files.
  const scripting::RunResult result =
      scripting::writeHy8Files(session, options.outputFolder, options.hy8Name, todayDate(options));
  return detail::printed(result.object, result.failure.has_value());
}

namespace {

// One command of zelk-cli as its help shows it.
struct CommandHelp {
  std::string verb;
  std::vector<std::string> usages;  // each form of the command, after "zelk-cli "
  std::string summary;              // what it does, for the list of commands
  std::string details;              // what it prints, then its options
};

// Shared by the entries of all commands but export-table, which is also the one verb for which
// parseArguments refuses --metric.
const std::string kMetricOption =
    "  --metric       open the project with the metric unit system chosen, as a user who\n"
    "                 switched the input form to metric before opening it\n";

// Built on the first call and kept for the rest of the program. A new command needs an entry here,
// its options in parseArguments and a branch in runCommand, where a verb without a branch would
// end up in batchCommand.
const std::vector<CommandHelp>& commandHelps() {
  static const std::vector<CommandHelp> helps = {
      {"design",
       {"design FILE.zlk [--metric] [--text]"},
       "the design discharge analysis of a project, as JSON",
       "Opens the project as the program does, runs the design discharge analysis and prints\n"
       "one JSON object: {\"kind\": \"design\", \"Q\", \"results\", \"display\", "
       "\"warnings\"}.\n\n" +
           kMetricOption +
           "  --text         print the analysis window as a table of captions, values and units,\n"
           "                 then the run's warnings, instead of JSON\n"},
      {"range",
       {"range FILE.zlk [--metric]"},
       "the rating table of eleven discharges, as JSON",
       "Opens the project, analyses eleven discharges from the minimum to the maximum and\n"
       "prints one JSON object: {\"kind\": \"range\", \"table\", \"display\", \"warnings\"}.\n\n" +
           kMetricOption},
      {"batch",
       {"batch FILE.zlk... [--jobs N] [--csv OUT.csv | --xlsx OUT.xlsx] [--decimal-comma] "
        "[--metric]",
        "batch --table TABLE.csv|.xlsx|.ods [--jobs N] [--csv OUT.csv | --xlsx OUT.xlsx] "
        "[--decimal-comma] [--metric]"},
       "design analyses of many projects or of an inventory table, as CSV",
       "Analyses each project at its design discharge and writes one CSV line per project, in\n"
       "the order given. For files: the file, Q, DHW, ELEVIC, ELEVBC, JUMP, STAJUMP, LENJUMP,\n"
       "DOUT, VOUT, OUTFROUDE, or the file and the message that stopped it. For a table: a\n"
       "header, then Line, ProjectName, the same results and the Message of a row that fails\n"
       "(every cell it cannot read named) or the warnings of one that reads (a roughness above\n"
       "0.1, a slope above 1, a thousands separator read as a decimal point), which also go to\n"
       "standard error. Exit status 1 when some projects or rows failed (every line is still\n"
       "written), 0 when all were analysed.\n\n"
       "  --table TABLE.csv\n"
       "                 analyse the rows of an inventory table (see export-table); - reads\n"
       "                 it from standard input. A table separated by semicolons or tabs whose\n"
       "                 numbers hold commas and no point is read with decimal commas; one\n"
       "                 that holds both is refused. A name ending in .xlsx or .ods is a\n"
       "                 workbook: its first sheet is the table, its numbers read as numbers\n"
       "  --jobs N       analyse on N threads at once (default 1)\n"
       "  --csv OUT.csv  write the CSV to OUT.csv instead of standard output\n"
       "  --xlsx OUT.xlsx\n"
       "                 write the same rows as a workbook of one sheet, numbers as numbers\n"
       "  --decimal-comma\n"
       "                 the table's numbers hold decimal commas (a point is then refused), and\n"
       "                 the results are written so: semicolons, decimal commas, a UTF-8\n"
       "                 byte-order mark, as spreadsheets of decimal-comma locales open them\n" +
           kMetricOption},
      {"export-table",
       {"export-table FILE.zlk... [--decimal-comma]"},
       "projects as an inventory table, as CSV",
       "Writes the projects as a CSV table on standard output: a header of the project file's\n"
       "item names (ProjectName, DesDischarge, ..., IrrRightBank), then one row per project with\n"
       "the values its file holds, in English units. batch --table analyses such a table.\n\n"
       "  --decimal-comma\n"
       "                 semicolons between the cells, decimal commas, a UTF-8 byte-order mark:\n"
       "                 what spreadsheets of decimal-comma locales open as it is\n"},
      {"report",
       {"report input|output|table FILE.zlk --pdf OUT.pdf [--paper letter|a4] [--metric]"},
       "one of the three reports, as a PDF page",
       "Writes the input data report, the analysis output report or the rating table report as\n"
       "the program prints it, and prints {\"kind\": \"report\", \"file\"}.\n\n"
       "  --pdf OUT.pdf  the PDF file to write\n"
       "  --paper letter|a4\n"
       "                 the paper of the page (default letter); a report that would reach\n"
       "                 beyond A4's printable area is scaled down whole to fit it\n" +
           kMetricOption},
      {"plot",
       {"plot profile|headwater|outlet-depth|outlet-velocity|tailwater FILE.zlk "
        "--png OUT.png | --svg OUT.svg [--metric]"},
       "the water-surface profile or a rating curve, as PNG or SVG",
       "Draws the water-surface profile of the design analysis or one of the four rating\n"
       "curves of the range analysis, and prints {\"kind\": \"plot\", \"file\"}.\n\n"
       "  --png OUT.png  write the picture as PNG\n"
       "  --svg OUT.svg  write the picture as SVG\n" +
           kMetricOption},
      {"size",
       {"size FILE.zlk [--hw-max ELEV] [--hwd-max RATIO] [--vout-max V] [--vout-min V]\n"
        "              [--jump-in-barrel] [--froude-max F] [--barrels-max N]\n"
        "              [--shape entered|box|pipe|both] [--inlets entered|all] [--sizes SIZES.csv]\n"
        "              [--metric] [--jobs N] [--text | --csv]"},
       "the smallest barrels that meet the criteria, and how every size fares",
       "Tries the project with every standard barrel of its shape (or of both shapes, or the\n"
       "sizes of SIZES.csv), 1 to N barrels, its inlet (or every inlet offered), each candidate\n"
       "the project with only those typed into its input form, analysed by the design run; and\n"
       "chooses the feasible candidate of the smallest total opening (barrels x the barrel's\n"
       "full area), then fewer barrels, then the lower headwater elevation. Prints one JSON\n"
       "object: {\"kind\": \"size\", \"units\", \"criteria\", \"candidates\", \"chosen\"};\n"
       "each candidate holds its size, barrels, inlet, total_area, feasible, fails, margins\n"
       "(each criterion's limit less the value, in its unit: positive when met), message (why\n"
       "its run did not complete) and the run's DHW, HWElev, VOUT, OUTFROUDE, JUMP, STAJUMP and\n"
       "LENJUMP as design prints them; chosen adds governing, its criterion of least margin.\n"
       "The criteria are checked at the design discharge, in the project's units (ft, ft/s; m,\n"
       "m/s with --metric).\n\n"
       "  --hw-max ELEV  the headwater elevation HWElev at most ELEV\n"
       "  --hwd-max RATIO\n"
       "                 the headwater depth DHW over the barrel's rise or diameter at most RATIO\n"
       "  --vout-max V   the outlet velocity VOUT at most V\n"
       "  --vout-min V   the outlet velocity VOUT at least V\n"
       "  --jump-in-barrel\n"
       "                 a hydraulic jump forms (JUMP YES) and ends within the barrel\n"
       "                 (STAJUMP + LENJUMP at most its length)\n"
       "  --froude-max F the outlet Froude number OUTFROUDE at most F; an outlet flowing full\n"
       "                 (shown FULL in the analysis window) counts with the number its run\n"
       "                 computes\n"
       "  --barrels-max N\n"
       "                 try 1 to N barrels (default 4)\n"
       "  --shape entered|box|pipe|both\n"
       "                 the barrel shapes to try (default entered)\n"
       "  --inlets entered|all\n"
       "                 the inlet entered (for the other shape, the one its button chooses),\n"
       "                 or every inlet type the shape and material offer (default entered)\n"
       "  --sizes SIZES.csv\n"
       "                 try these sizes instead of the standard ones: a line a size,\n"
       "                 box,SPAN,RISE or pipe,DIAMETER, in the project's units (ft or m)\n"
       "  --jobs N       analyse on N threads at once (default 1)\n"
       "  --text         print a table: feasible sizes first, the chosen marked, the governing\n"
       "                 criterion named, and what each other size fails by how much\n"
       "  --csv          print the candidates as CSV\n" +
           kMetricOption +
           "\nExit status: 0 a candidate was chosen; 1 no candidate meets the criteria (the\n"
           "candidates are still printed); 2 and 64 as below.\n"},
      {"hy8",
       {"hy8 FILE.zlk --out DIR [--name NAME] [--metric]"},
       "the HY-8 energy-dissipator files of the design analysis",
       "Runs the design analysis and writes NAME.INP and NAME.PC, in English units, into DIR,\n"
       "and prints {\"kind\": \"hy8\", \"input\", \"performance\"}.\n\n"
       "  --out DIR      the folder to write into\n"
       "  --name NAME    the name of the two files (default ZELK; from its first \".\" on it is\n"
       "                 dropped)\n" +
           kMetricOption},
  };
  return helps;
}

// Returns null for an unknown verb. Otherwise the pointer leads into the static table and stays
// valid.
const CommandHelp* commandHelp(const std::string& verb) {
  for (const CommandHelp& help : commandHelps()) {
    if (help.verb == verb) return &help;
  }
  return nullptr;
}

// The numbers are written out by hand and must be changed together with the exit constants.
const std::string kExitStatusText =
    "Exit status: 0 done; 1 batch: some projects or rows failed, size: no candidate meets the\n"
    "criteria; 2 a check, an analysis, a read or a write failed (the message says which),\n"
    "standard output included (a full disk, a file-size limit: the message is on standard\n"
    "error); 64 a usage error.\n";

bool isHelpOption(const std::string& argument) { return argument == "--help" || argument == "-h"; }

// What --help and --version print, when the command line asks for either.
std::optional<CommandResult> helpOrVersion(const std::vector<std::string>& arguments) {
  // An empty command line is not answered here; parseArguments then refuses it with the usage
  // lines.
  if (arguments.empty()) return std::nullopt;
  if (isHelpOption(arguments.front())) return CommandResult{0, helpText(), {}};
  if (arguments.front() == "--version") {
    return CommandResult{0, std::string("zelk-cli ") + kVersion + "\n", {}};
  }
  // Help for a command is found at any later position, even where an option expects its value.
  // After an unknown verb it is not given, and the verb is refused by parseArguments.
  if (commandHelp(arguments.front()) != nullptr &&
      std::any_of(arguments.begin() + 1, arguments.end(), isHelpOption)) {
    return CommandResult{0, commandHelpText(arguments.front()), {}};
  }
  return std::nullopt;
}

}  // namespace

std::string usageText() {
  std::string text;
  for (const CommandHelp& help : commandHelps()) {
    for (const std::string& usage : help.usages) {
      // Both prefixes are 16 characters long, so the forms of the commands stand below one
      // another.
      text += (text.empty() ? "usage: zelk-cli " : "       zelk-cli ") + usage + "\n";
    }
  }
  return text + "       zelk-cli --help | --version\n";
}

std::string helpText() {
  std::string text =
      "usage: zelk-cli COMMAND ARGUMENTS...\n"
      "       zelk-cli COMMAND --help\n"
      "       zelk-cli --help | --version\n\n"
      "Opens broken-back culvert projects (.zlk files) exactly as the ZELK program does, runs\n"
      "its analyses and prints the results, without a window.\n\nCommands:\n";
  for (const CommandHelp& help : commandHelps()) {
    // Pads the verb to 14 columns: "size" gets 10 spaces and "export-table" gets 2. A verb of more
    // than 14 characters would make the unsigned subtraction wrap to a huge count, so the width
    // must grow with the longest verb.
    text += "  " + help.verb + std::string(14 - help.verb.size(), ' ') + help.summary + "\n";
  }
  text += "\n";
  for (const CommandHelp& help : commandHelps()) {
    for (const std::string& usage : help.usages) text += "  zelk-cli " + usage + "\n";
  }
  return text +
         "\n  -h, --help     print this help, or after a command that command's, and exit\n"
         "  --version      print the version and exit\n\n" +
         kExitStatusText + "The manual page zelk-cli(1) tells more.\n";
}

std::string commandHelpText(const std::string& verb) {
  const CommandHelp* help = commandHelp(verb);
  // An unknown verb gives an empty text; helpOrVersion has checked the verb before it calls.
  if (help == nullptr) return {};
  std::string text;
  for (const std::string& usage : help->usages) {
    text += (text.empty() ? "usage: zelk-cli " : "       zelk-cli ") + usage + "\n";
  }
  return text + "\n" + help->details + "  -h, --help     print this help and exit\n\n" +
         kExitStatusText;
}

namespace {

// This list must agree with the branches of readSizeOption, whose last step takes whatever is left
// as --sizes. The options --text, --jobs and --metric are missing here because parseArguments
// reads them itself.
bool isSizeOption(const std::string& argument) {
  static const std::vector<std::string> options = {
      "--hw-max",         "--hwd-max",    "--vout-max",    "--vout-min",
      "--jump-in-barrel", "--froude-max", "--barrels-max", "--shape",
      "--inlets",         "--sizes",      "--csv"};
  return std::find(options.begin(), options.end(), argument) != options.end();
}

// A number of an option, in full: digits, a point, an exponent; nothing else.
std::optional<double> optionNumber(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end of the parse must be the end of the text, so "4.5ft" is refused. from_chars also takes
  // "inf" and "nan", which is why the value must be finite too. A leading blank or plus sign is
  // refused, a minus sign is not.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Reads the size option at arguments[i] (and its value, moving i on); returns the problem.
std::optional<std::string> readSizeOption(const std::vector<std::string>& arguments, std::size_t& i,
                                          Options& options) {
  const std::string& option = arguments[i];
  sizing::SizingRequest& request = options.sizing;
  // The two options without a value are dealt with before i moves on; otherwise they would swallow
  // the argument after them.
  if (option == "--jump-in-barrel") {
    request.criteria.jumpInBarrel = true;
    return std::nullopt;
  }
  if (option == "--csv") {
    options.asCsv = true;
    return std::nullopt;
  }
  // Steps on to the value. At the end of the arguments i is left equal to their number, which is
  // harmless because the caller refuses the command line at once.
  if (++i == arguments.size()) return option + " needs a value";
  const std::string& value = arguments[i];
  // Stores the number in the criterion it is given and returns the problem, if any. "--hw-max
  // 12.5" sets 12.5, and "--hw-max 12ft" gives "--hw-max needs a number, not '12ft'".
  const auto limit = [&](std::optional<double>& criterion) -> std::optional<std::string> {
    criterion = optionNumber(value);
    if (!criterion) return option + " needs a number, not '" + value + "'";
    return std::nullopt;
  };
  if (option == "--hw-max") return limit(request.criteria.headwaterElevationMax);
  if (option == "--hwd-max") return limit(request.criteria.headwaterRatioMax);
  if (option == "--vout-max") return limit(request.criteria.outletVelocityMax);
  if (option == "--vout-min") return limit(request.criteria.outletVelocityMin);
  if (option == "--froude-max") return limit(request.criteria.outletFroudeMax);
  if (option == "--barrels-max") {
    int barrels = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), barrels);
    // Reads a whole number to its last character: "3" passes, while "3.0" stops at the point and
    // is refused, as are 0 and anything above kMostBarrels.
    if (error != std::errc() || end != value.data() + value.size() || barrels < 1 ||
        barrels > sizing::kMostBarrels) {
      return "--barrels-max needs a whole number from 1 to " + std::to_string(sizing::kMostBarrels);
    }
    request.barrelsMax = barrels;
    return std::nullopt;
  }
  if (option == "--shape") {
    static const std::pair<const char*, sizing::Shapes> shapes[] = {
        {"entered", sizing::Shapes::Entered},
        {"box", sizing::Shapes::Box},
        {"pipe", sizing::Shapes::Pipe},
        {"both", sizing::Shapes::Both}};
    for (const auto& [name, shape] : shapes) {
      // Compares the characters and not the pointers, since `value` is a std::string. The case of
      // the letters counts.
      if (value == name) {
        request.shapes = shape;
        return std::nullopt;
      }
    }
    return "--shape needs entered, box, pipe or both";
  }
  if (option == "--inlets") {
    if (value != "entered" && value != "all") return "--inlets needs entered or all";
    request.inlets = value == "all" ? sizing::Inlets::All : sizing::Inlets::Entered;
    return std::nullopt;
  }
  // Reached for --sizes alone, provided that isSizeOption lets no other name through.
  options.sizesPath = value;  // --sizes
  if (value.empty()) return "--sizes needs a file";
  return std::nullopt;
}

}  // namespace

// Returns true with the options filled in, or false with the error ready to print. After false the
// options may be half filled and must not be used.
bool parseArguments(const std::vector<std::string>& arguments, Options& options,
                    CommandResult& usageError) {
  // Always returns false, so a refusal can be reported and returned in one statement.
  const auto refuse = [&](const std::string& why) {
    usageError = {kExitUsage, {}, "zelk-cli: " + why + "\n" + usageText()};
    return false;
  };
  if (arguments.empty()) return refuse("no command given");
  // Starts from the defaults, so nothing remains from an earlier use of the same object, a date
  // included.
  options = Options{};
  options.verb = arguments.front();
  if (commandHelp(options.verb) == nullptr) {
    return refuse("unknown command '" + options.verb + "'");
  }
  std::size_t first = 1;
  // These two verbs take their subject directly after the verb, before any option or file, so the
  // loop below starts one argument later for them.
  if (options.verb == "plot" || options.verb == "report") {
    const std::vector<std::string>& subjects =
        options.verb == "plot" ? scripting::plotKindNames() : scripting::reportKindNames();
    if (arguments.size() < 2 ||
        std::find(subjects.begin(), subjects.end(), arguments[1]) == subjects.end()) {
      // The list is put together by a lambda called on the spot, so it names exactly the subjects
      // accepted above.
      return refuse(options.verb + " needs one of: " + [&] {
        std::string names;
        for (const std::string& subject : subjects) names += (names.empty() ? "" : ", ") + subject;
        return names;
      }());
    }
    options.subject = arguments[1];
    first = 2;
  }
  // Each branch tests the verb along with the option, so an option of another command falls
  // through to "unknown option". A branch that takes a value moves i on to it, and the loop then
  // steps past it.
  for (std::size_t i = first; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--metric" && options.verb != "export-table") {
      options.metric = true;
    } else if (argument == "--text" && (options.verb == "design" || options.verb == "size")) {
      options.asText = true;
    } else if (argument == "--jobs" && (options.verb == "batch" || options.verb == "size")) {
      if (++i == arguments.size()) return refuse("--jobs needs a number");
      try {
        std::size_t used = 0;
        options.jobs = std::stoi(arguments[i], &used);
        // stoi stops quietly at the first character that does not fit, so "4x" would pass as 4
        // without the comparison of lengths. The throw joins this case to those stoi throws for
        // itself, no digits and a number too large.
        if (used != arguments[i].size() || options.jobs < 1) throw std::invalid_argument("");
      } catch (const std::exception&) {
        return refuse("--jobs needs a whole number of at least 1");
      }
    } else if (argument == "--csv" && options.verb == "batch") {
      if (++i == arguments.size()) return refuse("--csv needs a file name");
      options.csvPath = arguments[i];
    } else if (argument == "--xlsx" && options.verb == "batch") {
      // The order in the condition matters: i moves on first, and arguments[i] is read only if it
      // exists.
      if (++i == arguments.size() || !text::endsWithIgnoringCase(arguments[i], ".xlsx")) {
        return refuse("--xlsx needs a file ending in .xlsx");
      }
      options.xlsxPath = arguments[i];
    } else if (argument == "--decimal-comma" &&
               (options.verb == "batch" || options.verb == "export-table")) {
      options.decimalComma = true;
    } else if (argument == "--table" && options.verb == "batch") {
      if (++i == arguments.size() || arguments[i].empty()) {
        return refuse("--table needs a table file");
      }
      // A single "-" is accepted as the value and is taken as standard input by batchTableCommand.
      options.tablePath = arguments[i];
    } else if (argument == "--out" && options.verb == "hy8") {
      if (++i == arguments.size()) return refuse("--out needs a folder");
      options.outputFolder = arguments[i];
    } else if (argument == "--name" && options.verb == "hy8") {
      if (++i == arguments.size()) return refuse("--name needs a file name");
      options.hy8Name = arguments[i];
      if (options.hy8Name.empty()) return refuse("--name needs a file name");
    } else if ((argument == "--png" || argument == "--svg") && options.verb == "plot") {
      // Both options fill the same outputPath, so a path already there means that a picture file
      // was given before, in either format.
      if (++i == arguments.size() || !options.outputPath.empty()) {
        return refuse("plot needs one --png or --svg file");
      }
      options.outputPath = arguments[i];
      const std::string extension = argument == "--png" ? ".png" : ".svg";
      // The ending must match the option that was used, whatever its case: --png takes OUT.PNG but
      // refuses out.svg.
      if (!text::endsWithIgnoringCase(options.outputPath, extension)) {
        return refuse(argument + " needs a file ending in " + extension);
      }
    } else if (options.verb == "size" && isSizeOption(argument)) {
      if (auto problem = readSizeOption(arguments, i, options)) return refuse(*problem);
    } else if (argument == "--paper" && options.verb == "report") {
      // A missing value and an unknown name both end as an empty optional, so one message covers
      // them.
      const std::optional<reports::Paper> paper =
          ++i == arguments.size() ? std::nullopt : reports::paperOfName(arguments[i]);
      if (!paper) return refuse("--paper needs letter or a4");
      options.paper = *paper;
    } else if (argument == "--pdf" && options.verb == "report") {
      if (++i == arguments.size()) return refuse("--pdf needs a file name");
      options.outputPath = arguments[i];
    } else if (argument.size() > 1 && argument.starts_with('-')) {
      // A lone "-" is too short to count as an option and is taken as a file name. A file whose
      // name starts with a dash can be given as ./-name.
      return refuse("unknown option '" + argument + "'");
    } else {
      options.files.push_back(argument);
    }
  }
  // These checks wait until all arguments are read, because options and files may come in any
  // order.
  if (!options.tablePath.empty() && !options.files.empty()) {
    return refuse("batch takes project files or --table TABLE.csv, not both");
  }
  if (options.files.empty() && options.tablePath.empty()) return refuse("no project file given");
  // Gives the other commands the guarantee they rely on: with the test above, options.files holds
  // exactly one path.
  if (options.verb != "batch" && options.verb != "export-table" && options.files.size() > 1) {
    return refuse("one project file only");
  }
  if (options.verb == "hy8" && options.outputFolder.empty()) return refuse("hy8 needs --out DIR");
  if (options.asText && options.asCsv) return refuse("size takes --text or --csv, not both");
  if (!options.csvPath.empty() && !options.xlsxPath.empty()) {
    return refuse("batch writes --csv or --xlsx, not both");
  }
  if ((options.verb == "plot" || options.verb == "report") && options.outputPath.empty()) {
    return refuse(options.verb == "plot" ? "plot needs --png OUT.png or --svg OUT.svg"
                                         : "report needs --pdf OUT.pdf");
  }
  return true;
}

namespace {

// Says on standard error that standard output failed; a status of 0 becomes kExitFailed.
int standardOutputFailed(int status, const text::RunTimeError& error) {
  // A status that already tells of a failure is kept: a batch that ends with some failed rows
  // stays at that status even if its output could not be written.
  try {
    files::writeAll(STDERR_FILENO, cannotWrite("standard output", error));
  } catch (const text::RunTimeError&) {
    // Nothing is left to tell it on; the status says it.
  }
  return status == 0 ? kExitFailed : status;
}

// Closes standard output: some systems report a failed write only then.
void closeStandardOutput() {
  // An interrupted close is not counted as a failure. After this call nothing more may be written
  // to standard output, so it belongs after the last write.
  if (::close(STDOUT_FILENO) != 0 && errno != EINTR) throw text::fileErrorOf(errno);
}

}  // namespace

int printResult(const CommandResult& result) {
  int status = result.status;
  // With no text for it, standard output is neither written nor closed here. runAndPrint depends
  // on this, as it may have closed it already.
  if (!result.output.empty()) {
    try {
      files::writeAll(STDOUT_FILENO, result.output);
      closeStandardOutput();
    } catch (const text::RunTimeError& error) {
      status = standardOutputFailed(status, error);
    }
  }
  // Written after the output, so that a failure on standard output has been told before the
  // command's own messages.
  try {
    files::writeAll(STDERR_FILENO, result.errors);
  } catch (const text::RunTimeError&) {
    // As above: the status stands.
  }
  return status;
}

int runAndPrint(const std::vector<std::string>& arguments) {
  bool hasWritten = false;
  CommandResult result = runCommand(arguments, [&](std::string_view text) {
    hasWritten = true;
    // A failed write throws out of this function into runBatch, which turns it into the message
    // about standard output and ends the batch.
    files::writeAll(STDOUT_FILENO, text);
  });
  // Text streamed during the batch is not in result.output, so printResult would not close
  // standard output for it, and a failure seen at closing would go untold.
  if (hasWritten && result.status == 0) {
    try {
      closeStandardOutput();
    } catch (const text::RunTimeError& error) {
      result.status = standardOutputFailed(result.status, error);
    }
  }
  return printResult(result);
}

CommandResult runCommand(const std::vector<std::string>& arguments, const OutputStream& output) {
  Options options;
  CommandResult usageError;
  // Comes before parsing, so that "design --help" is answered and not refused for want of a
  // project file.
  if (auto answer = helpOrVersion(arguments)) return *answer;
  if (!parseArguments(arguments, options, usageError)) return usageError;
  if (options.verb == "design") return designCommand(options);
  if (options.verb == "export-table") return exportTableCommand(options);
  if (options.verb == "range") return rangeCommand(options);
  if (options.verb == "hy8") return hy8Command(options);
  if (options.verb == "size") return sizeCommand(options);
  if (options.verb == "plot" || options.verb == "report") {
#ifdef ZELK_WITH_GRAPHICS
    // Fixes the day as text in the options, since the graphics command receives nothing but them.
    options.today = todayText(options);
    return graphicsCommand(options);
#else
    // The arguments have been checked by this point, so a wrong command line gets its own message
    // in this build too.
    return {kExitUsage, {}, "zelk-cli: this build has no plots or reports\n"};
#endif
  }
  // What is left here is batch, because each other verb in commandHelps has returned above.
  try {
    return batchCommand(options, output);
  } catch (const std::bad_alloc&) {
    // The batch runner stops the batch and rethrows once every thread has ended.
    return {kExitFailed, {}, "zelk-cli: not enough memory to go on with the batch\n"};
  }
}

}  // namespace zelk::cli
