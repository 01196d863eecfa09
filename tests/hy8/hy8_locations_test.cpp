/*
 * Checks how the path of the HY8 program, the text of its configuration file and a typed file name
 * become the files, the working folder and the start command of a run. The typed name is tested on
 * its own first, for its base name and for the message that refuses it. The drive letter for the
 * data then comes from the second line of the configuration text, and hy8Locations joins it with
 * the program's path in one of two path styles. The last tests pass that result to
 * spelledAsOnDisk, which matches it against folders made in a temporary directory, so hy8Locations
 * has to run first.
 */
#include "hy8/hy8_locations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "text/run_time_error.h"

namespace zelk::hy8 {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Optional;
using testing::StrEq;
using testing::ThrowsMessage;
using text::RunTimeError;

// The cut is made at the first point and not at the last, so "culv.v2.dat" gives "culv" and not
// "culv.v2". Blanks are part of the name and stay.
TEST(Hy8NameTest, BaseNameDropsEverythingFromTheFirstPoint) {
  EXPECT_EQ(hy8BaseName("culv.dat"), "culv");
  EXPECT_EQ(hy8BaseName("ZELK"), "ZELK");
  EXPECT_EQ(hy8BaseName("culv.v2.dat"), "culv");
  EXPECT_EQ(hy8BaseName("culv."), "culv");
  EXPECT_EQ(hy8BaseName("Creek Road"), "Creek Road");
}

// No message means the name is accepted. "con2" and "console" merely begin like a device name, and
// "COM0" passes although "com1" is refused below. The empty answer also passes here, so a caller
// has to handle it separately.
TEST(Hy8NameTest, UsableNamesAndTheCancelAreNotRefused) {
  for (const char* name : {"ZELK", "culv.dat", "Creek Road 2", "con2", "console", "COM0", ""}) {
    EXPECT_EQ(refusedNameMessage(name), std::nullopt) << '"' << name << '"';
  }
}

TEST(Hy8NameTest, RefusesPathsAndCharactersNoFileNameHolds) {
  // The full wording is pinned once here; the loop below looks for a fragment, so that a change of
  // wording breaks one expectation and not one for each name.
  EXPECT_THAT(refusedNameMessage("a/b"),
              Optional(std::string("The file name \"a/b\" cannot be used: it may not contain "
                                   "/ \\ : * ? \" < > | or a control character.")));
  // The whole answer counts, also what follows the first point.
  for (const char* name : {"a\\b", "..\\culv", "culv.dat/x", "C:culv", "cu*lv", "cu?lv", "\"culv\"",
                           "<culv>", "cu|lv", "cu\tlv", "culv\r"}) {
    EXPECT_THAT(refusedNameMessage(name), Optional(HasSubstr("may not contain")))
        << '"' << name << '"';
  }
}

TEST(Hy8NameTest, RefusesANameBeyondTheCodePageTheFilesAreReadIn) {
  // Names arrive as UTF-8. The bytes C3 A9 are é, which Windows-1252 has, so the name is accepted
  // although it is not ASCII.
  EXPECT_EQ(refusedNameMessage("Caf\xC3\xA9"), std::nullopt);
  // The message quotes the first character that Windows-1252 lacks, here Ł (C5 81), and does not
  // go on to ź (C5 BA). The literal is split before the "d" because a hex escape takes in each hex
  // digit that follows it: "\xB3d" would be read as one escape too large for a char.
  EXPECT_THAT(refusedNameMessage("\xC5\x81\xC3\xB3"
                                 "d\xC5\xBA.dat"),
              Optional(std::string("The file name \"\xC5\x81\xC3\xB3"
                                   "d\xC5\xBA.dat\" cannot be "
                                   "used: the energy-dissipator program reads names in "
                                   "Windows-1252, which has no \"\xC5\x81\".")));
}

TEST(Hy8NameTest, RefusesNamesThatLeaveNoFileName) {
  // Cutting ".dat" at its first point leaves an empty base name. That differs from the empty
  // answer, which is accepted.
  EXPECT_THAT(refusedNameMessage(".dat"),
              Optional(std::string(
                  "The file name \".dat\" cannot be used: it needs a name before the \".\".")));
  // The device check looks at the part before the first point, so an extension does not make
  // "NUL.dat" usable, and the message names both the whole answer and the device.
  EXPECT_THAT(refusedNameMessage("NUL.dat"),
              Optional(std::string(
                  "The file name \"NUL.dat\" cannot be used: \"NUL\" is the name of a device.")));
  // Device names are matched in any mixture of case, with or without an extension.
  for (const char* name : {"con", "PRN", "Aux.txt", "com1", "LPT9"}) {
    EXPECT_THAT(refusedNameMessage(name), Optional(HasSubstr("is the name of a device")))
        << '"' << name << '"';
  }
}

TEST(Hy8ConfigurationTest, DataDriveIsTheSecondCharacterOfTheSecondLine) {
  // The second character is taken because the first is the opening quote. CR LF, a lone LF and a
  // lone CR each end a line, and the letter keeps the case it was written in, as 'e' shows.
  EXPECT_EQ(dataDriveLetter("\"C:\\HY8\"\r\n\"D:\\HY8DATA\"\r\n"), 'D');
  EXPECT_EQ(dataDriveLetter("\"C:\\HY8\"\n\"e:\\HY8DATA\"\n"), 'e');
  EXPECT_EQ(dataDriveLetter("\"C:\\HY8\"\r\"F:\\HY8DATA\""), 'F');
  // An empty first line still counts as a line, and the second line needs no closing quote: its
  // characters are a quote, then D.
  EXPECT_EQ(dataDriveLetter("\r\n\"D:\r\nmore\r\n"), 'D');
}

TEST(Hy8ConfigurationTest, MissingSecondLineIsInputPastEndOfFile) {
  // In the third text the line break ends the first line without beginning a second one, so it
  // fails just like the text that has no break at all.
  for (const char* text : {"", "\"C:\\HY8\"", "\"C:\\HY8\"\r\n"}) {
    // A try block is used so that both the number and the description of the same error can be
    // checked. Reaching ADD_FAILURE means nothing was thrown; an exception of another type leaves
    // the handler aside and fails the test.
    try {
      dataDriveLetter(text);
      ADD_FAILURE() << "no failure for \"" << text << '"';
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), 62);
      EXPECT_EQ(error.description(), "Input past end of file");
    }
  }
}

TEST(Hy8ConfigurationTest, SecondLineWithoutADriveLetterIsABadFileName) {
  // Here a second line exists, which makes this a different error from a missing one. The three
  // second lines are empty, one character long, and "D:\HY8DATA" without its quote, whose second
  // character is a colon and not a letter.
  for (const char* text : {"x\r\n\r\n", "x\r\nD\r\n", "x\r\nD:\\HY8DATA\r\n"}) {
    EXPECT_THAT([&] { dataDriveLetter(text); },
                ThrowsMessage<RunTimeError>(StrEq("Bad file name or number")))
        << text;
  }
}

// One row of the mapping table: the style, the program path and the data drive are the input, and
// the fields from configurationFile on are the expected result. The rows are brace-initialised by
// position, so fields of the same type must not change places.
struct LocationCase {
  // Becomes the suffix of the test's name, so it has to be unique within its suite and made of
  // letters and digits, without blanks or hyphens.
  std::string name;
  PathStyle style;
  std::string hy8Path;
  char dataDrive;
  std::string configurationFile;
  std::string inputFile;
  std::string performanceFile;
  std::string workingFolder;
  std::vector<std::string> startCommand;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of LocationCase.
void PrintTo(const LocationCase& c, std::ostream* os) {
  *os << c.hy8Path << " with data drive " << c.dataDrive;
}

class Hy8LocationsTest : public testing::TestWithParam<LocationCase> {};

TEST_P(Hy8LocationsTest, MapsHy8DrivesOntoThisSystem) {
  const LocationCase& c = GetParam();
  // The first line names drive C in every case, even where the program lies on E. The expected
  // paths on E therefore show that the program's drive comes from hy8Path and not from this text.
  const std::string configuration =
      std::string("\"C:\\HY8\"\r\n\"") + c.dataDrive + ":\\HY8DATA\"\r\n";
  const Hy8Locations locations = hy8Locations(c.hy8Path, configuration, "culv", c.style);
  EXPECT_EQ(locations.configurationFile, c.configurationFile);
  // This function takes no configuration text, so it can tell where the configuration lies before
  // it has been read. Both ways must agree, or the file read would not be the file reported.
  EXPECT_EQ(configurationFilePath(c.hy8Path, c.style), c.configurationFile);
  EXPECT_EQ(locations.inputFile, c.inputFile);
  EXPECT_EQ(locations.performanceFile, c.performanceFile);
  EXPECT_EQ(locations.workingFolder, c.workingFolder);
  EXPECT_EQ(locations.startCommand, c.startCommand);
}

// Two drives are at work: the program's drive carries the configuration and the working folder,
// the data drive the input and performance files. "E:\Apps\HY8\HY8.EXE" with data drive C gives
// "E:\HY8\HY8.CNF" but "C:\HY8\culv.INP".
INSTANTIATE_TEST_SUITE_P(
    DriveLetters, Hy8LocationsTest,
    testing::Values(LocationCase{"HY8OnC",
                                 PathStyle::DriveLetters,
                                 "C:\\HY8\\HY8.EXE",
                                 'D',
                                 "C:\\HY8\\HY8.CNF",
                                 "D:\\HY8\\culv.INP",
                                 "D:\\HY8\\culv.PC",
                                 "C:\\Hy8",
                                 {"C:\\HY8\\HY8.EXE"}},
                    // the configuration lies on the root of HY-8's drive, not in HY-8's folder
                    LocationCase{"HY8DeeperOnE",
                                 PathStyle::DriveLetters,
                                 "E:\\Apps\\HY8\\HY8.EXE",
                                 'C',
                                 "E:\\HY8\\HY8.CNF",
                                 "C:\\HY8\\culv.INP",
                                 "C:\\HY8\\culv.PC",
                                 "E:\\Hy8",
                                 {"E:\\Apps\\HY8\\HY8.EXE"}}),
    [](const testing::TestParamInfo<LocationCase>& info) { return info.param.name; });

// The data drive replaces the letter in the drive folder's name and is put in lower case: 'D'
// turns "drive_c" into "drive_d", and "c:" into "d:" below "dosdevices". What stands before the
// drive folder is kept.
INSTANTIATE_TEST_SUITE_P(
    Wine, Hy8LocationsTest,
    testing::Values(LocationCase{"DriveFolder",
                                 PathStyle::Wine,
                                 "/root/.wine/drive_c/HY8/HY8.EXE",
                                 'D',
                                 "/root/.wine/drive_c/HY8/HY8.CNF",
                                 "/root/.wine/drive_d/HY8/culv.INP",
                                 "/root/.wine/drive_d/HY8/culv.PC",
                                 "/root/.wine/drive_c/Hy8",
                                 {"wine", "/root/.wine/drive_c/HY8/HY8.EXE"}},
                    LocationCase{"DosDevicesLink",
                                 PathStyle::Wine,
                                 "/root/.wine/dosdevices/c:/HY8/HY8.EXE",
                                 'D',
                                 "/root/.wine/dosdevices/c:/HY8/HY8.CNF",
                                 "/root/.wine/dosdevices/d:/HY8/culv.INP",
                                 "/root/.wine/dosdevices/d:/HY8/culv.PC",
                                 "/root/.wine/dosdevices/c:/Hy8",
                                 {"wine", "/root/.wine/dosdevices/c:/HY8/HY8.EXE"}},
                    // data on HY-8's own drive; ".exe" in any case starts through wine
                    LocationCase{"SameDrive",
                                 PathStyle::Wine,
                                 "/home/eng/.wine/drive_c/Programs/HY8/hy8.exe",
                                 'c',
                                 "/home/eng/.wine/drive_c/HY8/HY8.CNF",
                                 "/home/eng/.wine/drive_c/HY8/culv.INP",
                                 "/home/eng/.wine/drive_c/HY8/culv.PC",
                                 "/home/eng/.wine/drive_c/Hy8",
                                 {"wine", "/home/eng/.wine/drive_c/Programs/HY8/hy8.exe"}},
                    // the drive folder nearest the program is HY-8's drive
                    LocationCase{"PrefixBelowDriveLikeFolder",
                                 PathStyle::Wine,
                                 "/mnt/drive_e/prefix/drive_c/HY8/HY8.EXE",
                                 'D',
                                 "/mnt/drive_e/prefix/drive_c/HY8/HY8.CNF",
                                 "/mnt/drive_e/prefix/drive_d/HY8/culv.INP",
                                 "/mnt/drive_e/prefix/drive_d/HY8/culv.PC",
                                 "/mnt/drive_e/prefix/drive_c/Hy8",
                                 {"wine", "/mnt/drive_e/prefix/drive_c/HY8/HY8.EXE"}},
                    // outside any Wine drive the program's own folder stands for every drive
                    LocationCase{"OutsideWineDrive",
                                 PathStyle::Wine,
                                 "/opt/hy8/HY8.EXE",
                                 'D',
                                 "/opt/hy8/HY8/HY8.CNF",
                                 "/opt/hy8/HY8/culv.INP",
                                 "/opt/hy8/HY8/culv.PC",
                                 "/opt/hy8/Hy8",
                                 {"wine", "/opt/hy8/HY8.EXE"}},
                    // "c:" is a Wine drive only as a link in "dosdevices"
                    LocationCase{"ColonFolderOutsideDosDevices",
                                 PathStyle::Wine,
                                 "/data/c:/HY8.EXE",
                                 'D',
                                 "/data/c:/HY8/HY8.CNF",
                                 "/data/c:/HY8/culv.INP",
                                 "/data/c:/HY8/culv.PC",
                                 "/data/c:/Hy8",
                                 {"wine", "/data/c:/HY8.EXE"}},
                    // a program file that is not a Windows program is started directly
                    LocationCase{"NativeLauncher",
                                 PathStyle::Wine,
                                 "/root/.wine/drive_c/HY8/hy8.sh",
                                 'C',
                                 "/root/.wine/drive_c/HY8/HY8.CNF",
                                 "/root/.wine/drive_c/HY8/culv.INP",
                                 "/root/.wine/drive_c/HY8/culv.PC",
                                 "/root/.wine/drive_c/Hy8",
                                 {"/root/.wine/drive_c/HY8/hy8.sh"}}),
    [](const testing::TestParamInfo<LocationCase>& info) { return info.param.name; });

TEST(Hy8LocationsErrorTest, ConfigurationWithoutSecondLineFails) {
  // The error raised while reading the drive letter comes through hy8Locations unchanged, so a
  // caller sees the same message from either function.
  EXPECT_THAT(
      [] { hy8Locations("C:\\HY8\\HY8.EXE", "\"C:\\HY8\"\r\n", "culv", PathStyle::DriveLetters); },
      ThrowsMessage<RunTimeError>(StrEq("Input past end of file")));
}

// A Wine prefix whose folders are spelled as an installation left them: "HY8" where the
// program writes "Hy8", "hy8" where it writes "HY8".
class SpelledAsOnDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "zelk-wine-XXXXXX";
    // mkdtemp writes the folder's unique name over the X's in place, which is why it needs a
    // modifiable string, and m_prefix is taken from the pattern only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_prefix = pattern;
    std::filesystem::create_directories(m_prefix + "/drive_c/HY8");
    std::filesystem::create_directories(m_prefix + "/drive_d/hy8");
    // The stream is a temporary that is closed at the end of the statement, so the file is
    // complete on disk before the test body looks for it.
    std::ofstream(m_prefix + "/drive_c/HY8/hy8.cnf") << "\"C:\\HY8\"\r\n\"D:\\HY8\"\r\n";
    std::ofstream(m_prefix + "/drive_d/hy8/CULV.inp") << "old";
  }
  void TearDown() override { std::filesystem::remove_all(m_prefix); }

  // Root of the temporary prefix, without a trailing slash; the paths in the tests add their own.
  std::string m_prefix;
};

TEST_F(SpelledAsOnDiskTest, FindsFoldersAndFilesUnderAnotherCase) {
  // The first line may be anything, here "x", since the drive comes from the second. Before the
  // disk is consulted the input file is "drive_d/HY8/culv.INP"; matching each part without regard
  // to case turns that into "drive_d/hy8/CULV.inp".
  const Hy8Locations locations = spelledAsOnDisk(hy8Locations(
      m_prefix + "/drive_c/HY8/HY8.EXE", "x\r\n\"D:\\HY8\"\r\n", "culv", PathStyle::Wine));
  EXPECT_EQ(locations.configurationFile, m_prefix + "/drive_c/HY8/hy8.cnf");
  EXPECT_EQ(locations.inputFile, m_prefix + "/drive_d/hy8/CULV.inp");
  // a file not there yet keeps its name in the folder that is there
  EXPECT_EQ(locations.performanceFile, m_prefix + "/drive_d/hy8/culv.PC");
  EXPECT_EQ(locations.workingFolder, m_prefix + "/drive_c/HY8");
  // SetUp creates no HY8.EXE, so the program's path stays as it was given.
  EXPECT_THAT(locations.startCommand, ElementsAre("wine", m_prefix + "/drive_c/HY8/HY8.EXE"));
}

TEST_F(SpelledAsOnDiskTest, KeepsWhatDoesNotExistAsWritten) {
  // Drive E has no folder in the prefix, so there is nothing to match from "drive_e" on, and the
  // rest of the path keeps its written case instead of causing a failure.
  const Hy8Locations locations = spelledAsOnDisk(hy8Locations(
      m_prefix + "/drive_c/HY8/HY8.EXE", "x\r\n\"E:\\HY8\"\r\n", "culv", PathStyle::Wine));
  EXPECT_EQ(locations.inputFile, m_prefix + "/drive_e/HY8/culv.INP");
}

}  // namespace
}  // namespace zelk::hy8
