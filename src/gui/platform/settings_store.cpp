/*
 * Files each text in a map under application, section and key together, so equal keys in two
 * sections stay apart. A second write replaces the first, and a missing entry reads as "".
 */
#include "gui/platform/settings_store.h"

namespace zelk::gui {

std::string MemorySettingsStore::read(const std::string& application, const std::string& section,
                                      const std::string& key) const {
  const auto found = m_values.find({application, section, key});
  return found == m_values.end() ? std::string() : found->second;
}

void MemorySettingsStore::write(const std::string& application, const std::string& section,
                                const std::string& key, const std::string& value) {
  m_values[{application, section, key}] = value;
}

}  // namespace zelk::gui
