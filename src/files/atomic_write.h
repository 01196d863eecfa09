#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/run_time_error.h"

namespace zelk::files {

// Every file the program writes (projects, CSV, PDF, PNG, SVG, HY-8 files) appears whole or
// not at all: the bytes go to a temporary file beside the target (unnamed where the file
// system allows, so that nothing is left behind by a process that is killed), every write is
// checked, and only when all of them are down and flushed is the temporary file put in place
// of the target. A path that is a symbolic link writes the file the link points to, through
// a chain of links; a link to nothing creates the file it names.
//
// A file that exists is replaced only as its user may write it: one the user may not write
// is refused as a shell refuses it, and the new file keeps the old one's owner, group and
// mode. Where that cannot be (a folder the user may not write in, a file of another owner
// that the temporary file cannot be given, a file with other hard links, which must all see
// the new bytes), the whole file is built in memory and then written over the old one.
//
// The failures, as text::RunTimeError: "Bad file name or number" for an empty path or one
// holding a NUL byte; "Permission denied" for a target that exists and is not a regular
// file (a folder, a named pipe, a device), which is never replaced, or that the user may not
// write; otherwise what text::fileErrorOf gives ("Path not found", "Permission denied",
// "Disk full" also for a file-size limit, "Path/File access error").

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
  void replaceTarget();
  void writeOverTarget();
  void discardTemporary();

  std::string m_target;
  std::string m_temporary;  // the temporary file's name, while it has one
  int m_registered = -1;    // its slot for the removal on a terminating signal
  int m_fd = -1;            // the temporary file
  // Written over the target at the commit instead of replacing it: the bytes built so far.
  bool m_isInPlace = false;
  std::string m_inPlaceBytes;
  bool m_isCommitted = false;
  std::optional<text::RunTimeError> m_failure;
};

// Writes bytes to a file whole or not at all, as AtomicFile does.
void writeFileAtomically(const std::string& path, std::string_view bytes);

// Writes every byte to an open file descriptor: a short count (a full disk, a file-size
// limit) is followed by another write, which then reports why. Throws text::RunTimeError as
// text::fileErrorOf gives it.
void writeAll(int fd, std::string_view bytes);

// Makes a file-size limit (ulimit -f) a failed write, reported "Disk full", instead of a
// signal that ends the process. Each program calls it once at its start.
void reportFileSizeLimitAsFailure();

// Refuses a path that no file can have: empty, or holding a NUL byte (the system would cut
// the path there and use another file). Throws text::RunTimeError "Bad file name or number".
void requireFilePath(std::string_view path);

namespace detail {
// Whether AtomicFile may use unnamed temporary files; tests turn it off to take the path of
// file systems that have none (named temporary files, removed on a terminating signal and
// swept when their process has died).
void setUnnamedTemporariesAllowed(bool allowed);
}  // namespace detail

}  // namespace zelk::files
