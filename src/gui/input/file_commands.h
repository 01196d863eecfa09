#pragma once

#include <functional>
#include <string>
#include <vector>

#include "form/session.h"
#include "gui/platform/platform.h"

namespace zelk::gui {

// The File menu's New, Open, Save, Save As and Exit with the document state they keep: the
// current file name, the changed flag and the window title. Unsaved changes are never
// discarded without the user's say: every way of leaving a changed project asks first, a
// cancelled question or name dialog keeps the project as it was, a failed save keeps it
// marked changed, and every save dialog confirms replacing an existing file.
class FileCommands {
 public:
  FileCommands(Platform& platform, form::Session& session);

  void newProject();
  void open();
  // Opens a file chosen another way (dropped on the window, the recent-files list, the
  // command line) after the same question about unsaved changes as Open.
  void openPath(const std::string& given);
  void save();
  void saveAs();
  // The save question before the program ends (Exit, the window's close control, a result
  // window's Exit). Returns true when the program may close.
  bool confirmExit();

  // "ZELK : UNTITLED", or the path of the project's file.
  std::string windowTitle() const;
  bool isUntitled() const;

  // The four most recently opened or saved projects, newest first.
  std::vector<std::string> recentFiles() const;

  // Called after the project on the input form was replaced (New, Open), so that windows
  // can show it.
  std::function<void()> projectReplaced;

  static constexpr const char* kIrregularEditsQuestion =
      "The irregular channel window holds changes that have not been stored.\n"
      "Store them in the project before going on?";
  static constexpr const char* kChangedOnDiskQuestion =
      "Another program has changed this file since it was opened or saved:\r%1\r"
      "Replace it with the project on the form?";
  static constexpr const char* kProjectFilter = "ZELK Files(*.zlk)|*.zlk|All Files (*.*)|*.*";
  static constexpr const char* kSaveAsFilter =
      "All Files (*.*)|*.*|Text Files(*.txt)|*.txt|ZELK Files (*.zlk)|*.zlk";

 private:
  enum class Saved { Yes, No };
  std::string acceptInputFilename(bool forSaving);
  std::string saveAsDialog();
  bool overwriteCheck(const std::string& path);
  std::string askSavePath(bool askAgainOnNo);
  bool ifFilenameIsUntitled();
  // Takes the form into the record and writes it; the message of a failed write is built
  // by the command that saves.
  Saved saveToFile(const std::string& path, const std::string& writeFailurePrefix,
                   const std::string& writeFailureSuffix);
  // saveToFile onto the project's own file, after asking whether to replace it when another
  // program changed it since it was opened or saved.
  Saved saveToProjectFile(const std::string& writeFailurePrefix,
                          const std::string& writeFailureSuffix);
  bool askToSaveBeforeOpening();
  // Before a command closes or refills the irregular channel window: edits it holds are
  // stored or dropped as the user says; false when the user cancels the command (or they
  // cannot be stored).
  bool settleIrregularChannelEdits();
  void readFile(const std::string& path);
  void rememberRecent(const std::string& path);
  void show(const std::string& text, MessageIcon icon = MessageIcon::None);

  Platform& m_platform;
  form::Session& m_session;
};

}  // namespace zelk::gui
