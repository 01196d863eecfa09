/*
 * Feeds byte strings to the CSV reader and compares rows, starting lines and fault positions with
 * written-out expectations, then checks that what the writer produces reads back unchanged. Whole
 * tables go through readCsvTable, while separator detection and record-by-record reading work on a
 * BytesInMemory source. The parameterised suites run one test body over a list of structs that
 * pair an input with its expectation, so a new case is one more entry.
 */
#include "files/csv_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zelk::files {
namespace {

using Fields = std::vector<std::string>;

// One input and what it must read as. rows and lines run in parallel, with the header as entry 0;
// the test indexes lines without checking its size, so every row needs an entry there.
struct GoodTable {
  // Becomes the end of the test's name, so it must be unique in its suite and hold just letters,
  // digits and underscores.
  const char* name;
  std::string bytes;
  std::vector<Fields> rows;
  std::vector<int> lines;  // the line each row starts on
};

class ReadsGoodTables : public ::testing::TestWithParam<GoodTable> {};

TEST_P(ReadsGoodTables, IntoRowsOfFields) {
  const GoodTable& table = GetParam();
  const std::vector<CsvRow> rows = readCsvTable(table.bytes);
  ASSERT_EQ(rows.size(), table.rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].fields, table.rows[i]) << "row " << i;
    EXPECT_EQ(rows[i].line, table.lines[i]) << "row " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Spreadsheets, ReadsGoodTables,
    ::testing::Values(
        GoodTable{"LineFeeds", "a,b\n1,2\n3,4\n", {{"a", "b"}, {"1", "2"}, {"3", "4"}}, {1, 2, 3}},
        GoodTable{"CarriageReturnLineFeeds", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        GoodTable{"CarriageReturnsAlone", "a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        GoodTable{"NoLineEndAtTheEnd", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        GoodTable{"ByteOrderMark",
                  "\xEF\xBB\xBF"
                  "a,b\r\n1,2\r\n",
                  {{"a", "b"}, {"1", "2"}},
                  {1, 2}},
        GoodTable{"QuotedCommasAndQuotes",
                  "a,b\n\"x, y\",\"an 8\"\" pipe\"\n",
                  {{"a", "b"}, {"x, y", "an 8\" pipe"}},
                  {1, 2}},
        GoodTable{"QuotedLineBreaksCountAsLines",
                  "a,b\n\"one\r\ntwo\",\"three\nfour\"\n5,6\n",
                  {{"a", "b"}, {"one\r\ntwo", "three\nfour"}, {"5", "6"}},
                  {1, 2, 5}},
        GoodTable{"EmptyAndQuotedEmptyFields",
                  "a,b,c\n,\"\",x\n1,2,\n",
                  {{"a", "b", "c"}, {"", "", "x"}, {"1", "2", ""}},
                  {1, 2, 3}},
        GoodTable{"BlanksKept", "a,b\n 1 ,\" 2\"\n", {{"a", "b"}, {" 1 ", " 2"}}, {1, 2}},
        GoodTable{"EmptyLinesAndEmptyRowsLeftOut",
                  "\na,b\n\n1,2\n,\r\n\"\",\n3,4\n\n",
                  {{"a", "b"}, {"1", "2"}, {"3", "4"}},
                  {2, 4, 7}},
        GoodTable{"HeaderAlone", "a,b\n", {{"a", "b"}}, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadTable {
  const char* name;
  std::string bytes;
  int line;
  // Counts from 1; 0 marks a fault of the table as a whole, and the message then names no column.
  int column;
  const char* message;
};

class RefusesMalformedTables : public ::testing::TestWithParam<BadTable> {};

TEST_P(RefusesMalformedTables, NamingTheLineAndTheColumn) {
  const BadTable& table = GetParam();
  try {
    readCsvTable(table.bytes);
    // Reached only when nothing was thrown; an exception of another type leaves the body and fails
    // the test too.
    FAIL() << "read without a fault";
  } catch (const TableError& error) {
    EXPECT_EQ(error.line(), table.line);
    EXPECT_EQ(error.column(), table.column);
    EXPECT_STREQ(error.what(), table.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusesMalformedTables,
    ::testing::Values(
        BadTable{"QuoteInsideAField", "Name,Size\nbox,8\" pipe\n", 2, 2,
                 "line 2, column 2 (Size): a double quote inside a field that does not start "
                 "with one (put the field in double quotes and write each quote inside it "
                 "twice)"},
        BadTable{"TextAfterTheClosingQuote", "Name,Size\n\"box\" A,8\n", 2, 1,
                 "line 2, column 1 (Name): text after the closing quote of a quoted field"},
        BadTable{"QuotedFieldNotClosed", "Name,Size\nbox,8\n\"open,9\n10,11\n", 3, 1,
                 "line 3, column 1 (Name): the quoted field that starts here is not closed"},
        BadTable{"FaultAfterQuotedLineBreaks", "a,b\n\"x\ny\",1\n1,2,3\n", 4, 3,
                 "line 4, column 3: the row has 3 fields; the header has 2"},
        BadTable{"TooFewFields", "a,b,c\n1,2,3\n1,2\n", 3, 3,
                 "line 3, column 3 (c): the row ends after 2 fields; the header has 3"},
        BadTable{"QuoteInTheHeader", "a,b\"\n", 1, 2,
                 "line 1, column 2: a double quote inside a field that does not start with one "
                 "(put the field in double quotes and write each quote inside it twice)"},
        BadTable{"Empty", "", 1, 0, "line 1: the table is empty (no header line)"},
        BadTable{"ByteOrderMarkAndEmptyLines", "\xEF\xBB\xBF\r\n\r\n", 1, 0,
                 "line 1: the table is empty (no header line)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvTable, WrittenFieldsReadBackAsTheyWere) {
  const Fields header = {"plain", "comma", "quote", "break", "blanks", "empty"};
  const Fields texts = {"Elk Creek", "a, b", "8\" \"box\"", "one\r\ntwo", " x ", ""};
  EXPECT_EQ(csvField("a, b"), "\"a, b\"");
  EXPECT_EQ(csvField("8\" \"box\""), "\"8\"\" \"\"box\"\"\"");
  EXPECT_EQ(csvField("Elk Creek"), "Elk Creek");
  // csvLine must end its line, or the two results would run together into one row. The last text
  // is empty, so it survives only if the comma before it is written.
  const std::vector<CsvRow> rows = readCsvTable(csvLine(header) + csvLine(texts));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].fields, texts);
}

struct SeparatorCase {
  const char* name;
  std::string bytes;
  char separator;
};

class FindsTheSeparator : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(FindsTheSeparator, FromTheHeader) {
  BytesInMemory source(GetParam().bytes);
  EXPECT_EQ(columnSeparator(source), GetParam().separator);
}

// Quoted separators do not count, so "a,b";c gives the semicolon. Two tabs against one semicolon
// give the tab, and one comma against one semicolon gives the comma. A header with none of the
// three falls back to the comma, as does empty input.
INSTANTIATE_TEST_SUITE_P(
    Headers, FindsTheSeparator,
    ::testing::Values(SeparatorCase{"Commas", "a,b;c\n1,2\n", ','},
                      SeparatorCase{"Semicolons", "a;b;c\n\"0,5\";2;3\n", ';'},
                      SeparatorCase{"Tabs", "a\tb\tc\n", '\t'},
                      SeparatorCase{"CommaInsideQuotesIsNoSeparator", "\"a,b\";c\n", ';'},
                      SeparatorCase{"MoreTabsThanSemicolons", "a;x\tb\tc\n", '\t'},
                      SeparatorCase{"AfterEmptyLinesAndAMark",
                                    "\xEF\xBB\xBF\r\n;;;\r\n \"\" ;\r\nName;Size\r\n", ';'},
                      SeparatorCase{"OneColumn", "Name|Size\n1|2\n", ','},
                      SeparatorCase{"Nothing", "", ','}),
    [](const auto& info) { return std::string(info.param.name); });

// A semicolon-separated table reads as the comma-separated one, and a field longer than the
// reader keeps is handed over cut, with its length told; a column given 0 is passed over.
TEST(CsvReader, OtherSeparatorsAndFieldsKeptInPart) {
  BytesInMemory source("Name;Size;Note\r\n\"Elk; north\";0,5;\r\nlong name here;7;x\r\n");
  CsvReader reader(source, ';');
  std::vector<std::pair<std::int64_t, std::string>> fields;
  std::vector<bool> cut;
  // Gives the number of characters to keep of a column: 9, or 0 for the third. Elk; north has 10,
  // so it arrives as Elk; nort and is marked as cut.
  const auto keep = [](std::int64_t column) { return column == 3 ? std::size_t{0} : 9; };
  const auto visit = [&](const CsvReader::Field& field) {
    fields.emplace_back(field.column, field.text);
    cut.push_back(field.isCut);
  };
  ASSERT_TRUE(reader.nextRecord(keep, visit));
  // Takes the width from the header just read, 3, so it has to come between the first record and
  // the second.
  reader.expectColumns(reader.fieldCount());
  ASSERT_TRUE(reader.nextRecord(keep, visit));
  EXPECT_EQ(reader.line(), 2);
  ASSERT_TRUE(reader.nextRecord(keep, visit));
  // The third column counts although visit never saw it.
  EXPECT_EQ(reader.fieldCount(), 3);
  EXPECT_FALSE(reader.nextRecord(keep, visit));
  const std::vector<std::pair<std::int64_t, std::string>> expected = {
      {1, "Name"}, {2, "Size"}, {1, "Elk; nort"}, {2, "0,5"}, {1, "long name"}, {2, "7"}};
  EXPECT_EQ(fields, expected);
  EXPECT_EQ(cut, (std::vector<bool>{false, false, true, false, true, false}));
}

// Texts that a spreadsheet would take for formulas get an apostrophe in front, as does a text
// that begins with one, so that reading takes it off again; other texts stay as they are.
TEST(CsvTable, TextsASpreadsheetWouldTakeForFormulasAreWrittenSafely) {
  const std::pair<std::string, std::string> cases[] = {
      {"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
      {"+1", "'+1"},
      {"-3.5", "'-3.5"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\tx", "'\tx"},
      {"\rx", "'\rx"},
      {"'quoted'", "''quoted'"},
      {"Elk Creek = 2", "Elk Creek = 2"},
      {" =1", " =1"},
      {"", ""}};
  for (const auto& [text, safe] : cases) {
    EXPECT_EQ(spreadsheetSafeText(text), safe) << text;
    EXPECT_EQ(textOfCell(safe), text) << text;
    // The second field, x, matters for the empty text: a row of nothing but empty fields is left
    // out, and rows.back() would then be the header.
    const std::vector<CsvRow> rows = readCsvTable("a,b\n" + csvTextField(text) + ",x\n");
    EXPECT_EQ(textOfCell(rows.back().fields.front()), text) << text;
  }
}

}  // namespace
}  // namespace zelk::files
