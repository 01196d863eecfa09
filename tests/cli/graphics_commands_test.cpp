/*
 * Runs the report and plot commands through runCommand and judges them by exit status, output text
 * and the files they leave. PDFs are read back as text or as a page size, PNGs are decoded with
 * QImage, and the SVG is checked by its first line. The later tests turn to usage errors, refused
 * requests and writes that fail, where a file-size limit on the process stands in for a full disk.
 * The tests share one folder under the test temp directory, so each keeps to file names of its own
 * there.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QImage>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>

#include "cli/commands.h"
#include "support/pdf_reading.h"

namespace zelk::cli {
namespace {

namespace fs = std::filesystem;

const std::string kSamples = std::string(ZELK_SOURCE_DIR) + "/samples/";

// The folder is created on demand and an existing one is accepted, so files of an earlier run may
// still be there. The returned path ends in a slash, and callers append a bare file name.
std::string folder() {
  const std::string path = ::testing::TempDir() + "zelk_graphics_commands/";
  fs::create_directories(path);
  return path;
}

// Whether a line of the text holds both parts, the label before the value.
bool hasLine(const std::string& text, const std::string& label, const std::string& value) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const auto at = line.find(label);
    // The search for the value starts just past the label, so a value standing before its label
    // doesn't count. An empty value is found at once, which makes hasLine(text, label, "") a test
    // for the label alone. Only the first occurrence of the label on a line is tried.
    if (at != std::string::npos && line.find(value, at + label.size()) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(ReportCommand, PdfReportsThroughTheQtPainterShowTheSampleValues) {
  const std::string output = folder() + "output.pdf";
  ASSERT_EQ(runCommand({"report", "output", kSamples + "sample1.zlk", "--pdf", output}).status, 0);
  const std::string text = test::pdfText(output);
  EXPECT_TRUE(hasLine(text, "Zelkara (ZELK)", "")) << text;
  EXPECT_TRUE(hasLine(text, "Discharge:", "400.0 cfs")) << text;
  EXPECT_TRUE(hasLine(text, "Head Water Depth:", "6.77 ft")) << text;
  EXPECT_TRUE(hasLine(text, "Hydraulic Jump?", "YES")) << text;
  EXPECT_TRUE(hasLine(text, "Jump Station:", "ft")) << text;
  EXPECT_TRUE(hasLine(text, "Outlet Froude No.:", "FULL")) << text;

  const std::string input = folder() + "input.pdf";
  ASSERT_EQ(runCommand({"report", "input", kSamples + "sample1.zlk", "--pdf", input}).status, 0);
  const std::string inputText = test::pdfText(input);
  EXPECT_TRUE(hasLine(inputText, "Design Discharge:", "400.00 cfs")) << inputText;
  EXPECT_TRUE(hasLine(inputText, "Steep Section Slope:", "0.1 ft/ft")) << inputText;
  EXPECT_TRUE(hasLine(inputText, "Outlet Elevation:", "493.20 ft")) << inputText;

  const std::string table = folder() + "table.pdf";
  ASSERT_EQ(
      runCommand({"report", "table", kSamples + "sample1.zlk", "--pdf", table, "--metric"}).status,
      0);
  const std::string tableText = test::pdfText(table);
  EXPECT_TRUE(hasLine(tableText, "cms", "m/s")) << tableText;
  // With --metric the 400 cfs of the sample appear as 400 x 0.0283168 = 11.327 cubic metres per
  // second, and the same row must carry the YES after it.
  EXPECT_TRUE(hasLine(tableText, "11.327", "YES")) << tableText;
}

TEST(ReportCommand, PrintsOnLetterOrA4AndTheWholeReportIsOnTheSheet) {
  // The table is expected in landscape, so its A4 size reads 842 x 595 where the input report has
  // 595 x 842. The paper name is given once as "a4" and once as "A4", as both spellings must work.
  // Finding lastLabel shows that the report was not cut off before its end.
  const struct {
    const char* kind;
    const char* paper;
    const char* size;
    const char* lastLabel;
  } cases[] = {
      {"table", "a4", "842 x 595 pts (A4)", "YES"},
      {"input", "A4", "595 x 842 pts (A4)", "Outlet Elevation:"},
      {"output", "letter", "612 x 792 pts (letter)", "Outlet Froude No.:"},
  };
  for (const auto& c : cases) {
    const std::string path = folder() + c.kind + "-" + c.paper + ".pdf";
    ASSERT_EQ(
        runCommand({"report", c.kind, kSamples + "sample1.zlk", "--pdf", path, "--paper", c.paper})
            .status,
        0);
    EXPECT_EQ(test::pdfPageSize(path), c.size);
    EXPECT_TRUE(hasLine(test::pdfText(path), c.lastLabel, "")) << c.kind;
  }
  EXPECT_EQ(runCommand(
                {"report", "input", kSamples + "sample1.zlk", "--pdf", "x.pdf", "--paper", "legal"})
                .status,
            kExitUsage);
}

// The input data report of an irregular tailwater names it and prints the section analysed.
TEST(ReportCommand, InputReportOfAnIrregularChannelPrintsItsSection) {
  const std::string input = folder() + "irregular.pdf";
  ASSERT_EQ(runCommand({"report", "input", kSamples + "sample2.zlk", "--pdf", input}).status, 0);
  const std::string text = test::pdfText(input);
  EXPECT_TRUE(hasLine(text, "Type:", "Irregular Channel")) << text;
  EXPECT_TRUE(hasLine(text, "Number of Coordinates:", "8")) << text;
  // With eight coordinates expected, rows 1 and 8 are the two ends of the printed section.
  EXPECT_TRUE(hasLine(text, "1:", "236.00")) << text;
  EXPECT_TRUE(hasLine(text, "8:", "235.00")) << text;
  EXPECT_EQ(text.find("Downstream"), std::string::npos) << text;
}

TEST(PlotCommand, WritesPicturesOfEveryKind) {
  for (const char* kind :
       {"profile", "headwater", "outlet-depth", "outlet-velocity", "tailwater"}) {
    const std::string png = folder() + kind + ".png";
    const CommandResult result = runCommand({"plot", kind, kSamples + "sample1.zlk", "--png", png});
    ASSERT_EQ(result.status, 0) << kind << result.output;
    // QImage yields a null image when the file is missing or can't be decoded, so this checks the
    // content of the picture and not just that a file exists.
    const QImage image(QString::fromStdString(png));
    EXPECT_FALSE(image.isNull()) << kind;
  }
  const std::string svg = folder() + "profile.svg";
  ASSERT_EQ(runCommand({"plot", "profile", kSamples + "sample2.zlk", "--svg", svg}).status, 0);
  std::ifstream in(svg);
  std::string first;
  std::getline(in, first);
  EXPECT_NE(first.find("<?xml"), std::string::npos);
}

TEST(PlotCommand, UsageAndRefusals) {
  EXPECT_EQ(runCommand({"plot", "profile", kSamples + "sample1.zlk"}).status, kExitUsage);
  EXPECT_EQ(runCommand({"plot", "side-view", kSamples + "sample1.zlk", "--png", "a.png"}).status,
            kExitUsage);
  EXPECT_EQ(runCommand({"plot", "profile", kSamples + "sample1.zlk", "--png", "a.svg"}).status,
            kExitUsage);
  EXPECT_EQ(runCommand({"report", "summary", kSamples + "sample1.zlk", "--pdf", "a.pdf"}).status,
            kExitUsage);
  // A constant tailwater has no tailwater rating curve.
  const std::string project = folder() + "constant.zlk";
  // The stream is a temporary, closed at the end of this statement, so the project is fully on
  // disk before runCommand reads it.
  std::ofstream(project, std::ios::binary)
      << "\"\",\"\",\"\"\r\n50,150,300,1\r\n106,2,0,0,0,0,0,0\r\n"
         "0,0,6,4,\"Headwall, Square Edge (90-45 deg.)\",.012,.013\r\n"
         "0,100,0,100,40,80,140,79\r\n1,2,1\r\n";
  const CommandResult refused =
      runCommand({"plot", "tailwater", project, "--png", folder() + "tw.png"});
  // The command line itself is well formed here, so the refusal must give kExitFailed and not the
  // kExitUsage of the cases above.
  EXPECT_EQ(refused.status, kExitFailed);
  EXPECT_NE(refused.output.find("constant tailwater"), std::string::npos);
}

// Root ignores permission bits: a full disk is imitated by a file-size limit on this
// process, with SIGXFSZ ignored, while the object lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    // By default SIGXFSZ ends the process when a write passes the limit. Once it is ignored, the
    // write fails with an error instead, which the command can report.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft one again without privileges.
    limit.rlim_cur = bytes;
    m_isSet = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  // The limit is lifted before the old handler returns, so no write can meet the small limit with
  // the default action back in force.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_handler);
  }
  bool isSet() const { return m_isSet; }

 private:
  rlimit m_saved{};
  void (*m_handler)(int) = SIG_DFL;
  bool m_isSet = false;
};

// A file that is missing or can't be opened gives an empty string, which differs from the "old"
// that the caller expects.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A report or picture cut short (a PDF, a PNG or an SVG beyond 4 KiB at a file-size limit) is
// a failure, never "written", and the file that was there stays as it was.
TEST(GraphicsCommands, AFileCutShortIsAFailureAndTheOldFileStays) {
  const std::string cut = folder() + "cut/";
  // Leftovers of an earlier run would upset the count of directory entries at the end of the test.
  fs::remove_all(cut);
  fs::create_directories(cut);
  for (const auto& [option, kind, name] :
       {std::tuple{"--pdf", "output", "report.pdf"}, std::tuple{"--png", "profile", "plot.png"},
        std::tuple{"--svg", "profile", "plot.svg"}}) {
    const std::string path = cut + name;
    std::ofstream(path, std::ios::binary) << "old";
    // One side is made a std::string so that the characters are compared; two const char* would
    // compare as addresses.
    const std::string verb = option == std::string("--pdf") ? "report" : "plot";
    // Declared outside the inner block so that it outlives the limit. The limit covers the whole
    // process, and the checks below may write long failure messages to a log of their own.
    CommandResult result;
    {
      FileSizeLimit limit(4096);
      ASSERT_TRUE(limit.isSet());
      result = runCommand({verb, kind, kSamples + "sample1.zlk", option, path});
    }
    EXPECT_EQ(result.status, kExitFailed) << name;
    EXPECT_EQ(result.output,
              "{\"kind\": \"error\", \"message\": \"Error:Disk full occurred while writing " +
                  path + "\"}\n");
    EXPECT_EQ(fileText(path), "old") << name;
  }
  // Three entries are the three seeded files, so a failed write must not leave a temporary file
  // beside its target.
  EXPECT_EQ(std::distance(fs::directory_iterator(cut), {}), 3);
}

// A device is neither written into nor replaced by a file, even by root.
TEST(GraphicsCommands, ADeviceIsRefused) {
  const CommandResult report =
      runCommand({"report", "output", kSamples + "sample1.zlk", "--pdf", "/dev/full"});
  EXPECT_EQ(report.status, kExitFailed);
  EXPECT_EQ(report.output,
            "{\"kind\": \"error\", \"message\": \"Error:Permission denied occurred while "
            "writing /dev/full\"}\n");
  // Had the command put a regular file in place of the device, the path would no longer be a
  // character device.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace
}  // namespace zelk::cli
