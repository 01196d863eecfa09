/*
 * Tries culvert sizes on one project and prints the outcome as text, CSV or JSON. The project's
 * bytes are read once and serve both a trial opening and the sizing, so both work on the same
 * content. The user's size list is read before that opening, so a bad list is reported first.
 */
#include "cli/commands.h"
#include "files/project_file.h"
#include "form/session.h"
#include "scripting/project_runs.h"
#include "scripting/value.h"
#include "sizing/sizing_object.h"
#include "text/run_time_error.h"

namespace zelk::cli {

CommandResult sizeCommand(const Options& options) {
  const std::string& path = options.files.front();
  sizing::SizingRequest request = options.sizing;
  std::string bytes;
  try {
    bytes = files::readFileBytes(path);
  } catch (const text::RunTimeError& error) {
    return detail::failure(form::readFailureMessage(error.description()));
  }
  if (!options.sizesPath.empty()) {
    try {
      request.sizes = sizing::readSizeList(files::readFileBytes(options.sizesPath));
    } catch (const text::RunTimeError& error) {
      return {
          kExitFailed, {}, "zelk-cli: " + options.sizesPath + ": " + error.description() + "\n"};
    } catch (const sizing::SizeListError& error) {
      return {kExitFailed, {}, "zelk-cli: " + options.sizesPath + ": " + error.what() + "\n"};
    }
  }
  // The project must open as the program opens it before its sizes are tried.
  form::Session check(todayText(options));
  if (auto problem = scripting::openProjectText(check, bytes, path, options.metric)) {
    return detail::failure(*problem);
  }
  const sizing::SizingResult result =
      sizing::sizeCulvert(bytes, options.metric, request, todayText(options), options.jobs);
  // Finding no candidate is no error: the result is still printed, with status 1 in place of 0.
  const int status = result.chosen ? 0 : kExitNoneFound;
  // Text wins when both formats are asked for; JSON is what remains when neither is.
  if (options.asText) return {status, sizing::sizingText(result, path), {}};
  if (options.asCsv) return {status, sizing::sizingCsv(result), {}};
  return {status, scripting::toJson(sizing::sizingObject(result)) + "\n", {}};
}

}  // namespace zelk::cli
