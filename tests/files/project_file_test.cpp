/*
 * Checks that a project record survives the trip to file text and back, that the text has an exact
 * layout, and that faulty text fails with a set message. Most tests work in memory through
 * projectFileText and readProjectText; the last ones go through real files in a temporary folder.
 * Records are mostly compared by writing them out again, so a value the writer leaves out has to
 * be checked on its field. A read yields two records, one in the units asked for and one with the
 * numbers as stored. distinctProject and distinctProjectText describe the same project and have to
 * be changed together.
 */
#include "files/project_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "files/example_project.h"
#include "text/run_time_error.h"

namespace zelk::files {
namespace {

using model::ProjectRecord;
using model::UnitSystem;
using test::kExampleBox;
using testing::StrEq;
using testing::ThrowsMessage;
using text::RunTimeError;

// Fifteen coordinate lines with two empty items each.
std::string emptyCoordinateLines() {
  std::string lines;
  // The reader takes items by position, so the count must match the fifteen coordinate pairs of
  // the block. With fewer lines, the numbers that follow would be taken for coordinates.
  for (int i = 0; i < 15; ++i) lines += ",\r\n";
  return lines;
}

// A project with a different value in every item of the file, irregular block included.
ProjectRecord distinctProject() {
  ProjectRecord r;
  r.ProjectName = "P";
  r.StationText = "S";
  r.DateText = "D";
  r.MinDischarge = 1.5f;
  r.DesDischarge = 2.5f;
  r.MaxDischarge = 3.5f;
  r.Barrels = 4;
  r.TWElev = 5.5f;
  r.TWShape = 6;
  r.TWLeftSide = 7.5f;
  r.TWRightSide = 8.5f;
  r.TWBottom = 9.5f;
  r.TWDiameter = 10.5f;
  r.TWSlope = 0.0115f;
  r.TWRough = 0.0125f;
  r.Diameter = 13.5f;
  r.MaterialCode = 3;
  r.Span = 14.5f;
  r.Rise = 15.5f;
  r.InletName = "I";
  r.BarrelN = 0.0165f;
  r.OutletN = 0.0175f;
  r.InletSta = 18.5f;
  r.InletElev = 19.5f;
  r.UpperSta = 20.5f;
  r.UpperElev = 21.5f;
  r.LowerSta = 22.5f;
  r.LowerElev = 23.5f;
  r.OutletSta = 24.5f;
  r.OutletElev = 25.5f;
  // Option 3 makes the writer add the irregular block and the reader expect it. With 2 in its
  // place the block is neither written nor read, as two tests below show.
  r.TWOption = 3;
  r.ShapeOption = 1;
  r.ProfileType = 1;
  // Points count from 1 and element 0 is left alone. Point 1 gets 101 and 41, point 15 gets 115
  // and 55.
  for (std::size_t i = 1; i <= model::kMaxIrregularPoints; ++i) {
    r.IrrSta[i] = static_cast<float>(100 + i);
    r.IrrElev[i] = static_cast<float>(40 + i);
  }
  // Element 0 is a filler: the file holds the three values at 1 to 3, written as .03,.04,.05.
  r.IrrN = {0, 0.03f, 0.04f, 0.05f};
  r.IrrSlope = 0.001f;
  r.IrrOption = 2;
  r.IrrCount = 9;
  r.IrrLeftBank = 3;
  r.IrrRightBank = -7;
  return r;
}

// The text expected for distinctProject, spelled out by hand so that the writer is not checked
// against itself. Texts are quoted, lines end in CR LF, and a fraction loses the zero before its
// point, so 0.0115 stands as .0115.
std::string distinctProjectText() {
  std::string text =
      "\"P\",\"S\",\"D\"\r\n"
      "1.5,2.5,3.5,4\r\n"
      "5.5,6,7.5,8.5,9.5,10.5,.0115,.0125\r\n"
      "13.5,3,14.5,15.5,\"I\",.0165,.0175\r\n"
      "18.5,19.5,20.5,21.5,22.5,23.5,24.5,25.5\r\n"
      "3,1,1\r\n";
  for (int i = 1; i <= 15; ++i) {
    text += std::to_string(100 + i) + "," + std::to_string(40 + i) + "\r\n";
  }
  return text + ".03,.04,.05\r\n.001,2,9,3,-7\r\n";
}

// No units are converted here, so the test rests on the spelling of numbers: the float nearest to
// 0.035 has to come out as .035 again, not with the digits of its binary value.
TEST(ProjectFile, ExampleReadsAndWritesBackByteForByte) {
  const ReadProject read = readProjectText(kExampleBox, ProjectRecord{}, UnitSystem::English);
  EXPECT_EQ(read.record.ProjectName, "Culvert A");
  EXPECT_EQ(read.record.DateText, "3/14/2005");
  EXPECT_EQ(read.record.DesDischarge, 300.0f);
  EXPECT_EQ(read.record.TWBottom, 10.0f);
  EXPECT_EQ(read.record.TWRough, 0.035f);
  EXPECT_EQ(read.record.Span, 6.0f);
  EXPECT_EQ(read.record.InletName, "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)");
  EXPECT_EQ(read.record.UpperElev, 99.0f);
  EXPECT_EQ(read.record.OutletElev, 58.0f);
  EXPECT_EQ(read.record.ProfileType, 2.0f);

  EXPECT_EQ(projectFileText(read.record, UnitSystem::English), kExampleBox);
}

// A round trip would hide a mistake that reader and writer make alike, such as two fields swapped
// in both. Comparing with the hand-written text brings it out.
TEST(ProjectFile, WritesEveryItemInItsPlace) {
  EXPECT_EQ(projectFileText(distinctProject(), UnitSystem::English), distinctProjectText());
}

// Leans on the test above: once the writer is known to put the fields in their places, writing the
// read record back shows where the reader put the items. The direct checks then sample a few
// fields, mostly from the irregular block.
TEST(ProjectFile, ReadsEveryItemIntoItsField) {
  const ReadProject read =
      readProjectText(distinctProjectText(), ProjectRecord{}, UnitSystem::English);
  EXPECT_EQ(projectFileText(read.record, UnitSystem::English), distinctProjectText());
  // In English units nothing is converted, so the record as stored has to give the same text as
  // the record in the units asked for.
  EXPECT_EQ(projectFileText(read.asStored, UnitSystem::English), distinctProjectText());
  EXPECT_EQ(read.record.TWSlope, 0.0115f);
  EXPECT_EQ(read.record.IrrSta[15], 115.0f);
  EXPECT_EQ(read.record.IrrN[3], 0.05f);
  EXPECT_EQ(read.record.IrrOption, 2);
  EXPECT_EQ(read.record.IrrCount, 9);
  EXPECT_EQ(read.record.IrrLeftBank, 3);
  EXPECT_EQ(read.record.IrrRightBank, -7);
}

TEST(ProjectFile, IrregularBlockIsWrittenOnlyForTheIrregularChannel) {
  ProjectRecord project = distinctProject();
  project.TWOption = 2;
  std::string sixLines = distinctProjectText();
  // Cuts the expected text off at the options line and puts one beginning with 2 in its place,
  // which leaves six lines. The CR LF in front ties the match to the start of a line.
  sixLines.replace(sixLines.find("\r\n3,1,1\r\n"), std::string::npos, "\r\n2,1,1\r\n");
  EXPECT_EQ(projectFileText(project, UnitSystem::English), sixLines);
}

TEST(ProjectFile, IrregularBlockIsReadOnlyForTheIrregularChannel) {
  // The negative marks belong to the current record. What the file does not supply has to come
  // through from it unchanged.
  ProjectRecord current;
  current.IrrSta[1] = -1;
  current.IrrN[2] = -2;
  current.IrrCount = -3;
  current.Ke = 0.7f;  // not in the file at all

  std::string text = distinctProjectText();
  // Five characters are replaced, so the line end stays. The lines of the block still follow in
  // the text and have to be passed over as surplus.
  text.replace(text.find("3,1,1\r\n"), 5, "2,1,1");
  // Metric is asked for so that converting a kept value would show: a mark of -1 divided by 3.2808
  // would become about -0.305.
  const ReadProject read = readProjectText(text, current, UnitSystem::Metric);
  EXPECT_EQ(read.record.IrrSta[1], -1.0f);
  EXPECT_EQ(read.record.IrrN[2], -2.0f);
  EXPECT_EQ(read.record.IrrCount, -3);
  EXPECT_EQ(read.record.Ke, 0.7f);
  EXPECT_EQ(read.asStored.IrrSta[1], -1.0f);
}

TEST(ProjectFile, MetricValuesAreStoredInEnglishUnitsAndReadBack) {
  ProjectRecord metric;
  // Lengths are multiplied by 3.2808 and the discharge by 35.3147 on writing. So 12.5 becomes
  // 41.01, -1.25 becomes -4.101 and 2.832 becomes about 100.011.
  metric.DesDischarge = 2.832f;
  metric.InletSta = 304.8f;
  metric.Barrels = 2;
  metric.TWSlope = 0.002f;
  metric.TWOption = 3;
  metric.IrrSta[1] = 12.5f;
  metric.IrrElev[15] = -1.25f;
  metric.IrrN[1] = 0.03f;
  metric.IrrSlope = 0.004f;

  const std::string text = projectFileText(metric, UnitSystem::Metric);
  // The product is written with up to 15 significant digits and is not rounded to a float first.
  // The tail of 999.987799951172 comes from the float nearest to 304.8, which lies slightly below
  // it.
  EXPECT_THAT(text, testing::StartsWith("\"\",\"\",\"\"\r\n0,100.011231006217,0,2\r\n"));
  EXPECT_THAT(text, testing::HasSubstr("\r\n999.987799951172,0,0,0,0,0,0,0\r\n"));
  EXPECT_THAT(text, testing::HasSubstr("\r\n41.01,0\r\n"));
  EXPECT_THAT(text, testing::HasSubstr("\r\n0,-4.101\r\n.03,0,0\r\n.004,0,0,0,0\r\n"));

  const ReadProject read = readProjectText(text, ProjectRecord{}, UnitSystem::Metric);
  // The expected values repeat the steps of a read in order: the stored text becomes a float, is
  // divided as a double, and is rounded to a float. Comparing with 304.8f instead could miss by
  // the last bit.
  const float storedStation = 999.987799951172f;
  EXPECT_EQ(read.asStored.InletSta, storedStation);
  EXPECT_EQ(read.record.InletSta, static_cast<float>(static_cast<double>(storedStation) / 3.2808));
  EXPECT_EQ(read.asStored.DesDischarge, 100.011231006217f);
  EXPECT_EQ(read.record.DesDischarge,
            static_cast<float>(static_cast<double>(100.011231006217f) / 35.3147));
  EXPECT_EQ(read.record.IrrSta[1], static_cast<float>(static_cast<double>(41.01f) / 3.2808));
  EXPECT_EQ(read.record.IrrElev[15], static_cast<float>(static_cast<double>(-4.101f) / 3.2808));
  EXPECT_EQ(read.asStored.IrrSta[1], 41.01f);
  // Unit-free items are neither multiplied nor divided.
  EXPECT_EQ(read.record.Barrels, 2.0f);
  EXPECT_EQ(read.record.TWSlope, 0.002f);
  EXPECT_EQ(read.record.IrrN[1], 0.03f);
  EXPECT_EQ(read.record.IrrSlope, 0.004f);
}

TEST(ProjectFile, EnglishFileReadInMetricUnits) {
  // The numbers in a file count as English whatever units are asked for; the argument says what
  // the record shall hold. 300 becomes about 8.495 and 58 about 17.679, while asStored keeps 300
  // and 58.
  const ReadProject read = readProjectText(kExampleBox, ProjectRecord{}, UnitSystem::Metric);
  EXPECT_EQ(read.record.DesDischarge, static_cast<float>(300 / 35.3147));
  EXPECT_EQ(read.record.OutletElev, static_cast<float>(58 / 3.2808));
  EXPECT_EQ(read.record.TWRough, 0.035f);
  EXPECT_EQ(read.asStored.DesDischarge, 300.0f);
  EXPECT_EQ(read.asStored.OutletElev, 58.0f);
}

// written goes into a record, and readBack is what reading the resulting text gives. They differ
// where the writer has to replace a character.
struct TextCase {
  std::string name;
  std::string written;
  std::string readBack;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextCase.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.written; }

class ProjectTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ProjectTextTest, TextReadsBackAsWritten) {
  const TextCase& c = GetParam();
  ProjectRecord project;
  // The text is tried as the first item of a line and again between numbers, where a badly handled
  // comma or quote would also shift the items after it.
  project.ProjectName = c.written;
  project.InletName = c.written;
  const std::string text = projectFileText(project, UnitSystem::English);
  const ReadProject read = readProjectText(text, ProjectRecord{}, UnitSystem::English);
  EXPECT_EQ(read.record.ProjectName, c.readBack);
  EXPECT_EQ(read.record.InletName, c.readBack);
  // These are neighbours of the two texts and show that no item has moved. 0.012 is the value a
  // new ProjectRecord carries for BarrelN.
  EXPECT_EQ(read.record.StationText, "");
  EXPECT_EQ(read.record.Diameter, 0.0f);
  EXPECT_EQ(read.record.BarrelN, 0.012f);
}

// A double quote would end the item, so it turns into an apostrophe. CR and LF each turn into one
// blank, so the pair gives two. The Latin-1 literals are split after \xdf because a hex escape
// takes in every hex digit that follows, and the letter e is one.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProjectTextTest,
    testing::Values(TextCase{"Empty", "", ""},
                    TextCase{"Comma", "Culvert A, north", "Culvert A, north"},
                    TextCase{"SurroundingBlanks", "  x  ", "  x  "},
                    TextCase{"QuoteBecomesApostrophe", "12\" pipe \"B\"", "12' pipe 'B'"},
                    TextCase{"LineBreaksBecomeSpaces", "a\r\nb\nc\rd", "a  b c d"},
                    TextCase{"Latin1Bytes",
                             "Stra\xdf"
                             "e \xe9t\xe9",
                             "Stra\xdf"
                             "e \xe9t\xe9"}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

struct SpellingCase {
  std::string name;
  std::string bytes;
};

// Prints the name, since the bytes are a whole file.
void PrintTo(const SpellingCase& c, std::ostream* os) { *os << c.name; }

class ProjectSpellingTest : public testing::TestWithParam<SpellingCase> {};

// Other spellings of the example file that a hand-edited or foreign file may use.
TEST_P(ProjectSpellingTest, ReadsAsTheExample) {
  // Whatever the spelling, the record has to be written back in the one form the writer uses,
  // which is the example itself.
  const ReadProject read = readProjectText(GetParam().bytes, ProjectRecord{}, UnitSystem::English);
  EXPECT_EQ(projectFileText(read.record, UnitSystem::English), kExampleBox);
}

// A comma and a line end both separate items, so it does not matter how items are spread over
// lines. Blanks around an unquoted text are dropped, and so is anything between a closing quote
// and the next separator. Numbers may be quoted or carry a D exponent: 1.0D+01 reads as 10 and
// 35e-3 as .035. An empty item gives 0, and -0 is written back as 0.
INSTANTIATE_TEST_SUITE_P(
    Files, ProjectSpellingTest,
    testing::Values(
        SpellingCase{"LineFeedsOnly",
                     "\"Culvert A\",\"Sta 12+50\",\"3/14/2005\"\n50,300,600,2\n"
                     "0,2,2,2,10,0,.002,.035\n"
                     "0,0,6,4,\"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)\",.012,.012\n"
                     "0,100,20,99,120,60,200,58\n2,2,2\n"},
        SpellingCase{"CarriageReturnsOnlyNoFinalLineEnd",
                     "\"Culvert A\",\"Sta 12+50\",\"3/14/2005\"\r50,300,600,2\r"
                     "0,2,2,2,10,0,.002,.035\r"
                     "0,0,6,4,\"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)\",.012,.012\r"
                     "0,100,20,99,120,60,200,58\r2,2,2"},
        SpellingCase{"ItemsOverOtherLines",
                     "\"Culvert A\"\r\n\"Sta 12+50\"\r\n\"3/14/2005\",50,300\r\n600,2,0,2,2,2,"
                     "10,0,.002,.035,0,0,6,4,\"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)\",.012,"
                     ".012,0,100,20,99,120,60,200,58,2,2,2\r\n"},
        SpellingCase{"UnquotedTextsAndBlanks",
                     "  Culvert A  ,\tSta 12+50 , 3/14/2005\r\n 50 , 300,600 ,2\r\n"
                     "0,2,2,2,10,0,.002,.035\r\n"
                     "0,0,6,4,\"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)\",.012,.012\r\n"
                     "0,100,20,99,120,60,200,58\r\n2,2,2\r\n"},
        SpellingCase{"JunkAfterClosingQuote",
                     "\"Culvert A\"xx,\"Sta 12+50\" \"yy\",\"3/14/2005\"zz\r\n50,300,600,2\r\n"
                     "0,2,2,2,10,0,.002,.035\r\n"
                     "0,0,6,4,\"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)\",.012,.012\r\n"
                     "0,100,20,99,120,60,200,58\r\n2,2,2\r\n"},
        SpellingCase{"OtherNumberForms",
                     "\"Culvert A\",\"Sta 12+50\",\"3/14/2005\"\r\n5E1,+300,600.000,2.\r\n"
                     ",2,2,2,1.0D+01,-0,0.002,35e-3\r\n"
                     "0,0,6,4,\"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)\",\"0.012\",1.2E-02\r\n"
                     "0,100,20,99,120,60,200,58\r\n2,2,2\r\n"},
        SpellingCase{"ItemsAfterTheLastIgnored", kExampleBox + "1,2,3\r\nnot a number\r\n"},
        SpellingCase{"IrregularBlockIgnoredForChannel",
                     kExampleBox + emptyCoordinateLines() + ".03,.04,.05\r\n.001,2,9,3,7\r\n"}),
    [](const testing::TestParamInfo<SpellingCase>& info) { return info.param.name; });

// A file that an editor saved as UTF-8 reads with its letters as they are, each in the byte
// the project file holds it in; a file that is no UTF-8, or holds a character beyond the code
// page, is single-byte text already, read and written back byte for byte.
TEST(ProjectFile, Utf8FilesReadInTheSingleByteCodePage) {
  // Everything from the first line end on, that line end included. Each case puts its own first
  // line before it.
  const std::string rest = kExampleBox.substr(kExampleBox.find("\r\n"));
  // The choice between the encodings is made for the whole text. In the first case C3 AA becomes
  // the byte EA and E2 82 AC becomes 80. In the third, C3 B3 could be converted alone, but C5 81
  // cannot, so both stay as they are.
  const struct {
    const char* firstLine;
    const char* projectName;
    const char* station;
  } cases[] = {
      {"\"Cr\xC3\xAApe Brook \xE2\x80\x93 Nord\",\"Sta 12+50 \xE2\x82\xAC\",\"3/14/2005\"",
       "Cr\xEApe Brook \x96 Nord", "Sta 12+50 \x80"},
      // after a byte-order mark
      {"\xEF\xBB\xBF\"Cr\xC3\xAApe\",\"Sta 12+50\",\"3/14/2005\"", "Cr\xEApe", "Sta 12+50"},
      // a character beyond the code page: the bytes as they are
      {"\"\xC5\x81\xC3\xB3\x64\xC5\xBA\",\"Sta 12+50\",\"3/14/2005\"",
       "\xC5\x81\xC3\xB3\x64\xC5\xBA", "Sta 12+50"},
      // single-byte already, "\xDF\x96" (sharp s, en dash) being also the UTF-8 of a
      // character beyond the code page
      {"\"Stra\xDF\x96Nord\",\"Sta 12+50\",\"3/14/2005\"", "Stra\xDF\x96Nord", "Sta 12+50"},
      {"\"Cr\xEApe Brook \x96 Nord\",\"Sta 12+50\",\"3/14/2005\"", "Cr\xEApe Brook \x96 Nord",
       "Sta 12+50"},
  };
  for (const auto& c : cases) {
    const ReadProject read =
        readProjectText(std::string(c.firstLine) + rest, ProjectRecord{}, UnitSystem::English);
    EXPECT_EQ(read.record.ProjectName, c.projectName);
    EXPECT_EQ(read.record.StationText, c.station);
    EXPECT_EQ(read.record.DesDischarge, 300.0f);
    const std::string written = projectFileText(read.record, UnitSystem::English);
    // The first line is compared apart from the rest. That the text starts with the quote also
    // shows that a byte-order mark is not written back.
    EXPECT_EQ(written.substr(written.find("\r\n")), rest);
    EXPECT_TRUE(written.starts_with(std::string("\"") + c.projectName + "\""));
  }
}

TEST(ProjectFile, EmptyItemsReadAsZero) {
  // A line of n items has n - 1 commas. The single 3 is needed to make the reader go on into the
  // block, so that its empty items are read too.
  const std::string bytes = ",,\r\n,,,\r\n,,,,,,,\r\n,,,,,,\r\n,,,,,,,\r\n3,,\r\n" +
                            emptyCoordinateLines() + ",,\r\n,,,,\r\n";
  // Starting from a filled record proves that an empty item overwrites the current value with zero
  // or an empty text instead of leaving it.
  ProjectRecord current = distinctProject();
  const ReadProject read = readProjectText(bytes, current, UnitSystem::English);
  EXPECT_EQ(read.record.ProjectName, "");
  EXPECT_EQ(read.record.InletName, "");
  EXPECT_EQ(read.record.TWRough, 0.0f);
  EXPECT_EQ(read.record.ProfileType, 0.0f);
  EXPECT_EQ(read.record.IrrSta[7], 0.0f);
  EXPECT_EQ(read.record.IrrElev[15], 0.0f);
  EXPECT_EQ(read.record.IrrN[3], 0.0f);
  EXPECT_EQ(read.record.IrrRightBank, 0);
}

struct FailureCase {
  std::string name;
  std::string bytes;
  std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Replaces the first occurrence. The text sought must be in the example, as replace throws
// std::out_of_range when find has returned npos.
std::string exampleWith(const std::string& from, const std::string& to) {
  std::string bytes = kExampleBox;
  bytes.replace(bytes.find(from), from.size(), to);
  return bytes;
}

class ProjectReadFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(ProjectReadFailureTest, FailsWithTheDescription) {
  const FailureCase& c = GetParam();
  EXPECT_THAT([&] { readProjectText(c.bytes, ProjectRecord{}, UnitSystem::English); },
              ThrowsMessage<RunTimeError>(StrEq(c.message)));
}

// Running out of items, a text that is no number and a number too large each have their own
// message. An unclosed quote swallows the line ends up to the end of the file. With the decimal
// comma, 0,002 counts as two items and moves all later ones by one, so the inlet name lands on
// BarrelN and is no number. 1e39 fits a double but not a float, and 40000 is above 32767, the top
// of a signed 16-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Files, ProjectReadFailureTest,
    testing::Values(
        FailureCase{"EmptyFile", "", "Input past end of file"},
        FailureCase{"EndsInsideLineFive", kExampleBox.substr(0, kExampleBox.find("120")),
                    "Input past end of file"},
        FailureCase{"EndsBeforeLastItem", kExampleBox.substr(0, kExampleBox.size() - 4),
                    "Input past end of file"},
        FailureCase{"IrregularChannelWithoutBlock", exampleWith("2,2,2\r\n", "3,2,2\r\n"),
                    "Input past end of file"},
        FailureCase{"IrregularBlockCutShort",
                    exampleWith("2,2,2\r\n", "3,2,2\r\n") + emptyCoordinateLines() +
                        ".03,.04,.05\r\n.001,2,9,3\r\n",
                    "Input past end of file"},
        FailureCase{"UnclosedQuote", "\"Culvert A,Sta,1,2,3\r\n4,5,6\r\n",
                    "Input past end of file"},
        FailureCase{"LettersInANumber", exampleWith("50,300", "50,abc"), "Type mismatch"},
        FailureCase{"DecimalComma", exampleWith(".002,.035", "0,002,.035"), "Type mismatch"},
        FailureCase{"NotANumber", exampleWith(",.012\r\n", ",nan\r\n"), "Type mismatch"},
        FailureCase{"Infinity", exampleWith("0,100,", "-inf,100,"), "Type mismatch"},
        FailureCase{"BeyondADouble", exampleWith("600,2", "1e999,2"), "Overflow"},
        FailureCase{"BeyondASingle", exampleWith("600,2", "1e39,2"), "Overflow"},
        FailureCase{"BeyondAnInteger",
                    exampleWith("2,2,2\r\n", "3,2,2\r\n") + emptyCoordinateLines() +
                        ".03,.04,.05\r\n.001,2,40000,3,7\r\n",
                    "Overflow"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

class ProjectFileOnDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's name over the X letters, so it needs a writable buffer, and the
    // name is taken after the call. If the call fails, GoogleTest skips the test body.
    std::string pattern = testing::TempDir() + "zelk-project-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  std::string m_folder;
};

TEST_F(ProjectFileOnDiskTest, WritesAndReadsAProject) {
  const std::string path = m_folder + "/culvert.zlk";
  const ProjectRecord project = distinctProject();
  writeProjectFile(path, project, UnitSystem::English);

  // Read without readProjectFile and in binary mode, so that the line ends reach the comparison
  // untouched.
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(bytes, distinctProjectText());

  const ReadProject read = readProjectFile(path, ProjectRecord{}, UnitSystem::English);
  EXPECT_EQ(projectFileText(read.record, UnitSystem::English), distinctProjectText());
}

TEST_F(ProjectFileOnDiskTest, ReportsAFileThatCannotBeRead) {
  // Returns a callable with its own copy of the path. ThrowsMessage has to make the call itself in
  // order to catch the exception.
  const auto readFrom = [](const std::string& path) {
    return [path] { readProjectFile(path, ProjectRecord{}, UnitSystem::English); };
  };
  EXPECT_THAT(readFrom(m_folder + "/missing.zlk"),
              ThrowsMessage<RunTimeError>(StrEq("File not found")));
  // A folder exists but cannot be read as a file, so it gets a message of its own, and so does an
  // empty name.
  EXPECT_THAT(readFrom(m_folder), ThrowsMessage<RunTimeError>(StrEq("Path/File access error")));
  EXPECT_THAT(readFrom(""), ThrowsMessage<RunTimeError>(StrEq("Bad file name or number")));
  // The system would cut the path at the NUL byte and read culvert.zlk.
  const std::string path = m_folder + "/culvert.zlk";
  // The file has to be there: a path cut short would then read without error, so the refusal must
  // come from looking at the name.
  writeProjectFile(path, distinctProject(), UnitSystem::English);
  // The length of 5 keeps the NUL and the four letters. Without it the string would end before the
  // NUL and nothing would be appended.
  EXPECT_THAT(readFrom(path + std::string("\0junk", 5)),
              ThrowsMessage<RunTimeError>(StrEq("Bad file name or number")));
}

// A record whose texts would make a file larger than the reader takes is refused before
// anything is written.
TEST_F(ProjectFileOnDiskTest, NeverWritesAFileItsReaderRefuses) {
  const std::string path = m_folder + "/culvert.zlk";
  ProjectRecord project = distinctProject();
  // The name alone fills the limit; its quotes and the other items take the text beyond it.
  project.ProjectName = std::string(kMaxProjectFileBytes, 'x');
  EXPECT_THAT([&] { writeProjectFile(path, project, UnitSystem::English); },
              ThrowsMessage<RunTimeError>(StrEq("Overflow")));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace zelk::files
