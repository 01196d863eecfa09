#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelk::files {

// What tells that a file was changed since it was last seen: its modification time (to the
// nanosecond) and its size.
struct FileStamp {
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  std::int64_t size = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` (through symbolic links), or nothing when there is none.
std::optional<FileStamp> stampOf(const std::string& path);

}  // namespace zelk::files
