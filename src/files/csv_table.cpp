/*
 * Finds the separator of a CSV table, reads its records in one pass over a byte source, and writes
 * fields and lines in the form that is read. For each field nextRecord asks how much to keep, and
 * readField stops before the separator, the line end or the end of the bytes; nextRecord then
 * takes that byte to tell whether the record goes on. columnSeparator uses up bytes of its source,
 * so the source is rewound before the records are read. A field's text given to a visitor is a
 * view of the reader's own string and lasts only until the next field is read.
 */
#include "files/csv_table.h"

#include <algorithm>
#include <limits>

namespace zelk::files {

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string placeText(std::int64_t line, std::int64_t column, const std::string& columnName) {
  std::string place = "line " + std::to_string(line);
  if (column > 0) place += ", column " + std::to_string(column);
  if (!columnName.empty()) place += " (" + columnName + ")";
  return place;
}

}  // namespace

// A line of 0 leaves the place out of the message, for a fault of the file as a whole.
TableError::TableError(std::int64_t line, std::int64_t column, const std::string& columnName,
                       const std::string& problem)
    : std::runtime_error(line > 0 ? placeText(line, column, columnName) + ": " + problem : problem),
      m_line(line),
      m_column(column) {}

char columnSeparator(ByteSource& source) {
  std::int64_t commas = 0;
  std::int64_t semicolons = 0;
  std::int64_t tabs = 0;
  bool isQuoted = false;
  bool hasName = false;
  bool isInMark = true;      // in a byte-order mark at the start
  std::size_t position = 0;  // in the whole source
  // One comma outside quotes outweighs any number of semicolons: "A,B;C;D" gives a comma. A tie of
  // semicolons and tabs gives a semicolon.
  const auto separator = [&] {
    if (commas > 0 || (semicolons == 0 && tabs == 0)) return ',';
    return semicolons >= tabs ? ';' : '\t';
  };
  char buffer[kBufferBytes];
  while (const std::size_t count = source.read(buffer, sizeof buffer)) {
    for (std::size_t i = 0; i < count; ++i, ++position) {
      const char c = buffer[i];
      if (isInMark) {
        // The mark is matched by the position in the whole source, so it may be split between two
        // reads.
        if (position < kByteOrderMark.size() && c == kByteOrderMark[position]) continue;
        isInMark = false;
        // The start of a mark that was none is text.
        hasName = position > 0 && position < kByteOrderMark.size();
      }
      if (c == '"') {
        // A doubled quote switches this off and on again, so it needs no case of its own.
        isQuoted = !isQuoted;
      } else if (isQuoted || (c != ',' && c != ';' && !isBlank(c) && c != '\r' && c != '\n')) {
        hasName = true;
      } else if (c == ',') {
        ++commas;
      } else if (c == ';') {
        ++semicolons;
      } else if (c == '\t') {
        ++tabs;
      } else if (c == '\r' || c == '\n') {
        if (hasName) return separator();
        // A line without a name is not the header, and its separators must not count towards the
        // next line's.
        commas = semicolons = tabs = 0;
      }
    }
  }
  return separator();
}

CsvReader::CsvReader(ByteSource& source, char separator)
    : m_source(source), m_separator(separator), m_buffer(kBufferBytes) {}

// Refilling overwrites the buffer, so a pointer into it must not be used after this call.
bool CsvReader::hasByte() {
  if (m_pos < m_end) return true;
  m_pos = 0;
  m_end = m_source.read(m_buffer.data(), m_buffer.size());
  return m_end > 0;
}

void CsvReader::fail(std::int64_t line, std::int64_t column, const std::string& problem) const {
  const auto name = m_names.find(column);
  throw TableError(line, column, name == m_names.end() ? std::string() : name->second, problem);
}

// After a CR this may refill the buffer, so a CR LF split between two reads still counts as one
// line end.
void CsvReader::endLine(char first) {
  if (first == '\r' && hasByte() && peek() == '\n') ++m_pos;
  ++m_line;
}

// Goes past the whole field but stores at most `keep` bytes, while m_fieldLength counts them all.
// With a keep of 4, "culvert" leaves "culv" and a length of 7, from which nextRecord sees that it
// is cut.
void CsvReader::readField(std::int64_t column, std::size_t keep) {
  m_field.clear();
  m_fieldLength = 0;
  const auto add = [&](const char* bytes, std::size_t count) {
    if (m_fieldLength < keep) m_field.append(bytes, std::min(count, keep - m_fieldLength));
    m_fieldLength += count;
  };
  if (!hasByte() || peek() != '"') {
    while (hasByte()) {
      // The bytes up to the next separator, line end or quote, in one piece.
      const char* start = m_buffer.data() + m_pos;
      const char* end = std::find_if(start, static_cast<const char*>(m_buffer.data() + m_end),
                                     [&](char c) { return c == '"' || isSeparator(c); });
      add(start, static_cast<std::size_t>(end - start));
      m_pos += static_cast<std::size_t>(end - start);
      // The buffer ended here, not the field: hasByte refills it and the search goes on.
      if (m_pos == m_end) continue;
      if (peek() != '"') break;
      fail(m_line, column,
           "a double quote inside a field that does not start with one (put the field in "
           "double quotes and write each quote inside it twice)");
    }
    return;
  }
  // An unclosed quote may run to the end of the table, so the message needs the line where the
  // field began.
  const std::int64_t startLine = m_line;
  ++m_pos;
  for (;;) {
    if (!hasByte()) fail(startLine, column, "the quoted field that starts here is not closed");
    const char c = take();
    if (c == '"') {
      // A quote followed by another stands for one: the second is passed over and the first is
      // added below.
      if (!hasByte() || peek() != '"') break;
      ++m_pos;
    } else if (c == '\r') {
      // Both bytes are kept but count as one line; going on at once keeps the CR from being added
      // twice.
      if (hasByte() && peek() == '\n') {
        add("\r\n", 2);
        ++m_pos;
        ++m_line;
        continue;
      }
      ++m_line;
    } else if (c == '\n') {
      ++m_line;
    }
    add(&c, 1);
  }
  if (hasByte() && !isSeparator(peek())) {
    fail(m_line, column, "text after the closing quote of a quoted field");
  }
}

bool CsvReader::nextRecord(const BytesToKeep& bytesToKeep, const FieldVisitor& visit) {
  if (m_isAtStart) {
    m_isAtStart = false;
    // The mark may come in pieces; what is read of it stays in the buffer.
    while (m_end < kByteOrderMark.size()) {
      const std::size_t count =
          m_source.read(m_buffer.data() + m_end, kByteOrderMark.size() - m_end);
      if (count == 0) break;
      m_end += count;
    }
    if (std::string_view(m_buffer.data(), m_end) == kByteOrderMark) m_pos = m_end;
  }
  while (hasByte()) {
    // Set before the fields are read, so that a visitor can ask for line() and a line break inside
    // quotes does not move it.
    m_recordLine = m_line;
    std::int64_t column = 0;
    bool hasText = false;
    for (;;) {
      ++column;
      const std::size_t keep = bytesToKeep(column);
      // A field with a keep of 0 is read all the same: its length tells whether the record is
      // empty, and its column counts.
      readField(column, keep);
      if (m_fieldLength > 0) {
        hasText = true;
        if (keep > 0) visit({column, m_field, m_fieldLength > m_field.size()});
      }
      // A table that ends in a separator still has one more, empty field: "a," counts 2.
      if (!hasByte()) break;
      const char c = take();
      if (c == m_separator) continue;
      endLine(c);
      break;
    }
    m_fieldCount = column;
    // This comes before the count is checked, so a line of separators alone is no fault, however
    // many it has.
    if (!hasText) continue;
    // The fault is placed at the first field missing or too many: under a header of 5, a row of 3
    // names column 4 and a row of 7 names column 6. The visitor has already had the record's
    // fields by then.
    if (m_columns > 0 && column < m_columns) {
      fail(m_recordLine, column + 1,
           "the row ends after " + std::to_string(column) + " fields; the header has " +
               std::to_string(m_columns));
    }
    if (m_columns > 0 && column > m_columns) {
      fail(m_recordLine, m_columns + 1,
           "the row has " + std::to_string(column) + " fields; the header has " +
               std::to_string(m_columns));
    }
    return true;
  }
  return false;
}

std::vector<CsvRow> readCsvTable(std::string_view bytes) {
  BytesInMemory source(bytes);
  CsvReader reader(source, ',');
  std::vector<CsvRow> rows;
  CsvRow row;
  const auto keepAll = [](std::int64_t) { return std::numeric_limits<std::size_t>::max(); };
  const auto keep = [&](const CsvReader::Field& field) {
    // Empty fields are not visited, so the resize fills the gaps: for "a,,c" the visit of column 3
    // also makes an empty second field.
    row.fields.resize(static_cast<std::size_t>(field.column));
    row.fields.back() = field.text;
  };
  while (reader.nextRecord(keepAll, keep)) {
    row.line = reader.line();
    // Empty fields at the end of the record had no visit after them to add them.
    row.fields.resize(static_cast<std::size_t>(reader.fieldCount()));
    if (rows.empty()) {
      reader.expectColumns(reader.fieldCount());
      for (std::size_t i = 0; i < row.fields.size(); ++i) {
        reader.nameColumn(static_cast<std::int64_t>(i) + 1, trimmedField(row.fields[i]));
      }
    }
    rows.push_back(std::move(row));
    row = {};
  }
  if (rows.empty()) throw TableError(1, 0, {}, "the table is empty (no header line)");
  return rows;
}

std::string trimmedField(const std::string& field) {
  const auto first = std::find_if_not(field.begin(), field.end(), isBlank);
  const auto last = std::find_if_not(field.rbegin(), field.rend(), isBlank).base();
  // In a field of blanks alone the two searches cross, and the result is empty.
  return first < last ? std::string(first, last) : std::string();
}

std::string csvField(std::string_view text, char separator) {
  // The closing NUL ends the list for find_first_of and is not itself searched for.
  const char special[] = {separator, '"', '\r', '\n', '\0'};
  const bool needsQuotes = text.find_first_of(special) != std::string_view::npos ||
                           (!text.empty() && (isBlank(text.front()) || isBlank(text.back())));
  if (!needsQuotes) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string spreadsheetSafeText(std::string_view text) {
  constexpr std::string_view kFormulaStarts = "=+-@\t\r'";
  if (text.empty() || kFormulaStarts.find(text.front()) == std::string_view::npos) {
    return std::string(text);
  }
  return "'" + std::string(text);
}

// The result is a view into the cell's bytes and must not outlive them.
std::string_view textOfCell(std::string_view cell) {
  if (cell.starts_with('\'')) cell.remove_prefix(1);
  return cell;
}

// The apostrophe goes in before the quoting and so lands inside the quotes: =A,B becomes "'=A,B".
std::string csvTextField(std::string_view text, char separator) {
  return csvField(spreadsheetSafeText(text), separator);
}

std::string csvLine(const std::vector<std::string>& fields, char separator) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += separator;
    line += csvField(fields[i], separator);
  }
  return line + "\n";
}

// With semicolons between the cells, csvField need not quote a number for its decimal comma.
char separatorOf(DecimalMark mark) { return mark == DecimalMark::Comma ? ';' : ','; }

std::string withDecimalMark(std::string number, DecimalMark mark) {
  if (mark == DecimalMark::Comma) std::replace(number.begin(), number.end(), '.', ',');
  return number;
}

}  // namespace zelk::files
