/*
 * Takes modification time and size from a single stat call; whatever makes that call fail, not
 * just a missing file, gives no stamp.
 */
#include "files/file_stamp.h"

#include <sys/stat.h>

namespace zelk::files {

std::optional<FileStamp> stampOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileStamp{static_cast<std::int64_t>(status.st_mtim.tv_sec),
                   static_cast<std::int64_t>(status.st_mtim.tv_nsec),
                   static_cast<std::int64_t>(status.st_size)};
}

}  // namespace zelk::files
