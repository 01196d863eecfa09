/*
 * Carries out the File menu's commands on a form::Session, which holds the project and its file
 * name, and asks the user through the Platform. New, Open and Exit first settle the irregular
 * channel window's edits, then put the session's save question, and go on only when neither step
 * stops them; Save and Save As go straight to writing. Writing ends in saveToFile() and reading in
 * readFile(), and only their success puts a path on the recent-files list. projectReplaced tells
 * the window that the form holds other data.
 */
#include "gui/input/file_commands.h"

#include <algorithm>
#include <filesystem>

#include "text/fields.h"
#include "text/run_time_error.h"

namespace zelk::gui {

namespace {

constexpr const char* kUntitled = "UNTITLED";
constexpr const char* kRecentSection = "RecentFiles";
constexpr int kRecentCount = 4;

// With the error_code overload a path that cannot be examined gives false instead of an exception;
// a folder gives false too.
bool fileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// A path as the title and the recent-files list keep it: absolute, so that it names the
// same file whatever the current folder later is.
std::string absolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // Normalised by its text alone: "/a/b/../c.zlk" becomes "/a/c.zlk". If the current folder cannot
  // be found out, the path stays as given.
  return error ? path : absolute.lexically_normal().string();
}

}  // namespace

FileCommands::FileCommands(Platform& platform, form::Session& session)
    : m_platform(platform), m_session(session) {}

bool FileCommands::isUntitled() const { return m_session.isUntitled(); }

std::string FileCommands::windowTitle() const { return m_session.windowTitle(); }

void FileCommands::show(const std::string& text, MessageIcon icon) {
  m_platform.showMessage({text, kDefaultTitle, MessageButtons::Ok, icon});
}

// The project-file dialog: a name as chosen, with surrounding blanks removed (the case of
// the path is kept: file systems here tell "A.ZLK" from "a.zlk").
std::string FileCommands::acceptInputFilename(bool forSaving) {
  FileDialogRequest request;
  request.filter = kProjectFilter;
  request.initialFilter = 0;
  const std::string chosen =
      forSaving ? m_platform.saveFileName(request) : m_platform.openFileName(request);
  return text::trimmed(chosen);
}

std::string FileCommands::saveAsDialog() {
  FileDialogRequest request;
  request.filter = kSaveAsFilter;
  request.initialFilter = 2;
  request.hideReadOnly = true;
  return m_platform.saveFileName(request);
}

bool FileCommands::overwriteCheck(const std::string& path) {
  // Nothing is replaced when no file is there, so no question is needed.
  if (!fileExists(path)) return true;
  // An answer other than Yes counts as a refusal.
  return m_platform.showMessage({"File has existed.  Do you wish to\roverwrite this file?",
                                 kDefaultTitle, MessageButtons::YesNo}) == MessageAnswer::Yes;
}

// A name from the Save As dialog, confirmed for overwriting: asked again after a No when
// `askAgainOnNo`, otherwise the No ends it. Empty when the user gives up.
std::string FileCommands::askSavePath(bool askAgainOnNo) {
  std::string path = saveAsDialog();
  // An empty path is a cancelled dialog and ends the loop before the overwrite question. A final
  // No returns an empty path as well, so callers treat both as giving up.
  while (!path.empty() && !overwriteCheck(path)) {
    if (!askAgainOnNo) return {};
    path = saveAsDialog();
  }
  return path;
}

// An untitled project gets its name from the project-file dialog, confirmed for
// overwriting; false when the user gives none.
bool FileCommands::ifFilenameIsUntitled() {
  if (!isUntitled()) return true;
  std::string path = acceptInputFilename(true);
  while (!path.empty() && !overwriteCheck(path)) path = acceptInputFilename(true);
  if (path.empty()) {
    m_session.fileName = kUntitled;
    return false;
  }
  // saveToProjectFile(), which the callers run next, takes its target from the session, so the
  // name has to be there first.
  m_session.fileName = absolutePath(path);
  return true;
}

FileCommands::Saved FileCommands::saveToFile(const std::string& given,
                                             const std::string& writeFailurePrefix,
                                             const std::string& writeFailureSuffix) {
  const std::string path = absolutePath(given);
  if (const std::optional<form::SaveProblem> problem = m_session.saveToFile(path)) {
    // A problem from the AssignVariables stage is shown in its own words; one from another stage
    // is wrapped in the command's prefix and suffix, as in " Program Error: " + text +
    // "(SavingTheFile(FileMenu))".
    show(problem->stage == form::SaveProblem::Stage::AssignVariables
             ? problem->text
             : writeFailurePrefix + problem->text + writeFailureSuffix);
    return Saved::No;
  }
  // Reached only after a successful write, so a failed one leaves the recent list alone.
  rememberRecent(path);
  return Saved::Yes;
}

FileCommands::Saved FileCommands::saveToProjectFile(const std::string& writeFailurePrefix,
                                                    const std::string& writeFailureSuffix) {
  if (m_session.fileChangedOnDisk()) {
    std::string question = kChangedOnDiskQuestion;
    // Replaces the two characters of the mark "%1". The question must keep that mark: without it
    // find() returns npos and replace() throws.
    question.replace(question.find("%1"), 2, m_session.fileName);
    const MessageAnswer answer = m_platform.showMessage(
        {question, kDefaultTitle, MessageButtons::YesNo, MessageIcon::Warning});
    if (answer != MessageAnswer::Yes) return Saved::No;
  }
  return saveToFile(m_session.fileName, writeFailurePrefix, writeFailureSuffix);
}

bool FileCommands::settleIrregularChannelEdits() {
  if (!m_session.input.hasUnstoredIrregularChannelEdits()) return true;
  const MessageAnswer answer = m_platform.showMessage(
      {kIrregularEditsQuestion, kDefaultTitle, MessageButtons::YesNoCancel, MessageIcon::Question});
  if (answer == MessageAnswer::Cancel) return false;
  // No lets the command go on with the edits left unstored.
  if (answer == MessageAnswer::No) return true;
  // Yes stores the edits and closes the channel form. If they cannot be stored, the reason is
  // shown and the calling command stops.
  if (std::optional<std::string> problem = m_session.input.saveAndCloseIrregularChannelForm()) {
    show(*problem, MessageIcon::Warning);
    return false;
  }
  // Storing has changed the project on the form, so the window is told now, even if the user
  // cancels the command at a later question.
  if (projectReplaced) projectReplaced();
  return true;
}

void FileCommands::newProject() {
  if (!settleIrregularChannelEdits()) return;
  // No question comes back when the session sees nothing to ask about, and the defaults are then
  // loaded at once.
  if (const auto question = form::saveQuestionBefore(form::LeavingCommand::New, m_session)) {
    // Cancel (and Escape) keeps the project: only No discards it.
    const MessageAnswer answer =
        m_platform.showMessage({question->text, kDefaultTitle, MessageButtons::YesNoCancel});
    if (answer == MessageAnswer::Cancel) return;
    if (answer == MessageAnswer::Yes) {
      // Asks for a name even when the project has one; Open and Exit write to the project's own
      // file instead.
      const std::string path = askSavePath(true);
      if (path.empty()) return;
      // A project that could not be saved is not thrown away.
      if (saveToFile(path, "Error has occurred in Write2File : ", "") == Saved::No) return;
    }
  }
  m_session.input.loadDefaults(m_session.today());
  m_session.unitSystem = model::UnitSystem::English;
  m_session.fileName = kUntitled;
  // Cleared after the defaults are in, so that the new project starts out unchanged.
  m_session.input.setFileChanged(false);
  if (projectReplaced) projectReplaced();
}

// Asks about unsaved changes before another project replaces this one; false when the
// user cancels or the save does not happen.
bool FileCommands::askToSaveBeforeOpening() {
  if (!settleIrregularChannelEdits()) return false;
  const auto question = form::saveQuestionBefore(form::LeavingCommand::Open, m_session);
  if (!question) return true;
  const MessageAnswer answer = m_platform.showMessage(
      {question->text, kDefaultTitle, MessageButtons::YesNoCancel, MessageIcon::Question});
  if (answer == MessageAnswer::Cancel) return false;
  if (answer == MessageAnswer::No) return true;
  // Settles the name first, because the save that follows writes to the session's file name.
  if (!ifFilenameIsUntitled()) return false;
  return saveToProjectFile(" Program Error: ", "(SavingTheFile(FileMenu))") == Saved::Yes;
}

void FileCommands::readFile(const std::string& given) {
  const std::string path = absolutePath(given);
  try {
    // Lives only inside the try block, so it is gone before a failure message is shown.
    BusyPointer busy(m_platform);
    m_session.openProject(path);
  } catch (const text::RunTimeError& error) {
    // After a failed read neither the recent list nor projectReplaced is touched.
    show(form::readFailureText(error));
    return;
  }
  rememberRecent(path);
  if (projectReplaced) projectReplaced();
}

void FileCommands::open() {
  if (!askToSaveBeforeOpening()) return;
  const std::string path = acceptInputFilename(false);
  // A cancelled dialog or a name that is no regular file ends the command without a message;
  // openPath() reports a missing file.
  if (path.empty() || !fileExists(path)) return;
  readFile(path);
}

void FileCommands::openPath(const std::string& path) {
  if (!askToSaveBeforeOpening()) return;
  if (!fileExists(path)) {
    show(form::readFailureMessage(text::fileNotFound().description()));
    return;
  }
  readFile(path);
}

void FileCommands::save() {
  if (isUntitled()) {
    // An untitled project has no file to go back to, so the Save As dialog supplies the name, and
    // a No to overwriting brings it up again.
    const std::string path = askSavePath(true);
    if (path.empty()) return;
    saveToFile(path, "Error has occurred in Write2File : ", "");
    return;
  }
  saveToProjectFile("Error has occurred in Write2File : ", "");
}

void FileCommands::saveAs() {
  // Here a No to overwriting ends the command, unlike in save().
  const std::string path = askSavePath(false);
  if (path.empty()) return;
  saveToFile(path, "Error has occurred in Write2File : ", "");
}

bool FileCommands::confirmExit() {
  if (!settleIrregularChannelEdits()) return false;
  const auto question = form::saveQuestionBefore(form::LeavingCommand::Exit, m_session);
  if (!question) return true;
  const MessageAnswer answer = m_platform.showMessage(
      {question->text, kDefaultTitle, MessageButtons::YesNoCancel, MessageIcon::Question});
  if (answer == MessageAnswer::Cancel) return false;
  if (answer == MessageAnswer::No) return true;
  // Without a name, or with a failed save, the program stays open with the project.
  if (!ifFilenameIsUntitled()) return false;
  return saveToProjectFile(" Program Error: ", "(SaveItBeforeExit(formRelated))") == Saved::Yes;
}

std::vector<std::string> FileCommands::recentFiles() const {
  std::vector<std::string> files;
  for (int i = 1; i <= kRecentCount; ++i) {
    std::string path =
        m_platform.settings().read("ZELK", kRecentSection, "file" + std::to_string(i));
    // Empty slots are skipped, so the result can be shorter than four and has no gaps.
    if (!path.empty()) files.push_back(std::move(path));
  }
  return files;
}

void FileCommands::rememberRecent(const std::string& path) {
  std::vector<std::string> files = recentFiles();
  // Taking out an equal path first moves it to the front instead of listing it twice: A, B, C, D
  // with C saved becomes C, A, B, D, and a new E then gives E, C, A, B. Paths are compared as
  // text, which is why callers pass them in absolute form.
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
  files.insert(files.begin(), path);
  files.resize(std::min<std::size_t>(files.size(), kRecentCount));
  // Writes each of the four slots, with an empty string beyond the end of the list, so that no old
  // entry is left behind.
  for (int i = 1; i <= kRecentCount; ++i) {
    const std::string value = i <= static_cast<int>(files.size()) ? files[i - 1] : std::string();
    m_platform.settings().write("ZELK", kRecentSection, "file" + std::to_string(i), value);
  }
}

}  // namespace zelk::gui
