#include "files/atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <vector>

namespace zelk::files {
namespace {

constexpr int kNameAttempts = 100;
// As many links as the system itself follows before it gives up (ELOOP).
constexpr int kMaxLinks = 40;
constexpr std::string_view kTemporaryPrefix = ".zelk-save-";
constexpr std::string_view kTemporarySuffix = ".tmp";

std::atomic<bool> unnamedTemporariesAllowed{true};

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

// The names of this process's named temporary files, for the handler of a terminating
// signal to remove: fixed slots of plain characters, which a signal handler may read. A
// name that finds no free slot (or is too long for one) is left to the sweep.
class NamedTemporaries {
 public:
  // Returns the slot taken, or -1.
  int add(const std::string& name) {
    installHandlers();
    if (name.size() >= kNameBytes) return -1;
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
      bool expected = false;
      if (!m_isTaken[slot].compare_exchange_strong(expected, true)) continue;
      std::memcpy(m_names[slot].data(), name.c_str(), name.size() + 1);
      m_isFilled[slot].store(true);
      return static_cast<int>(slot);
    }
    return -1;
  }

  void remove(int slot) {
    if (slot < 0) return;
    m_isFilled[static_cast<std::size_t>(slot)].store(false);
    m_isTaken[static_cast<std::size_t>(slot)].store(false);
  }

  static NamedTemporaries& instance() {
    static NamedTemporaries temporaries;
    return temporaries;
  }

 private:
  static constexpr std::size_t kSlots = 32;
  static constexpr std::size_t kNameBytes = PATH_MAX;

  // Removes the files, then lets the signal end the process as it would have (the handler
  // was reset on entry, and the signal raised again is delivered when the handler returns).
  static void onTerminatingSignal(int signal) {
    NamedTemporaries& temporaries = instance();
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
      if (temporaries.m_isFilled[slot].load()) ::unlink(temporaries.m_names[slot].data());
    }
    ::raise(signal);
  }

  // Only a signal that would end the process unhandled gets the handler: a program's own
  // handler (Python's for Ctrl+C) goes on, and the process with it.
  static void installHandlers() {
    static std::once_flag installed;
    std::call_once(installed, [] {
      for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
          continue;
        }
        struct sigaction handler {};
        handler.sa_handler = onTerminatingSignal;
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &handler, nullptr);
      }
    });
  }

  std::array<std::array<char, kNameBytes>, kSlots> m_names{};
  std::array<std::atomic<bool>, kSlots> m_isTaken{};
  std::array<std::atomic<bool>, kSlots> m_isFilled{};
};

// Removes the named temporary files of processes that have ended without removing them
// (killed between naming the file and renaming it): files of this user, named as this
// program names them, whose process no longer exists.
void sweepLeftovers(const std::string& folder) {
  DIR* entries = ::opendir(folder.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) continue;
    const std::string_view rest = name.substr(kTemporaryPrefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (error != std::errc() || end == rest.data() || *end != '-' || pid <= 0) continue;
    if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat status {};
    const std::string path = folder + "/" + std::string(name);
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_uid == ::geteuid()) {
      ::unlink(path.c_str());
    }
  }
  ::closedir(entries);
}

std::string temporaryName(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  return folder + "/" + std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
         std::to_string(counter++) + std::string(kTemporarySuffix);
}

// An unnamed file in `folder`, or -1 with errno set; errno EOPNOTSUPP when the file system
// (or the system) has no unnamed files.
int openUnnamedTemporary(const std::string& folder) {
#if defined(__linux__) && defined(O_TMPFILE)
  if (unnamedTemporariesAllowed.load()) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  }
#else
  static_cast<void>(folder);
#endif
  errno = EOPNOTSUPP;
  return -1;
}

// Gives an unnamed file a name in `folder` (a name no other file has); returns it, or
// empty with errno set.
std::string nameUnnamedTemporary(int fd, const std::string& folder) {
#if defined(__linux__)
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = temporaryName(folder);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)) {
      return name;
    }
    if (errno != EEXIST) return {};
  }
#else
  static_cast<void>(fd);
  static_cast<void>(folder);
#endif
  errno = EEXIST;
  return {};
}

// A named file in `folder`; returns it, or empty with errno set.
std::string openNamedTemporary(const std::string& folder, int& fd) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = temporaryName(folder);
    fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return name;
    if (errno != EEXIST) return {};
  }
  errno = EEXIST;
  return {};
}

// Gives the new file the owner, group and mode of the file it replaces; false when the user
// may not (a file of another owner, a group the user is not in).
bool takeOwnerAndMode(int fd, const struct stat& old) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return false;
  if ((status.st_uid != old.st_uid || status.st_gid != old.st_gid) &&
      ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    return false;
  }
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// A size beyond the process's file-size limit fails as that limit makes a write fail.
void requireWithinFileSizeLimit(std::size_t size) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      size > limit.rlim_cur) {
    throw text::fileErrorOf(EFBIG);
  }
}

void writeAllAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t count = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (count < 0) {
      if (errno == EINTR) continue;
      throw text::fileErrorOf(errno);
    }
    if (count == 0) throw text::diskFull();
    bytes.remove_prefix(static_cast<std::size_t>(count));
    offset += count;
  }
}

}  // namespace

namespace detail {
void setUnnamedTemporariesAllowed(bool allowed) { unnamedTemporariesAllowed.store(allowed); }
}  // namespace detail

void reportFileSizeLimitAsFailure() { ::signal(SIGXFSZ, SIG_IGN); }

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

  struct stat old {};
  const bool exists = ::stat(m_target.c_str(), &old) == 0;
  if (exists) {
    // The rename needs only the folder's permission; the file's own is the user's say.
    if (::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0) {
      throw text::fileErrorOf(errno);
    }
    if (old.st_nlink > 1) {
      m_isInPlace = true;
      return;
    }
  }

  m_fd = openUnnamedTemporary(folder);
  if (m_fd < 0 && errno == EOPNOTSUPP) {
    sweepLeftovers(folder);
    m_temporary = openNamedTemporary(folder, m_fd);
    if (m_fd >= 0) m_registered = NamedTemporaries::instance().add(m_temporary);
  }
  if (m_fd < 0) {
    const int error = errno;
    if (exists && (error == EACCES || error == EPERM)) {
      m_isInPlace = true;
      return;
    }
    throw text::fileErrorOf(error);
  }
  if (exists && !takeOwnerAndMode(m_fd, old)) {
    discardTemporary();
    m_isInPlace = true;
  }
}

AtomicFile::~AtomicFile() {
  if (!m_isCommitted) discardTemporary();
  if (m_fd >= 0) ::close(m_fd);
}

void AtomicFile::discardTemporary() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
  NamedTemporaries::instance().remove(m_registered);
  m_registered = -1;
  m_temporary.clear();
}

void AtomicFile::fail(const text::RunTimeError& error) {
  m_failure = error;
  throw error;
}

void AtomicFile::append(std::string_view bytes) {
  if (m_failure) throw *m_failure;
  try {
    if (m_isInPlace) {
      m_inPlaceBytes.append(bytes);
    } else {
      writeAll(m_fd, bytes);
    }
  } catch (const text::RunTimeError& error) {
    fail(error);
  }
}

void AtomicFile::commit() {
  if (m_failure) throw *m_failure;
  if (m_isCommitted) return;
  try {
    if (m_isInPlace) {
      writeOverTarget();
    } else {
      replaceTarget();
    }
  } catch (const text::RunTimeError& error) {
    fail(error);
  }
  m_isCommitted = true;
}

void AtomicFile::replaceTarget() {
  const std::string folder = folderOf(m_target);
  if (::fsync(m_fd) != 0) throw text::fileErrorOf(errno);
  if (m_temporary.empty()) {
    // A process killed between the link and the rename leaves this name: the sweep finds it.
    sweepLeftovers(folder);
    m_temporary = nameUnnamedTemporary(m_fd, folder);
    if (m_temporary.empty()) throw text::fileErrorOf(errno);
    m_registered = NamedTemporaries::instance().add(m_temporary);
  }
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0) throw text::fileErrorOf(errno);
  if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) throw text::fileErrorOf(errno);
  NamedTemporaries::instance().remove(m_registered);
  m_registered = -1;
  m_temporary.clear();
  flushFolder(folder);
}

// The one path that is not atomic: the target cannot be replaced by another file without
// losing what belongs to it (its owner, its other names) or the folder takes no new file.
// The whole file was built before its first byte is written; the disk space it needs beyond
// the old file's is taken and the file-size limit checked first, so that only a failure of
// the device itself can leave the file half written.
void AtomicFile::writeOverTarget() {
  requireWithinFileSizeLimit(m_inPlaceBytes.size());
  const int fd = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) throw text::fileErrorOf(errno);
  try {
    struct stat status {};
    if (::fstat(fd, &status) != 0) throw text::fileErrorOf(errno);
#if defined(__linux__)
    const auto oldSize = static_cast<std::size_t>(status.st_size);
    if (m_inPlaceBytes.size() > oldSize &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(oldSize),
                    static_cast<off_t>(m_inPlaceBytes.size() - oldSize)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
      throw text::fileErrorOf(errno);
    }
#endif
    writeAllAt(fd, m_inPlaceBytes, 0);
    if (::ftruncate(fd, static_cast<off_t>(m_inPlaceBytes.size())) != 0 || ::fsync(fd) != 0) {
      throw text::fileErrorOf(errno);
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0) throw text::fileErrorOf(errno);
}

void writeFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFile file(path);
  file.append(bytes);
  file.commit();
}

}  // namespace zelk::files
