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

TEST(InventoryTable, TextsBecomeLatin1) {
  auto columns = columnsOf(inventoryHeader() + inventoryLine(readText(kExampleBox)));
  const auto withName = [&](const std::string& name) {
    columns[0][1] = name;
    return readInventoryTable(tableOfColumns(columns)).front();
  };
  const InventoryRow utf8 = withName("\xC3\x91uble \xE2\x82\xAC 5");  // N tilde, euro sign
  EXPECT_EQ(readText(utf8.projectText).ProjectName, "\xD1uble ? 5");
  EXPECT_EQ(utf8.projectName, "\xC3\x91uble \xE2\x82\xAC 5");
  const InventoryRow latin1 = withName("\xD1uble");  // not UTF-8: taken as single-byte text
  EXPECT_EQ(readText(latin1.projectText).ProjectName, "\xD1uble");
  EXPECT_EQ(latin1.projectName, "\xC3\x91uble");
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
        HeaderFault{"Unknown", "DesDischarge", "DesignQ", 5,
                    "line 1, column 5: unknown column 'DesignQ' (the columns are named after "
                    "the items of the project file, as zelk-cli export-table writes them)"},
        HeaderFault{"GivenTwice", "", "desdischarge", 72,
                    "line 1, column 72: the column DesDischarge is given twice (also in column "
                    "5)"},
        HeaderFault{"Missing", "Barrels", "", 0, "line 1: the column Barrels is missing"},
        HeaderFault{"IrregularInPart", "IrrSta4", "", 0,
                    "line 1: the column IrrSta4 is missing (the irregular channel columns go "
                    "all together or not at all)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zelk::files
