/*
 * Serves bytes from memory or from an open regular file through the same read and rewind calls,
 * each source keeping its own position. A file is vetted once, in the constructor, and its
 * descriptor then stays open until the destructor.
 */
#include "files/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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

std::size_t BytesInMemory::read(char* buffer, std::size_t size) {
  // m_pos never passes the end, so the subtraction cannot wrap; at the end count is 0.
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
    // Saved at once, because the close below may change errno.
    error = errno;
  } else if (!S_ISREG(status.st_mode)) {
    error = EACCES;  // a folder, a pipe or a device: "Path/File access error"
  }
  // The destructor does not run for a constructor that throws, so the descriptor is closed here.
  if (error != 0) {
    ::close(m_fd);
    throw readError(error);
  }
  m_size = static_cast<std::uintmax_t>(status.st_size);
}

FileBytes::~FileBytes() { ::close(m_fd); }

std::size_t FileBytes::read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(m_fd, buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    // A read interrupted by a signal before it got any bytes is tried again.
    if (errno != EINTR) throw readError(errno);
  }
}

void FileBytes::rewind() {
  if (::lseek(m_fd, 0, SEEK_SET) != 0) throw readError(errno);
}

}  // namespace zelk::files
