#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/byte_source.h"
#include "files/csv_table.h"
#include "files/project_file.h"
#include "model/project_record.h"

namespace zelk::files {

// An inventory table: a CSV table (UTF-8) with one project a row, its columns named after
// the items of the project file (projectFileItems: "ProjectName", "DesDischarge", ...,
// "IrrSta1" ... "IrrRightBank") and holding what the file holds, in the file's units.

// The header line of an inventory table: every column in the order of the project file,
// separated as the decimal mark asks (see DecimalMark).
std::string inventoryHeader(DecimalMark mark = DecimalMark::Point);

// The line of an inventory table that holds a project read from a file (in English units,
// as ReadProject::asStored): numbers as the shortest decimal that reads back to the same
// value, with the decimal mark, texts in UTF-8 as spreadsheetSafeText writes them; the
// irregular channel columns are empty unless TWOption is 3.
std::string inventoryLine(const model::ProjectRecord& asStored,
                          DecimalMark mark = DecimalMark::Point);

// One row of an inventory table.
struct InventoryRow {
  std::int64_t line = 0;    // the line of the table the row starts on
  std::string projectName;  // the row's ProjectName as a text of the table (UTF-8)
  std::string projectText;  // the bytes of a project file holding the row's values
  // The number cells that the project file reader cannot take, each with its column (as
  // problemOfRow says them, every one of the row); empty when there is none.
  std::string problem;
  // What looks wrong in values that read (never a refusal): a roughness above 0.1, a slope
  // above 1, a discharge or elevation that a thousands separator may have made a thousand
  // times too small; each names its column.
  std::vector<std::string> warnings;
};

// Why a row is no project: the value that the project file reader cannot take, with its
// column ("Type mismatch in column TWRough: \"0,045\" is not a number (...)"), a value of
// more than 40 characters shortened; empty when the row reads. Beyond InventoryRow::problem
// it reads the row's project text, so zelk-cli asks only about a row that failed to open.
std::string problemOfRow(const InventoryRow& row);

// Reads an inventory table row by row, holding one row at a time whatever the size of the
// table. Its columns come in any order, their names in any case (blanks around a name do
// not count), separated by commas, or by semicolons or tabs (columnSeparator); every column
// of the project file's first six lines must be there, the irregular channel columns all or
// none; a column that is not an item of the project file is left out (warning() names it).
// A table that is valid UTF-8 has its texts converted to the project file's single-byte
// text (Windows-1252; a character it cannot hold becomes "?"); any other is taken as single-byte
// text already (what spreadsheets save as Windows-1252). A text cell loses the apostrophe of
// spreadsheetSafeText.
class InventoryReader {
 public:
  // Reads the whole table once, to check it before any row is handed out (and to know its
  // encoding and its decimal mark). Throws TableError for a malformed table (CsvReader), a
  // header whose names are not separated by any of the separators, a column given twice or
  // missing, a table that holds numbers with decimal commas and with points (unless `mark`
  // says which it holds), and text::RunTimeError when the source cannot be read. Without
  // `mark`, a table whose cells are separated by semicolons or tabs and whose number cells
  // hold commas but no point is read with decimal commas.
  explicit InventoryReader(ByteSource& source, std::optional<DecimalMark> mark = std::nullopt);
  ~InventoryReader();

  // The columns left out as not items of the project file, as a warning that names the first
  // few ("line 1: warning: ..."); empty when there is none.
  const std::string& warning() const { return m_warning; }
  // The number of rows (empty lines and rows of empty cells left out).
  std::int64_t rowCount() const { return m_rowCount; }
  // The decimal mark the numbers are read with.
  DecimalMark decimalMark() const { return m_mark; }

  // Reads the next row; false after the last. Throws TableError when the table is no longer
  // what the check found (it changed on disk) or cannot be read any more.
  bool next(InventoryRow& row);

 private:
  // Reads the header: the columns of the items and the warning; returns its fault.
  std::optional<TableError> readHeader(CsvReader& reader);
  std::size_t bytesToKeep(std::int64_t column) const;
  std::size_t numberBytesToKeep(std::int64_t column) const;
  const ProjectFileItem* itemOfColumn(std::int64_t column) const;
  bool isNumberColumn(std::int64_t column) const;
  std::string nameOfColumn(std::int64_t column) const;
  void makeRow(InventoryRow& row);

  ByteSource& m_source;
  char m_separator = ',';
  DecimalMark m_mark = DecimalMark::Point;
  bool m_isUtf8 = true;
  std::int64_t m_rowCount = 0;
  std::int64_t m_rowsRead = 0;
  std::int64_t m_columns = 0;
  std::vector<std::pair<std::int64_t, std::size_t>> m_itemOfColumn;  // sorted by column
  std::string m_warning;
  std::unique_ptr<CsvReader> m_rows;
  std::vector<std::string> m_cells;  // of the row being read, by item
  std::vector<bool> m_isCut;
  std::vector<std::string> m_texts;  // its items as the project file holds them
};

// Reads every row of an inventory table held in memory, as InventoryReader reads them.
std::vector<InventoryRow> readInventoryTable(std::string_view bytes);

}  // namespace zelk::files
