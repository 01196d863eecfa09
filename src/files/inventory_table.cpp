#include "files/inventory_table.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "files/csv_table.h"
#include "files/project_file.h"
#include "model/codes.h"
#include "text/code_page.h"
#include "text/general_number.h"
#include "text/letter_case.h"
#include "text/number_parse.h"
#include "text/run_time_error.h"

namespace zelk::files {

namespace {

using text::isUtf8;
using text::Utf8Decoder;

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

// Valid UTF-8 as a project text, into `projectText`; a character the code page cannot hold
// becomes "?".
void projectTextOfCell(std::string_view text, std::string& projectText) {
  projectText.clear();
  Utf8Decoder decoder;
  for (const char c : text) {
    if (decoder.feed(static_cast<unsigned char>(c)) == Utf8Decoder::Step::Point) {
      projectText += text::projectByteOf(decoder.point()).value_or('?');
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
// Windows-1252), at most kShownCharacters characters, a longer one cut and ending in "...".
constexpr std::size_t kShownCharacters = 40;

std::string shownText(std::string_view text, bool isCut = false) {
  if (isCut) text = withoutCutSequence(text);
  const std::string utf8 = isUtf8(text) ? std::string(text) : text::utf8OfProjectText(text);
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
// Of a cell shown in a message, at most this many bytes are kept.
constexpr std::size_t kMaxShownBytes = 4 * 41;

const std::size_t kNoItem = std::numeric_limits<std::size_t>::max();

std::string notANumber(const std::string& column, const std::string& shownValue) {
  return "Type mismatch in column " + column + ": \"" + shownValue +
         "\" is not a number (write numbers with a decimal point, without thousands separators "
         "or units)";
}

// The message of a row whose value the project file reader cannot take.
std::string problemOf(const UnreadableItem& unreadable, ProjectFileItem::Kind kind) {
  const std::string shown = shownText(text::utf8OfProjectText(unreadable.text));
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

// The number an item's text holds as the reader reads it (an empty text is 0); nothing when
// it holds none.
std::optional<double> numberOf(const std::vector<std::string>& texts, std::string_view name) {
  const std::string& text = texts[itemNamed(std::string(name))];
  if (text.find_first_not_of(" \t") == std::string::npos) return 0.0;
  try {
    return text::toDouble(text);
  } catch (const text::RunTimeError&) {
    return std::nullopt;
  }
}

// What looks wrong in a row whose numbers all read (`texts` as the project file holds them,
// `cells` as the table does): warnings, never refusals, each naming its column.
std::vector<std::string> plausibilityWarnings(const std::vector<std::string>& texts,
                                              const std::vector<std::string>& cells) {
  std::vector<std::string> warnings;
  const double tailwater = numberOf(texts, "TWOption").value_or(0);
  const bool isChannel = tailwater == model::code::kPrismaticChannel;
  const bool isIrregular = tailwater == model::code::kIrregularChannel;
  const auto shown = [](double value) { return text::fieldTextOfDouble(value); };

  // Manning's n of a culvert or a natural channel lies between about 0.01 and 0.1.
  std::vector<const char*> roughness{"BarrelN", "OutletN"};
  if (isChannel) roughness.push_back("TWRough");
  if (isIrregular) roughness.insert(roughness.end(), {"IrrN1", "IrrN2", "IrrN3"});
  for (const char* name : roughness) {
    const double n = numberOf(texts, name).value_or(0);
    if (n > 0.1) {
      warnings.push_back("column " + std::string(name) + ": a roughness of " + shown(n) +
                         " is above 0.1");
    }
  }
  std::vector<const char*> slopes;
  if (isChannel) slopes.push_back("TWSlope");
  if (isIrregular) slopes.push_back("IrrSlope");
  for (const char* name : slopes) {
    const double slope = numberOf(texts, name).value_or(0);
    if (slope > 1) {
      warnings.push_back("column " + std::string(name) + ": a slope of " + shown(slope) +
                         " ft/ft is above 1");
    }
  }

  // A value such as 1.200 beside values in the thousands was most likely written with a
  // thousands separator, and is read a thousand times too small.
  const std::vector<std::vector<const char*>> groups{
      {"MinDischarge", "DesDischarge", "MaxDischarge"},
      {"InletElev", "UpperElev", "LowerElev", "OutletElev"}};
  for (const auto& group : groups) {
    for (const char* name : group) {
      const std::string& cell = cells[itemNamed(name)];
      const std::string& text = texts[itemNamed(name)];
      const auto point = text.find('.');
      const bool looksGrouped = point != std::string::npos && point >= 1 && point <= 3 &&
                                text.size() == point + 4 &&
                                text.find_first_not_of("0123456789.") == std::string::npos;
      if (!looksGrouped) continue;
      for (const char* other : group) {
        const double beside = numberOf(texts, other).value_or(0);
        if (other == name || beside < 1000) continue;
        warnings.push_back("column " + std::string(name) + ": \"" + cell + "\" reads as " +
                           shown(numberOf(texts, name).value_or(0)) + " beside " + shown(beside) +
                           " in column " + other + " (a thousands separator?)");
        break;
      }
    }
  }
  return warnings;
}

// A workbook (a zip archive, an older binary spreadsheet) or another binary file given as a
// CSV table is refused for what it is, not with the parse error its bytes would make.
void refuseBinary(ByteSource& source) {
  char start[4096];
  std::size_t count = 0;
  while (count < sizeof start) {
    const std::size_t read = source.read(start + count, sizeof start - count);
    if (read == 0) break;
    count += read;
  }
  const std::string_view bytes(start, count);
  const bool isBinary = bytes.starts_with("PK\x03\x04") ||
                        bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") ||
                        bytes.find('\0') != std::string_view::npos;
  if (isBinary) {
    throw TableError(0, 0, {},
                     "this is a workbook (or binary file), not CSV: a workbook is read when its "
                     "name ends in .xlsx or .ods; save any other as CSV");
  }
}

const auto keepNothing = [](std::int64_t) { return std::size_t{0}; };
const auto ignoreField = [](const CsvReader::Field&) {};

}  // namespace

std::string inventoryHeader(DecimalMark mark) {
  std::vector<std::string> names;
  for (const ProjectFileItem& item : projectFileItems()) names.push_back(item.name);
  return csvLine(names, separatorOf(mark));
}

std::string inventoryLine(const model::ProjectRecord& asStored, DecimalMark mark) {
  const std::vector<ProjectFileItem>& items = projectFileItems();
  std::vector<std::string> texts = projectFileItemTexts(asStored);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind == ProjectFileItem::Kind::Text) {
      texts[i] = spreadsheetSafeText(text::utf8OfProjectText(texts[i]));
    } else {
      texts[i] = withDecimalMark(std::move(texts[i]), mark);
    }
  }
  return csvLine(texts, separatorOf(mark));
}

InventoryReader::InventoryReader(ByteSource& source, std::optional<DecimalMark> mark)
    : m_source(source) {
  m_source.rewind();
  refuseBinary(m_source);
  m_source.rewind();
  m_separator = columnSeparator(m_source);
  m_source.rewind();
  Utf8Check checked(m_source);
  CsvReader check(checked, m_separator);
  // A fault of the header is told after any fault of the table's form, which comes first.
  const std::optional<TableError> headerFault = readHeader(check);
  // The first number cell holding a comma, and the first holding a point, of the table.
  struct MarkedCell {
    std::int64_t line = 0, column = 0;
    std::string text;
  };
  std::optional<MarkedCell> firstComma, firstPoint;
  const auto markOfCell = [&](const CsvReader::Field& field) {
    if (!isNumberColumn(field.column)) return;
    for (auto [mark, first] : {std::pair{',', &firstComma}, std::pair{'.', &firstPoint}}) {
      if (!*first && field.text.find(mark) != std::string_view::npos) {
        *first = MarkedCell{check.line(), field.column, shownText(field.text, field.isCut)};
      }
    }
  };
  while (check.nextRecord([this](std::int64_t column) { return numberBytesToKeep(column); },
                          markOfCell)) {
    ++m_rowCount;
  }
  if (headerFault) throw *headerFault;
  m_isUtf8 = checked.isValid();

  // Decimal commas are read where the table says so without a doubt: its cells are separated
  // by semicolons or tabs, and no number cell holds a point. A table of both is refused: a
  // guess cell by cell would read some numbers a thousand times too large.
  m_mark = mark.value_or(DecimalMark::Point);
  if (!mark && m_separator != ',' && firstComma) {
    if (firstPoint) {
      const auto cell = [&](const MarkedCell& c) {
        return "line " + std::to_string(c.line) + ", column " + std::to_string(c.column) + " (" +
               nameOfColumn(c.column) + "): \"" + c.text + "\"";
      };
      throw TableError(firstComma->line < firstPoint->line ? firstComma->line : firstPoint->line, 0,
                       {},
                       "the table holds numbers with a decimal comma (" + cell(*firstComma) +
                           ") and with a decimal point (" + cell(*firstPoint) +
                           "): write every number one way, or say which the commas are (zelk-cli "
                           "--decimal-comma)");
    }
    m_mark = DecimalMark::Comma;
  }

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

const ProjectFileItem* InventoryReader::itemOfColumn(std::int64_t column) const {
  const auto found =
      std::lower_bound(m_itemOfColumn.begin(), m_itemOfColumn.end(), column,
                       [](const auto& entry, std::int64_t wanted) { return entry.first < wanted; });
  if (found == m_itemOfColumn.end() || found->first != column) return nullptr;
  return &projectFileItems()[found->second];
}

bool InventoryReader::isNumberColumn(std::int64_t column) const {
  const ProjectFileItem* item = itemOfColumn(column);
  return item != nullptr && item->kind != ProjectFileItem::Kind::Text;
}

std::string InventoryReader::nameOfColumn(std::int64_t column) const {
  const ProjectFileItem* item = itemOfColumn(column);
  return item != nullptr ? item->name : std::string();
}

std::size_t InventoryReader::numberBytesToKeep(std::int64_t column) const {
  return isNumberColumn(column) ? kMaxShownBytes : 0;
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
  std::vector<std::string> problems;
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string_view cell = m_cells[i];
    const bool isNumber = items[i].kind != ProjectFileItem::Kind::Text;
    if (!isNumber) cell = textOfCell(cell);
    if (m_isCut[i] && m_isUtf8) cell = withoutCutSequence(cell);
    if (m_isUtf8) {
      projectTextOfCell(cell, texts[i]);
    } else {
      texts[i].assign(cell);
    }
    if (i == 0) row.projectName = m_isUtf8 ? std::string(cell) : text::utf8OfProjectText(cell);
    if (isNumber && m_mark == DecimalMark::Comma) {
      std::string& number = texts[i];
      if (number.find('.') != std::string::npos) {
        problems.push_back("Type mismatch in column " + items[i].name + ": \"" +
                           shownText(m_cells[i], m_isCut[i]) +
                           "\" holds a point in a table of decimal commas");
        number = "?";  // read as no number below, and not named again
      } else {
        std::replace(number.begin(), number.end(), ',', '.');
      }
    }
  }
  row.line = m_rows->line();
  row.projectText = projectFileTextOfItems(texts);
  row.warnings.clear();

  // Every number cell the reader cannot take is named at once. The reader reads the
  // irregular channel's items only when TWOption is 3.
  const bool readsIrregular = numberOf(texts, "TWOption") == model::code::kIrregularChannel;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind == ProjectFileItem::Kind::Text || texts[i] == "?") continue;
    if (items[i].isIrregular && !readsIrregular) continue;
    const bool isLong = m_isCut[i] || m_cells[i].size() > kMaxNumberCellBytes;
    if (isLong) {
      problems.push_back(notANumber(items[i].name, shownText(m_cells[i], true)));
    } else if (auto problem = itemTextProblem(items[i].name, texts[i])) {
      problems.push_back(
          problemOf({items[i].name, trimmedField(texts[i]), *problem, 0, 0}, items[i].kind));
    }
  }
  row.problem.clear();
  for (const std::string& problem : problems) {
    row.problem += (row.problem.empty() ? "" : "; ") + problem;
  }
  if (row.problem.empty()) row.warnings = plausibilityWarnings(texts, m_cells);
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
