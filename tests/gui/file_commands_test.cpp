#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "form/session.h"
#include "gui/input/file_commands.h"
#include "gui/platform/scripted_platform.h"

namespace zelk::gui {
namespace {

namespace fs = std::filesystem;

const std::string kSamples = std::string(ZELK_SOURCE_DIR) + "/samples/";

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh session with the file commands over a scripted platform, and a folder of its own.
class FileCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) /
             (std::string("zelk_file_commands_") +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }

  std::string path(const std::string& name) const { return (folder / name).string(); }

  // A copy of a sample in the test's folder, opened as the user would.
  std::string openCopyOf(const char* sample, const std::string& name = "Project.zlk") {
    const std::string copy = path(name);
    fs::copy_file(kSamples + sample, copy, fs::copy_options::overwrite_existing);
    platform.fileAnswers.push_back(copy);
    commands.open();
    return copy;
  }

  fs::path folder;
  ScriptedPlatform platform;
  form::Session session{"3/14/2005"};
  FileCommands commands{platform, session};
};

TEST_F(FileCommandsTest, ExitWithoutChangesClosesAtOnce) {
  EXPECT_TRUE(commands.confirmExit());
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(commands.windowTitle(), "ZELK : UNTITLED");
}

TEST_F(FileCommandsTest, ExitAfterTypingAsks) {
  session.input.setText("txtProject", "Culvert A");
  platform.messageAnswers = {MessageAnswer::Cancel};
  EXPECT_FALSE(commands.confirmExit());
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "WISH TO SAVE FILE BEFORE EXITING ?");
  EXPECT_EQ(platform.messages[0].buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(platform.messages[0].icon, MessageIcon::Question);

  platform.messageAnswers = {MessageAnswer::No};
  EXPECT_TRUE(commands.confirmExit());

  // Yes for an untitled project, then a cancelled name dialog: the program stays open.
  platform.messageAnswers = {MessageAnswer::Yes};
  EXPECT_FALSE(commands.confirmExit());
  EXPECT_EQ(platform.fileDialogs.back().request.filter, FileCommands::kProjectFilter);
  EXPECT_TRUE(session.input.fileChanged());
}

TEST_F(FileCommandsTest, SaveOnAnUntitledProjectAsksOnceThenWritesToTheSamePath) {
  openCopyOf("sample1.zlk", "Source.zlk");
  session.fileName = "UNTITLED";
  session.input.setText("txtProject", "Renamed");
  const std::string target = path("Saved Project.zlk");
  std::ofstream(target) << "old";
  platform.fileAnswers = {target};
  platform.messageAnswers = {MessageAnswer::Yes};  // replace the existing file
  commands.save();
  ASSERT_FALSE(platform.fileDialogs.empty());
  const auto& dialog = platform.fileDialogs.back().request;
  EXPECT_EQ(dialog.filter, FileCommands::kSaveAsFilter);
  EXPECT_EQ(dialog.initialFilter, 2);
  EXPECT_TRUE(dialog.hideReadOnly);
  EXPECT_EQ(platform.messageTexts().back(),
            "File has existed.  Do you wish to\roverwrite this file?");
  EXPECT_EQ(commands.windowTitle(), target);  // the path as chosen, case and all
  EXPECT_FALSE(session.input.fileChanged());
  EXPECT_NE(readAll(target).find("\"Renamed\""), std::string::npos);

  // A second Save asks nothing.
  const std::size_t dialogs = platform.fileDialogs.size();
  const std::size_t messages = platform.messages.size();
  session.input.setText("txtProject", "Again");
  commands.save();
  EXPECT_EQ(platform.fileDialogs.size(), dialogs);
  EXPECT_EQ(platform.messages.size(), messages);
  EXPECT_NE(readAll(target).find("\"Again\""), std::string::npos);
}

TEST_F(FileCommandsTest, SaveAsOntoAnExistingFileAnsweredNoChangesNothing) {
  const std::string opened = openCopyOf("sample1.zlk");
  const std::string other = path("other.zlk");
  std::ofstream(other) << "keep me";
  platform.fileAnswers = {other};
  platform.messageAnswers = {MessageAnswer::No};
  commands.saveAs();
  EXPECT_EQ(readAll(other), "keep me");
  EXPECT_EQ(commands.windowTitle(), opened);
  EXPECT_EQ(platform.fileDialogs.size(), 2u);  // no second dialog after the No
}

TEST_F(FileCommandsTest, OpenAfterAChangeWithYesSavesToTheOpenedFileWithoutADialog) {
  const std::string opened = openCopyOf("sample1.zlk");
  session.input.setText("txtProject", "Changed");
  const std::string next = path("next.zlk");
  fs::copy_file(kSamples + "sample2.zlk", next);
  platform.messageAnswers = {MessageAnswer::Yes};
  platform.fileAnswers = {next};
  commands.open();
  EXPECT_EQ(platform.messages.front().text,
            "WISH TO SAVE : " + opened + " BEFORE OPENING OTHER FILE ?");
  EXPECT_NE(readAll(opened).find("\"Changed\""), std::string::npos);
  EXPECT_EQ(platform.fileDialogs.size(), 2u);  // the first open and this one, no save dialog
  EXPECT_EQ(commands.windowTitle(), next);
  EXPECT_EQ(session.input.text("txtProject"), "Sample 2: Pine Hollow road");
  EXPECT_FALSE(session.input.fileChanged());
}

// A project file that another program changed after it was opened (or saved) is not
// written over by Save, or the save before Exit, without asking; No keeps the other
// program's file and the project changed. A file saved here is no change.
TEST_F(FileCommandsTest, AFileChangedByAnotherProgramIsNotReplacedWithoutAsking) {
  const std::string opened = openCopyOf("sample1.zlk");
  const std::string question =
      "Another program has changed this file since it was opened or saved:\r" + opened +
      "\rReplace it with the project on the form?";
  const auto changeElsewhere = [&] {
    std::ofstream(opened, std::ios::binary | std::ios::app) << "theirs";
    return readAll(opened);
  };
  session.input.setText("txtProject", "Mine");
  commands.save();
  EXPECT_TRUE(platform.messages.empty());

  std::string theirs = changeElsewhere();
  session.input.setText("txtProject", "Mine again");
  platform.messageAnswers = {MessageAnswer::No};
  commands.save();
  ASSERT_EQ(platform.messageTexts(), std::vector<std::string>{question});
  EXPECT_EQ(platform.messages.back().buttons, MessageButtons::YesNo);
  EXPECT_EQ(readAll(opened), theirs);
  EXPECT_TRUE(session.input.fileChanged());

  platform.messageAnswers = {MessageAnswer::Yes};
  commands.save();
  EXPECT_NE(readAll(opened).find("\"Mine again\""), std::string::npos);
  EXPECT_FALSE(session.input.fileChanged());

  theirs = changeElsewhere();
  session.input.setText("txtProject", "Mine at the end");
  platform.messages.clear();
  platform.messageAnswers = {MessageAnswer::Yes, MessageAnswer::No};
  EXPECT_FALSE(commands.confirmExit());
  EXPECT_EQ(platform.messageTexts(),
            (std::vector<std::string>{"WISH TO SAVE FILE BEFORE EXITING ?", question}));
  EXPECT_EQ(readAll(opened), theirs);
}

TEST_F(FileCommandsTest, CancelAtOpensPromptKeepsTheProjectChanged) {
  openCopyOf("sample1.zlk");
  session.input.setText("txtProject", "Changed");
  platform.messageAnswers = {MessageAnswer::Cancel};
  commands.open();
  EXPECT_TRUE(session.input.fileChanged());
  EXPECT_EQ(session.input.text("txtProject"), "Changed");
  // A following Exit still asks.
  platform.messageAnswers = {MessageAnswer::Cancel};
  EXPECT_FALSE(commands.confirmExit());
}

TEST_F(FileCommandsTest, NewAsksToSaveWhenTheDischargesAreFilledOrTheProjectChanged) {
  // The defaults leave the discharges empty: New resets at once.
  commands.newProject();
  EXPECT_TRUE(platform.messages.empty());

  openCopyOf("sample1.zlk");
  // Cancel, as Escape answers, keeps the project; only No discards it.
  platform.messageAnswers = {MessageAnswer::Cancel};
  commands.newProject();
  EXPECT_EQ(platform.messages.back().buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(session.input.text("txtDesDischarge"), "400");
  EXPECT_NE(commands.windowTitle(), "ZELK : UNTITLED");
  platform.messages.clear();
  platform.messageAnswers = {MessageAnswer::No};
  commands.newProject();
  EXPECT_EQ(platform.messageTexts(), std::vector<std::string>{"Save current file?"});
  EXPECT_EQ(commands.windowTitle(), "ZELK : UNTITLED");
  EXPECT_EQ(session.input.text("txtDesDischarge"), "");

  // Changed but with an empty discharge: asked all the same; Yes and a cancelled dialog
  // keep everything.
  session.input.setText("txtProject", "Unsaved");
  platform.messageAnswers = {MessageAnswer::Yes};
  commands.newProject();
  EXPECT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(session.input.text("txtProject"), "Unsaved");
  EXPECT_TRUE(session.input.fileChanged());
}

TEST_F(FileCommandsTest, ReadFailureChangesNothing) {
  const std::string opened = openCopyOf("sample1.zlk");
  const model::ProjectRecord before = session.record;
  const std::string broken = path("broken.zlk");
  std::ofstream(broken, std::ios::binary) << "\"a\",\"b\",\"c\"\r\n1,2\r\n";
  platform.fileAnswers = {broken};
  commands.open();
  // The program's message, then where the file ended.
  EXPECT_EQ(platform.messageTexts().back(),
            " Program Error: Input past end of file RadingTheFile \n\nthe file ends at line 2, "
            "before Maximum Discharge (line 2, item 3 of a project file)");
  EXPECT_EQ(commands.windowTitle(), opened);
  EXPECT_EQ(session.input.text("txtProject"), "Sample 1: Elk Creek crossing");
  EXPECT_EQ(session.record.DesDischarge, before.DesDischarge);
  EXPECT_EQ(session.record.ProjectName, before.ProjectName);
}

TEST_F(FileCommandsTest, FailedWriteKeepsTheOldFileTheTitleAndTheChangedFlag) {
  const std::string opened = openCopyOf("sample1.zlk");
  const std::string original = readAll(opened);
  session.input.setText("txtProject", std::string(4000, 'x'));
  // The write runs in a child process with a file-size limit below the new file's size
  // (a full disk, to the program); the child reports what the session kept.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    commands.save();
    const bool kept =
        commands.windowTitle() == opened && session.input.fileChanged() &&
        platform.messageTexts().back() == "Error has occurred in Write2File : Disk full";
    _exit(kept ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readAll(opened), original);
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

// Saving onto a symbolic link writes the file it points to and keeps the link; a named pipe
// or a device (here through a link) is refused with the command's message and left as it is.
TEST_F(FileCommandsTest, SavingFollowsLinksAndNeverReplacesANonRegularFile) {
  const std::string opened = openCopyOf("sample1.zlk");
  const std::string link = path("link.zlk");
  fs::create_symlink("Project.zlk", link);
  session.input.setText("txtProject", "Through the link");
  platform.fileAnswers = {link};
  platform.messageAnswers = {MessageAnswer::Yes};  // the overwrite question
  commands.saveAs();
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_NE(readAll(opened).find("\"Through the link\""), std::string::npos);
  EXPECT_EQ(commands.windowTitle(), link);

  const std::string pipe = path("pipe.zlk");
  const std::string device = path("device.zlk");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  fs::create_symlink("/dev/null", device);
  for (const std::string& target : {pipe, device}) {
    session.input.setText("txtProject", "Refused");
    platform.fileAnswers = {target};
    platform.messageAnswers = {MessageAnswer::Yes};
    commands.saveAs();
    EXPECT_EQ(platform.messageTexts().back(),
              "Error has occurred in Write2File : Permission denied");
    EXPECT_EQ(commands.windowTitle(), link);
    EXPECT_TRUE(session.input.fileChanged());
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(fs::read_symlink(device), "/dev/null");

  // The save before opening another file keeps its own message form.
  session.fileName = pipe;
  platform.messageAnswers = {MessageAnswer::Yes};
  commands.open();
  EXPECT_EQ(platform.messageTexts().back(),
            " Program Error: Permission denied(SavingTheFile(FileMenu))");
  EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(FileCommandsTest, MetricSaveOpensAsTheSameCulvertInEnglish) {
  openCopyOf("sample2.zlk");
  session.input.chooseMetric();
  const std::string metricFile = path("metric.zlk");
  platform.fileAnswers = {metricFile};
  commands.saveAs();

  form::Session english("3/14/2005");
  english.openProject(metricFile);
  form::Session original("3/14/2005");
  original.openProject(kSamples + "sample2.zlk");
  for (const std::string& name : form::InputForm::fieldNames()) {
    if (name == "txtDate") continue;
    const std::string a = original.input.text(name);
    const std::string b = english.input.text(name);
    if (a == b) continue;
    // Numbers may differ in the last digits of a single after the round trip.
    EXPECT_NEAR(std::stod(a), std::stod(b), 1e-3 * std::max(1.0, std::fabs(std::stod(a)))) << name;
  }
  // Surveyed ground comes back exactly.
  EXPECT_EQ(english.record.IrrSta, original.record.IrrSta);
  EXPECT_EQ(english.record.IrrElev, original.record.IrrElev);
  EXPECT_EQ(english.record.IrrCount, original.record.IrrCount);
}

TEST_F(FileCommandsTest, SavedProjectReopensWithEveryField) {
  openCopyOf("sample2.zlk");
  const std::string saved = path("resaved.zlk");
  platform.fileAnswers = {saved};
  commands.saveAs();
  form::Session reopened("3/14/2005");
  reopened.openProject(saved);
  for (const std::string& name : form::InputForm::fieldNames()) {
    EXPECT_EQ(reopened.input.text(name), session.input.text(name)) << name;
  }
  EXPECT_EQ(reopened.record.IrrCount, session.record.IrrCount);
  EXPECT_EQ(reopened.record.IrrSta, session.record.IrrSta);
  EXPECT_EQ(reopened.record.IrrElev, session.record.IrrElev);
  EXPECT_EQ(reopened.record.IrrN, session.record.IrrN);
  EXPECT_EQ(commands.recentFiles().front(), saved);
}

// New starts from the record's defaults: nothing of the project before it (a cross-section,
// the diameter and material behind a box) reaches the new project's file.
TEST_F(FileCommandsTest, NewLeavesNothingOfThePreviousProjectInTheRecord) {
  openCopyOf("sample2.zlk");  // a pipe over an irregular channel
  platform.messageAnswers = {MessageAnswer::No};
  commands.newProject();
  EXPECT_EQ(session.record.IrrCount, 0);
  EXPECT_EQ(session.record.IrrSta, model::ProjectRecord{}.IrrSta);
  EXPECT_EQ(session.record.Diameter, 0.0f);
  // Filled in as a new box and saved, the file is the one a freshly started program writes
  // for the same entries.
  const auto fillIn = [](form::InputForm& form) {
    for (const std::string& name : form::InputForm::fieldNames()) {
      if (form.field(name).enabled && form.text(name).empty()) form.setText(name, "1");
    }
  };
  fillIn(session.input);
  const std::string saved = path("new.zlk");
  platform.fileAnswers = {saved};
  commands.saveAs();
  form::Session fresh("3/14/2005");
  fillIn(fresh.input);
  ASSERT_EQ(fresh.input.assignVariables(), std::nullopt);
  EXPECT_EQ(readAll(saved), files::projectFileText(fresh.record, model::UnitSystem::English));
}

// Edits in the irregular channel window that were not stored are not dropped by a command
// that closes or refills the window: the user stores them, drops them or cancels.
TEST_F(FileCommandsTest, UnstoredIrregularChannelEditsAreAskedAbout) {
  struct Step {
    const char* name;
    std::function<bool(FileCommands&)> command;  // true when the command went on
  };
  const std::string other = path("other.zlk");
  fs::copy_file(kSamples + "sample1.zlk", other);
  const Step commandsThatClose[] = {
      {"New",
       [](FileCommands& c) {
         c.newProject();
         return true;
       }},
      {"Open",
       [&](FileCommands& c) {
         platform.fileAnswers = {other};
         c.open();
         return true;
       }},
      {"dropped file",
       [&](FileCommands& c) {
         c.openPath(other);
         return true;
       }},
      {"Exit", [](FileCommands& c) { return c.confirmExit(); }},
  };
  for (const Step& step : commandsThatClose) {
    SCOPED_TRACE(step.name);
    for (const MessageAnswer answer :
         {MessageAnswer::Cancel, MessageAnswer::Yes, MessageAnswer::No}) {
      openCopyOf("sample2.zlk");
      form::IrregularChannelForm& window = session.input.openIrregularChannelForm();
      window.setText("txtELEV1", "240");
      platform.messages.clear();
      // The irregular question, then any save question is answered No.
      platform.messageAnswers = {answer, MessageAnswer::No};
      step.command(commands);
      ASSERT_FALSE(platform.messages.empty());
      EXPECT_EQ(platform.messages.front().text, FileCommands::kIrregularEditsQuestion);
      EXPECT_EQ(platform.messages.front().buttons, MessageButtons::YesNoCancel);
      if (answer == MessageAnswer::Cancel) {
        // Nothing happened: the window still holds the edit.
        EXPECT_EQ(platform.messages.size(), 1u);
        ASSERT_TRUE(session.input.hasIrregularChannelForm());
        EXPECT_EQ(session.input.irregularChannelForm().text("txtELEV1"), "240");
        EXPECT_EQ(session.input.text("txtProject"), "Sample 2: Pine Hollow road");
      } else if (answer == MessageAnswer::Yes) {
        // Stored first: the project counts as changed, so the save question follows.
        ASSERT_GE(platform.messages.size(), 2u);
        EXPECT_EQ(platform.messages[1].buttons, MessageButtons::YesNoCancel);
        EXPECT_NE(platform.messages[1].text, FileCommands::kIrregularEditsQuestion);
      }
      session.input.closeIrregularChannelForm();
      session.input.setFileChanged(false);
      platform.messageAnswers.clear();
      platform.fileAnswers.clear();
    }
  }
  // Stored by Yes, the edit is in the record (Exit answered No to saving, and the project
  // stays open when the exit is refused only by Cancel).
  openCopyOf("sample2.zlk");
  session.input.openIrregularChannelForm().setText("txtELEV1", "240");
  platform.messageAnswers = {MessageAnswer::Yes, MessageAnswer::Cancel};
  EXPECT_FALSE(commands.confirmExit());
  EXPECT_EQ(session.record.IrrElev[1], 240.0f);
  EXPECT_TRUE(session.input.fileChanged());
  EXPECT_FALSE(session.input.hasIrregularChannelForm());
}

// A project named with a relative path (the command line) keeps an absolute one in the
// title and the recent files, which then name the same file from any folder.
TEST_F(FileCommandsTest, RelativePathsBecomeAbsolute) {
  const std::string copy = path("relative.zlk");
  fs::copy_file(kSamples + "sample1.zlk", copy);
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  commands.openPath("./relative.zlk");
  fs::current_path(previous);
  EXPECT_EQ(commands.windowTitle(), copy);
  EXPECT_EQ(session.fileName, copy);
  ASSERT_FALSE(commands.recentFiles().empty());
  EXPECT_EQ(commands.recentFiles().front(), copy);

  // Saved under a relative name, likewise.
  fs::current_path(folder);
  platform.fileAnswers = {"saved-as.zlk"};
  commands.saveAs();
  fs::current_path(previous);
  EXPECT_EQ(session.fileName, path("saved-as.zlk"));
  EXPECT_EQ(commands.windowTitle(), path("saved-as.zlk"));
  EXPECT_EQ(commands.recentFiles().front(), path("saved-as.zlk"));
}

}  // namespace
}  // namespace zelk::gui
