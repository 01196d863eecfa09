/*
 * Looks up the extension of a filter entry and appends it to a chosen name that has none. Cutting
 * the filter at its bars gives descriptions and patterns in turn.
 */
#include "gui/platform/file_filter.h"

#include <vector>

#include "text/fields.h"

namespace zelk::gui {

namespace {

// The parts are views into the text, which must outlive them. Empty parts are kept, so there is at
// least one and front() is valid.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::string filterExtension(std::string_view filter, int entry) {
  const std::vector<std::string_view> parts = split(filter, '|');
  // Entry 1 has its pattern at index 3. A negative entry wraps here but is rejected before the
  // index is used.
  const std::size_t patternAt = 2 * static_cast<std::size_t>(entry) + 1;
  if (entry < 0 || patternAt >= parts.size()) return {};
  const std::string pattern = text::trimmed(split(parts[patternAt], ';').front());
  if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return {};
  const std::string extension = pattern.substr(1);
  if (extension.find_first_of("*?") != std::string::npos) return {};
  return extension;
}

std::string withFilterExtension(const std::string& path, std::string_view filter, int entry) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::string_view name = std::string_view(path).substr(nameStart);
  // A leading point makes a hidden name, not an extension.
  const bool hasExtension = name.size() > 1 && name.find('.', 1) != std::string_view::npos;
  // A path ending in a slash has no name to extend.
  if (name.empty() || hasExtension) return path;
  return path + filterExtension(filter, entry);
}

}  // namespace zelk::gui
