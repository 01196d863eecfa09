#include "files/workbook_table.h"

#include <locale.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>
#include <pugixml.hpp>

#include "files/csv_table.h"
#include "files/project_file.h"
#include "text/float_chars.h"
#include "text/letter_case.h"
#include "text/run_time_error.h"

namespace zelk::files {

namespace {

// Rows of a sheet this long or wide are beyond any inventory: a repeat count beyond them (an
// OpenDocument sheet repeats its empty last row to the sheet's end) stops there.
constexpr std::size_t kMostRepeats = 100000;

[[noreturn]] void notAWorkbook(const std::string& why) {
  throw TableError(0, 0, {}, "this workbook cannot be read: " + why);
}

// The files of a zip archive held in memory.
class ZipArchive {
 public:
  explicit ZipArchive(std::string_view bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source != nullptr) m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (source != nullptr && m_archive == nullptr) zip_source_free(source);
    zip_error_fini(&error);
    if (m_archive == nullptr) notAWorkbook("it is not a zip archive");
  }
  ~ZipArchive() { zip_discard(m_archive); }
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // The bytes of a file of the archive, or nothing when it has none of that name.
  std::optional<std::string> file(const std::string& name) const {
    zip_stat_t status;
    if (zip_stat(m_archive, name.c_str(), 0, &status) != 0) return std::nullopt;
    zip_file_t* file = zip_fopen(m_archive, name.c_str(), 0);
    if (file == nullptr) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    zip_int64_t count = 0;
    while ((count = zip_fread(file, buffer, sizeof buffer)) > 0) {
      bytes.append(buffer, static_cast<std::size_t>(count));
    }
    zip_fclose(file);
    if (count < 0) notAWorkbook(name + " cannot be unpacked");
    return bytes;
  }

 private:
  zip_t* m_archive = nullptr;
};

pugi::xml_document xmlOf(const std::string& bytes, const std::string& name) {
  pugi::xml_document document;
  if (!document.load_buffer(bytes.data(), bytes.size())) notAWorkbook(name + " is not XML");
  return document;
}

// The shortest decimal of a number a workbook holds as text ("0.012000000000000001" from
// some programs); the text itself when it is none.
std::string numberText(std::string_view value) {
  double number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size()) return std::string(value);
  char digits[32];
  return std::string(digits, text::toChars(digits, digits + sizeof digits, number).ptr);
}

using Row = std::vector<std::string>;

// The rows of a sheet as CSV lines. A workbook leaves out the empty cells at the end of a row
// and may leave out empty rows: each row is filled out to the header's width, and empty rows
// before a row are kept as empty lines, so that a line of the table is the sheet's row of the
// same number.
class SheetCsv {
 public:
  void addRow(Row row, std::size_t repeats = 1) {
    m_rows += repeats;
    while (!row.empty() && row.back().empty()) row.pop_back();
    if (row.empty()) {
      m_emptyRows += repeats;
      return;
    }
    if (m_width == 0) m_width = row.size();
    if (row.size() < m_width) row.resize(m_width);
    m_csv.append(std::min(m_emptyRows, kMostRepeats), '\n');
    m_emptyRows = 0;
    const std::string line = csvLine(row);
    for (std::size_t i = 0; i < repeats; ++i) m_csv += line;
  }
  // Rows left out before the row of this number (from 1).
  void skipTo(std::size_t rowNumber) {
    if (rowNumber > m_rows + 1 && rowNumber <= kMostRepeats) {
      m_emptyRows += rowNumber - 1 - m_rows;
      m_rows = rowNumber - 1;
    }
  }
  std::string take() { return std::move(m_csv); }

 private:
  std::string m_csv;
  std::size_t m_width = 0;      // the header's cells
  std::size_t m_rows = 0;       // rows so far, empty ones too
  std::size_t m_emptyRows = 0;  // empty rows since the last line written
};

// The text of an element with its descendants' texts: an OpenDocument paragraph holds runs
// (text:span) and spaces (text:s) among its texts.
std::string textOf(const pugi::xml_node& node) {
  std::string text;
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += child.value();
    } else if (std::string_view(child.name()) == "text:s") {
      text.append(std::max(1, child.attribute("text:c").as_int(1)), ' ');
    } else if (std::string_view(child.name()) == "text:tab") {
      text += '\t';
    } else {
      text += textOf(child);
    }
  }
  return text;
}

std::string csvOfOpenDocument(const ZipArchive& archive) {
  const std::optional<std::string> content = archive.file("content.xml");
  if (!content) notAWorkbook("it has no content.xml");
  const pugi::xml_document document = xmlOf(*content, "content.xml");
  const pugi::xml_node sheet = document.child("office:document-content")
                                   .child("office:body")
                                   .child("office:spreadsheet")
                                   .child("table:table");
  if (!sheet) notAWorkbook("it has no sheet");
  SheetCsv csv;
  // Rows may stand in groups (table:table-row-group, table:table-header-rows).
  const auto addRows = [&](const pugi::xml_node& parent, auto& addRowsOf) -> void {
    for (const pugi::xml_node& node : parent.children()) {
      const std::string_view name = node.name();
      if (name == "table:table-row-group" || name == "table:table-header-rows" ||
          name == "table:table-rows") {
        addRowsOf(node, addRowsOf);
        continue;
      }
      if (name != "table:table-row") continue;
      Row row;
      for (const pugi::xml_node& cell : node.children()) {
        const std::string_view cellName = cell.name();
        if (cellName != "table:table-cell" && cellName != "table:covered-table-cell") continue;
        const std::string type = cell.attribute("office:value-type").value();
        std::string value;
        if (type == "float" || type == "percentage" || type == "currency") {
          value = numberText(cell.attribute("office:value").value());
        } else {
          for (const pugi::xml_node& paragraph : cell.children("text:p")) {
            value += (value.empty() ? "" : "\n") + textOf(paragraph);
          }
        }
        const auto repeats = std::min<std::size_t>(
            cell.attribute("table:number-columns-repeated").as_uint(1), kMostRepeats);
        // An empty cell repeated to the sheet's edge adds nothing.
        if (value.empty() && !cell.next_sibling()) break;
        for (std::size_t i = 0; i < repeats; ++i) row.push_back(value);
      }
      csv.addRow(std::move(row),
                 std::min<std::size_t>(node.attribute("table:number-rows-repeated").as_uint(1),
                                       kMostRepeats));
    }
  };
  addRows(sheet, addRows);
  return csv.take();
}

// "B12" -> 1 (the column, from 0); -1 for a reference without letters.
long columnOfReference(std::string_view reference) {
  long column = 0;
  std::size_t letters = 0;
  while (letters < reference.size() && text::asciiUpper(reference[letters]) >= 'A' &&
         text::asciiUpper(reference[letters]) <= 'Z') {
    column = column * 26 + (text::asciiUpper(reference[letters]) - 'A' + 1);
    ++letters;
  }
  return letters == 0 ? -1 : column - 1;
}

// The folder of a part of the archive, and a target relative to it.
std::string partPath(const std::string& folder, std::string target) {
  if (target.starts_with('/')) return target.substr(1);
  return folder + target;
}

std::string csvOfOfficeOpenXml(const ZipArchive& archive) {
  const std::optional<std::string> workbookBytes = archive.file("xl/workbook.xml");
  if (!workbookBytes) notAWorkbook("it has no xl/workbook.xml");
  const pugi::xml_document workbook = xmlOf(*workbookBytes, "xl/workbook.xml");
  const pugi::xml_node firstSheet = workbook.child("workbook").child("sheets").child("sheet");
  if (!firstSheet) notAWorkbook("it has no sheet");
  // The first sheet's part, by its relationship.
  std::string sheetPath = "xl/worksheets/sheet1.xml";
  if (const auto relations = archive.file("xl/_rels/workbook.xml.rels")) {
    const pugi::xml_document relationships = xmlOf(*relations, "xl/_rels/workbook.xml.rels");
    const std::string id = firstSheet.attribute("r:id").value();
    for (const pugi::xml_node& relation : relationships.child("Relationships").children()) {
      if (id == relation.attribute("Id").value()) {
        sheetPath = partPath("xl/", relation.attribute("Target").value());
      }
    }
  }
  std::vector<std::string> shared;
  if (const auto strings = archive.file("xl/sharedStrings.xml")) {
    const pugi::xml_document document = xmlOf(*strings, "xl/sharedStrings.xml");
    for (const pugi::xml_node& item : document.child("sst").children("si")) {
      std::string text;
      for (const pugi::xpath_node& run : item.select_nodes(".//t")) text += run.node().text().get();
      shared.push_back(std::move(text));
    }
  }
  const std::optional<std::string> sheetBytes = archive.file(sheetPath);
  if (!sheetBytes) notAWorkbook("it has no " + sheetPath);
  const pugi::xml_document sheet = xmlOf(*sheetBytes, sheetPath);
  SheetCsv csv;
  for (const pugi::xml_node& rowNode :
       sheet.child("worksheet").child("sheetData").children("row")) {
    csv.skipTo(rowNode.attribute("r").as_uint(0));
    Row row;
    for (const pugi::xml_node& cell : rowNode.children("c")) {
      const long column = columnOfReference(cell.attribute("r").value());
      const std::size_t at = column < 0 ? row.size() : static_cast<std::size_t>(column);
      if (at >= kMostRepeats) break;
      if (row.size() <= at) row.resize(at + 1);
      const std::string type = cell.attribute("t").value();
      const std::string value = cell.child("v").text().get();
      if (type == "s") {
        const std::size_t index =
            static_cast<std::size_t>(std::strtoul(value.c_str(), nullptr, 10));
        row[at] = index < shared.size() ? shared[index] : std::string();
      } else if (type == "inlineStr") {
        for (const pugi::xpath_node& run : cell.child("is").select_nodes(".//t")) {
          row[at] += run.node().text().get();
        }
      } else if (type == "str" || type == "b" || type == "e") {
        row[at] = value;
      } else {
        row[at] = numberText(value);
      }
    }
    csv.addRow(std::move(row));
  }
  return csv.take();
}

}  // namespace

bool isWorkbookName(std::string_view path) {
  return text::endsWithIgnoringCase(path, ".xlsx") || text::endsWithIgnoringCase(path, ".ods");
}

std::string csvOfWorkbook(std::string_view bytes) {
  const ZipArchive archive(bytes);
  if (archive.file("content.xml")) return csvOfOpenDocument(archive);
  return csvOfOfficeOpenXml(archive);
}

TableFile::TableFile(const std::string& path)
    : m_file(path == "-" ? FileBytes::standardInput() : std::make_unique<FileBytes>(path)) {
  // A workbook is read whole, and may be far larger than a project file.
  constexpr std::size_t kMostWorkbookBytes = 512 * 1024 * 1024;
  if (path == "-" || !isWorkbookName(path)) return;
  if (m_file->size() > kMostWorkbookBytes) {
    throw TableError(0, 0, {}, "the workbook is too large to be read (more than 512 MB)");
  }
  m_workbookTable = csvOfWorkbook(readFileBytes(path, kMostWorkbookBytes));
  m_workbookBytes.emplace(m_workbookTable);
}

namespace {

// The C locale for the calling thread while it lives: the workbook writer prints its numbers
// with the C library's formatting, which would write decimal commas under a German locale.
class CLocaleOnThisThread {
 public:
  CLocaleOnThisThread() : m_c(::newlocale(LC_ALL_MASK, "C", nullptr)) {
    if (m_c != nullptr) m_previous = ::uselocale(m_c);
  }
  ~CLocaleOnThisThread() {
    if (m_c == nullptr) return;
    ::uselocale(m_previous);
    ::freelocale(m_c);
  }
  CLocaleOnThisThread(const CLocaleOnThisThread&) = delete;
  CLocaleOnThisThread& operator=(const CLocaleOnThisThread&) = delete;

 private:
  locale_t m_c;
  locale_t m_previous = nullptr;
};

}  // namespace

std::string xlsxOfRows(const std::vector<std::vector<WorkbookCell>>& rows,
                       const std::string& sheetName) {
  const CLocaleOnThisThread cLocale;
  // The writer writes a file: a temporary one of this process, read back and removed.
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                     "/.zelk-workbook-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) throw text::fileErrorOf(errno);
  ::close(fd);
  lxw_workbook* workbook = workbook_new(path.c_str());
  if (workbook == nullptr) {
    ::unlink(path.c_str());
    throw text::pathFileAccessError();
  }
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName.c_str());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const WorkbookCell& cell = rows[r][c];
      const auto row = static_cast<lxw_row_t>(r);
      const auto column = static_cast<lxw_col_t>(c);
      if (cell.text.empty()) continue;
      double number = 0;
      const auto [end, error] =
          std::from_chars(cell.text.data(), cell.text.data() + cell.text.size(), number);
      if (cell.isNumber && error == std::errc() && end == cell.text.data() + cell.text.size()) {
        worksheet_write_number(sheet, row, column, number, nullptr);
      } else {
        worksheet_write_string(sheet, row, column, cell.text.c_str(), nullptr);
      }
    }
  }
  const lxw_error closed = workbook_close(workbook);
  std::string bytes;
  try {
    if (closed != LXW_NO_ERROR) throw text::diskFull();
    bytes = readFileBytes(path);
  } catch (...) {
    ::unlink(path.c_str());
    throw;
  }
  ::unlink(path.c_str());
  return bytes;
}

}  // namespace zelk::files
