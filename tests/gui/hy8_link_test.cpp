/*
 * Exercises the export to HY-8 against a folder tree that imitates a Wine prefix. A test stores
 * the program path or queues an answer for the file dialog, queues the other answers, and calls
 * exportDesign(). The link then asks for a file name, writes an .INP and a .PC file, shows the
 * instructions and starts the program, which the scripted platform only records. The answers must
 * be queued before the call, and the checks read the platform's records and the data folder
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "form/session.h"
#include "gui/platform/scripted_platform.h"
#include "gui/results/hy8_link.h"

namespace zelk::gui {
namespace {

namespace fs = std::filesystem;

// A Wine prefix with HY-8 on drive C (its configuration naming drive D for the data) and a
// stand-in program, and a session that has analysed the first sample at its design
// discharge.
class Hy8LinkTest : public ::testing::Test {
 protected:
  // The folder carries the test's name so that tests do not share files. Clearing it first matters
  // because files left by an earlier run would satisfy the existence checks.
  void SetUp() override {
    prefix = fs::path(::testing::TempDir()) /
             (std::string("zelk_hy8_") +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(prefix);
    fs::create_directories(prefix / "drive_c" / "HY8");
    fs::create_directories(prefix / "drive_d" / "HY8");
    program = (prefix / "drive_c" / "HY8" / "hy8.sh").string();
    std::ofstream(program) << "#!/bin/sh\n";
    // Binary mode keeps "\r\n" as written. The configuration names D:\HY8DATA, yet the tests
    // expect the output in drive_d/HY8, which is the folder made above.
    std::ofstream(prefix / "drive_c" / "HY8" / "HY8.CNF", std::ios::binary)
        << "HY-8 configuration\r\n\"D:\\HY8DATA\"\r\n";
    session.openProject(std::string(ZELK_SOURCE_DIR) + "/samples/sample1.zlk");
    // A failed assertion in SetUp() keeps the test body from running, so no test exports without a
    // completed design run.
    ASSERT_TRUE(session.runDesign().completed);
    startFolder = fs::current_path();
  }
  // The current folder belongs to the whole process, so a change left behind would reach the tests
  // that follow.
  void TearDown() override { fs::current_path(startFolder); }

  fs::path data(const std::string& file) const { return prefix / "drive_d" / "HY8" / file; }

  fs::path prefix;
  fs::path startFolder;
  std::string program;
  ScriptedPlatform platform;
  form::Session session{"3/14/2005"};
  // Declared last because it is built from the platform and the session above.
  Hy8Link link{platform, session, hy8::PathStyle::Wine};
};

TEST_F(Hy8LinkTest, NameWithAnExtensionWritesBothFilesAndStartsHy8) {
  platform.store.write("ZELK", "HY8INFO", "path", program);
  // The extension is dropped: "culv.dat" gives culv.INP and culv.PC, and the instructions name
  // "culv".
  platform.inputAnswers = {"culv.dat"};
  platform.messageAnswers = {MessageAnswer::Ok};
  link.exportDesign();

  ASSERT_EQ(platform.inputBoxes.size(), 1u);
  EXPECT_EQ(platform.inputBoxes[0].prompt,
            "Please enter the filename to be used in HY8\rOr,click on OK to use ZELK in HY8");
  EXPECT_EQ(platform.inputBoxes[0].title, "ZELK");
  EXPECT_EQ(platform.inputBoxes[0].defaultText, "ZELK");
  EXPECT_TRUE(fs::exists(data("culv.INP")));
  EXPECT_TRUE(fs::exists(data("culv.PC")));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, hy8::hy8InstructionsMessage("culv"));
  EXPECT_EQ(platform.messages[0].buttons, MessageButtons::OkCancel);
  ASSERT_EQ(platform.startedPrograms.size(), 1u);
  EXPECT_EQ(platform.startedPrograms[0].path, program);
  EXPECT_EQ(platform.store.read("ZELK", "HY8INFO", "path"), program);
  // The current folder is the one the program had before.
  EXPECT_EQ(fs::current_path(), startFolder);
}

// The name is accepted here and the instructions are cancelled, so neither file may remain and
// nothing may start.
TEST_F(Hy8LinkTest, CancelLeavesNoFiles) {
  platform.store.write("ZELK", "HY8INFO", "path", program);
  platform.inputAnswers = {"ZELK"};
  platform.messageAnswers = {MessageAnswer::Cancel};
  link.exportDesign();
  EXPECT_FALSE(fs::exists(data("ZELK.INP")));
  EXPECT_FALSE(fs::exists(data("ZELK.PC")));
  EXPECT_TRUE(platform.startedPrograms.empty());
  EXPECT_EQ(fs::current_path(), startFolder);
}

TEST_F(Hy8LinkTest, MissingConfigurationGivesTheErrorMessage) {
  fs::remove(prefix / "drive_c" / "HY8" / "HY8.CNF");
  platform.store.write("ZELK", "HY8INFO", "path", program);
  platform.inputAnswers = {"ZELK"};
  link.exportDesign();
  // The error is the only message, so the instructions were not shown.
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "Error 53: File not found occurred while starting HY-8");
  EXPECT_FALSE(fs::exists(data("ZELK.INP")));
}

TEST_F(Hy8LinkTest, PathIsAskedOnceAndStoredForNextTime) {
  platform.fileAnswers = {program};
  platform.inputAnswers = {"first"};
  // The first export shows two messages, the request for the path and then the instructions, and
  // takes one answer for each.
  platform.messageAnswers = {MessageAnswer::Ok, MessageAnswer::Ok};
  link.exportDesign();
  ASSERT_EQ(platform.fileDialogs.size(), 1u);
  EXPECT_EQ(platform.fileDialogs[0].request.filter, Hy8Link::kProgramFilter);
  EXPECT_EQ(platform.fileDialogs[0].request.initialFilter, 1);
  EXPECT_EQ(platform.messages.front().text, "Please provide path of HY-8");
  EXPECT_EQ(platform.store.read("ZELK", "HY8INFO", "path"), program);

  platform.inputAnswers = {"second"};
  platform.messageAnswers = {MessageAnswer::Ok};
  link.exportDesign();
  // The count covers both exports, so one dialog means that the second used the stored path.
  EXPECT_EQ(platform.fileDialogs.size(), 1u);
  EXPECT_TRUE(fs::exists(data("second.PC")));
}

TEST_F(Hy8LinkTest, CancelledPathOrNameAndRefusedNamesWriteNothing) {
  // With no answer queued, the scripted dialog counts as cancelled.
  link.exportDesign();  // the program dialog cancelled
  EXPECT_TRUE(platform.inputBoxes.empty());
  EXPECT_TRUE(platform.store.read("ZELK", "HY8INFO", "path").empty());

  platform.store.write("ZELK", "HY8INFO", "path", program);
  link.exportDesign();  // the input box cancelled
  EXPECT_EQ(platform.inputBoxes.size(), 1u);

  platform.inputAnswers = {"../escape"};
  // Earlier calls may have shown messages, so only the increase is checked.
  const std::size_t shown = platform.messages.size();
  link.exportDesign();
  ASSERT_EQ(platform.messages.size(), shown + 1);
  EXPECT_NE(platform.messages.back().text.find("cannot be used"), std::string::npos);
  // From drive_d/HY8 the name "../escape" would lead to drive_d/escape.INP, one folder above the
  // data folder.
  EXPECT_FALSE(fs::exists(prefix / "drive_d" / "escape.INP"));
  // Covers all three calls at once: none of them left a file.
  EXPECT_TRUE(fs::is_empty(prefix / "drive_d" / "HY8"));
}

// Setting the path alone asks for no file name and needs no export.
TEST_F(Hy8LinkTest, EnterPathStoresTheChosenProgram) {
  platform.fileAnswers = {program};
  link.enterPath();
  EXPECT_EQ(platform.messageTexts(), std::vector<std::string>{"Please provide path of HY-8"});
  EXPECT_EQ(platform.store.read("ZELK", "HY8INFO", "path"), program);
}

}  // namespace
}  // namespace zelk::gui
