#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "gui/platform/platform.h"

namespace zelk::gui {

// A platform for tests: answers come from queues filled beforehand, and every message,
// dialog, beep and started program is recorded. With its queue empty a message box is
// answered with its first button (OK or Yes), an input box and a file dialog are
// cancelled, and a program starts. A save dialog's answer is completed as the desktop's
// dialog completes it: with the extension of the filter entry chosen (fileFilterAnswers, or
// else the entry the dialog opened with).
class ScriptedPlatform : public Platform {
 public:
  struct InputBoxCall {
    std::string prompt;
    std::string title;
    std::string defaultText;
  };
  enum class DialogKind { Open, Save };
  struct FileDialogCall {
    DialogKind kind;
    FileDialogRequest request;
    int chosenFilter = 0;
  };
  struct StartedProgram {
    std::string path;
    std::vector<std::string> arguments;
  };

  MessageAnswer showMessage(const MessageBoxRequest& box) override;
  std::string inputBox(const std::string& prompt, const std::string& title,
                       const std::string& defaultText) override;
  std::string openFileName(const FileDialogRequest& request) override;
  std::string saveFileName(const FileDialogRequest& request) override;
  std::vector<std::string> printerNames() override { return printers; }
  reports::Paper defaultPaper() override { return paper; }
  SettingsStore& settings() override { return store; }
  std::optional<std::string> startProgram(const std::string& path,
                                          const std::vector<std::string>& arguments) override;
  void beep() override { ++beeps; }
  void setBusyPointer() override;
  void restorePointer() override;

  // The message texts shown so far, in order.
  std::vector<std::string> messageTexts() const;

  // Answers, taken from the front.
  std::deque<MessageAnswer> messageAnswers;
  std::deque<std::string> inputAnswers;
  std::deque<std::string> fileAnswers;                   // open and save dialogs alike
  std::deque<int> fileFilterAnswers;                     // the filter entry chosen in each
  std::deque<std::optional<std::string>> startFailures;  // nullopt: the program starts
  std::vector<std::string> printers;
  reports::Paper paper = reports::Paper::Letter;
  MemorySettingsStore store;

  // What the program showed and did.
  std::vector<MessageBoxRequest> messages;
  std::vector<InputBoxCall> inputBoxes;
  std::vector<FileDialogCall> fileDialogs;
  std::vector<StartedProgram> startedPrograms;
  int beeps = 0;
  int busyPointerDepth = 0;  // 0 when the normal pointer shows
  int busyPointerUses = 0;   // how often the busy pointer was set
};

}  // namespace zelk::gui
