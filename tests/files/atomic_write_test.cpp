/*
 * Exercises file replacement on a real POSIX file system: a save must either put the complete new
 * bytes in place or leave the old file and its folder as they were. The fixture gives each test
 * its own temporary folder with one old project, and the tests compare both the file's bytes and
 * the full list of folder entries, so a leftover temporary file is caught too. Parameterized cases
 * cover failing paths and symbolic links. The last tests write in pieces through AtomicFile and
 * provoke a write failure in a forked child.
 */
#include <gmock/gmock.h>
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

// The line ends are explicit CR LF, so this text is written and read in binary mode to compare
// byte for byte.
const std::string kOldProject = "\"Old\",\"\",\"\"\r\n1,2,3,1\r\n";

// A fresh folder holding one existing project file.
class AtomicWriteTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "zelk-save-XXXXXX";
    // mkdtemp replaces the six X characters in the buffer itself, so pattern holds the real folder
    // name afterwards. A failed ASSERT in SetUp keeps the test body from running.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    m_target = m_folder + "/project.zlk";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test looks at it.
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

// The explicit length 17 counts 12 characters, the NUL and the 4 after it. Without it the string
// would end at the NUL and name the existing project file, and the write would succeed instead of
// failing.
INSTANTIATE_TEST_SUITE_P(
    Paths, FailedWriteTest,
    testing::Values(FailedWriteCase{"ParentIsAFile", "/project.zlk/inner.zlk", "Path not found"},
                    FailedWriteCase{"MissingFolder", "/missing/project.zlk", "Path not found"},
                    FailedWriteCase{"TargetIsAFolder", "/folder", "Permission denied"},
                    FailedWriteCase{"NulByteInName", std::string("/project.zlk\0.zlk", 17),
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

}  // namespace
}  // namespace zelk::files
