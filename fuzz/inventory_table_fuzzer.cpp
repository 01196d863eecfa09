// Reads arbitrary bytes as an inventory table, as zelk-cli batch --table does. A malformed
// table must fail with a files::TableError naming a line within the bytes; a table that
// reads must hold rows of the header's width whose fields, written back as CSV, read back
// the same; each inventory row must be a project file text that the project file reader
// takes or refuses with a text::RunTimeError, in either unit system.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "files/csv_table.h"
#include "files/inventory_table.h"
#include "files/project_file.h"
#include "model/codes.h"
#include "model/project_record.h"
#include "text/run_time_error.h"

namespace {

using zelk::files::CsvRow;
using zelk::files::TableError;

void require(bool condition) {
  if (!condition) std::abort();
}

// The number of the last line: one more than the line ends (CR LF, LF or CR) before it.
int lastLine(std::string_view bytes) {
  int lines = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
      ++lines;
    }
  }
  return lines;
}

void readAsCsv(std::string_view bytes) {
  std::vector<CsvRow> rows;
  try {
    rows = zelk::files::readCsvTable(bytes);
  } catch (const TableError& error) {
    require(error.line() >= 1 && error.line() <= lastLine(bytes) && error.column() >= 0);
    return;
  }
  require(!rows.empty());
  std::string written = "\xEF\xBB\xBF";  // keeps a byte-order mark inside the first field
  for (std::size_t i = 0; i < rows.size(); ++i) {
    require(rows[i].fields.size() == rows.front().fields.size());
    require(i == 0 || rows[i].line > rows[i - 1].line);
    require(std::any_of(rows[i].fields.begin(), rows[i].fields.end(),
                        [](const std::string& field) { return !field.empty(); }));
    written += zelk::files::csvLine(rows[i].fields);
  }
  const std::vector<CsvRow> again = zelk::files::readCsvTable(written);
  require(again.size() == rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) require(again[i].fields == rows[i].fields);
}

void readAsInventory(std::string_view bytes) {
  std::vector<zelk::files::InventoryRow> rows;
  try {
    rows = zelk::files::readInventoryTable(bytes);
  } catch (const TableError& error) {
    require(error.line() >= 1 && error.line() <= lastLine(bytes));
    return;
  }
  const zelk::model::ProjectRecord fresh;
  for (const zelk::files::InventoryRow& row : rows) {
    require(row.line >= 2 && row.line <= lastLine(bytes));
    for (const auto units : {zelk::model::UnitSystem::English, zelk::model::UnitSystem::Metric}) {
      try {
        zelk::files::readProjectText(row.projectText, fresh, units);
      } catch (const zelk::text::RunTimeError&) {
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  readAsCsv(bytes);
  readAsInventory(bytes);
  return 0;
}
