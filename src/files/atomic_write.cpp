#include "files/atomic_write.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace zelk::files {
namespace {

constexpr int kNameAttempts = 100;
// As many links as the system itself follows before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string linkText(const std::string& link) {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t count = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (count < 0) throw text::fileErrorOf(errno);
    if (static_cast<std::size_t>(count) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(count));
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The file that writing to `path` must change: a symbolic link is followed to what it
// points to, link after link (a relative link from the link's own folder), so that the link
// stays and its file gets the new bytes. A name that does not exist yet is the file to
// create. Anything that exists and is not a regular file is refused: renaming over it would
// put a new file in place of a folder, a named pipe or a device node.
std::string fileToWrite(const std::string& path) {
  std::string current = path;
  for (int link = 0; link <= kMaxLinks; ++link) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0) {
      if (errno == ENOENT) return current;
      throw text::fileErrorOf(errno);
    }
    if (S_ISREG(status.st_mode)) return current;
    if (!S_ISLNK(status.st_mode)) throw text::permissionDenied();
    const std::string target = linkText(current);
    current = target.front() == '/' ? target : folderOf(current) + "/" + target;
  }
  throw text::fileErrorOf(ELOOP);
}

// Makes the rename itself durable; the new file is in place already, so a failure here
// is not reported.
void flushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  static_cast<void>(::fsync(fd));
  ::close(fd);
}

}  // namespace

void requireFilePath(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) {
    throw text::badFileNameOrNumber();
  }
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      throw text::fileErrorOf(errno);
    }
    if (count == 0) throw text::diskFull();
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

AtomicFile::AtomicFile(const std::string& path) {
  requireFilePath(path);
  m_target = fileToWrite(path);
  const std::string folder = folderOf(m_target);
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    m_temporary = folder + "/.zelk-save-" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter++) + ".tmp";
    m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd >= 0) break;
    if (errno != EEXIST) throw text::fileErrorOf(errno);
  }
  if (m_fd < 0) throw text::pathFileAccessError();

  // The new file keeps the permissions of the file it replaces; failing to copy them is no
  // reason to refuse the write.
  struct stat status {};
  if (::stat(m_target.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    static_cast<void>(::fchmod(m_fd, status.st_mode & 07777));
  }
}

AtomicFile::~AtomicFile() {
  if (m_fd >= 0) ::close(m_fd);
  if (!m_isCommitted && !m_temporary.empty()) ::unlink(m_temporary.c_str());
}

void AtomicFile::fail(const text::RunTimeError& error) {
  m_failure = error;
  throw error;
}

void AtomicFile::append(std::string_view bytes) {
  if (m_failure) throw *m_failure;
  try {
    writeAll(m_fd, bytes);
  } catch (const text::RunTimeError& error) {
    fail(error);
  }
}

void AtomicFile::commit() {
  if (m_failure) throw *m_failure;
  if (m_isCommitted) return;
  if (::fsync(m_fd) != 0) fail(text::fileErrorOf(errno));
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0) fail(text::fileErrorOf(errno));
  if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) fail(text::fileErrorOf(errno));
  m_isCommitted = true;
  flushFolder(folderOf(m_target));
}

void writeFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFile file(path);
  file.append(bytes);
  file.commit();
}

}  // namespace zelk::files
