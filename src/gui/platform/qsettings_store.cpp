/*
 * Keeps text settings in QSettings, opened afresh for each call. read() and write() both go
 * through openSettings(), which picks the storage and leaves the section's group open, so the same
 * three names reach the same entry.
 */
#include "gui/platform/qsettings_store.h"

#include <QSettings>
#include <memory>

namespace zelk::gui {

namespace {

std::unique_ptr<QSettings> openSettings(const QString& iniFile, const std::string& application,
                                        const std::string& section) {
  std::unique_ptr<QSettings> settings;
  if (iniFile.isEmpty()) {
    settings =
        std::make_unique<QSettings>(QStringLiteral("ZELK"), QString::fromStdString(application));
  } else {
    settings = std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
    // Groups nest in the order they are begun: application "App", section "Window" and key "Left"
    // are filed as App/Window/Left, so one file can hold several applications.
    settings->beginGroup(QString::fromStdString(application));
  }
  settings->beginGroup(QString::fromStdString(section));
  return settings;
}

}  // namespace

std::string QSettingsStore::read(const std::string& application, const std::string& section,
                                 const std::string& key) const {
  const auto settings = openSettings(m_iniFile, application, section);
  // A key that is absent gives an invalid QVariant, whose text is "".
  return settings->value(QString::fromStdString(key)).toString().toStdString();
}

void QSettingsStore::write(const std::string& application, const std::string& section,
                           const std::string& key, const std::string& value) {
  const auto settings = openSettings(m_iniFile, application, section);
  // The QSettings object is destroyed on return, which writes the change out.
  settings->setValue(QString::fromStdString(key), QString::fromStdString(value));
}

}  // namespace zelk::gui
