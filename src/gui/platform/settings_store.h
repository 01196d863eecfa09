#pragma once

#include <map>
#include <string>
#include <tuple>

namespace zelk::gui {

// The per-user settings: texts filed by application, section and key. A window that needs
// a setting receives the store; nothing reads settings from a global.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // Reads a setting; "" when it has never been written.
  virtual std::string read(const std::string& application, const std::string& section,
                           const std::string& key) const = 0;
  virtual void write(const std::string& application, const std::string& section,
                     const std::string& key, const std::string& value) = 0;
};

// Settings held in memory only, for tests and for a program run that must not touch the
// user's settings.
class MemorySettingsStore : public SettingsStore {
 public:
  std::string read(const std::string& application, const std::string& section,
                   const std::string& key) const override;
  void write(const std::string& application, const std::string& section, const std::string& key,
             const std::string& value) override;

 private:
  std::map<std::tuple<std::string, std::string, std::string>, std::string> m_values;
};

}  // namespace zelk::gui
