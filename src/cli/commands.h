#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/report_surface.h"
#include "sizing/culvert_sizing.h"

namespace zelk::scripting {
class Value;
struct Failure;
}  // namespace zelk::scripting

namespace zelk::cli {

// The arguments of one zelk-cli call.
struct Options {
  std::string verb;                // design, range, batch ...
  std::vector<std::string> files;  // project files
  bool metric = false;             // open with the metric unit system chosen
  int jobs = 1;                    // batch: worker threads
  std::string csvPath;             // batch: CSV output file (standard output when empty)
  std::string xlsxPath;            // batch: the results as a workbook instead
  std::string today;               // the date field's text; today's date when empty
  std::string outputFolder;        // hy8: where the two files are written
  std::string hy8Name = "ZELK";    // hy8: the name of the two files
  std::string subject;             // plot: what to plot; report: which report
  std::string outputPath;          // plot: the PNG or SVG file; report: the PDF file
  reports::Paper paper = reports::Paper::Letter;  // report: the PDF's paper
  bool asText = false;                            // design: the analysis window as a readable table
  std::string tablePath;         // batch: the inventory table whose rows are the projects
  sizing::SizingRequest sizing;  // size: the criteria and the candidates to try
  std::string sizesPath;         // size: the user's own sizes (CSV), in place of the standard
  bool asCsv = false;            // size: the candidates as CSV
  // batch, export-table: tables with decimal commas (semicolons between cells); read with
  // them, and written so
  bool decimalComma = false;
};

// What a command prints and its exit status.
struct CommandResult {
  int status = 0;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Where a command puts its output while it runs, so that a batch holds only the lines under
// way: zelk-cli passes standard output (a write that fails throws text::RunTimeError). When
// empty, the output is collected in CommandResult::output.
using OutputStream = std::function<void(std::string_view)>;

inline constexpr int kExitNoneFound = 1;   // size: no candidate meets the criteria
inline constexpr int kExitSomeFailed = 1;  // batch: some projects or rows failed
inline constexpr int kExitFailed = 2;
inline constexpr int kExitUsage = 64;

// Parses the command line (without the program name); a usage error is reported through
// CommandResult with kExitUsage.
bool parseArguments(const std::vector<std::string>& arguments, Options& options,
                    CommandResult& usageError);

// One function per verb.
CommandResult designCommand(const Options& options);
CommandResult rangeCommand(const Options& options);
CommandResult batchCommand(const Options& options, const OutputStream& output = {});
CommandResult batchTableCommand(const Options& options, const OutputStream& output = {});
CommandResult exportTableCommand(const Options& options);
CommandResult hy8Command(const Options& options);
CommandResult sizeCommand(const Options& options);

// The date field's text of a command: today's date unless the options fix one.
std::string todayText(const Options& options);

// Dispatches to the verb's command; a batch writes its lines to `output` as they are done.
CommandResult runCommand(const std::vector<std::string>& arguments,
                         const OutputStream& output = {});

// Writes a command's output on standard output, then its errors on standard error, and
// returns the exit status. Every write of the output is checked and standard output is then
// closed, as some systems report a failed write only then; when it fails, a message goes to
// standard error and a status of 0 becomes kExitFailed.
int printResult(const CommandResult& result);

// What zelk-cli does: runs the command, a batch writing to standard output as it goes, then
// prints the rest as printResult does, and returns the exit status. A failed write of
// standard output stops a batch with a message on standard error and kExitFailed.
int runAndPrint(const std::vector<std::string>& arguments);

// The usage text printed on a usage error.
std::string usageText();

// What --help prints: of zelk-cli, or of one command (empty for a verb that is none).
std::string helpText();
std::string commandHelpText(const std::string& verb);

// Pieces every command shares.
namespace detail {
// {"kind": "error", "message": ...} with status 2, and the failure's "cause" when it has one.
CommandResult failure(const std::string& message);
CommandResult failure(const scripting::Failure& failure);
// A result object on one line, with status 2 when it tells of a failure.
CommandResult printed(const scripting::Value& object, bool failed);
}  // namespace detail

}  // namespace zelk::cli
