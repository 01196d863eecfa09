#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "files/project_file.h"
#include "text/run_time_error.h"

namespace zelk::files {
namespace {

constexpr int kNameAttempts = 100;

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A new file beside the target that takes the whole text; it is removed again unless it
// has replaced the target.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& folder) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      m_path = folder + "/.zelk-save-" + std::to_string(::getpid()) + "-" +
               std::to_string(counter++) + ".tmp";
      m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (m_fd >= 0) return;
      if (errno != EEXIST) throw text::fileErrorOf(errno);
    }
    throw text::pathFileAccessError();
  }

  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  ~TemporaryFile() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_hasReplacedTarget) ::unlink(m_path.c_str());
  }

  // Gives the new file the permissions of the file it replaces.
  void keepModeOf(const std::string& target) {
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      // Failing to copy the mode is no reason to refuse the save.
      static_cast<void>(::fchmod(m_fd, status.st_mode & 07777));
    }
  }

  // A short count from write() means the disk or the file-size limit is reached; the next
  // call then reports why, so the loop only ends when every byte is down or on an error.
  void write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t count = ::write(m_fd, bytes.data(), bytes.size());
      if (count < 0) {
        if (errno == EINTR) continue;
        throw text::fileErrorOf(errno);
      }
      if (count == 0) throw text::diskFull();
      bytes.remove_prefix(static_cast<std::size_t>(count));
    }
  }

  void flushAndClose() {
    if (::fsync(m_fd) != 0) throw text::fileErrorOf(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) throw text::fileErrorOf(errno);
  }

  void replace(const std::string& target) {
    if (::rename(m_path.c_str(), target.c_str()) != 0) throw text::fileErrorOf(errno);
    m_hasReplacedTarget = true;
  }

 private:
  std::string m_path;
  int m_fd = -1;
  bool m_hasReplacedTarget = false;
};

// Makes the rename itself durable; the new file is in place already, so a failure here
// is not reported.
void flushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  static_cast<void>(::fsync(fd));
  ::close(fd);
}

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes) {
  if (path.empty()) throw text::badFileNameOrNumber();
  const std::string folder = folderOf(path);
  TemporaryFile temporary(folder);
  temporary.keepModeOf(path);
  temporary.write(bytes);
  temporary.flushAndClose();
  temporary.replace(path);
  flushFolder(folder);
}

}  // namespace zelk::files
