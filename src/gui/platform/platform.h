#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/platform/settings_store.h"
#include "reports/report_surface.h"

namespace zelk::gui {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Warning, Question, Information };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// The title of a message box or input box for which no other is named.
inline constexpr const char* kDefaultTitle = "ZELK";

struct MessageBoxRequest {
  std::string text;
  std::string title = kDefaultTitle;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
};

struct FileDialogRequest {
  // Descriptions and patterns separated by vertical bars:
  // "ZELK Files(*.zlk)|*.zlk|All Files (*.*)|*.*".
  std::string filter;
  int initialFilter = 0;  // the entry chosen when the dialog opens, 0 for the first
  bool hideReadOnly = false;
  bool confirmOverwrite = false;  // save dialogs: ask before a chosen file is replaced
  std::string title;
};

// Everything the windows need from the desktop besides drawing: message boxes, the input
// box, file dialogs, the printers, the settings, starting another program, the beep and
// the busy pointer. The program uses QtPlatform; tests script the answers with
// ScriptedPlatform and read back what was shown.
class Platform {
 public:
  virtual ~Platform() = default;

  // Shows a message box and waits for the answer.
  virtual MessageAnswer showMessage(const MessageBoxRequest& box) = 0;
  // Asks for a text; "" when the user cancels.
  virtual std::string inputBox(const std::string& prompt, const std::string& title,
                               const std::string& defaultText) = 0;
  // Asks for a file to open or to save to; the path as chosen, "" on cancel. A name typed
  // into a save dialog without an extension gets the extension of the filter entry chosen
  // (see withFilterExtension).
  virtual std::string openFileName(const FileDialogRequest& request) = 0;
  virtual std::string saveFileName(const FileDialogRequest& request) = 0;
  // The device names of the printers installed on the system.
  virtual std::vector<std::string> printerNames() = 0;
  // The desktop's paper: the default printer's, else the one the user's locale names.
  virtual reports::Paper defaultPaper() = 0;
  virtual SettingsStore& settings() = 0;
  // Starts a program in a normal window without waiting for it; the description of the
  // failure when it cannot be started.
  virtual std::optional<std::string> startProgram(const std::string& path,
                                                  const std::vector<std::string>& arguments) = 0;
  virtual void beep() = 0;
  // The busy pointer while a command computes; restorePointer() undoes one
  // setBusyPointer().
  virtual void setBusyPointer() = 0;
  virtual void restorePointer() = 0;
};

// Shows the busy pointer for the life of the object.
class BusyPointer {
 public:
  explicit BusyPointer(Platform& platform) : m_platform(platform) { m_platform.setBusyPointer(); }
  ~BusyPointer() { m_platform.restorePointer(); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  Platform& m_platform;
};

}  // namespace zelk::gui
