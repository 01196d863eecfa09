#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/run_time_error.h"

namespace zelk::files {

// Every file the program writes (projects, CSV, PDF, PNG, SVG, HY-8 files) appears whole or
// not at all: the bytes go to a temporary file beside the target, every write is checked,
// and only when all of them are down and flushed is the temporary file renamed over the
// target. A path that is a symbolic link writes the file the link points to, through a
// chain of links; a link to nothing creates the file it names.
//
// The failures, as text::RunTimeError: "Bad file name or number" for an empty path or one
// holding a NUL byte; "Permission denied" for a target that exists and is not a regular
// file (a folder, a named pipe, a device), which is never replaced; otherwise what
// text::fileErrorOf gives ("Path not found", "Permission denied", "Disk full" also for a
// file-size limit, "Path/File access error").

// A file written in pieces: the constructor opens the temporary file, append() adds bytes,
// commit() puts the file in place. Without a commit (a failure, an exception on the way)
// the destructor removes the temporary file and the target is left as it was. After a
// failed append every further append and the commit fail the same way.
class AtomicFile {
 public:
  explicit AtomicFile(const std::string& path);
  ~AtomicFile();

  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void append(std::string_view bytes);
  // Flushes and closes the temporary file and renames it over the target.
  void commit();

  // The file written: the path given, or the end of its chain of links.
  const std::string& target() const { return m_target; }

 private:
  [[noreturn]] void fail(const text::RunTimeError& error);

  std::string m_target;
  std::string m_temporary;
  int m_fd = -1;
  bool m_isCommitted = false;
  std::optional<text::RunTimeError> m_failure;
};

// Writes bytes to a file whole or not at all, as AtomicFile does.
void writeFileAtomically(const std::string& path, std::string_view bytes);

// Writes every byte to an open file descriptor: a short count (a full disk, a file-size
// limit) is followed by another write, which then reports why. Throws text::RunTimeError as
// text::fileErrorOf gives it.
void writeAll(int fd, std::string_view bytes);

// Refuses a path that no file can have: empty, or holding a NUL byte (the system would cut
// the path there and use another file). Throws text::RunTimeError "Bad file name or number".
void requireFilePath(std::string_view path);

}  // namespace zelk::files
