/*
 * Hands out bytes a piece at a time, from memory or from a file descriptor, and can go back to the
 * first one for another pass. A FileBytes owns its descriptor until it is destroyed, and
 * standardInput gives it either a duplicate of a regular file's descriptor or a temporary copy, so
 * seeking back works for both. Failures to open, read or seek go through readError, while a copy
 * that cannot be written is reported as a write failure.
 */
#include "files/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/atomic_write.h"
#include "text/run_time_error.h"

namespace zelk::files {
namespace {

text::RunTimeError readError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return text::fileNotFound();
    default:
      return text::pathFileAccessError();
  }
}

}  // namespace

// m_pos never passes the size, so the subtraction cannot wrap; at the end the count is 0.
std::size_t BytesInMemory::read(char* buffer, std::size_t size) {
  const std::size_t count = std::min(size, m_bytes.size() - m_pos);
  std::memcpy(buffer, m_bytes.data() + m_pos, count);
  m_pos += count;
  return count;
}

FileBytes::FileBytes(const std::string& path) {
  requireFilePath(path);
  // Opening without blocking lets a named pipe be refused instead of waited on.
  m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (m_fd < 0) throw readError(errno);
  struct stat status {};
  int error = 0;
  if (::fstat(m_fd, &status) != 0) {
    error = errno;
  } else if (!S_ISREG(status.st_mode)) {
    error = EACCES;  // a folder, a pipe or a device: "Path/File access error"
  }
  // The destructor does not run when a constructor throws, so the descriptor is closed here. The
  // error was saved before, as close may change errno.
  if (error != 0) {
    ::close(m_fd);
    throw readError(error);
  }
  m_size = static_cast<std::uintmax_t>(status.st_size);
}

FileBytes::~FileBytes() { ::close(m_fd); }

// A read that a signal interrupts is tried again. A short count is returned as it is, so callers
// read on until 0.
std::size_t FileBytes::read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(m_fd, buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) throw readError(errno);
  }
}

void FileBytes::rewind() {
  const auto start = static_cast<off_t>(m_start);
  if (::lseek(m_fd, start, SEEK_SET) != start) throw readError(errno);
}

FileBytes::FileBytes(int fd, std::uintmax_t start, std::uintmax_t size)
    : m_fd(fd), m_start(start), m_size(size) {}

namespace {

// A file that has no name, for bytes only this process reads; -1 with errno set.
int unnamedFile() {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || *folder == '\0') folder = "/tmp";
#if defined(__linux__) && defined(O_TMPFILE)
  const int fd = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // Only the errors that tell of no support for unnamed files lead to the named way below; any
  // other is returned with its errno.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
#endif
  std::string name = std::string(folder) + "/.zelk-input-XXXXXX";
  const int named = ::mkstemp(name.data());
  // With its name removed at once, the file lasts only as long as its descriptor.
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

}  // namespace

std::unique_ptr<FileBytes> FileBytes::standardInput() {
  struct stat status {};
  if (::fstat(STDIN_FILENO, &status) != 0) throw readError(errno);
  if (S_ISREG(status.st_mode)) {
    const off_t start = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
    // The duplicate lets the destructor close it without closing standard input. The two share one
    // file position, so reading here moves standard input too.
    const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (start < 0 || fd < 0) throw readError(errno);
    // With 100 bytes and standard input at 30, the size is 70; a position past the end gives 0.
    return std::unique_ptr<FileBytes>(new FileBytes(
        fd, static_cast<std::uintmax_t>(start),
        static_cast<std::uintmax_t>(status.st_size - std::min(status.st_size, start))));
  }
  const int copy = unnamedFile();
  if (copy < 0) throw text::fileErrorOf(errno);
  // The object owns the copy from here on, so an exception in the loop closes it.
  std::unique_ptr<FileBytes> bytes(new FileBytes(copy, 0, 0));
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      throw readError(errno);
    }
    if (count == 0) break;
    writeAll(copy, {buffer.data(), static_cast<std::size_t>(count)});
    bytes->m_size += static_cast<std::uintmax_t>(count);
  }
  bytes->rewind();
  return bytes;
}

}  // namespace zelk::files
