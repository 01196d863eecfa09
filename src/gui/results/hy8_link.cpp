/*
 * Exports the analysed design to HY-8 and starts that program. exportDesign settles the program
 * path, the configuration file and a file name, then writes the two files, shows the instructions
 * and launches HY-8. A step that fails throws a RunTimeError, which ends the export in one message
 * at the bottom; an empty answer ends it silently. The program path is shared with enterPath
 * through the settings.
 */
#include "gui/results/hy8_link.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "hy8/hy8_files.h"
#include "text/run_time_error.h"

namespace zelk::gui {

namespace {

constexpr const char* kApplication = "ZELK";
constexpr const char* kSection = "HY8INFO";
constexpr const char* kKey = "path";

// The regular-file test tells a missing file, or a folder of that name, from one that exists but
// cannot be opened, so the user sees the matching error.
std::string readConfiguration(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) throw text::fileNotFound();
  std::ifstream in(path, std::ios::binary);
  if (!in) throw text::pathFileAccessError();
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

text::CalendarDate today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 0 becomes month 1; tm_mday already
  // starts at 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Makes a folder current for the life of the object and goes back afterwards, as HY-8
// expects to be started from its own folder.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) : m_previous(std::filesystem::current_path()) {
    std::error_code error;
    std::filesystem::current_path(folder, error);
    // A throw here means the destructor will not run, and none is needed because the folder did
    // not change.
    if (error) throw text::pathNotFound();
  }
  ~CurrentFolder() {
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path m_previous;
};

}  // namespace

Hy8Link::Hy8Link(Platform& platform, const form::Session& session, hy8::PathStyle style)
    : m_platform(platform), m_session(session), m_style(style) {}

std::string Hy8Link::storedPath() const {
  return m_platform.settings().read(kApplication, kSection, kKey);
}

std::string Hy8Link::askForProgram() {
  m_platform.showMessage({"Please provide path of HY-8"});
  FileDialogRequest request;
  request.filter = kProgramFilter;
  request.initialFilter = 1;
  return m_platform.openFileName(request);
}

void Hy8Link::enterPath() {
  const std::string path = askForProgram();
  // An empty path means no file was chosen, and the stored one stays.
  if (!path.empty()) m_platform.settings().write(kApplication, kSection, kKey, path);
}

void Hy8Link::exportDesign() {
  try {
    std::string program = storedPath();
    if (program.empty()) {
      program = askForProgram();
      if (program.empty()) return;
    }
    const std::string configurationFile = hy8::configurationFilePath(program, m_style);

    const std::string answer = m_platform.inputBox(hy8::kNameQuestion, "ZELK", hy8::kDefaultName);
    if (answer.empty()) return;
    // A name that is a path, or that no file can carry, is refused before anything is
    // written.
    if (std::optional<std::string> refused = hy8::refusedNameMessage(answer)) {
      m_platform.showMessage({*refused, kDefaultTitle, MessageButtons::Ok, MessageIcon::Warning});
      return;
    }
    const std::string name = hy8::hy8BaseName(answer);

    hy8::Hy8Locations locations =
        hy8::hy8Locations(program, readConfiguration(configurationFile), name, m_style);
    // Only the Wine style has its locations matched to the spelling on disk, and this has to
    // happen before the files are written to them.
    if (m_style == hy8::PathStyle::Wine) locations = hy8::spelledAsOnDisk(std::move(locations));
    const model::ProjectRecord& record = m_session.record;
    const model::AnalysisResults& results = *m_session.results;
    hy8::writeHy8Files(locations, hy8::inputFileText(record, results, name, today()),
                       hy8::performanceFileText(record, results, name, today()));

    // The folder stays current until the try block is left by a return, a throw or its end, so an
    // error message below appears with the old folder restored.
    const CurrentFolder folder(locations.workingFolder);
    const MessageAnswer answerToGo = m_platform.showMessage(
        {hy8::hy8InstructionsMessage(name), kDefaultTitle, MessageButtons::OkCancel});
    if (answerToGo == MessageAnswer::Cancel) {
      hy8::deleteHy8Files(locations);
      return;
    }
    // The first element of startCommand is the program to run and the rest are its arguments, so
    // it must not be empty.
    const std::vector<std::string> arguments(locations.startCommand.begin() + 1,
                                             locations.startCommand.end());
    if (std::optional<std::string> failure =
            m_platform.startProgram(locations.startCommand.front(), arguments)) {
      std::error_code error;
      // If the last element of the command exists, the start itself failed and its text is
      // reported as error 75; otherwise the file is reported as not found.
      throw std::filesystem::exists(locations.startCommand.back(), error)
          ? text::RunTimeError(75, *failure)
          : text::fileNotFound();
    }
    // Saved only after a successful start, so a newly chosen path that fails or is cancelled is
    // asked for again next time.
    m_platform.settings().write(kApplication, kSection, kKey, program);
  } catch (const text::RunTimeError& error) {
    m_platform.showMessage({"Error " + std::to_string(error.number()) + ": " + error.description() +
                            " occurred while starting HY-8"});
  }
}

}  // namespace zelk::gui
