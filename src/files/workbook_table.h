#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/byte_source.h"
#include "files/csv_table.h"

namespace zelk::files {

// Workbooks as inventory tables: the first sheet of an Office Open XML workbook (.xlsx) or an
// OpenDocument spreadsheet (.ods), read with its cells as the workbook holds them (numbers as
// numbers, texts as texts), and results written as a workbook of their own.

// Whether a file's name says it is a workbook: it ends in .xlsx or .ods, in any case.
bool isWorkbookName(std::string_view path);

// The first sheet of a workbook (either kind, told by its contents) as the text of a CSV
// table that InventoryReader reads: cells separated by commas, texts quoted where they must
// be, numbers as the shortest decimal that reads back to the same double (a workbook holds
// the number itself, whatever the locale of the program that saved it showed). Throws
// TableError for bytes that are no workbook, or a workbook without a sheet.
std::string csvOfWorkbook(std::string_view bytes);

// A cell of a workbook to write: a number, or a text (UTF-8).
struct WorkbookCell {
  std::string text;
  bool isNumber = false;  // `text` is then the number's decimal text
};

// The bytes of an .xlsx workbook of one sheet holding the rows, numbers as numbers. Throws
// text::RunTimeError when the workbook cannot be made (Disk full for a full temporary
// folder).
std::string xlsxOfRows(const std::vector<std::vector<WorkbookCell>>& rows,
                       const std::string& sheetName);

// The bytes of an inventory table to read: a file (or standard input, for "-") as it is, or,
// for a name that says it is a workbook, the CSV text of its first sheet (read whole, at
// most 512 MB). Throws what FileBytes and csvOfWorkbook throw.
class TableFile {
 public:
  explicit TableFile(const std::string& path);

  ByteSource& bytes() {
    if (m_workbookBytes) return *m_workbookBytes;
    return *m_file;
  }
  // The decimal mark to read the table with: a workbook's numbers are written with points.
  std::optional<DecimalMark> markFor(std::optional<DecimalMark> asked) const {
    return m_workbookBytes ? std::optional(DecimalMark::Point) : asked;
  }

 private:
  std::unique_ptr<FileBytes> m_file;
  std::string m_workbookTable;
  std::optional<BytesInMemory> m_workbookBytes;
};

}  // namespace zelk::files
