#pragma once

#include <QStringList>
#include <memory>
#include <string_view>

#include "gui/platform/platform.h"

namespace zelk::gui {

// The desktop: QMessageBox, QInputDialog, QFileDialog, QPrinterInfo, QSettings,
// QProcess::startDetached, QApplication::beep and the override cursor. Dialogs are shown
// over the active window.
class QtPlatform : public Platform {
 public:
  // Keeps the settings in QSettings under the organisation "ZELK".
  QtPlatform();
  explicit QtPlatform(std::unique_ptr<SettingsStore> settings);
  ~QtPlatform() override;

  MessageAnswer showMessage(const MessageBoxRequest& box) override;
  std::string inputBox(const std::string& prompt, const std::string& title,
                       const std::string& defaultText) override;
  std::string openFileName(const FileDialogRequest& request) override;
  std::string saveFileName(const FileDialogRequest& request) override;
  std::vector<std::string> printerNames() override;
  reports::Paper defaultPaper() override;
  SettingsStore& settings() override { return *m_settings; }
  std::optional<std::string> startProgram(const std::string& path,
                                          const std::vector<std::string>& arguments) override;
  void beep() override;
  void setBusyPointer() override;
  void restorePointer() override;

 private:
  std::string fileName(const FileDialogRequest& request, bool save);

  std::unique_ptr<SettingsStore> m_settings;
};

// Turns a filter list "Desc|*.ext|Desc2|*.*" into Qt name filters ("Desc (*.ext)",
// "Desc2 (*)"): a pattern already written in the description is not repeated, patterns
// separated by ";" become a blank-separated list, and "*.*" matches every file, also one
// without a point in its name.
QStringList qtNameFilters(std::string_view classicFilter);

}  // namespace zelk::gui
