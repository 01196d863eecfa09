// Reads arbitrary bytes as an inventory table, as zelk-cli batch --table does. A malformed
// table must fail with a files::TableError naming a line within the bytes; a table that
// reads must hold rows of the header's width whose fields, written back as CSV (texts made
// safe from spreadsheets), read back the same; the rows must be the same whether the bytes
// come whole or in pieces of a few bytes; a row without a problem must be a project file
// text that the project file reader takes, and one with a problem must be refused by it
// (or hold a number cell too long to be one); in metric units the reader takes it or
// refuses it with a text::RunTimeError.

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
    for (std::size_t j = 0; j < rows[i].fields.size(); ++j) {
      written += (j > 0 ? "," : "") + zelk::files::csvTextField(rows[i].fields[j]);
    }
    written += "\n";
  }
  const std::vector<CsvRow> again = zelk::files::readCsvTable(written);
  require(again.size() == rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    require(again[i].fields.size() == rows[i].fields.size());
    for (std::size_t j = 0; j < rows[i].fields.size(); ++j) {
      require(zelk::files::textOfCell(again[i].fields[j]) == rows[i].fields[j]);
    }
  }
}

// The bytes handed out a few at a time, as a slow file may give them.
class Dribble : public zelk::files::ByteSource {
 public:
  explicit Dribble(std::string_view bytes) : m_bytes(bytes) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, m_bytes.size() - m_pos, 1 + m_pos % 7});
    std::copy_n(m_bytes.data() + m_pos, count, buffer);
    m_pos += count;
    return count;
  }
  void rewind() override { m_pos = 0; }

 private:
  std::string_view m_bytes;
  std::size_t m_pos = 0;
};

void readAsInventory(std::string_view bytes) {
  std::vector<zelk::files::InventoryRow> rows;
  try {
    rows = zelk::files::readInventoryTable(bytes);
  } catch (const TableError& error) {
    // A workbook or other binary file is refused whole, at no line.
    require(error.line() == 0
                ? std::string_view(error.what()).starts_with("this is a workbook (or binary file)")
                : error.line() >= 1 && error.line() <= lastLine(bytes));
    return;
  }
  Dribble pieces(bytes);
  zelk::files::InventoryReader reader(pieces);
  require(reader.rowCount() == static_cast<std::int64_t>(rows.size()));
  const zelk::model::ProjectRecord fresh;
  for (const zelk::files::InventoryRow& row : rows) {
    zelk::files::InventoryRow same;
    require(reader.next(same));
    require(same.line == row.line && same.projectName == row.projectName &&
            same.projectText == row.projectText && same.problem == row.problem);
    require(row.line >= 2 && row.line <= lastLine(bytes));
    bool isRead = true;
    try {
      zelk::files::readProjectText(row.projectText, fresh, zelk::model::UnitSystem::English);
    } catch (const zelk::text::RunTimeError&) {
      isRead = false;
    }
    const std::string problem = zelk::files::problemOfRow(row);
    require(problem.empty() ? isRead : (!isRead || problem == row.problem));
    try {
      zelk::files::readProjectText(row.projectText, fresh, zelk::model::UnitSystem::Metric);
    } catch (const zelk::text::RunTimeError&) {
    }
  }
  zelk::files::InventoryRow after;
  require(!reader.next(after));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  readAsCsv(bytes);
  readAsInventory(bytes);
  return 0;
}
