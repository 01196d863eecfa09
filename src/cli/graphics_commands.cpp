#include "cli/graphics_commands.h"

#include <memory>

#include "form/session.h"
#include "scripting/project_pictures.h"
#include "scripting/value.h"

namespace zelk::cli {

namespace {

CommandResult written(const char* kind, const std::string& path) {
  scripting::Value object = scripting::Value::object();
  object.add("kind", kind);
  object.add("file", scripting::SystemText{path});
  return detail::printed(object, false);
}

// Opens the project in a fresh session and hands it to `write`; prints the failure or the
// object that names the file written.
template <typename Write>
CommandResult openAndWrite(const Options& options, const char* kind, Write write) {
  form::Session session(options.today);
  if (auto problem = scripting::openProject(session, options.files.front(), options.metric)) {
    return detail::failure(problem->message);
  }
  // The callback sees the session only after the project has opened, and an empty optional means
  // success.
  if (auto problem = write(session)) return detail::failure(problem->message);
  return written(kind, options.outputPath);
}

}  // namespace

CommandResult plotCommand(const Options& options) {
  // The subject must already name a plot kind, because the lookup's result is dereferenced at
  // once.
  const scripting::PlotKind kind = *scripting::plotKindOf(options.subject);
  return openAndWrite(options, "plot", [&](form::Session& session) {
    return scripting::writePlot(session, kind, options.outputPath);
  });
}

CommandResult reportCommand(const Options& options) {
  const scripting::ReportKind kind = *scripting::reportKindOf(options.subject);
  return openAndWrite(options, "report", [&](form::Session& session) {
    return scripting::writeReport(session, kind, options.outputPath, options.paper);
  });
}

}  // namespace zelk::cli

// The module's entry point (kGraphicsEntry), the one symbol it exports.
extern "C" [[gnu::visibility("default")]] void zelkCliGraphicsCommand(
    const zelk::cli::Options* options, zelk::cli::CommandResult* result) {
  *result = options->verb == "plot" ? zelk::cli::plotCommand(*options)
                                    : zelk::cli::reportCommand(*options);
}
