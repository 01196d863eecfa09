#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::files {

// A table that cannot be read: the line of the file and the column (the field's number,
// counted from 1; 0 when the fault is not in one field) where it goes wrong. what() says
// both before the problem: "line 4, column 3 (DateText): ..." with the header's name of the
// column when known (`columnName` empty when not).
class TableError : public std::runtime_error {
 public:
  TableError(int line, int column, const std::string& columnName, const std::string& problem);
  int line() const { return m_line; }
  int column() const { return m_column; }

 private:
  int m_line;
  int m_column;
};

// One record of a CSV table and the line of the file it starts on (counted from 1).
struct CsvRow {
  int line = 0;
  std::vector<std::string> fields;
};

// Reads a CSV table as spreadsheets write it: fields separated by commas, records by CR LF,
// LF or CR; a field that starts with a double quote runs to the closing quote and may hold
// commas, line breaks and doubled quotes (""). A UTF-8 byte-order mark at the start is
// skipped. The first row is the header; every other row must have as many fields. Empty
// lines and rows whose fields are all empty are left out. The fields are returned as
// written (no blanks removed). Throws TableError for a quote inside a field that is not
// quoted, text after a closing quote, a quoted field that is not closed, a row with more or
// fewer fields than the header, and for a table without a header.
std::vector<CsvRow> readCsvTable(std::string_view bytes);

// A field without the blanks and tabs around it, as a header's name is read.
std::string trimmedField(const std::string& field);

// A field as a CSV table writes it: in double quotes (and its quotes doubled) when it holds
// a comma, a quote or a line break or begins or ends with a blank.
std::string csvField(std::string_view text);

// A row of fields as one line of a CSV table, ending in LF.
std::string csvLine(const std::vector<std::string>& fields);

}  // namespace zelk::files
