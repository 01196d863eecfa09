#include "hy8/hy8_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "text/run_time_error.h"

namespace zelk::hy8 {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;
using text::RunTimeError;

const text::CalendarDate kToday{2024, 3, 7};

// A double broken-back concrete box, two barrels 6 x 5 ft, with stations already measured
// from the inlet (inlet 0/1000, upper break 50/999, lower break 100/979, outlet 200/978)
// into a trapezoidal channel; the results are typed in as an analysis might leave them,
// inlet control governing.
struct BoxDesign {
  model::ProjectRecord record;
  model::AnalysisResults results;

  BoxDesign() {
    record.CulvertShape = 2;
    record.Barrels = 2;
    record.ProfileType = 2;
    record.InletSta = 0;
    record.InletElev = 1000;
    record.UpperSta = 50;
    record.UpperElev = 999;
    record.LowerSta = 100;
    record.LowerElev = 979;
    record.OutletSta = 200;
    record.OutletElev = 978;
    record.InletStaEntered = 100;
    record.Span = 6;
    record.Rise = 5;
    record.CulvertSpan = 6;
    record.CulvertRise = 5;
    record.BarrelN = 0.012f;
    record.Q = 301.5f;
    record.TWType = 2;
    record.TWShape = 2;
    record.TWBottom = 10;
    record.TWLeftSide = 2;
    record.TWRightSide = 2;
    record.TWSlope = 0.005f;
    record.TWRough = 0.035f;

    results.QBarrel = 150.75f;
    results.OutletLen = 100;
    results.OutletSlope = 0.01f;
    results.DHW = 6.789f;
    results.ELEVIC = 1006.789f;
    results.ELEVBC = 1005.5f;
    results.DCRIT = 3.9f;
    results.DTW = 2.3456f;
    results.VTW = 3.21f;
    results.OutletYn = 0.876f;
    results.VOUT = 18.37f;
    results.DOUT = 1.36f;
    results.DLOWER = 1.07f;
    results.NYW = 3;
    results.YDEPTH[1] = 4.1f;
    results.YDEPTH[2] = 1.07f;
    results.YDEPTH[3] = 0.46f;
    // left over from an earlier, longer profile: never written
    results.YDEPTH[4] = 9.9f;
  }
};

// A single broken-back circular pipe, one 4 ft barrel, inlet 0/95.5, lower break 40/80.5,
// outlet 140/81.5 (an adverse outlet section) into a triangular channel deep enough to
// fill the outlet; break control governs.
struct PipeDesign {
  model::ProjectRecord record;
  model::AnalysisResults results;

  PipeDesign() {
    record.CulvertShape = 1;
    record.Barrels = 1;
    record.ProfileType = 1;
    record.InletSta = 0;
    record.InletElev = 95.5f;
    record.UpperSta = 0;
    record.UpperElev = 95.5f;
    record.LowerSta = 40;
    record.LowerElev = 80.5f;
    record.OutletSta = 140;
    record.OutletElev = 81.5f;
    record.Diameter = 4;
    record.CulvertSpan = 4;
    record.CulvertRise = 4;
    record.BarrelN = 0.024f;
    record.Q = 87.5f;
    record.TWType = 2;
    record.TWShape = 3;
    record.TWBottom = 0;
    record.TWLeftSide = 4;
    record.TWRightSide = 4;
    record.TWSlope = 0.0125f;
    record.TWRough = 0.04f;

    results.QBarrel = 87.5f;
    results.OutletLen = 100;
    results.OutletSlope = -0.01f;
    results.DHW = 4.25f;
    results.ELEVIC = 99.25f;
    results.ELEVBC = 99.75f;
    results.DCRIT = 2.8f;
    results.DTW = 4;
    results.VTW = 0.6f;
    results.OutletYn = 4;
    results.VOUT = 6.96f;
    results.DOUT = 4;
    results.DLOWER = 0.93f;
    results.NYW = 4;
    results.YDEPTH[4] = 4;
  }
};

std::string repeated(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The lines that carry the design; every other line is the same for every design.
struct InputLines {
  std::string line4, line5, line7, line8, line10, line11, line36, line38, line39;
};

std::string expectedInputFile(const std::string& name, const InputLines& design) {
  std::vector<std::string> lines{name,
                                 "VERSION 6.0",
                                 "03/07/2024",
                                 design.line4,
                                 design.line5,
                                 repeated("     0.0000", 6),
                                 design.line7,
                                 design.line8,
                                 repeated("     0.0000", 6),
                                 design.line10,
                                 design.line11,
                                 repeated("     0.0000", 3),
                                 repeated("     0.0000", 5),
                                 "N",
                                 "N"};
  for (int i = 16; i <= 35; ++i) lines.push_back(repeated("         0.00000000", 3));
  lines.push_back(design.line36);
  lines.push_back("");
  lines.push_back(design.line38);
  for (int i = 39; i <= 49; ++i) lines.push_back(design.line39);
  lines.push_back("        0.        0.        0.");
  lines.push_back("  0.000000");
  lines.push_back("N");
  for (int i = 53; i <= 67; ++i) lines.push_back("      0.00000      0.00000");
  return joined(lines);
}

std::string expectedPerformanceFile(const std::string& name, const std::string& line3,
                                    const std::string& line16, const std::string& line28) {
  std::vector<std::string> lines{name, "03/07/2024"};
  for (int i = 3; i <= 13; ++i) lines.push_back(line3);
  lines.push_back("N");
  lines.push_back(" 1");
  for (int i = 16; i <= 26; ++i) lines.push_back(line16);
  lines.push_back(" 1             1.000000");
  for (int i = 28; i <= 38; ++i) lines.push_back(line28);
  return joined(lines);
}

// The expected lines below are worked out by hand from the field patterns and widths,
// not copied from the program's output. Values that do not fit their width are written
// whole; "#" patterns drop the zero before the point.
TEST(InputFileTextTest, BoxDesignByteForByte) {
  const BoxDesign box;
  const InputLines lines{
      // zero, QBarrel twice, 1: "0.000" in 11
      "      0.000    150.750    150.750      1.000",
      // CulvertShape, Barrels: "0." in 6
      "    2.    2.",
      // LowerSta, LowerElev, OutletSta, OutletElev: "0.0000" in 11
      "   100.0000   979.0000   200.0000   978.0000",
      // LowerElev, OutletElev, OutletLen, OutletSlope
      "   979.0000   978.0000   100.0000     0.0100",
      "    2.    2.    0.    1.    1.    0.    0.    0.",
      // CulvertSpan, CulvertRise, BarrelN, six zeros: "0.0000" in 10
      "    6.0000    5.0000    0.0120" + repeated("    0.0000", 6),
      // TWShape as a plain number in 2
      " 2",
      // TWBottom, TWLeftSide, TWSlope, TWRough, OutletElev: "0.00000000" in 19
      "        10.00000000         2.00000000         0.00500000         0.03500000"
      "       978.00000000",
      // QBarrel, 978 + 2.3456 = 980.3456 rounded, VTW, two zeros: "0.000" in 13
      "      150.750      980.346        3.210        0.000        0.000"};
  EXPECT_EQ(inputFileText(box.record, box.results, "ZELK", kToday),
            expectedInputFile("ZELK", lines));
}

TEST(InputFileTextTest, PipeDesignByteForByte) {
  const PipeDesign pipe;
  const InputLines lines{
      "      0.000     87.500     87.500      1.000", "    1.    1.",
      "    40.0000    80.5000   140.0000    81.5000",
      // an adverse outlet section keeps its sign
      "    80.5000    81.5000   100.0000    -0.0100",
      "    1.    1.    0.    1.    1.    0.    0.    0.",
      // the diameter is both span and rise
      "    4.0000    4.0000    0.0240" + repeated("    0.0000", 6), " 3",
      "         0.00000000         4.00000000         0.01250000         0.04000000"
      "        81.50000000",
      "       87.500       85.500        0.600        0.000        0.000"};
  EXPECT_EQ(inputFileText(pipe.record, pipe.results, "culv", kToday),
            expectedInputFile("culv", lines));
}

TEST(PerformanceFileTextTest, BoxDesignByteForByte) {
  const BoxDesign box;
  // HWElev = 1000 + 6.789: "#.0000" is 9 characters, wider than its 8, so written whole;
  // QBarrel 150.75 contributes its whole-number part 150, not a rounded 151.
  const std::string line3 = " 1006.7890      150";
  // QBarrel, HWElev, ELEVIC - InletElev, HWElev, 1, "2Sn", OutletYn (.88 without a zero),
  // DCRIT, VOUT, DOUT, DTW twice
  const std::string line16 =
      "  150.75   1006.79    6.79 1006.79  1 \"2Sn\"    .88    3.90   18.37   1.36    2.35   2.35";
  // QBarrel, three zeros, 1, "2Sn", three plain zeros, OutletSlope, DLOWER, YDEPTH[NYW]
  const std::string line28 =
      "  150.75     .00     .00     .00 1 \"2Sn\"      0     0     0.01000  1.1   .5";
  EXPECT_EQ(performanceFileText(box.record, box.results, "ZELK", kToday),
            expectedPerformanceFile("ZELK", line3, line16, line28));
}

TEST(PerformanceFileTextTest, PipeDesignByteForByte) {
  const PipeDesign pipe;
  const std::string line3 = "  99.7500       87";
  // break control governs: the inlet-control depth 99.25 - 95.5 differs from the headwater
  const std::string line16 =
      "   87.50     99.75    3.75   99.75  1 \"2Sn\"   4.00    2.80    6.96   4.00    4.00   4.00";
  // the adverse slope "-.01000" is wider than its 6 and written whole
  const std::string line28 =
      "   87.50     .00     .00     .00 1 \"2Sn\"      0     0     0-.01000   .9  4.0";
  EXPECT_EQ(performanceFileText(pipe.record, pipe.results, "culv", kToday),
            expectedPerformanceFile("culv", line3, line16, line28));
}

// The line structure on its own, so that a shifted line is named by its number.
TEST(Hy8FileTextTest, LineCountsAndFixedLines) {
  const BoxDesign box;
  const std::vector<std::string> input =
      linesOf(inputFileText(box.record, box.results, "ZELK", kToday));
  ASSERT_EQ(input.size(), 67u);
  EXPECT_EQ(input[0], "ZELK");
  EXPECT_EQ(input[1], "VERSION 6.0");
  EXPECT_EQ(input[2], "03/07/2024");
  EXPECT_EQ(input[13], "N");
  EXPECT_EQ(input[14], "N");
  EXPECT_EQ(input[36], "");
  EXPECT_EQ(input[51], "N");

  const std::vector<std::string> performance =
      linesOf(performanceFileText(box.record, box.results, "ZELK", kToday));
  ASSERT_EQ(performance.size(), 38u);
  EXPECT_EQ(performance[0], "ZELK");
  EXPECT_EQ(performance[1], "03/07/2024");
  EXPECT_EQ(performance[13], "N");
  EXPECT_EQ(performance[14], " 1");
}

// The name typed (UTF-8) is written as the energy-dissipator program reads it, single-byte.
TEST(Hy8FileTextTest, TheNameIsWrittenInTheSingleByteCodePage) {
  const BoxDesign box;
  const std::string name = "Caf\xC3\xA9 \xE2\x80\x93 2";
  EXPECT_EQ(linesOf(inputFileText(box.record, box.results, name, kToday))[0], "Caf\xE9 \x96 2");
  EXPECT_EQ(linesOf(performanceFileText(box.record, box.results, name, kToday))[0],
            "Caf\xE9 \x96 2");
}

TEST(Hy8FileTextTest, WritesTheDateWithTwoDigitMonthAndDay) {
  const BoxDesign box;
  const text::CalendarDate lateInYear{1999, 12, 31};
  EXPECT_EQ(linesOf(inputFileText(box.record, box.results, "ZELK", lateInYear))[2], "12/31/1999");
  EXPECT_EQ(linesOf(performanceFileText(box.record, box.results, "ZELK", lateInYear))[1],
            "12/31/1999");
}

TEST(PerformanceFileTextTest, RefusesAProfileWithoutPointNYW) {
  BoxDesign box;
  for (std::int32_t count : {0, model::kMaxProfilePoints + 1}) {
    box.results.NYW = count;
    EXPECT_THAT([&] { performanceFileText(box.record, box.results, "ZELK", kToday); },
                ThrowsMessage<RunTimeError>(StrEq("Subscript out of range")))
        << "NYW " << count;
  }
}

// A fresh temporary folder holding HY-8's data folder "HY8".
class Hy8FilesWriteTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "zelk-hy8-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    std::filesystem::create_directory(m_folder + "/HY8");
    m_locations.inputFile = m_folder + "/HY8/culv.INP";
    m_locations.performanceFile = m_folder + "/HY8/culv.PC";
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  static std::string bytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

  std::string m_folder;
  Hy8Locations m_locations;
};

TEST_F(Hy8FilesWriteTest, WritesBothFilesReplacingLongerOnesAndDeletesThem) {
  std::ofstream(m_locations.inputFile, std::ios::binary) << repeated("old input\r\n", 100);
  const std::string input = "culv\r\nVERSION 6.0\r\n";
  const std::string performance = "culv\r\n03/07/2024\r\n";

  writeHy8Files(m_locations, input, performance);
  EXPECT_EQ(bytesOf(m_locations.inputFile), input);
  EXPECT_EQ(bytesOf(m_locations.performanceFile), performance);

  deleteHy8Files(m_locations);
  EXPECT_FALSE(std::filesystem::exists(m_locations.inputFile));
  EXPECT_FALSE(std::filesystem::exists(m_locations.performanceFile));
  // a second delete finds nothing to do and is no failure
  EXPECT_NO_THROW(deleteHy8Files(m_locations));
}

TEST_F(Hy8FilesWriteTest, MissingFolderIsPathNotFound) {
  std::ofstream(m_folder + "/file", std::ios::binary) << "x";
  for (const std::string& folder : {m_folder + "/NOHY8", m_folder + "/file"}) {
    Hy8Locations locations;
    locations.inputFile = folder + "/culv.INP";
    locations.performanceFile = folder + "/culv.PC";
    try {
      writeHy8Files(locations, "a", "b");
      ADD_FAILURE() << "no failure writing into " << folder;
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), 76) << folder;
      EXPECT_EQ(error.description(), "Path not found") << folder;
    }
  }
}

TEST_F(Hy8FilesWriteTest, InputFileStaysWhenThePerformanceFileFails) {
  m_locations.performanceFile = m_folder + "/NOHY8/culv.PC";
  EXPECT_THAT([&] { writeHy8Files(m_locations, "input", "performance"); },
              ThrowsMessage<RunTimeError>(StrEq("Path not found")));
  EXPECT_EQ(bytesOf(m_locations.inputFile), "input");
}

// Whatever stands in place of a file and is not one (a folder, a named pipe, a device) is
// refused and left as it is; a link is followed to the file it points to.
TEST_F(Hy8FilesWriteTest, AFolderInPlaceOfTheFileIsRefusedAndALinkIsFollowed) {
  std::filesystem::create_directory(m_locations.inputFile);
  try {
    writeHy8Files(m_locations, "a", "b");
    ADD_FAILURE() << "no failure";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), 70);
    EXPECT_EQ(error.description(), "Permission denied");
  }
  EXPECT_TRUE(std::filesystem::is_directory(m_locations.inputFile));

  std::filesystem::remove(m_locations.inputFile);
  std::filesystem::create_symlink(m_folder + "/elsewhere.INP", m_locations.inputFile);
  writeHy8Files(m_locations, "input", "performance");
  EXPECT_TRUE(std::filesystem::is_symlink(m_locations.inputFile));
  EXPECT_EQ(bytesOf(m_folder + "/elsewhere.INP"), "input");
}

}  // namespace
}  // namespace zelk::hy8
