#include "files/inventory_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "files/csv_table.h"
#include "files/example_project.h"
#include "files/project_file.h"
#include "text/run_time_error.h"

namespace zelk::files {
namespace {

using model::ProjectRecord;
using model::UnitSystem;
using test::kExampleBox;

ProjectRecord readText(const std::string& bytes) {
  return readProjectText(bytes, ProjectRecord{}, UnitSystem::English).asStored;
}

// A project with an irregular channel and values that the writer's seven digits would not
// keep, texts with a comma, an apostrophe and a Latin-1 degree sign.
ProjectRecord awkwardProject() {
  ProjectRecord r = readText(kExampleBox);
  r.ProjectName = "Elk Creek, 90\xB0 bend";
  r.StationText = "O'Neil Rd";
  r.DesDischarge = 123456.789f;
  r.TWSlope = 1.0e-7f;
  r.InletElev = -0.1f;
  r.TWOption = 3;
  for (std::size_t i = 1; i <= model::kMaxIrregularPoints; ++i) {
    r.IrrSta[i] = static_cast<float>(i) * 10.1f;
    r.IrrElev[i] = 230.0f + static_cast<float>(i) / 3.0f;
  }
  r.IrrN = {0, 0.06f, 0.035f, 0.06f};
  r.IrrSlope = 0.005f;
  r.IrrOption = 2;
  r.IrrCount = 8;
  r.IrrLeftBank = 3;
  r.IrrRightBank = 6;
  return r;
}

TEST(InventoryTable, HeaderNamesTheFileItemsInFileOrder) {
  const std::string header = inventoryHeader();
  EXPECT_TRUE(header.starts_with("ProjectName,StationText,DateText,MinDischarge,DesDischarge,"));
  EXPECT_NE(header.find(",OutletElev,TWOption,ShapeOption,ProfileType,IrrSta1,IrrElev1,IrrSta2,"),
            std::string::npos);
  EXPECT_TRUE(header.ends_with(",IrrN3,IrrSlope,IrrOption,IrrCount,IrrLeftBank,IrrRightBank\n"));
}

// Export writes the values a file holds; the row read back is a project file holding the
// same values, to the last bit.
TEST(InventoryTable, ExportedRowsReadBackToTheSameProject) {
  const ProjectRecord irregular = awkwardProject();
  const ProjectRecord plain = readText(kExampleBox);
  const std::string table = inventoryHeader() + inventoryLine(irregular) + inventoryLine(plain);
  EXPECT_NE(table.find("123456.79,"), std::string::npos);
  EXPECT_NE(table.find("\"Elk Creek, 90\xC2\xB0 bend\""), std::string::npos);  // UTF-8

  const std::vector<InventoryRow> rows = readInventoryTable(table);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].line, 2);
  EXPECT_EQ(rows[0].projectName, "Elk Creek, 90\xC2\xB0 bend");
  EXPECT_EQ(projectFileItemTexts(readText(rows[0].projectText)), projectFileItemTexts(irregular));
  EXPECT_EQ(readText(rows[0].projectText).ProjectName, irregular.ProjectName);  // Latin-1
  EXPECT_EQ(projectFileItemTexts(readText(rows[1].projectText)), projectFileItemTexts(plain));
}

// The table split into columns, each a header name and its values.
std::vector<std::vector<std::string>> columnsOf(const std::string& table) {
  const std::vector<CsvRow> rows = readCsvTable(table);
  std::vector<std::vector<std::string>> columns(rows.front().fields.size());
  for (const CsvRow& row : rows) {
    for (std::size_t i = 0; i < row.fields.size(); ++i) columns[i].push_back(row.fields[i]);
  }
  return columns;
}

std::string tableOfColumns(const std::vector<std::vector<std::string>>& columns) {
  std::string table;
  for (std::size_t row = 0; row < columns.front().size(); ++row) {
    std::vector<std::string> fields;
    for (const auto& column : columns) fields.push_back(column[row]);
    table += csvLine(fields);
  }
  return table;
}

TEST(InventoryTable, ColumnsInAnyOrderAndNamesInAnyCase) {
  const std::string table = inventoryHeader() + inventoryLine(awkwardProject());
  auto columns = columnsOf(table);
  std::reverse(columns.begin(), columns.end());
  for (auto& column : columns) {
    std::transform(column[0].begin(), column[0].end(), column[0].begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
  }
  columns[0][0] = " " + columns[0][0] + " ";
  const std::string shuffled = "\xEF\xBB\xBF" + tableOfColumns(columns);
  EXPECT_EQ(readInventoryTable(shuffled).front().projectText,
            readInventoryTable(table).front().projectText);
}

TEST(InventoryTable, IrregularColumnsMayBeLeftOutTogether) {
  auto columns = columnsOf(inventoryHeader() + inventoryLine(readText(kExampleBox)));
  columns.erase(std::find_if(columns.begin(), columns.end(),
                             [](const auto& column) { return column[0] == "IrrSta1"; }),
                columns.end());
  const std::vector<InventoryRow> rows = readInventoryTable(tableOfColumns(columns));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(projectFileItemTexts(readText(rows[0].projectText)),
            projectFileItemTexts(readText(kExampleBox)));
}

// A cell that would split into two items of the file stays one, and fails as a number
// instead of shifting every value after it.
TEST(InventoryTable, ACellWithACommaStaysOneItem) {
  auto columns = columnsOf(inventoryHeader() + inventoryLine(readText(kExampleBox)));
  for (auto& column : columns) {
    if (column[0] == "DesDischarge") column[1] = "1,5";
  }
  const std::vector<InventoryRow> rows = readInventoryTable(tableOfColumns(columns));
  try {
    readText(rows[0].projectText);
    FAIL() << "read";
  } catch (const text::RunTimeError& error) {
    EXPECT_EQ(error.description(), "Type mismatch");
  }
}

// A text the project file cannot hold (a quote, a line break) is written as the program
// writes it, so that the project reads back with the rest of its values in place.
TEST(InventoryTable, TextsWithQuotesAndLineBreaksAreWrittenAsTheProgramWritesThem) {
  auto columns = columnsOf(inventoryHeader() + inventoryLine(readText(kExampleBox)));
  columns[0][1] = "Elk Creek\r\n\"north\" crossing";
  const ProjectRecord read = readText(readInventoryTable(tableOfColumns(columns))[0].projectText);
  EXPECT_EQ(read.ProjectName, "Elk Creek  'north' crossing");
  EXPECT_EQ(read.StationText, "Sta 12+50");
  EXPECT_EQ(read.DesDischarge, 300.0f);
}

// Texts go into the project file's single-byte code page (Windows-1252): from UTF-8, a
// character it cannot hold as "?"; a table that is not UTF-8 (as Excel saves CSV) is taken as
// single-byte already, its dash and euro sign as themselves.
TEST(InventoryTable, TextsBecomeWindows1252) {
  auto columns = columnsOf(inventoryHeader() + inventoryLine(readText(kExampleBox)));
  const auto withName = [&](const std::string& name) {
    columns[0][1] = name;
    return readInventoryTable(tableOfColumns(columns)).front();
  };
  const InventoryRow utf8 = withName("\xC3\x91uble \xE2\x82\xAC 5 \xC5\x81");  // euro, L stroke
  EXPECT_EQ(readText(utf8.projectText).ProjectName, "\xD1uble \x80 5 ?");
  EXPECT_EQ(utf8.projectName, "\xC3\x91uble \xE2\x82\xAC 5 \xC5\x81");
  const InventoryRow singleByte = withName("\xD1uble \x96 \x80");  // not UTF-8
  EXPECT_EQ(readText(singleByte.projectText).ProjectName, "\xD1uble \x96 \x80");
  EXPECT_EQ(singleByte.projectName, "\xC3\x91uble \xE2\x80\x93 \xE2\x82\xAC");
}

struct HeaderFault {
  const char* name;
  const char* from;  // a header name to change, or "" to add a column
  const char* to;    // its new name, or "" to remove it
  int column;
  const char* message;
};

class RefusesHeaders : public ::testing::TestWithParam<HeaderFault> {};

TEST_P(RefusesHeaders, NamingTheColumn) {
  const HeaderFault& fault = GetParam();
  auto columns = columnsOf(inventoryHeader() + inventoryLine(awkwardProject()));
  if (std::string(fault.from).empty()) {
    columns.push_back({fault.to, "x"});
  } else {
    auto column = std::find_if(columns.begin(), columns.end(),
                               [&](const auto& c) { return c[0] == fault.from; });
    ASSERT_NE(column, columns.end());
    if (std::string(fault.to).empty()) {
      columns.erase(column);
    } else {
      (*column)[0] = fault.to;
    }
  }
  try {
    readInventoryTable(tableOfColumns(columns));
    FAIL() << "read";
  } catch (const TableError& error) {
    EXPECT_EQ(error.line(), 1);
    EXPECT_EQ(error.column(), fault.column);
    EXPECT_STREQ(error.what(), fault.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, RefusesHeaders,
    ::testing::Values(
        HeaderFault{"MissingBesideALeftOutColumn", "DesDischarge", "DesignQ", 0,
                    "line 1: the column DesDischarge is missing; column 5 (DesignQ) is not an "
                    "item of the project file"},
        HeaderFault{"GivenTwice", "", "desdischarge", 72,
                    "line 1, column 72: the column DesDischarge is given twice (also in column "
                    "5)"},
        HeaderFault{"Missing", "Barrels", "", 0, "line 1: the column Barrels is missing"},
        HeaderFault{"IrregularInPart", "IrrSta4", "", 0,
                    "line 1: the column IrrSta4 is missing (the irregular channel columns go "
                    "all together or not at all)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The columns of the example box with one cell of its row changed.
std::vector<std::vector<std::string>> exampleWith(const std::string& column,
                                                  const std::string& cell) {
  auto columns = columnsOf(inventoryHeader() + inventoryLine(readText(kExampleBox)));
  for (auto& each : columns) {
    if (each[0] == column) each[1] = cell;
  }
  return columns;
}

// A column that is not an item of the project file is left out and named in a warning (long names
// shortened); the rows read as without it.
TEST(InventoryTable, ColumnsThatAreNoItemsAreLeftOutWithAWarning) {
  const std::string plain = tableOfColumns(exampleWith("DesDischarge", "300"));
  const auto withColumns = [&](const std::vector<std::string>& names) {
    auto columns = columnsOf(plain);
    for (const std::string& name : names) columns.push_back({name, "=1+1"});
    return tableOfColumns(columns);
  };
  const std::string table = withColumns({"Notes", "Owner", ""});
  BytesInMemory source(table);
  InventoryReader reader(source);
  EXPECT_EQ(reader.warning(),
            "line 1: warning: column 72 (Notes), column 73 (Owner) are not items of the "
            "project file; they are left out");
  EXPECT_EQ(reader.rowCount(), 1);
  InventoryRow row;
  ASSERT_TRUE(reader.next(row));
  EXPECT_EQ(row.projectText, readInventoryTable(plain).front().projectText);
  EXPECT_FALSE(reader.next(row));

  const std::string longName(10 * 1024 * 1024, 'N');
  const std::string manyColumns = withColumns({"A", "B", "C", "D", "E", "F", longName});
  BytesInMemory many(manyColumns);
  EXPECT_EQ(InventoryReader(many).warning(),
            "line 1: warning: column 72 (A), column 73 (B), column 74 (C), column 75 (D), column "
            "76 (E) and 2 more are not items of the project file; they are left out");
  const std::string oneColumn = withColumns({longName});
  BytesInMemory one(oneColumn);
  EXPECT_EQ(InventoryReader(one).warning(),
            "line 1: warning: column 72 (" + std::string(40, 'N') +
                "...) is not an item of the project file; it is left out");
  // A fault in that column names it as shortly.
  try {
    readInventoryTable(oneColumn.substr(0, oneColumn.size() - 1) + "\"\n");
    FAIL() << "read";
  } catch (const TableError& error) {
    EXPECT_STREQ(error.what(), ("line 2, column 72 (" + std::string(40, 'N') +
                                "...): a double quote inside a field that does not start with "
                                "one (put the field in double quotes and write each quote "
                                "inside it twice)")
                                   .c_str());
  }
}

// A header whose names are not separated by a separator the reader knows is said to be so,
// however long it is.
TEST(InventoryTable, AHeaderOfOneUnknownColumnIsAnotherSeparator) {
  std::string table = tableOfColumns(exampleWith("DesDischarge", "300"));
  std::replace(table.begin(), table.end(), ',', '|');
  try {
    readInventoryTable(table);
    FAIL() << "read";
  } catch (const TableError& error) {
    EXPECT_STREQ(error.what(),
                 "line 1: the header is one column, \"ProjectName|StationText|DateText|MinDisc...\""
                 ", that is not an item of the project file (the columns of an inventory table are "
                 "separated by commas, or by semicolons or tabs)");
  }
}

// Semicolons or tabs between the columns, as spreadsheets in many locales save CSV, read as
// commas do.
TEST(InventoryTable, SemicolonsAndTabsSeparateColumnsAsCommasDo) {
  const std::string table =
      inventoryHeader() + inventoryLine(awkwardProject()) + inventoryLine(readText(kExampleBox));
  const std::vector<InventoryRow> commas = readInventoryTable(table);
  for (const char separator : {';', '\t'}) {
    std::string other;
    for (const CsvRow& row : readCsvTable(table)) {
      for (std::size_t i = 0; i < row.fields.size(); ++i) {
        const std::string& field = row.fields[i];
        other += (i > 0 ? std::string(1, separator) : "") +
                 (field.find_first_of(";\t\"") == std::string::npos ? field : csvField(field));
      }
      other += "\r\n";
    }
    const std::vector<InventoryRow> rows = readInventoryTable(other);
    ASSERT_EQ(rows.size(), commas.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].projectText, commas[i].projectText);
      EXPECT_EQ(problemOfRow(rows[i]), "");
    }
  }
}

struct CellCase {
  const char* name;
  const char* column;
  std::string cell;
  std::string problem;         // "" for a row that reads
  const char* twOption = "2";  // "3" reads the irregular channel's items
};

class CellsThatAreNoNumbers : public ::testing::TestWithParam<CellCase> {};

// A value the project file reader cannot take makes its row fail with a message that names
// the column and the value; the next row reads.
TEST_P(CellsThatAreNoNumbers, NameTheColumnAndTheValue) {
  const CellCase& c = GetParam();
  auto columns = exampleWith(c.column, c.cell);
  for (auto& column : columns) {
    if (column[0] == "TWOption") column[1] = c.twOption;
    column.push_back(column[1]);
  }
  for (auto& column : columns) {
    if (column[0] == c.column) column[2] = "";
  }
  const std::vector<InventoryRow> rows = readInventoryTable(tableOfColumns(columns));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(problemOfRow(rows[0]), c.problem);
  EXPECT_EQ(problemOfRow(rows[1]), "");
  EXPECT_EQ(rows[0].projectName, "Culvert A");
}

const std::string kNotANumber =
    "\" is not a number (write numbers with a decimal point, without thousands separators or "
    "units)";

INSTANTIATE_TEST_SUITE_P(
    Cells, CellsThatAreNoNumbers,
    ::testing::Values(
        CellCase{"DecimalComma", "TWRough", "0,045",
                 "Type mismatch in column TWRough: \"0,045" + kNotANumber},
        CellCase{"ThousandsSeparator", "DesDischarge", "1,200",
                 "Type mismatch in column DesDischarge: \"1,200" + kNotANumber},
        CellCase{"Unit", "Diameter", " 5 ft ",
                 "Type mismatch in column Diameter: \"5 ft" + kNotANumber},
        CellCase{"UnitOutsideLatin1", "Span", "6\xE2\x80\xB2",  // a prime
                 "Type mismatch in column Span: \"6?" + kNotANumber},
        CellCase{"ApostropheBeforeANumber", "Rise", "'4",
                 "Type mismatch in column Rise: \"'4" + kNotANumber},
        CellCase{"LongValueShortened", "OutletN", std::string(30, '1') + " and more text",
                 "Type mismatch in column OutletN: \"" + std::string(30, '1') + " and more ..." +
                     kNotANumber},
        CellCase{
            "LongerThanANumberCanBe", "BarrelN", "0." + std::string(2000, '0'),
            "Type mismatch in column BarrelN: \"0." + std::string(38, '0') + "..." + kNotANumber},
        CellCase{"WholeNumberOutOfRange", "IrrCount", "40000",
                 "Overflow in column IrrCount: \"40000\" is out of range (a whole number from "
                 "-32768 to 32767)",
                 "3"},
        CellCase{"BeyondASingle", "DesDischarge", "-1e39",
                 "Overflow in column DesDischarge: \"-1e39\" is out of range (a number from "
                 "-3.4E+38 to 3.4E+38)"},
        CellCase{"IrregularCellNotRead", "IrrSta1", "abc", ""},
        CellCase{"IrregularCellRead", "IrrSta1", "abc",
                 "Type mismatch in column IrrSta1: \"abc" + kNotANumber, "3"},
        CellCase{"LongIrregularCellNotRead", "IrrSta1", std::string(5000, '1'), ""},
        CellCase{
            "LongIrregularCellRead", "IrrElev2", "0." + std::string(5000, '0'),
            "Type mismatch in column IrrElev2: \"0." + std::string(38, '0') + "..." + kNotANumber,
            "3"},
        CellCase{"Empty", "TWRough", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts that a spreadsheet would take for formulas are exported with an apostrophe in front
// and read back without it; numbers, negative ones too, are written as they are.
TEST(InventoryTable, TextsAreExportedSafeFromSpreadsheetsAndReadBack) {
  ProjectRecord r = readText(kExampleBox);
  r.ProjectName = "=HYPERLINK('http://example.com','x')";
  r.StationText = "'Sta 12+50";
  r.DateText = "-3/14/2005";
  r.InletElev = -3.5f;
  const std::string line = inventoryLine(r);
  EXPECT_TRUE(
      line.starts_with("\"'=HYPERLINK('http://example.com','x')\",''Sta 12+50,'-3/14/2005,"))
      << line;
  EXPECT_NE(line.find(",-3.5,"), std::string::npos) << line;
  const std::vector<InventoryRow> rows = readInventoryTable(inventoryHeader() + line);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].projectName, r.ProjectName);
  EXPECT_EQ(projectFileItemTexts(readText(rows[0].projectText)), projectFileItemTexts(r));
}

// Every cell of a row that the reader cannot take is named at once, in the order of the
// columns.
TEST(InventoryTable, EveryBadCellOfARowIsNamed) {
  auto columns = exampleWith("DesDischarge", "4OO");
  for (auto& column : columns) {
    if (column[0] == "Span") column[1] = "8 ft";
    if (column[0] == "Barrels") column[1] = "1e99999";
  }
  const std::vector<InventoryRow> rows = readInventoryTable(tableOfColumns(columns));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(problemOfRow(rows[0]),
            "Type mismatch in column DesDischarge: \"4OO" + kNotANumber +
                "; Overflow in column Barrels: \"1e99999\" is out of range (a number from "
                "-3.4E+38 to 3.4E+38); Type mismatch in column Span: \"8 ft" +
                kNotANumber);
}

// The irregular channel's cells are named as the others are, in a row of that tailwater.
TEST(InventoryTable, BadCellsOfTheIrregularChannelAreNamed) {
  auto columns = columnsOf(inventoryHeader() + inventoryLine(awkwardProject()));
  for (auto& column : columns) {
    if (column[0] == "IrrN2")
      column[1] =
          "0.\xCD"
          "035";
    if (column[0] == "IrrCount") column[1] = "eight";
  }
  const std::vector<InventoryRow> rows = readInventoryTable(tableOfColumns(columns));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(problemOfRow(rows[0]),
            "Type mismatch in column IrrN2: \"0.\xC3\x8D"
            "035" +
                kNotANumber + "; Type mismatch in column IrrCount: \"eight" + kNotANumber);
  EXPECT_EQ(rows[0].problem, problemOfRow(rows[0]));
}

struct WarningCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> cells;  // column, cell
  std::vector<std::string> warnings;
};

class PlausibilityWarnings : public ::testing::TestWithParam<WarningCase> {};

// Values that read but are most likely wrong are named in warnings; the row is not refused.
TEST_P(PlausibilityWarnings, NameTheColumn) {
  auto columns = exampleWith("ProjectName", "Culvert A");
  for (const auto& [name, cell] : GetParam().cells) {
    for (auto& column : columns) {
      if (column[0] == name) column[1] = cell;
    }
  }
  const std::vector<InventoryRow> rows = readInventoryTable(tableOfColumns(columns));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(problemOfRow(rows[0]), "");
  EXPECT_EQ(rows[0].warnings, GetParam().warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PlausibilityWarnings,
    ::testing::Values(
        WarningCase{"None", {}, {}},
        WarningCase{"RoughnessOfACommaLost",
                    {{"BarrelN", "12"}, {"TWRough", "45"}},
                    {"column BarrelN: a roughness of 12 is above 0.1",
                     "column TWRough: a roughness of 45 is above 0.1"}},
        WarningCase{
            "SteepChannel", {{"TWSlope", "5"}}, {"column TWSlope: a slope of 5 ft/ft is above 1"}},
        WarningCase{"ThousandsSeparator",
                    {{"MinDischarge", "1.200"}, {"DesDischarge", "2400"}, {"MaxDischarge", "3600"}},
                    {"column MinDischarge: \"1.200\" reads as 1.2 beside 2400 in column "
                     "DesDischarge (a thousands separator?)"}},
        WarningCase{"ThreeDecimalsAmongSmallValues",
                    {{"MinDischarge", "1.200"}, {"DesDischarge", "2.4"}, {"MaxDischarge", "3.6"}},
                    {}}),
    [](const testing::TestParamInfo<WarningCase>& info) { return info.param.name; });

// A table of decimal commas (cells separated by semicolons or tabs) reads as its table of
// points does; told so, a table's commas are decimal commas and a point is refused.
TEST(InventoryTable, DecimalCommasAreReadWhereTheTableLeavesNoDoubt) {
  const std::string points = inventoryHeader() + inventoryLine(awkwardProject());
  const std::string commas =
      inventoryHeader(DecimalMark::Comma) + inventoryLine(awkwardProject(), DecimalMark::Comma);
  EXPECT_NE(commas.find(";123456,79;"), std::string::npos) << commas;
  EXPECT_EQ(readInventoryTable(commas).front().projectText,
            readInventoryTable(points).front().projectText);
  std::string tabs = commas;
  std::replace(tabs.begin(), tabs.end(), ';', '\t');
  EXPECT_EQ(readInventoryTable(tabs).front().projectText,
            readInventoryTable(points).front().projectText);

  BytesInMemory source(points);
  InventoryReader told(source, DecimalMark::Comma);
  EXPECT_EQ(told.decimalMark(), DecimalMark::Comma);
  InventoryRow row;
  ASSERT_TRUE(told.next(row));
  EXPECT_NE(row.problem.find("Type mismatch in column DesDischarge: \"123456.79\" holds a point "
                             "in a table of decimal commas"),
            std::string::npos)
      << row.problem;
}

// Bytes that are another text after their first rewinds: a table whose file changes between
// the reader's check and its rows.
class ChangingBytes : public ByteSource {
 public:
  ChangingBytes(std::string checked, std::string read, int checkedReads)
      : m_texts{std::move(checked), std::move(read)}, m_checkedReads(checkedReads) {}

  std::size_t read(char* buffer, std::size_t size) override { return m_current.read(buffer, size); }
  void rewind() override {
    m_current = BytesInMemory(m_texts[++m_rewinds > m_checkedReads ? 1 : 0]);
  }

 private:
  std::string m_texts[2];
  int m_checkedReads;
  int m_rewinds = 0;
  BytesInMemory m_current{""};
};

// A table that ends before the rows its check counted (a file cut at the end of a row while
// a batch reads it) is a failure, never a table of fewer rows.
TEST(InventoryTable, ATableShorterThanItsCheckFoundIsAFailure) {
  const std::string header = inventoryHeader();
  const std::string row = inventoryLine(readText(kExampleBox));
  // The reader rewinds to look at its first bytes, for the separator and for its check.
  ChangingBytes bytes(header + row + row + row, header + row, 3);
  InventoryReader reader(bytes);
  EXPECT_EQ(reader.rowCount(), 3);
  InventoryRow read;
  EXPECT_TRUE(reader.next(read));
  try {
    reader.next(read);
    ADD_FAILURE() << "no failure";
  } catch (const TableError& error) {
    EXPECT_EQ(std::string(error.what()),
              "line 2: the table ends after 1 of its 3 rows: it was changed while it was read");
  }
}

}  // namespace
}  // namespace zelk::files
