#include "files/inventory_table.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "files/csv_table.h"
#include "files/project_file.h"
#include "model/codes.h"
#include "text/latin1.h"
#include "text/letter_case.h"
#include "text/run_time_error.h"

namespace zelk::files {

namespace {

// Decodes UTF-8 a byte at a time, refusing what is not UTF-8: a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate or a value beyond U+10FFFF.
class Utf8Decoder {
 public:
  enum class Step { Incomplete, Point, Invalid };

  Step feed(unsigned char byte) {
    if (m_needed == 0) {
      if (byte < 0x80) {
        m_point = byte;
        return Step::Point;
      }
      if ((byte & 0xE0) == 0xC0) {
        start(2, byte & 0x1F);
      } else if ((byte & 0xF0) == 0xE0) {
        start(3, byte & 0x0F);
      } else if ((byte & 0xF8) == 0xF0) {
        start(4, byte & 0x07);
      } else {
        return Step::Invalid;
      }
      return Step::Incomplete;
    }
    if ((byte & 0xC0) != 0x80) return Step::Invalid;
    m_point = (m_point << 6) | (byte & 0x3F);
    if (--m_needed > 0) return Step::Incomplete;
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (m_point < kSmallest[m_length] || m_point > 0x10FFFF ||
        (m_point >= 0xD800 && m_point <= 0xDFFF)) {
      return Step::Invalid;
    }
    return Step::Point;
  }

  char32_t point() const { return m_point; }
  bool isBetweenPoints() const { return m_needed == 0; }

 private:
  void start(int length, char32_t bits) {
    m_length = length;
    m_needed = length - 1;
    m_point = bits;
  }

  int m_length = 0;
  int m_needed = 0;
  char32_t m_point = 0;
};

bool isUtf8(std::string_view text) {
  Utf8Decoder decoder;
  for (const char c : text) {
    if (decoder.feed(static_cast<unsigned char>(c)) == Utf8Decoder::Step::Invalid) return false;
  }
  return decoder.isBetweenPoints();
}

// A cell kept only in part: without the bytes of a UTF-8 sequence cut off at its end.
std::string_view withoutCutSequence(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && end > text.size() - 4 &&
         (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) {
    --end;
  }
  if (end > 0 && static_cast<unsigned char>(text[end - 1]) >= 0xC0 &&
      !isUtf8(text.substr(end - 1))) {
    return text.substr(0, end - 1);
  }
  return text;
}

// Valid UTF-8 as Latin-1, into `latin1`; a character beyond Latin-1 becomes "?", as the input
// form keeps it.
void latin1OfUtf8(std::string_view text, std::string& latin1) {
  latin1.clear();
  Utf8Decoder decoder;
  for (const char c : text) {
    if (decoder.feed(static_cast<unsigned char>(c)) == Utf8Decoder::Step::Point) {
      latin1 += decoder.point() <= 0xFF ? static_cast<char>(decoder.point()) : '?';
    }
  }
}

// Checks that the bytes read through it are UTF-8.
class Utf8Check : public ByteSource {
 public:
  explicit Utf8Check(ByteSource& source) : m_source(source) {}

  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t count = m_source.read(buffer, size);
    for (std::size_t i = 0; i < count && m_isValid; ++i) {
      m_isValid =
          m_decoder.feed(static_cast<unsigned char>(buffer[i])) != Utf8Decoder::Step::Invalid;
    }
    return count;
  }
  void rewind() override {
    m_source.rewind();
    m_decoder = {};
    m_isValid = true;
  }

  // Whether every byte read so far is UTF-8, the last sequence complete.
  bool isValid() const { return m_isValid && m_decoder.isBetweenPoints(); }

 private:
  ByteSource& m_source;
  Utf8Decoder m_decoder;
  bool m_isValid = true;
};

// A name or value of the table as a message shows it: UTF-8 (a text that is not is taken as
// Latin-1), at most kShownCharacters characters, a longer one cut and ending in "...".
constexpr std::size_t kShownCharacters = 40;

std::string shownText(std::string_view text, bool isCut = false) {
  if (isCut) text = withoutCutSequence(text);
  const std::string utf8 = isUtf8(text) ? std::string(text) : text::utf8OfLatin1(text);
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++pos) {
    if ((static_cast<unsigned char>(utf8[pos]) & 0xC0) == 0x80) continue;
    if (++characters > kShownCharacters) return utf8.substr(0, pos) + "...";
  }
  return isCut ? utf8 + "..." : utf8;
}

// A name of the header is at most this long: every item's name is far shorter, and more is
// only ever shown cut.
constexpr std::size_t kMaxNameBytes = 256;
// The input form holds a text of at most 32,767 characters and cuts a longer one; this many
// bytes of UTF-8 hold at least as many, so a longer text cell is cut here without changing
// the project.
constexpr std::size_t kMaxTextCellBytes = 4 * 32767;
// A number cell longer than this is taken for no number.
constexpr std::size_t kMaxNumberCellBytes = 1024;

const std::size_t kNoItem = std::numeric_limits<std::size_t>::max();

std::string notANumber(const std::string& column, const std::string& shownValue) {
  return "Type mismatch in column " + column + ": \"" + shownValue +
         "\" is not a number (write numbers with a decimal point, without thousands separators "
         "or units)";
}

// The message of a row whose value the project file reader cannot take.
std::string problemOf(const UnreadableItem& unreadable, ProjectFileItem::Kind kind) {
  const std::string shown = shownText(text::utf8OfLatin1(unreadable.text));
  const std::string description = unreadable.error.description();
  if (description == text::typeMismatch().description()) {
    return notANumber(unreadable.name, shown);
  }
  if (description == text::overflow().description()) {
    return "Overflow in column " + unreadable.name + ": \"" + shown + "\" is out of range (" +
           (kind == ProjectFileItem::Kind::WholeNumber ? "a whole number from -32768 to 32767"
                                                       : "a number from -3.4E+38 to 3.4E+38") +
           ")";
  }
  return description + " in column " + unreadable.name + ": \"" + shown + "\"";
}

std::size_t itemNamed(const std::string& name) {
  const std::vector<ProjectFileItem>& items = projectFileItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].name == name) return i;
  }
  return kNoItem;
}

const auto keepNothing = [](std::int64_t) { return std::size_t{0}; };
const auto ignoreField = [](const CsvReader::Field&) {};

}  // namespace

std::string inventoryHeader() {
  std::vector<std::string> names;
  for (const ProjectFileItem& item : projectFileItems()) names.push_back(item.name);
  return csvLine(names);
}

std::string inventoryLine(const model::ProjectRecord& asStored) {
  const std::vector<ProjectFileItem>& items = projectFileItems();
  std::vector<std::string> texts = projectFileItemTexts(asStored);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind == ProjectFileItem::Kind::Text) {
      texts[i] = spreadsheetSafeText(text::utf8OfLatin1(texts[i]));
    }
  }
  return csvLine(texts);
}

InventoryReader::InventoryReader(ByteSource& source) : m_source(source) {
  m_source.rewind();
  m_separator = columnSeparator(m_source);
  m_source.rewind();
  Utf8Check checked(m_source);
  CsvReader check(checked, m_separator);
  // A fault of the header is told after any fault of the table's form, which comes first.
  const std::optional<TableError> headerFault = readHeader(check);
  while (check.nextRecord(keepNothing, ignoreField)) ++m_rowCount;
  if (headerFault) throw *headerFault;
  m_isUtf8 = checked.isValid();

  m_source.rewind();
  m_rows = std::make_unique<CsvReader>(m_source, m_separator);
  m_rows->nextRecord(keepNothing, ignoreField);
  m_rows->expectColumns(m_columns);
  const std::vector<ProjectFileItem>& items = projectFileItems();
  m_cells.resize(items.size());
  m_isCut.resize(items.size());
  m_texts.resize(items.size());
}

InventoryReader::~InventoryReader() = default;

std::optional<TableError> InventoryReader::readHeader(CsvReader& reader) {
  const std::vector<ProjectFileItem>& items = projectFileItems();
  std::vector<std::int64_t> columnOfItem(items.size(), 0);
  constexpr std::size_t kListed = 5;
  std::vector<std::string> leftOut;  // the first few columns that are not items
  std::int64_t leftOutCount = 0;
  std::string firstName;
  std::optional<TableError> fault;
  const auto readName = [&](const CsvReader::Field& field) {
    const std::string name = trimmedField(std::string(field.text));
    const std::string shown = shownText(name, field.isCut);
    if (firstName.empty()) firstName = shown;
    const auto item =
        field.isCut ? items.end() : std::find_if(items.begin(), items.end(), [&](const auto& i) {
          return text::equalsIgnoringCase(i.name, name);
        });
    if (item == items.end()) {
      if (leftOut.size() < kListed) {
        leftOut.push_back("column " + std::to_string(field.column) + " (" + shown + ")");
        reader.nameColumn(field.column, shown);
      }
      ++leftOutCount;
      return;
    }
    std::int64_t& given = columnOfItem[static_cast<std::size_t>(item - items.begin())];
    if (given != 0) {
      if (!fault) {
        fault.emplace(reader.line(), field.column, std::string(),
                      "the column " + item->name + " is given twice (also in column " +
                          std::to_string(given) + ")");
      }
      return;
    }
    given = field.column;
    reader.nameColumn(field.column, shown);
  };
  if (!reader.nextRecord([](std::int64_t) { return kMaxNameBytes; }, readName)) {
    throw TableError(1, 0, {}, "the table is empty (no header line)");
  }
  const std::int64_t headerLine = reader.line();
  m_columns = reader.fieldCount();
  reader.expectColumns(m_columns);
  if (fault) return fault;

  // The columns left out, named in a warning, and in the message of a missing column that
  // one of them may have been meant for.
  std::string leftOutText;
  if (leftOutCount > 0) {
    for (const std::string& column : leftOut) {
      leftOutText += (leftOutText.empty() ? "" : ", ") + column;
    }
    const auto unnamed = leftOutCount - static_cast<std::int64_t>(leftOut.size());
    if (unnamed > 0) leftOutText += " and " + std::to_string(unnamed) + " more";
    leftOutText += leftOutCount == 1 ? " is not an item of the project file"
                                     : " are not items of the project file";
    m_warning = "line " + std::to_string(headerLine) + ": warning: " + leftOutText +
                (leftOutCount == 1 ? "; it is left out" : "; they are left out");
  }
  const std::string besides = leftOutText.empty() ? "" : "; " + leftOutText;

  // Every later fault would follow from this one: it is told at once.
  if (m_columns == 1 && leftOutCount == 1) {
    throw TableError(headerLine, 0, {},
                     "the header is one column, \"" + firstName +
                         "\", that is not an item of the project file (the columns of an inventory "
                         "table are separated by commas, or by semicolons or tabs)");
  }
  const bool hasIrregular = std::any_of(items.begin(), items.end(), [&](const auto& i) {
    return i.isIrregular && columnOfItem[static_cast<std::size_t>(&i - items.data())] != 0;
  });
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (columnOfItem[i] != 0) {
      m_itemOfColumn.emplace_back(columnOfItem[i], i);
    } else if (!items[i].isIrregular) {
      return TableError(headerLine, 0, {}, "the column " + items[i].name + " is missing" + besides);
    } else if (hasIrregular) {
      return TableError(headerLine, 0, {},
                        "the column " + items[i].name +
                            " is missing (the irregular channel columns go all together or not at "
                            "all)" +
                            besides);
    }
  }
  std::sort(m_itemOfColumn.begin(), m_itemOfColumn.end());

  return std::nullopt;
}

std::size_t InventoryReader::bytesToKeep(std::int64_t column) const {
  const auto found =
      std::lower_bound(m_itemOfColumn.begin(), m_itemOfColumn.end(), column,
                       [](const auto& entry, std::int64_t wanted) { return entry.first < wanted; });
  if (found == m_itemOfColumn.end() || found->first != column) return 0;
  return projectFileItems()[found->second].kind == ProjectFileItem::Kind::Text
             ? kMaxTextCellBytes
             : kMaxNumberCellBytes + 1;
}

bool InventoryReader::next(InventoryRow& row) {
  for (std::string& cell : m_cells) cell.clear();
  std::fill(m_isCut.begin(), m_isCut.end(), false);
  const auto keepCell = [&](const CsvReader::Field& field) {
    const auto found = std::lower_bound(
        m_itemOfColumn.begin(), m_itemOfColumn.end(), field.column,
        [](const auto& entry, std::int64_t wanted) { return entry.first < wanted; });
    m_cells[found->second].assign(field.text);
    m_isCut[found->second] = field.isCut;
  };
  try {
    if (!m_rows->nextRecord([this](std::int64_t column) { return bytesToKeep(column); },
                            keepCell)) {
      if (m_rowsRead != m_rowCount) {
        throw TableError(m_rows->line(), 0, {},
                         "the table ends after " + std::to_string(m_rowsRead) + " of its " +
                             std::to_string(m_rowCount) +
                             " rows: it was changed while it was read");
      }
      return false;
    }
  } catch (const text::RunTimeError& error) {
    throw TableError(m_rows->line(), 0, {}, error.description());
  }
  ++m_rowsRead;
  makeRow(row);
  return true;
}

void InventoryReader::makeRow(InventoryRow& row) {
  const std::vector<ProjectFileItem>& items = projectFileItems();
  std::vector<std::string>& texts = m_texts;
  std::vector<std::size_t> longNumbers;  // number cells too long to be numbers
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string_view cell = m_cells[i];
    if (items[i].kind == ProjectFileItem::Kind::Text) {
      cell = textOfCell(cell);
    } else if (m_isCut[i] || cell.size() > kMaxNumberCellBytes) {
      longNumbers.push_back(i);
    }
    if (m_isCut[i] && m_isUtf8) cell = withoutCutSequence(cell);
    if (m_isUtf8) {
      latin1OfUtf8(cell, texts[i]);
    } else {
      texts[i].assign(cell);
    }
    if (i == 0) row.projectName = m_isUtf8 ? std::string(cell) : text::utf8OfLatin1(cell);
  }
  row.line = m_rows->line();
  row.projectText = projectFileTextOfItems(texts);
  row.problem.clear();
  if (longNumbers.empty() || unreadableItem(row.projectText)) return;
  // The reader reads the irregular channel's items only when TWOption is 3.
  const bool readsIrregular =
      readProjectText(row.projectText, model::ProjectRecord{}, model::UnitSystem::English)
          .asStored.TWOption == model::code::kIrregularChannel;
  for (const std::size_t i : longNumbers) {
    if (items[i].isIrregular && !readsIrregular) continue;
    row.problem = notANumber(items[i].name, shownText(m_cells[i], true));
    break;
  }
}

std::string problemOfRow(const InventoryRow& row) {
  if (!row.problem.empty()) return row.problem;
  const auto unreadable = unreadableItem(row.projectText);
  if (!unreadable) return {};
  return problemOf(*unreadable, projectFileItems()[itemNamed(unreadable->name)].kind);
}

std::vector<InventoryRow> readInventoryTable(std::string_view bytes) {
  BytesInMemory source(bytes);
  InventoryReader reader(source);
  std::vector<InventoryRow> rows;
  for (InventoryRow row; reader.next(row);) rows.push_back(row);
  return rows;
}

}  // namespace zelk::files
