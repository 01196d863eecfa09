#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "scripting/value.h"
#include "zelk_version.h"

namespace zelk::cli {
namespace {

// Ends in a slash, so that a sample's name is simply appended. Being a std::string, it also lets
// `kSamples + sample` work where sample is a const char*.
const std::string kSamples = std::string(ZELK_SOURCE_DIR) + "/samples/";

// Reads the bytes as they are, line ends included. A file that cannot be opened gives an empty
// text and no failure, so a test that compares two files has to check as well that they are not
// empty.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A final newline adds no empty last line, but an empty line in the middle counts: "a\n\nb\n"
// gives "a", "" and "b". A carriage return before the newline stays at the end of its line.
std::vector<std::string> linesOf(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Replaces a file of that name and returns its full path. The unnamed stream is closed at the end
// of its statement, so the text is on disk before a command opens the path; binary mode keeps
// "\r\n" and single-byte letters unchanged.
std::string writtenFile(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The name becomes part of the test's name, which is why it has letters and digits only. The
// arguments start with the verb, without the program's name.
struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;
};

class Usage : public ::testing::TestWithParam<UsageCase> {};

// The usage line is searched for and not expected at the start, because a message about the
// particular mistake may stand before it. Standard output has to stay empty, so that a script
// reading results never takes the usage for one.
TEST_P(Usage, ErrorsExitWith64AndAUsageLine) {
  const CommandResult result = runCommand(GetParam().arguments);
  EXPECT_EQ(result.status, kExitUsage);
  EXPECT_TRUE(result.output.empty());
  EXPECT_NE(result.errors.find("usage: zelk-cli"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, Usage,
    ::testing::Values(UsageCase{"Nothing", {}}, UsageCase{"UnknownVerb", {"draw", "a.zlk"}},
                      UsageCase{"NoFile", {"design"}},
                      UsageCase{"TwoFiles", {"design", "a.zlk", "b.zlk"}},
                      UsageCase{"UnknownOption", {"range", "a.zlk", "--fast"}},
                      UsageCase{"JobsWithoutNumber", {"batch", "a.zlk", "--jobs"}},
                      UsageCase{"JobsNotANumber", {"batch", "a.zlk", "--jobs", "two"}},
                      UsageCase{"JobsZero", {"batch", "a.zlk", "--jobs", "0"}},
                      UsageCase{"CsvWithoutFile", {"batch", "a.zlk", "--csv"}},
                      UsageCase{"UnknownShortOption", {"design", "a.zlk", "-x"}},
                      UsageCase{"VersionAfterACommand", {"design", "a.zlk", "--version"}},
                      UsageCase{"TableWithoutFile", {"batch", "--table"}},
                      UsageCase{"TableAndFiles", {"batch", "a.zlk", "--table", "t.csv"}},
                      UsageCase{"ExportWithoutFile", {"export-table"}},
                      UsageCase{"ExportInMetric", {"export-table", "a.zlk", "--metric"}},
                      UsageCase{"SizeLimitWithoutValue", {"size", "a.zlk", "--hw-max"}},
                      UsageCase{"SizeLimitNotANumber", {"size", "a.zlk", "--vout-max", "12ft"}},
                      UsageCase{"SizeLimitNotFinite", {"size", "a.zlk", "--froude-max", "inf"}},
                      UsageCase{"SizeNoBarrels", {"size", "a.zlk", "--barrels-max", "0"}},
                      UsageCase{"SizeUnknownShape", {"size", "a.zlk", "--shape", "arch"}},
                      UsageCase{"SizeUnknownInlets", {"size", "a.zlk", "--inlets", "some"}},
                      UsageCase{"SizeTextAndCsv", {"size", "a.zlk", "--text", "--csv"}},
                      UsageCase{"SizeOptionOfAnotherCommand",
                                {"design", "a.zlk", "--hw-max", "5"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Just the beginning of the output is compared, so the rest of a help text can change without
// touching these cases.
struct HelpCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* beginning;
};

class HelpAndVersion : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpAndVersion, PrintOnStandardOutputAndExitWith0) {
  const CommandResult result = runCommand(GetParam().arguments);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.output.starts_with(GetParam().beginning)) << result.output;
  EXPECT_TRUE(result.errors.empty()) << result.errors;
}

// The place of the option decides the answer: --help before a verb gives the general help, after a
// verb the help of that command, even when a needed argument such as the kind of plot is absent.
// --version has no such freedom: after a command it is a misuse, as the usage cases above require.
INSTANTIATE_TEST_SUITE_P(
    Arguments, HelpAndVersion,
    ::testing::Values(
        HelpCase{"Help", {"--help"}, "usage: zelk-cli COMMAND ARGUMENTS...\n"},
        HelpCase{"ShortHelp", {"-h"}, "usage: zelk-cli COMMAND ARGUMENTS...\n"},
        HelpCase{"HelpBeforeACommand", {"--help", "design"}, "usage: zelk-cli COMMAND"},
        HelpCase{"DesignHelp", {"design", "--help"}, "usage: zelk-cli design FILE.zlk [--metric]"},
        HelpCase{"HelpAfterOtherArguments",
                 {"batch", "a.zlk", "--jobs", "2", "-h"},
                 "usage: zelk-cli batch FILE.zlk... [--jobs N]"},
        HelpCase{"PlotHelpWithoutItsKind", {"plot", "--help"}, "usage: zelk-cli plot profile|"},
        HelpCase{"ExportTableHelp", {"export-table", "-h"}, "usage: zelk-cli export-table"},
        HelpCase{"Version", {"--version"}, "zelk-cli "}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST can share the name of the parameterized suite, since GoogleTest registers that one
// with its prefix, as Arguments/HelpAndVersion.
TEST(HelpAndVersion, HelpNamesEveryCommandAndTheVersionIsTheProjects) {
  const std::string help = runCommand({"--help"}).output;
  for (const char* verb : {"design", "range", "batch", "export-table", "report", "plot", "hy8"}) {
    // The space after the verb makes the whole word match. The two spaces before the program's
    // name tie the search to an indented line of the help; usageText is searched without them, as
    // its text need not be indented.
    EXPECT_NE(help.find(std::string("  zelk-cli ") + verb + " "), std::string::npos) << verb;
    EXPECT_NE(usageText().find(std::string("zelk-cli ") + verb + " "), std::string::npos) << verb;
  }
  EXPECT_NE(help.find("--table TABLE.csv"), std::string::npos);
  EXPECT_NE(help.find("Exit status: 0"), std::string::npos);
  EXPECT_EQ(runCommand({"--version"}).output, std::string("zelk-cli ") + kVersion + "\n");
}

// An analysis that fails answers with a JSON object on standard output and status kExitFailed,
// unlike a misuse, which speaks on standard error. The message is compared byte for byte, its
// leading and trailing spaces included.
TEST(DesignCommand, MissingFileGivesTheReadFailureMessage) {
  const CommandResult result = runCommand({"design", "/nonexistent/project.zlk"});
  EXPECT_EQ(result.status, kExitFailed);
  EXPECT_EQ(result.output,
            "{\"kind\": \"error\", \"message\": \" Program Error: File not found RadingTheFile "
            "\"}\n");
}

// The value of a numeric key of the "results" object.
double resultValue(const std::string& json, const std::string& key) {
  // The quotes around the key keep "Q" from matching the end of a longer key, and a digit or sign
  // must follow the colon, so a quoted display text under the same key is passed over. The key
  // goes into the pattern as it is and so must hold no regex characters. The first match in the
  // whole text wins.
  const std::regex pattern("\"" + key + "\": (-?[0-9.eE+-]+)");
  std::smatch match;
  // ADD_FAILURE records the missing key but does not leave the function; std::stod then throws on
  // the empty match, which ends the calling test.
  if (!std::regex_search(json, match, pattern)) ADD_FAILURE() << "no " << key;
  return std::stod(match[1]);
}

TEST(DesignCommand, MetricOpeningGivesTheSameEngineResults) {
  for (const char* sample : {"sample1.zlk", "sample2.zlk"}) {
    const CommandResult english = runCommand({"design", kSamples + sample});
    const CommandResult metric = runCommand({"design", kSamples + sample, "--metric"});
    ASSERT_EQ(english.status, 0) << english.output;
    ASSERT_EQ(metric.status, 0) << metric.output;
    // Both runs report engine results in the same units whatever the display shows, so they are
    // compared without conversion. The tolerance is wider for the discharge, 0.1, than for the
    // depths and velocities, 0.01.
    EXPECT_NEAR(resultValue(english.output, "Q"), resultValue(metric.output, "Q"), 0.1);
    for (const char* depth : {"DHW", "ELEVIC", "DCRIT", "DTW", "DOUT", "STAJUMP", "LENJUMP"}) {
      EXPECT_NEAR(resultValue(english.output, depth), resultValue(metric.output, depth), 0.01)
          << sample << " " << depth;
    }
    for (const char* velocity : {"VOUT", "VTW", "VINLET"}) {
      EXPECT_NEAR(resultValue(english.output, velocity), resultValue(metric.output, velocity), 0.01)
          << sample << " " << velocity;
    }
    // The metric display shows metric units.
    EXPECT_NE(metric.output.find("\"lblLLLPT\": \"cms\""), std::string::npos);
  }
}

// The part of a command's JSON between two keys.
std::string jsonBetween(const std::string& json, const std::string& from, const std::string& to) {
  // Returns the text from the first key up to, but not including, the second, which is looked for
  // after the first. A missing key gives a readable marker, where substr would throw on a start of
  // npos.
  const std::size_t start = json.find(from);
  const std::size_t end = json.find(to, start);
  if (start == std::string::npos || end == std::string::npos) return "<missing " + from + ">";
  return json.substr(start, end - start);
}

// Metric texts are read in double precision and converted once, and surveyed ground keeps
// its feet: a project opened in metric units is analysed exactly as in English units.
TEST(DesignCommand, MetricOpeningAnalysesTheSameNumbersToTheLastBit) {
  for (const char* project : {"samples/sample1.zlk", "samples/sample2.zlk",
                              "tests/golden/example-box-trapezoid/project.zlk",
                              "tests/golden/single-box-full-barrel/project.zlk",
                              "tests/golden/irregular-above-capacity/project.zlk"}) {
    const std::string path = std::string(ZELK_SOURCE_DIR) + "/" + project;
    // The verb is a std::string and not a const char*, so that `verb == "design"` below compares
    // texts and not addresses.
    for (const std::string verb : {"design", "range"}) {
      const std::string english = runCommand({verb, path}).output;
      const std::string metric = runCommand({verb, path, "--metric"}).output;
      // The two commands keep their numbers under different keys. The comparison stops at
      // "display", because that part is written in the units asked for and so differs between the
      // runs.
      const std::string from = verb == "design" ? "\"results\"" : "\"table\"";
      // The texts are compared as they are, with no tolerance, so a difference in a single printed
      // digit fails. This is the strict counterpart of the test with tolerances above.
      EXPECT_EQ(jsonBetween(metric, from, "\"display\""), jsonBetween(english, from, "\"display\""))
          << project << " " << verb;
    }
  }
}

// Without a display, the design analysis reads as the analysis window shows it.
TEST(DesignCommand, TextShowsTheAnalysisWindowAsATable) {
  const CommandResult result = runCommand({"design", kSamples + "sample1.zlk", "--text"});
  ASSERT_EQ(result.status, 0);
  // Labels and values are looked for apart, which leaves the width of the gap between them free.
  // Where a fragment ends in a newline, the value has to be the last thing on its line.
  for (const char* line :
       {"Output Data\n", "  Head Water Depth ", " 6.77 ft\n", "  Outlet Froude No. ", " FULL\n",
        "  Discharge ", " 400.0 cfs\n", "  Size ", "1 - 8.0 X 6.0 ft\n", "  Inlet Type",
        "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)\n"}) {
    EXPECT_NE(result.output.find(line), std::string::npos) << line;
  }
  // No brace anywhere shows that the table took the place of the JSON and was not printed beside
  // it.
  EXPECT_EQ(result.output.find('{'), std::string::npos);
  // A project whose discharge goes beyond capacity still gets its analysis as text, with the
  // warning on a line of its own; the newline at the start of the text looked for proves that it
  // begins the line.
  const CommandResult warned = runCommand(
      {"design",
       std::string(ZELK_SOURCE_DIR) + "/tests/golden/irregular-above-capacity/project.zlk",
       "--text"});
  EXPECT_NE(warned.output.find("\nWarning: The discharge of 4000.0 cfs is beyond"),
            std::string::npos);
  const CommandResult slopes = runCommand(
      {"design",
       std::string(ZELK_SOURCE_DIR) + "/tests/golden/double-upper-break-at-inlet/project.zlk",
       "--text"});
  EXPECT_NE(slopes.output.find("\nWarning: Error:Division by zero occurred in CalSlope\n"),
            std::string::npos);
}

// Project texts are single-byte; the table prints them in UTF-8, as the JSON does, and the
// path as the system gives it.
TEST(DesignCommand, TextPrintsProjectTextsInUtf8) {
  std::string project = fileText(kSamples + "sample1.zlk");
  // The file begins with the quoted project name. For "Elk" the closing quote is at index 4, so 4
  // - 1 = 3 characters from index 1 are replaced and both quotes remain. The new name ends in byte
  // E9, the Latin-1 e with an acute accent.
  project.replace(1, project.find('"', 1) - 1, "Caf\xe9");
  // The path has the same letter as the project name but already in UTF-8, as bytes C3 A9. One
  // output thus has to treat two encodings differently.
  const std::string path = writtenFile("caf\xc3\xa9.zlk", project);
  const CommandResult result = runCommand({"design", path, "--text"});
  ASSERT_EQ(result.status, 0) << result.output;
  // The path must not be converted a second time: read as Latin-1, C3 A9 would come out as four
  // bytes, C3 83 C2 A9.
  EXPECT_TRUE(result.output.starts_with("Design discharge analysis of " + path + "\n"));
  EXPECT_NE(result.output.find("  Project "), std::string::npos);
  // The single byte E9 of the project text has to become the pair C3 A9; the check after it makes
  // sure that the raw byte was not printed as well.
  EXPECT_NE(result.output.find(" Caf\xc3\xa9\n"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("Caf\xe9"), std::string::npos);
}

TEST(BatchCommand, OneLinePerFileInArgumentOrder) {
  const std::vector<std::string> files = {kSamples + "sample2.zlk", "/nonexistent.zlk",
                                          kSamples + "sample1.zlk", "=nonexistent.zlk"};
  for (const char* jobs : {"1", "2"}) {
    std::vector<std::string> arguments = {"batch"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    arguments.insert(arguments.end(), {"--jobs", jobs});
    const CommandResult result = runCommand(arguments);
    ASSERT_EQ(result.status, kExitSomeFailed);  // two files cannot be read
    std::istringstream lines(result.output);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) all.push_back(line);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_TRUE(all[0].starts_with(files[0] + ",120,"));
    EXPECT_EQ(all[1], "/nonexistent.zlk,\" Program Error: File not found RadingTheFile \"");
    EXPECT_TRUE(all[2].starts_with(files[2] + ",400,"));
    EXPECT_NE(all[2].find(",YES,"), std::string::npos);
    EXPECT_EQ(all[3], "'=nonexistent.zlk,\" Program Error: File not found RadingTheFile \"");
  }
}

// What a batch line tells of its project: the key results, or "failed: " and the message.
// A file line is the file and the results or the message; a table line the line, the name,
// the ten results and the message.
std::string outcomeOfFileLine(const std::string& line, const std::string& file) {
  // Skips the file name and the comma after it, so the name must stand in the line as given, with
  // no quotes or apostrophe added.
  const std::string rest = line.substr(file.size() + 1);
  // Ten results have nine commas between them. A line with another number of commas is taken for a
  // message.
  return std::count(rest.begin(), rest.end(), ',') == 9 ? rest : "failed: " + rest;
}

std::string outcomeOfTableLine(const std::string& line) {
  std::size_t start = 0;
  // Steps past the line number and the name, one comma each: in "2,Sample 1,400,..." start goes
  // from 0 to 2 and then to 11, where 400 begins. A name with a comma of its own would upset the
  // count.
  for (int field = 0; field < 2; ++field) start = line.find(',', start) + 1;
  const std::string rest = line.substr(start);
  // A failed row leaves its ten result columns empty, each closed by a comma, so the message
  // starts at index 10. It is returned as written, quotes included, to equal the message of the
  // file line.
  if (rest.starts_with(",,,,,,,,,,")) return "failed: " + rest.substr(10);
  // A good row has an empty last column for the message, hence the comma at its end, which is then
  // cut off. EXPECT is used since an ASSERT cannot stand in a function that returns a value.
  EXPECT_TRUE(rest.ends_with(",")) << line;
  return rest.substr(0, rest.size() - 1);
}

// The projects exported as an inventory table and the table analysed row by row give what
// the files give, failures included, in either unit system and on any number of threads.
TEST(InventoryTable, ExportThenBatchGivesTheResultsOfTheFiles) {
  const std::string golden = std::string(ZELK_SOURCE_DIR) + "/tests/golden/";
  const std::vector<std::string> files = {kSamples + "sample1.zlk",
                                          kSamples + "sample2.zlk",
                                          golden + "example-box-trapezoid/project.zlk",
                                          golden + "single-box-full-barrel/project.zlk",
                                          golden + "irregular-above-capacity/project.zlk",
                                          golden + "check-design-below-minimum/project.zlk",
                                          golden + "slope-too-steep/project.zlk"};
  std::vector<std::string> exportArguments = {"export-table"};
  exportArguments.insert(exportArguments.end(), files.begin(), files.end());
  const CommandResult exported = runCommand(exportArguments);
  ASSERT_EQ(exported.status, 0) << exported.errors;
  const std::string table = writtenFile("exported-inventory.csv", exported.output);

  for (const bool metric : {false, true}) {
    std::vector<std::string> batchArguments = {"batch"};
    batchArguments.insert(batchArguments.end(), files.begin(), files.end());
    std::vector<std::string> tableArguments = {"batch", "--table", table, "--jobs", "3"};
    if (metric) {
      batchArguments.push_back("--metric");
      tableArguments.push_back("--metric");
    }
    const std::vector<std::string> fileLines = linesOf(runCommand(batchArguments).output);
    const CommandResult fromTable = runCommand(tableArguments);
    // Projects that fail fail in both ways alike.
    ASSERT_EQ(fromTable.status, runCommand(batchArguments).status) << fromTable.errors;
    const std::vector<std::string> tableLines = linesOf(fromTable.output);
    ASSERT_EQ(fileLines.size(), files.size());
    ASSERT_EQ(tableLines.size(), files.size() + 1);
    EXPECT_EQ(tableLines[0],
              "Line,ProjectName,Q,DHW,ELEVIC,ELEVBC,JUMP,STAJUMP,LENJUMP,DOUT,VOUT,OUTFROUDE,"
              "Message");
    int failures = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      const std::string outcome = outcomeOfFileLine(fileLines[i], files[i]);
      EXPECT_EQ(outcomeOfTableLine(tableLines[i + 1]), outcome) << files[i];
      failures += outcome.starts_with("failed: ");
    }
    EXPECT_EQ(failures, 2);
  }
  EXPECT_TRUE(linesOf(exported.output)[1].starts_with("Sample 1: Elk Creek crossing,"));
}

// Texts that a spreadsheet would take for formulas reach neither the exported table nor the
// results as formulas, and the table still gives the results of the files.
TEST(InventoryTable, TextsLikeFormulasAreWrittenSafelyAndTheResultsStayThoseOfTheFiles) {
  std::string project = fileText(kSamples + "sample1.zlk");
  // Searching again from just after the first comma finds the second, so the first two fields are
  // replaced and the comma after them stays. This works because neither field of the sample has a
  // comma inside. The new name does have one, within its quotes.
  project.replace(0, project.find(',', project.find(',') + 1),
                  "\"=HYPERLINK('http://example.com','x')\",\"@Sta 104+50\"");
  const std::string file = writtenFile("formula-name.zlk", project);
  const CommandResult exported = runCommand({"export-table", file});
  ASSERT_EQ(exported.status, 0) << exported.errors;
  // The apostrophe goes inside the quotes of the name, which keeps them because of its comma; the
  // second text has no comma and is written bare. "@" is treated like "=".
  EXPECT_TRUE(linesOf(exported.output)[1].starts_with(
      "\"'=HYPERLINK('http://example.com','x')\",'@Sta 104+50,3/14/2005,100,400,"));
  const std::string table = writtenFile("formula-name.csv", exported.output);
  const CommandResult fromTable = runCommand({"batch", "--table", table});
  ASSERT_EQ(fromTable.status, 0) << fromTable.errors;
  const std::string fileLine = linesOf(runCommand({"batch", file}).output).at(0);
  EXPECT_EQ(linesOf(fromTable.output).at(1), "2,\"'=HYPERLINK('http://example.com','x')\"," +
                                                 fileLine.substr(file.size() + 1) + ",");
}

// The samples' table as a spreadsheet of a decimal-comma locale saves it: semicolons between
// the columns, every number with a decimal comma, and a column of notes.
std::string decimalCommaTable() {
  const std::vector<std::string> lines = linesOf(
      runCommand({"export-table", kSamples + "sample1.zlk", kSamples + "sample2.zlk"}).output);
  // The one comma inside a text: the quoted inlet name of sample 1.
  const std::string inlet = "\"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)\"";
  std::string table = "Notes;";
  for (const std::string& line : lines) {
    std::string fields = line;
    const std::size_t inletAt = fields.find(inlet);
    std::replace(fields.begin(), fields.end(), ',', ';');
    std::replace(fields.begin(), fields.end(), '.', ',');
    if (inletAt != std::string::npos) fields.replace(inletAt, inlet.size(), inlet);
    table += fields + "\r\n" + (&line == &lines.back() ? "" : "see file;");
  }
  return table;
}

// A table of decimal commas is read as one of points; the notes are left out with a warning.
// A table that mixes commas and points is refused naming a cell of each, unless the batch is
// told which the commas are: then each point is a cell that cannot be read, every one named.
TEST(InventoryTable, ATableFromADecimalCommaLocaleIsReadOrRefusedWhole) {
  const std::string plain = runCommand({"batch", kSamples + "sample1.zlk"}).output;
  const std::string table = writtenFile("semicolons.csv", decimalCommaTable());
  const CommandResult result = runCommand({"batch", "--table", table});
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.errors,
            "zelk-cli: " + table +
                ": line 1: warning: column 1 (Notes) is not an item of the project file; "
                "it is left out\n");
  const std::vector<std::string> results = linesOf(result.output);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[1], "2,Sample 1: Elk Creek crossing," +
                            plain.substr(plain.find(',') + 1, plain.size() - plain.find(',') - 2) +
                            ",");

  std::string mixed = decimalCommaTable();
  mixed.replace(mixed.find(";0,001;"), 7, ";0.001;");
  const std::string mixedTable = writtenFile("mixed-marks.csv", mixed);
  const CommandResult refused = runCommand({"batch", "--table", mixedTable});
  EXPECT_EQ(refused.status, kExitFailed);
  EXPECT_NE(refused.errors.find(": line 2: the table holds numbers with a decimal comma (line 2, "
                                "column 16 (TWRough): \"0,045\") and with a decimal point (line "
                                "2, column 15 (TWSlope): \"0.001\"): write every number one way, "
                                "or say which the commas are (zelk-cli --decimal-comma)\n"),
            std::string::npos)
      << refused.errors;
  const CommandResult told = runCommand({"batch", "--table", mixedTable, "--decimal-comma"});
  EXPECT_EQ(told.status, kExitSomeFailed);
  EXPECT_NE(told.output.find("\"Type mismatch in column TWSlope: \"\"0.001\"\" holds a point in a "
                             "table of decimal commas\""),
            std::string::npos)
      << told.output;
}

// export-table --decimal-comma writes what spreadsheets of decimal-comma locales open as it
// is (a byte-order mark, semicolons, decimal commas); batch --table reads it back to the same
// results, and batch --decimal-comma writes its results the same way.
TEST(InventoryTable, DecimalCommaTablesOutAndIn) {
  const std::vector<std::string> samples = {kSamples + "sample1.zlk", kSamples + "sample2.zlk"};
  std::vector<std::string> exportArguments = {"export-table"};
  exportArguments.insert(exportArguments.end(), samples.begin(), samples.end());
  const std::string plain = writtenFile("plain.csv", runCommand(exportArguments).output);
  exportArguments.push_back("--decimal-comma");
  const CommandResult exported = runCommand(exportArguments);
  ASSERT_EQ(exported.status, 0);
  EXPECT_TRUE(exported.output.starts_with("\xEF\xBB\xBFProjectName;StationText;DateText;"));
  EXPECT_NE(exported.output.find(";499,7;"), std::string::npos);
  const std::string german = writtenFile("german.csv", exported.output);
  EXPECT_EQ(runCommand({"batch", "--table", german}).output,
            runCommand({"batch", "--table", plain}).output);

  const CommandResult results = runCommand({"batch", "--table", german, "--decimal-comma"});
  const std::vector<std::string> lines = linesOf(results.output);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "\xEF\xBB\xBFLine;ProjectName;Q;DHW;ELEVIC;ELEVBC;JUMP;STAJUMP;LENJUMP;DOUT;"
            "VOUT;OUTFROUDE;Message");
  EXPECT_TRUE(lines[1].starts_with("2;Sample 1: Elk Creek crossing;400;6,77359;506,7736;"))
      << lines[1];
}

// What looks wrong in a row that reads is told beside its results and on standard error; the
// row is analysed all the same.
TEST(InventoryTable, PlausibilityWarningsGoBesideTheResultsAndToStandardError) {
  std::vector<std::string> lines =
      linesOf(runCommand({"export-table", kSamples + "sample1.zlk"}).output);
  lines[1].replace(lines[1].find(",0.012,0.012,"), 13, ",0.5,0.012,");
  const std::string table = writtenFile("warned.csv", lines[0] + "\n" + lines[1] + "\n");
  const CommandResult result = runCommand({"batch", "--table", table});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.errors,
            "zelk-cli: " + table +
                ": line 2: warning: column BarrelN: a roughness of 0.5 is above 0.1\n");
  EXPECT_TRUE(linesOf(result.output)[1].ends_with(
      ",warning: column BarrelN: a roughness of 0.5 is above 0.1"))
      << result.output;
}

TEST(InventoryTable, ARowThatFailsDoesNotStopTheOthers) {
  const CommandResult exported =
      runCommand({"export-table", kSamples + "sample1.zlk", kSamples + "sample2.zlk"});
  std::vector<std::string> lines = linesOf(exported.output);
  ASSERT_EQ(lines.size(), 3u);
  // A design discharge that is not a number, between two good rows, and an empty row.
  std::string bad = lines[1];
  bad.replace(bad.find(",100,400,800,"), 13, ",100,4OO,800,");
  const std::string table = writtenFile(
      "failing-row.csv", lines[0] + "\r\n" + lines[1] + "\r\n" + bad + "\r\n\r\n" + lines[2]);
  const std::string out = ::testing::TempDir() + "failing-row-results.csv";
  const CommandResult result = runCommand({"batch", "--table", table, "--csv", out});
  ASSERT_EQ(result.status, kExitSomeFailed) << result.errors;
  EXPECT_TRUE(result.output.empty());
  const std::vector<std::string> results = linesOf(fileText(out));
  ASSERT_EQ(results.size(), 4u);
  EXPECT_TRUE(results[1].starts_with("2,Sample 1: Elk Creek crossing,400,")) << results[1];
  EXPECT_EQ(results[2],
            "3,Sample 1: Elk Creek crossing,,,,,,,,,,,\"Type mismatch in column DesDischarge: "
            "\"\"4OO\"\" is not a number (write numbers with a decimal point, without thousands "
            "separators or units)\"");
  EXPECT_TRUE(results[3].starts_with("5,Sample 2: Pine Hollow road,120,")) << results[3];
}

TEST(InventoryTable, MalformedTableOrUnreadableFileStopsWithStatus2) {
  // The third line closes its quote after the 4 and then goes on with 00. Broken quoting like this
  // stops the whole command, unlike a value that cannot be read, which fails just its own row.
  const std::string table =
      writtenFile("malformed.csv", "ProjectName,DesDischarge\nA,400\nB,\"4\"00\n");
  const CommandResult malformed = runCommand({"batch", "--table", table});
  EXPECT_EQ(malformed.status, kExitFailed);
  EXPECT_TRUE(malformed.output.empty());
  EXPECT_EQ(malformed.errors, "zelk-cli: " + table +
                                  ": line 3, column 2 (DesDischarge): text after the closing "
                                  "quote of a quoted field\n");
  const CommandResult missing = runCommand({"batch", "--table", "/nonexistent/table.csv"});
  EXPECT_EQ(missing.status, kExitFailed);
  EXPECT_EQ(missing.errors, "zelk-cli: /nonexistent/table.csv: File not found\n");

  // One unreadable project stops the export without even the part of the table for the good one,
  // whereas batch gives such a file a line with its message and goes on.
  const CommandResult unreadable =
      runCommand({"export-table", kSamples + "sample1.zlk", "/nonexistent.zlk"});
  EXPECT_EQ(unreadable.status, kExitFailed);
  EXPECT_TRUE(unreadable.output.empty());
  EXPECT_EQ(unreadable.errors,
            "zelk-cli: /nonexistent.zlk:  Program Error: File not found RadingTheFile \n");
}

// A job passes one results record from project to project; each line must still be the line
// of its project batched on its own, in a fresh session.
TEST(BatchCommand, EachLineIsThatOfItsProjectAlone) {
  std::vector<std::string> projects = {kSamples + "sample1.zlk", kSamples + "sample2.zlk"};
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(ZELK_SOURCE_DIR) + "/tests/golden")) {
    if (std::filesystem::exists(entry.path() / "project.zlk")) {
      projects.push_back((entry.path() / "project.zlk").string());
    }
  }
  std::sort(projects.begin(), projects.end());
  std::vector<std::string> alone;
  for (const std::string& project : projects) {
    const CommandResult result = runCommand({"batch", project});
    ASSERT_NE(result.status, kExitFailed);
    alone.push_back(result.output);
  }
  // Every project after every other, long profiles before short ones and the reverse.
  std::vector<std::string> arguments = {"batch"};
  std::vector<std::string> expected;
  for (std::size_t first = 0; first < projects.size(); ++first) {
    for (std::size_t second = 0; second < projects.size(); ++second) {
      arguments.insert(arguments.end(), {projects[first], projects[second]});
      expected.insert(expected.end(), {alone[first], alone[second]});
    }
  }
  for (const char* jobs : {"1", "2"}) {
    std::vector<std::string> withJobs = arguments;
    withJobs.insert(withJobs.end(), {"--jobs", jobs});
    const CommandResult result = runCommand(withJobs);
    ASSERT_EQ(result.status, kExitSomeFailed);  // the golden projects that fail
    std::istringstream lines(result.output);
    std::string line;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_TRUE(std::getline(lines, line));
      EXPECT_EQ(line + "\n", expected[i]) << "line " << i << " with " << jobs << " jobs";
    }
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// The address space this process holds, in bytes.
std::size_t addressSpaceInUse() {
  // The first number in /proc/self/statm is the total size of the process in pages. With pages of
  // 4096 bytes, 1000 pages are 4,096,000 bytes. If nothing can be read, the count stays 0.
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Under an address-space limit that holds a fraction of the thread stacks asked for, the
// threads that start run the batch (or it stops with a message when memory runs out for the
// runs themselves); it never aborts.
TEST(BatchCommand, MoreThreadsThanTheAddressSpaceHolds) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  const std::string project = kSamples + "sample1.zlk";
  const CommandResult alone = runCommand({"batch", project});
  ASSERT_EQ(alone.status, 0);
  std::vector<std::string> arguments = {"batch"};
  // 300 copies of one project with 300 jobs ask for as many threads as there are files. At the
  // common default of 8 MiB for a stack, they would need 2400 MiB of address space.
  arguments.insert(arguments.end(), 300, project);
  arguments.insert(arguments.end(), {"--jobs", "300"});
  const std::string written = ::testing::TempDir() + "limited-batch.txt";

  // The limit applies to a whole process, so it is set in a child; the test program itself goes on
  // without it.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // RLIMIT_AS counts what is already mapped, so the limit is the present size plus 256 MiB. Only
    // the soft limit is lowered; the hard one is left open so that it can be raised again below.
    rlimit limit{addressSpaceInUse() + (256u << 20), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    const CommandResult result = runCommand(arguments);
    // The limit is lifted before the result is written, so that the report itself does not run
    // short of memory.
    limit.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_AS, &limit);
    // The child has its own copy of memory, so the file is how the result gets back: the status on
    // the first line, then the errors, then the output.
    std::ofstream(written, std::ios::binary) << result.status << "\n"
                                             << result.errors << result.output;
    // Ends the child at once, without static destructors or exit handlers, and without running on
    // into the rest of the test program.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // An abort ends the child by a signal, so this is the check that the batch never aborts. The
  // batch's own status is read from the file.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  const std::vector<std::string> lines = linesOf(fileText(written));
  ASSERT_FALSE(lines.empty());
  if (lines[0] == "0") {
    // The line with the status and one for each of the 300 projects. An extra line of errors would
    // break the count.
    ASSERT_EQ(lines.size(), 301u);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i] + "\n", alone.output);
  } else {
    // When memory runs out for the runs themselves, the file must hold exactly the status and the
    // message, so no results may have been returned with them.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "2", "zelk-cli: not enough memory to go on with the batch"}));
  }
}

// Each check of a run stops zelk-cli with its exact message and status 2. The project is the
// example box with one line changed: discharges (line 2) or stations/elevations (line 5).
struct CheckCase {
  const char* name;
  // Minimum, design and maximum discharge, then one more value, as they stand in the file.
  const char* discharges;
  // Pairs of station and elevation in the order inlet, upper break, lower break and outlet.
  const char* profile;
  // The last value of the file's last line. It decides which break stations are checked.
  const char* profileType;
  // The plain message; the test adds the JSON quoting, which matters because some of these
  // messages end in a quote character.
  const char* message;
};

class RunChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(RunChecks, StopWithTheExactMessage) {
  const CheckCase& c = GetParam();
  // Named after the case, so that cases running at the same time do not overwrite each other's
  // project.
  const std::string path = ::testing::TempDir() + std::string(c.name) + ".zlk";
  std::ofstream(path, std::ios::binary)
      << "\"Culvert A\",\"Sta 12+50\",\"3/14/2005\"\r\n"
      << c.discharges << "\r\n0,2,2,2,10,0,.002,.035\r\n"
      << "0,0,6,4,\"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)\",.012,.012\r\n"
      << c.profile << "\r\n2,2," << c.profileType << "\r\n";
  for (const char* verb : {"design", "range"}) {
    const CommandResult result = runCommand({verb, path});
    EXPECT_EQ(result.status, kExitFailed) << verb;
    EXPECT_EQ(result.output,
              "{\"kind\": \"error\", \"message\": " + scripting::jsonString(c.message) + "}\n")
        << verb;
  }
}

// In "0,100,20,99,120,60,200,58" the stations 0, 20, 120 and 200 rise as they must, and a station
// case moves one of them past its neighbour, as 130 past 120. With type 1 the upper break at 20
// also lies before the inlet at 130, but the message is about the lower break. SteepSlope falls
// from 99 to 84.5 between stations 20 and 30, which is 14.5 over 10, against 39 over 100 in the
// usual profile.
INSTANTIATE_TEST_SUITE_P(
    Messages, RunChecks,
    ::testing::Values(
        CheckCase{"DesignBelowMinimum", "350,300,600,2", "0,100,20,99,120,60,200,58", "2",
                  "Program Error:  Design discharge must be greater than minimum discharge"},
        CheckCase{"DesignAboveMaximum", "50,300,200,2", "0,100,20,99,120,60,200,58", "2",
                  "Program Error:  Maximum discharge must be greater than design discharge"},
        CheckCase{"UpperBreakBeforeInlet", "50,300,600,2", "100,100,90,99,120,60,200,58", "2",
                  "Program Error:  Inlet station must be less than upper break station\""},
        CheckCase{"UpperBreakAfterLowerBreak", "50,300,600,2", "0,100,130,99,120,60,200,58", "2",
                  "Program Error:  Upper break station must be less than lower break station\""},
        CheckCase{"SingleLowerBreakBeforeInlet", "50,300,600,2", "130,100,20,99,120,60,200,58", "1",
                  "Program Error:  Inlet station must be less than lower break station\""},
        CheckCase{"LowerBreakAfterOutlet", "50,300,600,2", "0,100,20,99,220,60,200,58", "2",
                  "Program Error:  Lower break station must be less than outlet station\""},
        CheckCase{"SteepSlope", "50,300,600,2", "0,100,20,99,30,84.5,200,80", "2",
                  "Slope greater than allowable."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Hy8Command, WritesBothFilesTheSameInEitherUnitSystem) {
  const std::string folder = ::testing::TempDir() + "hy8_command";
  std::filesystem::create_directories(folder + "/english");
  std::filesystem::create_directories(folder + "/metric");
  for (const char* sample : {"sample1.zlk", "sample2.zlk"}) {
    // The name is given with an extension, and the files expected are culv.INP and culv.PC: the
    // extension is replaced and not added to. Both samples write to the same names, so they are
    // compared before the next one overwrites them.
    const CommandResult english =
        runCommand({"hy8", kSamples + sample, "--out", folder + "/english", "--name", "culv.dat"});
    const CommandResult metric = runCommand(
        {"hy8", kSamples + sample, "--out", folder + "/metric", "--name", "culv.dat", "--metric"});
    ASSERT_EQ(english.status, 0) << english.output;
    ASSERT_EQ(metric.status, 0) << metric.output;
    for (const char* file : {"/culv.INP", "/culv.PC"}) {
      const std::string written = fileText(folder + "/english" + file);
      // Two missing files would both read as empty and so count as equal; this check rules that
      // out.
      EXPECT_FALSE(written.empty()) << file;
      EXPECT_EQ(written, fileText(folder + "/metric" + file)) << sample << file;
    }
  }
  // A name that is a path is refused and nothing is written.
  const CommandResult refused =
      runCommand({"hy8", kSamples + "sample1.zlk", "--out", folder, "--name", "../evil"});
  EXPECT_EQ(refused.status, kExitFailed);
  // This is where the file would be if the name had been joined to the folder as a path.
  EXPECT_FALSE(std::filesystem::exists(folder + "/../evil.INP"));
  // Without --out the command is a misuse, with another status than the refused name above.
  EXPECT_EQ(runCommand({"hy8", kSamples + "sample1.zlk"}).status, kExitUsage);
}

// The paths printed are the files written, byte for byte: a folder named in UTF-8 is not
// taken for Latin-1 project text.
TEST(Hy8Command, PrintsThePathsAsTheSystemNamesThem) {
  // The folder has a space and a u with an umlaut as the UTF-8 bytes C3 BC. No --name is given, so
  // the files get the default name ZELK.
  const std::string folder = ::testing::TempDir() + "hy8 M\xc3\xbcller";
  std::filesystem::create_directories(folder);
  const CommandResult result = runCommand({"hy8", kSamples + "sample1.zlk", "--out", folder});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output,
            "{\"kind\": \"hy8\", \"input\": " + scripting::systemJsonString(folder + "/ZELK.INP") +
                ", \"performance\": " + scripting::systemJsonString(folder + "/ZELK.PC") + "}\n");
  // The comparison above uses systemJsonString for its expected text and would pass if that
  // function changed the bytes. Looking for the raw bytes closes this gap.
  EXPECT_NE(result.output.find("hy8 M\xc3\xbcller/ZELK.INP"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder + "/ZELK.INP"));
}

// A child process runs `work` (which returns an exit status) with standard output and error
// on the files given and, when `fileSizeLimit` is set, under that limit with SIGXFSZ
// ignored; root ignores permission bits, so a full disk is /dev/full or a size limit.
int statusInChild(const std::string& outputPath, const std::string& errorsPath,
                  rlim_t fileSizeLimit, const std::function<int()>& work) {
  // Returns -1 when the fork or the wait fails or a signal ends the child, so a crash cannot pass
  // for a status of the command.
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const int output = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errors = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Statuses 100 and 101 mark a child that could not be set up, apart from the statuses of
    // zelk-cli. O_TRUNC above empties the files, so nothing from an earlier call remains in them.
    if (output < 0 || errors < 0 || ::dup2(output, 1) < 0 || ::dup2(errors, 2) < 0) ::_exit(100);
    // By default SIGXFSZ ends a process that writes past the limit. With the signal ignored, the
    // write fails with an error instead, which is what the command has to report.
    if (fileSizeLimit > 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(101);
    }
    ::_exit(work());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// What main does.
int zelkCli(const std::vector<std::string>& arguments) { return runAndPrint(arguments); }

struct StandardOutputCase {
  const char* name;
  // A device or file to write to; an empty name makes the test use a file in the temporary
  // directory.
  const char* output;    // where standard output goes
  rlim_t fileSizeLimit;  // 0: none
  bool isBatch;          // a batch, which writes as it goes; or an export
};

class StandardOutput : public ::testing::TestWithParam<StandardOutputCase> {};

// An export or a batch cut short (a full disk, a file-size limit) is a failure with a
// message, never status 0.
TEST_P(StandardOutput, AFailedWriteIsAFailureWithAMessage) {
  const std::string output =
      std::string(GetParam().output).empty() ? ::testing::TempDir() + "cut.csv" : GetParam().output;
  const std::string errors = ::testing::TempDir() + "standard-output.err";
  std::vector<std::string> arguments = {"export-table", kSamples + "sample1.zlk",
                                        kSamples + "sample2.zlk"};
  if (GetParam().isBatch) {
    // A batch has to run long enough to be cut short on the way. Its 2000 lines pass the limit of
    // 100000 bytes as soon as they average more than 50 bytes, and each starts with the full path
    // of the sample.
    arguments = {"batch", "--jobs", "2"};
    arguments.insert(arguments.end(), 2000, kSamples + "sample2.zlk");
  }
  const int status =
      statusInChild(output, errors, GetParam().fileSizeLimit, [&] { return zelkCli(arguments); });
  EXPECT_EQ(status, kExitFailed);
  // The limit on file size holds for the error file too, but the message takes 50 bytes and fits
  // within the smallest limit used, 300. A full device and a file that is too long have to give
  // the same message.
  EXPECT_EQ(fileText(errors), "zelk-cli: cannot write standard output: Disk full\n");
}

// /dev/full refuses data as a full disk does, so it needs no limit. Each kind of output, the
// export and the batch, meets both ways of failing.
INSTANTIATE_TEST_SUITE_P(
    Outputs, StandardOutput,
    ::testing::Values(StandardOutputCase{"DevFull", "/dev/full", 0, false},
                      StandardOutputCase{"FileSizeLimit", "", 300, false},
                      StandardOutputCase{"BatchToDevFull", "/dev/full", 0, true},
                      StandardOutputCase{"BatchAtAFileSizeLimit", "", 100000, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Under an address-space limit far below what a large table takes whole, batch --table reads
// the table in a stream and writes each result as it is done: every row comes out. The rows
// carry long texts (the form keeps up to 32,767 characters), so that the table is large but
// its analyses few; a line of thirty million empty fields is passed over as an empty row.
TEST(InventoryTable, ALargeTableIsAnalysedInLittleMemory) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  const std::vector<std::string> exported =
      linesOf(runCommand({"export-table", kSamples + "sample1.zlk"}).output);
  ASSERT_EQ(exported.size(), 2u);
  const std::string name(30000, 'N');
  std::string row = exported[1];
  // Replaces the first two fields, up to the second comma, with texts of 30000 characters each,
  // below the 32,767 that are kept. One row is then a little over 60,000 bytes, and 1700 rows come
  // to about 102 MB.
  row.replace(0, row.find(',', row.find(',') + 1), name + "," + std::string(30000, 'S'));
  const int rows = 1700;  // about 100 MB
  const std::string table = ::testing::TempDir() + "large-inventory.csv";
  {
    // The stream lives in a block of its own so that it is closed, and the table whole on disk,
    // before the child opens it.
    std::ofstream out(table, std::ios::binary);
    out << exported[0] << "\n";
    for (int i = 0; i < rows; ++i) {
      out << row << "\n";
      // Comes once, after row 850, as a single line of 30 million commas. It tests that a line is
      // not held as millions of fields in memory.
      if (i == rows / 2) out << std::string(30'000'000, ',') << "\n";
    }
  }
  const std::string output = ::testing::TempDir() + "large-inventory-results.csv";
  const std::string errors = ::testing::TempDir() + "large-inventory.err";
  const int status = statusInChild(output, errors, 0, [&] {
    // Set inside the work, so it applies to the child alone. The address space is measured there
    // too, since the child starts with what the parent already holds.
    const rlimit limit{addressSpaceInUse() + (256u << 20), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    return zelkCli({"batch", "--table", table, "--jobs", "2"});
  });
  // The big files are removed as soon as they are no longer needed and ahead of the checks, so a
  // failed check does not leave them behind.
  std::filesystem::remove(table);
  EXPECT_EQ(status, 0) << fileText(errors);
  const std::string results = fileText(output);
  std::filesystem::remove(output);
  const std::string sample1 = linesOf(runCommand({"batch", kSamples + "sample1.zlk"}).output)[0];
  const std::string analysed = sample1.substr(sample1.find(',') + 1) + ",";
  const std::vector<std::string> lines = linesOf(results);
  ASSERT_EQ(lines.size(), rows + 1u);
  for (int i = 0; i < rows; ++i) {
    const int line = i + 2 + (i > rows / 2 ? 1 : 0);
    // Stops at the first wrong row, since a failure message prints lines of more than 30000
    // characters.
    ASSERT_EQ(lines[i + 1], std::to_string(line) + "," + name + "," + analysed) << "row " << i;
  }
}

TEST(StandardOutput, AWholeOutputExitsWithTheCommandsStatus) {
  const std::string output = ::testing::TempDir() + "whole.json";
  const std::string errors = ::testing::TempDir() + "whole.err";
  EXPECT_EQ(statusInChild(output, errors, 0,
                          [] {
                            return zelkCli({"design", kSamples + "sample1.zlk"});
                          }),
            0);
  // What reaches the real standard output has to be the same bytes that runCommand returns in
  // process.
  EXPECT_EQ(fileText(output), runCommand({"design", kSamples + "sample1.zlk"}).output);
  // Reuses both files, which are emptied on opening, so the empty output checked next belongs to
  // this call and not to the one before.
  EXPECT_EQ(statusInChild(output, errors, 0, [] { return zelkCli({"design"}); }), kExitUsage);
  EXPECT_EQ(fileText(output), "");
  EXPECT_TRUE(fileText(errors).starts_with("zelk-cli: no project file given\nusage:"));
}

// --csv OUT replaces OUT only with a whole file: a second batch that fails on the way (here
// at a file-size limit) leaves the first batch's file as it was, and no temporary file.
TEST(BatchCommand, CsvFileIsReplacedWholeOrNotAtAll) {
  const std::string folder = ::testing::TempDir() + "batch-csv";
  // Clears what an earlier run may have left, because the number of files in the folder is checked
  // at the end.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string out = folder + "/results.csv";
  const std::vector<std::string> first = {"batch", kSamples + "sample1.zlk", "--csv", out};
  ASSERT_EQ(runCommand(first).status, 0);
  const std::string firstResults = fileText(out);
  ASSERT_EQ(linesOf(firstResults).size(), 1u);

  std::vector<std::string> second = {"batch", "--csv", out};
  for (int copy = 0; copy < 40; ++copy) second.push_back(kSamples + "sample2.zlk");
  // The output and error files go beside the folder and not into it, so that results.csv is the
  // only file expected there.
  const std::string errors = folder + "/../batch-csv.err";
  // The limit leaves room for one line of sample 1 and 200 bytes more, which the forty lines of
  // sample 2 exceed. The failure therefore comes after some results could already have been
  // written.
  EXPECT_EQ(statusInChild(folder + "/../batch-csv.out", errors, firstResults.size() + 200,
                          [&] { return zelkCli(second); }),
            kExitFailed);
  EXPECT_EQ(fileText(errors), "zelk-cli: cannot write " + out + ": Disk full\n");
  EXPECT_EQ(fileText(out), firstResults);
  // Exactly one entry, the first results file; a temporary file left behind would make two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

  // A file that cannot be written stops the batch before its first analysis.
  const CommandResult refused =
      runCommand({"batch", kSamples + "sample1.zlk", "--csv", out + "/inner.csv"});
  EXPECT_EQ(refused.status, kExitFailed);
  EXPECT_EQ(refused.errors, "zelk-cli: cannot write " + out + "/inner.csv: Path not found\n");
  EXPECT_EQ(refused.output, "");
}

// An inventory table of `rows` rows, each one of the two samples in turn.
std::string sampleTable(int rows) {
  const std::vector<std::string> lines = linesOf(
      runCommand({"export-table", kSamples + "sample1.zlk", kSamples + "sample2.zlk"}).output);
  std::string table = lines[0] + "\n";
  for (int row = 0; row < rows; ++row) table += lines[1 + row % 2] + "\n";
  return table;
}

// "--table -" reads the table from standard input: from a pipe, written in pieces by another
// process, or redirected from a file; the results are those of the table read from a file.
TEST(InventoryTable, ReadsTheTableFromStandardInput) {
  const std::string table = sampleTable(300);
  const std::string path = writtenFile("standard-input.csv", table);
  const std::string expected = runCommand({"batch", "--table", path}).output;
  ASSERT_EQ(linesOf(expected).size(), 301u);
  const std::string output = ::testing::TempDir() + "standard-input.out";
  const std::string errors = ::testing::TempDir() + "standard-input.err";
  for (const bool isPipe : {true, false}) {
    const int status = statusInChild(output, errors, 0, [&] {
      if (isPipe) {
        int ends[2];
        if (::pipe(ends) != 0) return 100;
        if (::fork() == 0) {
          ::close(ends[0]);
          for (std::size_t at = 0; at < table.size(); at += 1000) {
            const std::string piece = table.substr(at, 1000);
            if (::write(ends[1], piece.data(), piece.size()) < 0) ::_exit(1);
            ::usleep(100);
          }
          ::_exit(0);
        }
        ::close(ends[1]);
        ::dup2(ends[0], 0);
      } else {
        const int file = ::open(path.c_str(), O_RDONLY);
        if (file < 0 || ::dup2(file, 0) < 0) return 100;
      }
      return zelkCli({"batch", "--table", "-", "--jobs", "2"});
    });
    EXPECT_EQ(status, 0) << fileText(errors);
    EXPECT_EQ(fileText(output), expected) << (isPipe ? "a pipe" : "a file");
  }
  EXPECT_EQ(runCommand({"batch", "--table", "-"}).errors.substr(0, 27),
            "zelk-cli: standard input: l");  // this process's standard input holds no table
}

// A table cut while the batch reads it (here when the first results are written) ends the
// batch: every row read before the cut is analysed and written, in order, then the failure
// is told with status 2.
TEST(InventoryTable, ATableCutWhileItIsReadGivesTheRowsBeforeIt) {
  const std::string path = writtenFile("cut-while-read.csv", sampleTable(3000));
  std::string written;
  const CommandResult result =
      runCommand({"batch", "--table", path, "--jobs", "2"}, [&](std::string_view piece) {
        if (written.empty()) std::filesystem::resize_file(path, 100000);
        written += piece;
      });
  EXPECT_EQ(result.status, kExitFailed);
  const std::vector<std::string> lines = linesOf(written);
  ASSERT_GT(lines.size(), 300u);
  ASSERT_LT(lines.size(), 3001u);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    ASSERT_TRUE(lines[i].starts_with(std::to_string(i + 1) + ",Sample ")) << lines[i];
    ASSERT_TRUE(lines[i].ends_with(",")) << lines[i];  // analysed, no message
  }
  EXPECT_TRUE(result.errors.starts_with("zelk-cli: " + path + ": line ")) << result.errors;
}

// size prints the search as JSON, a table or CSV, with status 0 when a candidate is chosen and
// 1 when none meets the criteria; a project or size list that cannot be read is status 2.
TEST(SizeCommand, ChoosesOrSaysThatNoneMeetsTheCriteria) {
  const std::string sample1 = kSamples + "sample1.zlk";
  const CommandResult chosen =
      runCommand({"size", sample1, "--hw-max", "507", "--vout-max", "12", "--jump-in-barrel"});
  EXPECT_EQ(chosen.status, 0) << chosen.errors;
  EXPECT_TRUE(chosen.output.starts_with(
      "{\"kind\": \"size\", \"units\": \"english\", \"criteria\": {\"hw_max\": 507, "
      "\"vout_max\": 12, \"jump_in_barrel\": true}, \"candidates\": [{\"shape\": \"box\""));
  EXPECT_NE(chosen.output.find("\"chosen\": {\"shape\": \"box\", \"barrels\": 1, \"span\": "
                               "12, \"rise\": 3, \"inlet\": \"Wingwall, 1.5:1 Bevel (18-34 deg. "
                               "Flare)\", \"total_area\": 36, \"feasible\": true, \"fails\": []"),
            std::string::npos)
      << chosen.output.substr(chosen.output.find("\"chosen\""));
  EXPECT_TRUE(chosen.output.ends_with("\"governing\": \"hw_max\"}}\n"));

  const CommandResult none = runCommand({"size", sample1, "--hw-max", "400", "--text"});
  EXPECT_EQ(none.status, kExitNoneFound);
  const std::vector<std::string> lines = linesOf(none.output);
  ASSERT_GT(lines.size(), 200u);
  EXPECT_EQ(lines[0], "Sizing of " + sample1);
  EXPECT_EQ(lines[2], "Criteria: hw_max 400 ft");
  EXPECT_EQ(lines[3], "Chosen: none; no candidate meets the criteria");
  EXPECT_TRUE(lines[6].starts_with("   box 3 x 2")) << lines[6];
  EXPECT_TRUE(lines[6].ends_with("hw_max by 291.55 ft")) << lines[6];

  const CommandResult csv =
      runCommand({"size", sample1, "--metric", "--hw-max", "154.6", "--csv", "--jobs", "2"});
  EXPECT_EQ(csv.status, 0);
  EXPECT_TRUE(csv.output.starts_with(
      "Chosen,Feasible,Shape,Span,Rise,Diameter,Barrels,Inlet,TotalArea,DHW,HWElev,VOUT,"
      "OUTFROUDE,JUMP,STAJUMP,LENJUMP,Fails,Margin_hw_max,Message\n"))
      << csv.output.substr(0, 200);
  EXPECT_NE(csv.output.find("\nyes,yes,box,2.4,0.6,,2,"), std::string::npos);

  const std::string sizes = writtenFile("sizes.csv", "box,8,6\ncircle,4\n");
  const CommandResult badList = runCommand({"size", sample1, "--sizes", sizes});
  EXPECT_EQ(badList.status, kExitFailed);
  EXPECT_EQ(badList.errors,
            "zelk-cli: " + sizes + ": line 2: the shape is \"circle\", not box or pipe\n");
  const CommandResult noList = runCommand({"size", sample1, "--sizes", "/nonexistent.csv"});
  EXPECT_EQ(noList.errors, "zelk-cli: /nonexistent.csv: File not found\n");
  const CommandResult noProject = runCommand({"size", "/nonexistent.zlk"});
  EXPECT_EQ(noProject.status, kExitFailed);
  EXPECT_EQ(noProject.output,
            "{\"kind\": \"error\", \"message\": \" Program Error: File not found RadingTheFile "
            "\"}\n");
}

TEST(JsonText, ShortestNumbersAndEscapedTexts) {
  using scripting::jsonString;
  using scripting::shortestText;
  // The float and the double of 0.1 are different numbers, yet each must print as 0.1. Widening
  // the float to double first would bring out digits such as 0.10000000149, so the text has to be
  // made from the value's own type.
  EXPECT_EQ(shortestText(0.1f), "0.1");
  EXPECT_EQ(shortestText(0.1), "0.1");
  EXPECT_EQ(shortestText(506.7736f), "506.7736");
  EXPECT_EQ(shortestText(3.0f), "3");
  // JSON has no way to write infinity, so null stands in its place.
  EXPECT_EQ(shortestText(std::numeric_limits<float>::infinity()), "null");
  EXPECT_EQ(jsonString("a\"b\\c\r\n"), "\"a\\\"b\\\\c\\r\\n\"");
  // A project text is read as Latin-1: byte B0 is character U+00B0, which UTF-8 writes as C2 B0.
  EXPECT_EQ(jsonString("\xb0"), "\"\xc2\xb0\"");  // a Latin-1 degree sign
}

// Paths and messages are the system's bytes: UTF-8 stays as it is, and a byte that is not
// UTF-8 is the lone surrogate Python's os.fsdecode makes of it.
TEST(JsonText, PathsAreTheSystemsBytes) {
  using scripting::systemJsonString;
  const std::pair<std::string, std::string> cases[] = {
      {"M\xc3\xbcller/ZELK.INP", "\"M\xc3\xbcller/ZELK.INP\""},
      {"a\"b\\c\n\x01", "\"a\\\"b\\\\c\\n\\u0001\""},
      {"M\xfcller", "\"M\\udcfcller\""},              // Latin-1, not UTF-8
      {"\xe2\x82", "\"\\udce2\\udc82\""},             // a sequence cut short
      {"\xc0\xaf", "\"\\udcc0\\udcaf\""},             // an overlong "/"
      {"\xed\xa0\x80", "\"\\udced\\udca0\\udc80\""},  // a surrogate
      {"\xf0\x9f\x8c\x8a", "\"\xf0\x9f\x8c\x8a\""}};
  for (const auto& [bytes, json] : cases) EXPECT_EQ(systemJsonString(bytes), json) << json;
  scripting::Value object = scripting::Value::object();
  // SystemText carries the path rule into a tree of values: taken as Latin-1 project text, the
  // bytes C3 BC would come out as two characters.
  object.add("file", scripting::SystemText{"M\xc3\xbcller.png"});
  EXPECT_EQ(scripting::toJson(object), "{\"file\": \"M\xc3\xbcller.png\"}");
}

TEST(JsonText, ValueTreesInTheOrderBuilt) {
  scripting::Value object = scripting::Value::object();
  object.add("kind", "design");
  object.add("Q", 400.0f);
  // add returns a reference to the value now inside the object, so the array is filled in place.
  // The reference is not used again after the next add.
  scripting::Value& points = object.add("points", scripting::Value::array());
  points.push(0.1f);
  points.push(7);
  // A Value made without an argument is written as null.
  points.push(scripting::Value());
  object.add("nested", scripting::Value::object()).add("yes", true);
  EXPECT_EQ(scripting::toJson(object),
            "{\"kind\": \"design\", \"Q\": 400, \"points\": [0.1, 7, null], "
            "\"nested\": {\"yes\": true}}");
  EXPECT_EQ(scripting::toJson(scripting::Value::array()), "[]");
  // find gives a pointer to the member, or null when the key is absent, so a missing key can be
  // told from one whose value is null.
  ASSERT_NE(object.find("Q"), nullptr);
  EXPECT_EQ(object.find("missing"), nullptr);
}

}  // namespace
}  // namespace zelk::cli
