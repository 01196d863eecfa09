#include "files/csv_table.h"

#include <algorithm>

namespace zelk::files {

namespace {

bool isRecordEnd(char c) { return c == '\r' || c == '\n'; }
bool isSeparator(char c) { return c == ',' || isRecordEnd(c); }

// Walks the bytes record by record, counting lines as it goes.
class CsvReader {
 public:
  explicit CsvReader(std::string_view bytes) : m_bytes(bytes) {}

  bool atEnd() const { return m_pos >= m_bytes.size(); }

  CsvRow nextRecord() {
    CsvRow row;
    row.line = m_line;
    for (;;) {
      row.fields.push_back(nextField(static_cast<int>(row.fields.size()) + 1));
      if (atEnd()) break;
      const char separator = m_bytes[m_pos++];
      if (separator == ',') continue;
      skipLineEnd(separator);
      break;
    }
    return row;
  }

  // The header's names name the columns in the messages about later rows.
  void setHeader(const std::vector<std::string>& header) { m_header = header; }

  [[noreturn]] void fail(int line, int column, const std::string& message) const {
    std::string name;
    if (column >= 1 && static_cast<std::size_t>(column) <= m_header.size()) {
      name = trimmedField(m_header[column - 1]);
    }
    throw TableError(line, column, name, message);
  }

 private:
  void skipLineEnd(char first) {
    if (first == '\r' && !atEnd() && m_bytes[m_pos] == '\n') ++m_pos;
    ++m_line;
  }

  std::string nextField(int column) {
    std::string field;
    if (atEnd() || m_bytes[m_pos] != '"') {
      while (!atEnd() && !isSeparator(m_bytes[m_pos])) {
        if (m_bytes[m_pos] == '"') {
          fail(m_line, column,
               "a double quote inside a field that does not start with one (put the field in "
               "double quotes and write each quote inside it twice)");
        }
        field += m_bytes[m_pos++];
      }
      return field;
    }
    const int startLine = m_line;
    ++m_pos;
    for (;;) {
      if (atEnd()) fail(startLine, column, "the quoted field that starts here is not closed");
      const char c = m_bytes[m_pos++];
      if (c == '"') {
        if (atEnd() || m_bytes[m_pos] != '"') break;
        ++m_pos;
      } else if (c == '\r') {
        if (!atEnd() && m_bytes[m_pos] == '\n') {
          field += c;
          ++m_pos;
          field += '\n';
          ++m_line;
          continue;
        }
        ++m_line;
      } else if (c == '\n') {
        ++m_line;
      }
      field += c;
    }
    if (!atEnd() && !isSeparator(m_bytes[m_pos])) {
      fail(m_line, column, "text after the closing quote of a quoted field");
    }
    return field;
  }

  std::string_view m_bytes;
  std::size_t m_pos = 0;
  int m_line = 1;
  std::vector<std::string> m_header;
};

bool isAllEmpty(const CsvRow& row) {
  return std::all_of(row.fields.begin(), row.fields.end(),
                     [](const std::string& field) { return field.empty(); });
}

}  // namespace

namespace {

std::string placeText(int line, int column, const std::string& columnName) {
  std::string place = "line " + std::to_string(line);
  if (column > 0) place += ", column " + std::to_string(column);
  if (!columnName.empty()) place += " (" + columnName + ")";
  return place;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

TableError::TableError(int line, int column, const std::string& columnName,
                       const std::string& problem)
    : std::runtime_error(placeText(line, column, columnName) + ": " + problem),
      m_line(line),
      m_column(column) {}

std::string trimmedField(const std::string& field) {
  const auto first = std::find_if_not(field.begin(), field.end(), isBlank);
  const auto last = std::find_if_not(field.rbegin(), field.rend(), isBlank).base();
  return first < last ? std::string(first, last) : std::string();
}

std::vector<CsvRow> readCsvTable(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  CsvReader reader(bytes);
  std::vector<CsvRow> rows;
  while (!reader.atEnd()) {
    CsvRow row = reader.nextRecord();
    if (isAllEmpty(row)) continue;
    if (rows.empty()) {
      reader.setHeader(row.fields);
    } else {
      const std::size_t columns = rows.front().fields.size();
      if (row.fields.size() < columns) {
        reader.fail(row.line, static_cast<int>(row.fields.size()) + 1,
                    "the row ends after " + std::to_string(row.fields.size()) +
                        " fields; the header has " + std::to_string(columns));
      }
      if (row.fields.size() > columns) {
        reader.fail(row.line, static_cast<int>(columns) + 1,
                    "the row has " + std::to_string(row.fields.size()) +
                        " fields; the header has " + std::to_string(columns));
      }
    }
    rows.push_back(std::move(row));
  }
  if (rows.empty()) throw TableError(1, 0, {}, "the table is empty (no header line)");
  return rows;
}

std::string csvField(std::string_view text) {
  const bool needsQuotes = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                           (!text.empty() && (isBlank(text.front()) || isBlank(text.back())));
  if (!needsQuotes) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string csvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += csvField(fields[i]);
  }
  return line + "\n";
}

}  // namespace zelk::files
