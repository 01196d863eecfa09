#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/atomic_write.h"
#include "files/project_file.h"
#include "text/run_time_error.h"

namespace zelk::files {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;
using text::RunTimeError;

const std::string kOldProject = "\"Old\",\"\",\"\"\r\n1,2,3,1\r\n";
constexpr uid_t kNobody = 65534;

// A fresh folder holding one existing project file. Others may pass through the folders
// above it, so that a test can write in it as another user.
class AtomicWriteTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::chmod(testing::TempDir().c_str(), 0711), 0);
    std::string pattern = testing::TempDir() + "zelk-save-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    m_target = m_folder + "/project.zlk";
    std::ofstream(m_target, std::ios::binary) << kOldProject;
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  // A missing file also reads as an empty string, so a check for empty content needs
  // folderEntries() to prove that the file exists.
  static std::string bytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  // Names starting with a dot are included; just the "." and ".." entries are left out by the
  // iterator.
  std::set<std::string> folderEntries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  std::string m_folder;
  std::string m_target;
};

TEST_F(AtomicWriteTest, ReplacesTheWholeFileAndLeavesNothingElse) {
  writeFileAtomically(m_target, "new");
  EXPECT_EQ(bytesOf(m_target), "new");
  writeFileAtomically(m_folder + "/second.zlk", "");
  EXPECT_EQ(bytesOf(m_folder + "/second.zlk"), "");
  EXPECT_EQ(folderEntries(), (std::set<std::string>{"project.zlk", "second.zlk"}));
}

TEST_F(AtomicWriteTest, KeepsThePermissionsOfTheFileItReplaces) {
  // chmod is not affected by the umask, so the mode is exactly 0640 before the save. The mask
  // 07777 below drops the file type bits and keeps the permissions together with the set-id and
  // sticky bits.
  ASSERT_EQ(::chmod(m_target.c_str(), 0640), 0);
  writeFileAtomically(m_target, "new");
  struct stat status {};
  ASSERT_EQ(::stat(m_target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

struct FailedWriteCase {
  std::string name;
  std::string path;  // below the test folder
  std::string message;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the struct.
void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.path; }

class FailedWriteTest : public AtomicWriteTest,
                        public testing::WithParamInterface<FailedWriteCase> {};

TEST_P(FailedWriteTest, LeavesTheFolderAsItWas) {
  const FailedWriteCase& c = GetParam();
  // The folder is created for every case, although just one case targets it, so that a single
  // expected listing fits them all.
  ASSERT_TRUE(std::filesystem::create_directory(m_folder + "/folder"));
  EXPECT_THAT([&] { writeFileAtomically(m_folder + c.path, "new"); },
              ThrowsMessage<RunTimeError>(StrEq(c.message)));
  EXPECT_EQ(bytesOf(m_target), kOldProject);
  EXPECT_EQ(folderEntries(), (std::set<std::string>{"folder", "project.zlk"}));
  EXPECT_TRUE(std::filesystem::is_empty(m_folder + "/folder"));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FailedWriteTest,
    testing::Values(FailedWriteCase{"ParentIsAFile", "/project.zlk/inner.zlk", "Path not found"},
                    FailedWriteCase{"MissingFolder", "/missing/project.zlk", "Path not found"},
                    FailedWriteCase{"TargetIsAFolder", "/folder", "Permission denied"},
                    FailedWriteCase{"NulByteInName", std::string("/project.zlk") + '\0' + ".zlk",
                                    "Bad file name or number"}),
    [](const testing::TestParamInfo<FailedWriteCase>& info) { return info.param.name; });

TEST(AtomicWrite, RefusesAnEmptyPath) {
  // An empty path needs no folder, so this test does without the fixture.
  EXPECT_THAT([] { writeFileAtomically("", "new"); },
              ThrowsMessage<RunTimeError>(StrEq("Bad file name or number")));
}

// The first link is the one written to. A target that starts with "/" is taken as lying below the
// test folder, whose name is not known until the test runs; other targets are stored in the link
// as they stand.
struct LinkCase {
  std::string name;
  std::vector<std::pair<std::string, std::string>> links;  // link name -> what it holds
  std::string written;                                     // the file that gets the bytes
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkTest : public AtomicWriteTest, public testing::WithParamInterface<LinkCase> {};

// Saving onto a link writes the file it points to; the links stay as they were.
TEST_P(LinkTest, WritesTheFileAtTheEndOfTheLinks) {
  const LinkCase& c = GetParam();
  ASSERT_TRUE(std::filesystem::create_directory(m_folder + "/sub"));
  // Adds the top-level entry of the written file: "sub/new.zlk" gives "sub", and a name without a
  // slash is kept whole because find returns npos. The set absorbs names that are already present.
  std::set<std::string> expected{"project.zlk", "sub", c.written.substr(0, c.written.find('/'))};
  for (const auto& [link, target] : c.links) {
    // Relative text is resolved from the folder that holds the link, so it works whatever the
    // current directory is.
    const std::string text = target.starts_with('/') ? m_folder + target : target;
    ASSERT_EQ(::symlink(text.c_str(), (m_folder + "/" + link).c_str()), 0) << link;
    expected.insert(link);
  }
  writeFileAtomically(m_folder + "/" + c.links.front().first, "new");

  EXPECT_EQ(bytesOf(m_folder + "/" + c.written), "new");
  for (const auto& [link, target] : c.links) {
    // is_symlink looks at the link itself, so it would be false if the save had replaced the link
    // with a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(m_folder + "/" + link)) << link;
  }
  EXPECT_EQ(folderEntries(), expected);
  // Unless the case writes into sub, that folder must still be empty; the listing above does not
  // look inside it.
  EXPECT_TRUE(c.written.starts_with("sub/") || std::filesystem::is_empty(m_folder + "/sub"));
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkTest,
    testing::Values(LinkCase{"Relative", {{"link.zlk", "project.zlk"}}, "project.zlk"},
                    LinkCase{"Absolute", {{"link.zlk", "/project.zlk"}}, "project.zlk"},
                    LinkCase{"Chain",
                             {{"first.zlk", "second.zlk"}, {"second.zlk", "project.zlk"}},
                             "project.zlk"},
                    LinkCase{"IntoAnotherFolder", {{"link.zlk", "sub/new.zlk"}}, "sub/new.zlk"},
                    LinkCase{"DanglingCreatesItsTarget", {{"link.zlk", "new.zlk"}}, "new.zlk"}),
    [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// A named pipe or a device node (here reached through a link, as /dev/null) is never
// replaced by a regular file, and nothing is written into it.
TEST_F(AtomicWriteTest, RefusesATargetThatIsNotARegularFile) {
  const std::string pipe = m_folder + "/pipe.zlk";
  const std::string device = m_folder + "/device.zlk";
  // Opening a named pipe for writing normally blocks until a reader appears, so an implementation
  // that simply opened the target would hang here.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/null", device.c_str()), 0);
  for (const std::string& path : {pipe, device}) {
    EXPECT_THAT([&] { writeFileAtomically(path, "new"); },
                ThrowsMessage<RunTimeError>(StrEq("Permission denied")))
        << path;
  }
  // Both entries must keep their kind, and the link its text, which shows that neither was
  // replaced.
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  EXPECT_EQ(std::filesystem::read_symlink(device), "/dev/null");
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_EQ(folderEntries(), (std::set<std::string>{"device.zlk", "pipe.zlk", "project.zlk"}));
}

TEST_F(AtomicWriteTest, AFileWrittenInPiecesAppearsOnlyOnCommit) {
  {
    AtomicFile file(m_target);
    file.append("first line\n");
    file.append("second line\n");
    // Appended data must not be visible under the target name before the commit.
    EXPECT_EQ(bytesOf(m_target), kOldProject);
    file.commit();
  }
  EXPECT_EQ(bytesOf(m_target), "first line\nsecond line\n");
  {
    // This object goes out of scope without a commit, so its destructor has to discard the data
    // and whatever it put in the folder.
    AtomicFile file(m_target);
    file.append("a line that is never committed");
  }
  EXPECT_EQ(bytesOf(m_target), "first line\nsecond line\n");
  EXPECT_EQ(folderEntries(), (std::set<std::string>{"project.zlk"}));
}

// Root ignores permission bits, so a full disk is imitated by a file-size limit. The limit
// is set in a child process, which reports the outcome through its exit status. A file
// written in pieces fails at the piece that crosses the limit and stays failed.
TEST_F(AtomicWriteTest, FileSizeLimitReportsDiskFullAndKeepsTheOldFile) {
  // These values become the exit status of the child, and the failure message below spells them
  // out by number, so the order must match it.
  enum Outcome { kDiskFull, kOtherFailure, kNoFailure, kNoLimit };
  const std::string bigProject(256 * 1024, 'x');
  const std::vector<std::function<void()>> writers = {
      [&] { writeFileAtomically(m_target, bigProject); },
      [&] {
        AtomicFile file(m_target);
        // The pieces are 100 bytes each, so the 41st takes the total from 4000 to 4100, past the
        // 4096 byte limit. The loop swallows the error on purpose: the commit that follows has to
        // fail as well.
        for (int line = 0; line < 1000; ++line) {
          try {
            file.append(std::string(99, 'x') + "\n");
          } catch (const RunTimeError&) {
            break;
          }
        }
        file.commit();
      }};
  for (std::size_t writer = 0; writer < writers.size(); ++writer) {
    // The size limit and the signal setting apply to the child alone, so the parent can go on
    // writing files and run the next writer.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write call returns an error that the code can report.
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{4096, 4096};
      // The child leaves through _exit on every path, so it does not run TearDown and delete the
      // folder the parent is about to inspect, nor flush output buffers copied by the fork.
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(kNoLimit);
      try {
        writers[writer]();
      } catch (const RunTimeError& error) {
        ::_exit(error.description() == "Disk full" ? kDiskFull : kOtherFailure);
      } catch (...) {
        ::_exit(kOtherFailure);
      }
      ::_exit(kNoFailure);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning just for a normal exit, so this is checked before it is read.
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kDiskFull)
        << "writer " << writer << ": 0 Disk full, 1 another failure, 2 no failure, 3 no limit";
    EXPECT_EQ(bytesOf(m_target), kOldProject);
    EXPECT_EQ(folderEntries(), (std::set<std::string>{"project.zlk"}));
  }
}

// Runs `body` in a child process as an ordinary user and returns its exit status (-1 when a
// signal ended it): as nobody when the tests run as root, who may write any file, otherwise
// as the user running them.
int asOrdinaryUser(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(99);
    }
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// What a write in the child came to, as its exit status.
enum WriteOutcome { kWritten = 0, kPermissionDenied = 1, kOtherFailure = 2 };

int outcomeOfWriting(const std::string& path, const std::string& bytes) {
  try {
    writeFileAtomically(path, bytes);
    return kWritten;
  } catch (const RunTimeError& error) {
    return error.description() == "Permission denied" ? kPermissionDenied : kOtherFailure;
  }
}

struct FileStatus {
  uid_t owner;
  gid_t group;
  mode_t mode;
  ino_t inode;
};

FileStatus statusOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return {status.st_uid, status.st_gid, status.st_mode & 07777, status.st_ino};
}

// Who owns the folder and the file, their modes, and what saving the file as an ordinary
// user must come to. "Other" is root when the tests run as root (the file is then not the
// ordinary user's); a case that needs another owner is passed over otherwise.
struct PermissionCase {
  std::string name;
  bool folderIsTheUsers;
  mode_t folderMode;
  bool fileIsTheUsers;
  mode_t fileMode;
  WriteOutcome outcome;
  bool isInPlace;  // the file keeps its inode (and owner)
};

class PermissionTest : public AtomicWriteTest,
                       public testing::WithParamInterface<PermissionCase> {};

// A file is replaced only as a shell would let the user write it: one the user may not write
// is refused and stays as it was; one the user may write but not replace (the folder is not
// the user's to change, the file is another's) is written over in place, keeping its owner.
TEST_P(PermissionTest, SavesOnlyAsTheUserMayWrite) {
  const PermissionCase& c = GetParam();
  const bool isRoot = ::geteuid() == 0;
  if (!isRoot && (!c.folderIsTheUsers || !c.fileIsTheUsers)) {
    GTEST_SKIP() << "needs a file of another user: run as root";
  }
  const uid_t user = isRoot ? kNobody : ::geteuid();
  const gid_t group = isRoot ? kNobody : ::getegid();
  ASSERT_EQ(::chown(m_target.c_str(), c.fileIsTheUsers ? user : 0, c.fileIsTheUsers ? group : 0),
            0);
  ASSERT_EQ(::chmod(m_target.c_str(), c.fileMode), 0);
  ASSERT_EQ(
      ::chown(m_folder.c_str(), c.folderIsTheUsers ? user : 0, c.folderIsTheUsers ? group : 0), 0);
  ASSERT_EQ(::chmod(m_folder.c_str(), c.folderMode), 0);
  const FileStatus before = statusOf(m_target);

  EXPECT_EQ(asOrdinaryUser([&] { return outcomeOfWriting(m_target, "new"); }), c.outcome);
  ASSERT_EQ(::chmod(m_folder.c_str(), 0700), 0);

  EXPECT_EQ(bytesOf(m_target), c.outcome == kWritten ? "new" : kOldProject);
  EXPECT_EQ(folderEntries(), (std::set<std::string>{"project.zlk"}));
  const FileStatus after = statusOf(m_target);
  EXPECT_EQ(after.owner, before.owner);
  EXPECT_EQ(after.group, before.group);
  EXPECT_EQ(after.mode, before.mode);
  if (c.isInPlace) {
    EXPECT_EQ(after.inode, before.inode);
  } else if (c.outcome == kWritten) {
    EXPECT_NE(after.inode, before.inode);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PermissionTest,
    testing::Values(
        PermissionCase{"ReadOnlyFile", true, 0700, true, 0444, kPermissionDenied, true},
        PermissionCase{"AnotherUsersFile", true, 0700, false, 0644, kPermissionDenied, true},
        PermissionCase{"WritableFileInAFolderThatIsNot", true, 0500, true, 0644, kWritten, true},
        PermissionCase{"WritableFileInAnotherUsersFolder", false, 0755, true, 0600, kWritten, true},
        PermissionCase{"AnotherUsersFileThatAllMayWrite", true, 0700, false, 0666, kWritten, true},
        PermissionCase{"TheUsersOwnFile", true, 0700, true, 0640, kWritten, false}),
    [](const testing::TestParamInfo<PermissionCase>& info) { return info.param.name; });

// Root saving a file of another user replaces it with a file of that user, group and mode.
TEST_F(AtomicWriteTest, AReplacedFileKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may save a file as another user's";
  ASSERT_EQ(::chown(m_target.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(m_target.c_str(), 0640), 0);
  const FileStatus before = statusOf(m_target);
  writeFileAtomically(m_target, "new");
  const FileStatus after = statusOf(m_target);
  EXPECT_EQ(bytesOf(m_target), "new");
  EXPECT_EQ(after.owner, kNobody);
  EXPECT_EQ(after.group, kNobody);
  EXPECT_EQ(after.mode, 0640u);
  EXPECT_NE(after.inode, before.inode);
}

// A file with several names is one file: every name sees the new bytes.
TEST_F(AtomicWriteTest, EveryHardLinkSeesTheNewContents) {
  const std::string other = m_folder + "/other-name.zlk";
  ASSERT_EQ(::link(m_target.c_str(), other.c_str()), 0);
  {
    AtomicFile file(m_target);
    file.append("new ");
    file.append("bytes");
    EXPECT_EQ(bytesOf(other), kOldProject);
    file.commit();
  }
  EXPECT_EQ(bytesOf(m_target), "new bytes");
  EXPECT_EQ(bytesOf(other), "new bytes");
  EXPECT_EQ(statusOf(other).inode, statusOf(m_target).inode);
  writeFileAtomically(other, "x");
  EXPECT_EQ(bytesOf(m_target), "x");
  EXPECT_EQ(folderEntries(), (std::set<std::string>{"other-name.zlk", "project.zlk"}));
}

// Written in place, a file beyond the file-size limit fails before its first byte.
TEST_F(AtomicWriteTest, AFileWrittenInPlaceIsLeftWholeByAFileSizeLimit) {
  const std::string other = m_folder + "/other-name.zlk";
  ASSERT_EQ(::link(m_target.c_str(), other.c_str()), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    reportFileSizeLimitAsFailure();
    const rlimit limit{4096, 4096};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
    try {
      writeFileAtomically(m_target, std::string(8192, 'x'));
    } catch (const RunTimeError& error) {
      ::_exit(error.description() == "Disk full" ? 0 : 1);
    }
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "0 Disk full, 1 another failure, 2 written, 3 no limit";
  EXPECT_EQ(bytesOf(other), kOldProject);
}

// How a child process that was writing a file ends before its commit.
struct InterruptionCase {
  std::string name;
  bool unnamedTemporaries;
  int signal;
  // A temporary file is left behind; the next save in the folder removes it.
  bool leavesALeftover;
};

class InterruptionTest : public AtomicWriteTest,
                         public testing::WithParamInterface<InterruptionCase> {};

// A process killed while it writes leaves nothing but the old file: its temporary file has
// no name, or one that the signal's handler removes; only where neither can be (SIGKILL on a
// file system without unnamed files) is a file left, and the next save sweeps it away.
TEST_P(InterruptionTest, LeavesNoTemporaryFileBehind) {
  const InterruptionCase& c = GetParam();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    detail::setUnnamedTemporariesAllowed(c.unnamedTemporaries);
    AtomicFile file(m_target);
    file.append("a project half written");
    ::raise(c.signal);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), c.signal);
  EXPECT_EQ(bytesOf(m_target), kOldProject);
  EXPECT_EQ(folderEntries().size(), c.leavesALeftover ? 2u : 1u);

  detail::setUnnamedTemporariesAllowed(c.unnamedTemporaries);
  writeFileAtomically(m_target, "new");
  detail::setUnnamedTemporariesAllowed(true);
  EXPECT_EQ(bytesOf(m_target), "new");
  EXPECT_EQ(folderEntries(), (std::set<std::string>{"project.zlk"}));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, InterruptionTest,
    testing::Values(InterruptionCase{"KilledWithUnnamedFiles", true, SIGKILL, false},
                    InterruptionCase{"TerminatedWithUnnamedFiles", true, SIGTERM, false},
                    InterruptionCase{"TerminatedWithNamedFiles", false, SIGTERM, false},
                    InterruptionCase{"InterruptedWithNamedFiles", false, SIGINT, false},
                    InterruptionCase{"KilledWithNamedFiles", false, SIGKILL, true}),
    [](const testing::TestParamInfo<InterruptionCase>& info) { return info.param.name; });

// A leftover of another user, or of a process that still runs, is not this save's to remove.
TEST_F(AtomicWriteTest, TheSweepLeavesTheFilesOfLivingProcesses) {
  const std::string living = m_folder + "/.zelk-save-" + std::to_string(::getppid()) + "-0.tmp";
  std::ofstream(living) << "a save under way";
  detail::setUnnamedTemporariesAllowed(false);
  writeFileAtomically(m_target, "new");
  detail::setUnnamedTemporariesAllowed(true);
  EXPECT_EQ(folderEntries(),
            (std::set<std::string>{".zelk-save-" + std::to_string(::getppid()) + "-0.tmp",
                                   "project.zlk"}));
}

}  // namespace
}  // namespace zelk::files
