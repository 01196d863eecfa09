#pragma once

#include <QString>

#include "gui/platform/settings_store.h"

namespace zelk::gui {

// The settings store of the desktop: QSettings with the organisation "ZELK" and the
// application name given to read() and write(), the section as the group. Given a file,
// the settings are kept in that INI file instead (the application as the outer group).
class QSettingsStore : public SettingsStore {
 public:
  QSettingsStore() = default;
  explicit QSettingsStore(QString iniFile) : m_iniFile(std::move(iniFile)) {}

  std::string read(const std::string& application, const std::string& section,
                   const std::string& key) const override;
  void write(const std::string& application, const std::string& section, const std::string& key,
             const std::string& value) override;

 private:
  QString m_iniFile;
};

}  // namespace zelk::gui
