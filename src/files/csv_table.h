#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/byte_source.h"

namespace zelk::files {

// A table that cannot be read: the line of the file and the column (the field's number,
// counted from 1; 0 when the fault is not in one field) where it goes wrong. what() says
// both before the problem: "line 4, column 3 (DateText): ..." with the header's name of the
// column when known (`columnName` empty when not).
class TableError : public std::runtime_error {
 public:
  TableError(std::int64_t line, std::int64_t column, const std::string& columnName,
             const std::string& problem);
  std::int64_t line() const { return m_line; }
  std::int64_t column() const { return m_column; }

 private:
  std::int64_t m_line;
  std::int64_t m_column;
};

// The separator of a table's columns, read from its header (the first line that holds more
// than separators, quotes and blanks; a byte-order mark before it is passed over): a comma
// when the header has one; otherwise a semicolon or a tab, whichever it has more of, as
// spreadsheets in many locales save CSV; a comma for a header without any (one column).
// Reads from the source's position on.
char columnSeparator(ByteSource& source);

// Reads a CSV table record by record as spreadsheets write it: fields separated by the
// separator (a comma, a semicolon or a tab), records by CR LF, LF or CR; a field that starts
// with a double quote runs to the closing quote and may hold separators, line breaks and
// doubled quotes (""). A UTF-8 byte-order mark at the start is skipped. Empty lines and
// records whose fields are all empty are passed over. Fields are handed over as written (no
// blanks removed). Memory stays small whatever the size of the table or of its records: only
// the field being read is held, and of it only as much as the caller keeps.
//
// Throws TableError for a quote inside a field that is not quoted, text after a closing
// quote, a quoted field that is not closed, and (once expectColumns was called) a record
// with more or fewer fields than that; text::RunTimeError when the source cannot be read.
class CsvReader {
 public:
  // A field that is not empty: its column (counted from 1), the bytes of it that are kept,
  // and whether the field is longer than those.
  struct Field {
    std::int64_t column = 0;
    std::string_view text;
    bool isCut = false;
  };
  // How many bytes of a field in a column to keep; a field of a column given 0 is not handed
  // over at all.
  using BytesToKeep = std::function<std::size_t(std::int64_t column)>;
  using FieldVisitor = std::function<void(const Field&)>;

  CsvReader(ByteSource& source, char separator);

  // Reads the next record that holds a field that is not empty, handing each such field to
  // `visit` as it is read; returns false at the end of the table.
  bool nextRecord(const BytesToKeep& bytesToKeep, const FieldVisitor& visit);

  // The line the record read last starts on (counted from 1), and its number of fields.
  std::int64_t line() const { return m_recordLine; }
  std::int64_t fieldCount() const { return m_fieldCount; }

  // Every later record must have this many fields.
  void expectColumns(std::int64_t count) { m_columns = count; }
  // The name of a column in messages about its fields.
  void nameColumn(std::int64_t column, std::string name) { m_names[column] = std::move(name); }

  [[noreturn]] void fail(std::int64_t line, std::int64_t column, const std::string& problem) const;

 private:
  bool hasByte();
  char take() { return m_buffer[m_pos++]; }
  char peek() const { return m_buffer[m_pos]; }
  bool isSeparator(char c) const { return c == m_separator || c == '\r' || c == '\n'; }
  void endLine(char first);
  void readField(std::int64_t column, std::size_t keep);

  ByteSource& m_source;
  const char m_separator;
  std::vector<char> m_buffer;
  std::size_t m_pos = 0;
  std::size_t m_end = 0;
  bool m_isAtStart = true;
  std::int64_t m_line = 1;
  std::int64_t m_recordLine = 0;
  std::int64_t m_fieldCount = 0;
  std::int64_t m_columns = 0;  // 0: any number
  std::string m_field;         // the kept bytes of the field being read
  std::size_t m_fieldLength = 0;
  std::map<std::int64_t, std::string> m_names;
};

// One record of a CSV table and the line of the file it starts on (counted from 1).
struct CsvRow {
  std::int64_t line = 0;
  std::vector<std::string> fields;
};

// Reads a whole comma-separated table held in memory, as CsvReader reads it: the first record
// is the header, and every other must have as many fields. Throws TableError as CsvReader
// does, and for a table without a header.
std::vector<CsvRow> readCsvTable(std::string_view bytes);

// A field without the blanks and tabs around it, as a header's name is read.
std::string trimmedField(const std::string& field);

// A field as a CSV table writes it: in double quotes (and its quotes doubled) when it holds
// the separator, a quote or a line break or begins or ends with a blank.
std::string csvField(std::string_view text, char separator = ',');

// A text as ZELK writes it into a CSV table, so that a spreadsheet never takes it for a
// formula: a text that begins with "=", "+", "-", "@", a tab or a carriage return gets an
// apostrophe in front ("'=HYPERLINK(...)"), and so does one that begins with an apostrophe,
// so that textOfCell gives every text back. Numbers are written as they are.
std::string spreadsheetSafeText(std::string_view text);

// A text cell read back: without the one apostrophe that spreadsheetSafeText puts in front.
std::string_view textOfCell(std::string_view cell);

// csvField of spreadsheetSafeText: a text field of a table ZELK writes.
std::string csvTextField(std::string_view text, char separator = ',');

// A row of fields as one line of a CSV table, ending in LF; the fields as they are.
std::string csvLine(const std::vector<std::string>& fields, char separator = ',');

// How the numbers of a table are written: with a decimal point, the cells separated by
// commas; or with a decimal comma, the cells separated by semicolons, as spreadsheets save
// CSV in the locales that write decimal commas (German, French, Polish...). A table of
// decimal commas that ZELK writes starts with a UTF-8 byte-order mark, so that those
// spreadsheets open it as UTF-8.
enum class DecimalMark { Point, Comma };
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
char separatorOf(DecimalMark mark);
// A number's text with the mark: "400.5" or "400,5".
std::string withDecimalMark(std::string number, DecimalMark mark);

}  // namespace zelk::files
