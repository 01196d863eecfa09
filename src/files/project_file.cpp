#include "files/project_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "files/atomic_write.h"
#include "files/byte_source.h"
#include "model/units.h"
#include "text/code_page.h"
#include "text/float_chars.h"
#include "text/general_number.h"
#include "text/number_parse.h"
#include "text/run_time_error.h"

namespace zelk::files {
namespace {

using model::ProjectRecord;
using model::UnitSystem;

constexpr double kNoFactor = 0.0;

// One item of a line: the name of the record field it holds (an element of an array with
// its number), the field and, for a length or a discharge, the factor that turns its metric
// value into the English value the file holds.
struct Item {
  std::string name;
  std::variant<std::string*, float*, std::int16_t*> field;
  double factor = kNoFactor;
  float* keptFeet = nullptr;  // an irregular coordinate: the feet it was converted from
};
using Line = std::vector<Item>;

std::vector<Line> mainLines(ProjectRecord& r) {
  constexpr double cfs = model::kCfsPerCms;
  constexpr double ft = model::kFeetPerMetre;
  return {
      {{"ProjectName", &r.ProjectName}, {"StationText", &r.StationText}, {"DateText", &r.DateText}},
      {{"MinDischarge", &r.MinDischarge, cfs},
       {"DesDischarge", &r.DesDischarge, cfs},
       {"MaxDischarge", &r.MaxDischarge, cfs},
       {"Barrels", &r.Barrels}},
      {{"TWElev", &r.TWElev, ft},
       {"TWShape", &r.TWShape},
       {"TWLeftSide", &r.TWLeftSide},
       {"TWRightSide", &r.TWRightSide},
       {"TWBottom", &r.TWBottom, ft},
       {"TWDiameter", &r.TWDiameter, ft},
       {"TWSlope", &r.TWSlope},
       {"TWRough", &r.TWRough}},
      {{"Diameter", &r.Diameter, ft},
       {"MaterialCode", &r.MaterialCode},
       {"Span", &r.Span, ft},
       {"Rise", &r.Rise, ft},
       {"InletName", &r.InletName},
       {"BarrelN", &r.BarrelN},
       {"OutletN", &r.OutletN}},
      {{"InletSta", &r.InletSta, ft},
       {"InletElev", &r.InletElev, ft},
       {"UpperSta", &r.UpperSta, ft},
       {"UpperElev", &r.UpperElev, ft},
       {"LowerSta", &r.LowerSta, ft},
       {"LowerElev", &r.LowerElev, ft},
       {"OutletSta", &r.OutletSta, ft},
       {"OutletElev", &r.OutletElev, ft}},
      {{"TWOption", &r.TWOption}, {"ShapeOption", &r.ShapeOption}, {"ProfileType", &r.ProfileType}},
  };
}

// Lines 7 to 23: every coordinate pair (used or not), the three roughness values, then
// slope, subchannel option, coordinate count and the two bank numbers in that order.
std::vector<Line> irregularLines(ProjectRecord& r) {
  constexpr double ft = model::kFeetPerMetre;
  std::vector<Line> lines;
  for (std::size_t i = 1; i <= model::kMaxIrregularPoints; ++i) {
    const std::string number = std::to_string(i);
    lines.push_back({{"IrrSta" + number, &r.IrrSta[i], ft, &r.IrrStaFeet[i]},
                     {"IrrElev" + number, &r.IrrElev[i], ft, &r.IrrElevFeet[i]}});
  }
  lines.push_back({{"IrrN1", &r.IrrN[1]}, {"IrrN2", &r.IrrN[2]}, {"IrrN3", &r.IrrN[3]}});
  lines.push_back({{"IrrSlope", &r.IrrSlope},
                   {"IrrOption", &r.IrrOption},
                   {"IrrCount", &r.IrrCount},
                   {"IrrLeftBank", &r.IrrLeftBank},
                   {"IrrRightBank", &r.IrrRightBank}});
  return lines;
}

bool hasIrregularBlock(const ProjectRecord& record) {
  return record.TWOption == model::code::kIrregularChannel;
}

std::vector<Line> allLines(ProjectRecord& record) {
  std::vector<Line> lines = mainLines(record);
  if (hasIrregularBlock(record)) {
    std::vector<Line> block = irregularLines(record);
    lines.insert(lines.end(), block.begin(), block.end());
  }
  return lines;
}

// The format has no escape inside quotes, so a quote or a line break could not be read
// back: they are written as an apostrophe and a space.
std::string quotedText(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') {
      quoted += '\'';
    } else if (c == '\r' || c == '\n') {
      quoted += ' ';
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string itemText(const Item& item, UnitSystem units, const ValuesBehind& behind) {
  if (const auto* text = std::get_if<std::string*>(&item.field)) return quotedText(**text);
  if (const auto* integer = std::get_if<std::int16_t*>(&item.field)) {
    return std::to_string(**integer);
  }
  if (const auto exact = behind.exact.find(item.name); exact != behind.exact.end()) {
    return text::fileTextOfDouble(exact->second);
  }
  const float value = *std::get<float*>(item.field);
  if (units == UnitSystem::Metric && item.factor != kNoFactor) {
    if (const auto english = behind.english.find(item.name); english != behind.english.end()) {
      return text::fileTextOfSingle(english->second);
    }
    // An irregular coordinate that was not edited since its conversion is written as the
    // feet it came from, so that surveyed ground keeps its values through metric saves.
    if (item.keptFeet != nullptr && model::irregularMetres(*item.keptFeet) == value) {
      return text::fileTextOfSingle(*item.keptFeet);
    }
    return text::fileTextOfDouble(static_cast<double>(value) * item.factor);
  }
  return text::fileTextOfSingle(value);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Hands out the items of a file one after another, as a sequential input statement
// reads them: leading blanks are skipped; a quoted item runs to the next quote and
// anything after it up to the separator is skipped; an unquoted item runs to the next
// comma or line end, without trailing blanks. Line ends (CR LF, LF or CR) count as item
// separators like commas.
class ItemReader {
 public:
  explicit ItemReader(std::string_view bytes) : m_bytes(bytes) {}

  std::string next() {
    m_itemLine = m_line;
    m_itemPosition = ++m_position;
    while (!atEnd() && isBlank(m_bytes[m_pos])) ++m_pos;
    if (atEnd()) {
      // A comma just before the end still announces one (empty) item.
      if (!m_isAfterComma) throw text::inputPastEndOfFile();
      m_isAfterComma = false;
      return {};
    }
    std::string item;
    if (m_bytes[m_pos] == '"') {
      const auto close = m_bytes.find('"', m_pos + 1);
      const auto end = close == std::string_view::npos ? m_bytes.size() : close;
      item = m_bytes.substr(m_pos + 1, end - m_pos - 1);
      m_line += lineEndsIn(item);
      m_pos = close == std::string_view::npos ? m_bytes.size() : close + 1;
      while (!atEnd() && !isSeparator(m_bytes[m_pos])) ++m_pos;
    } else {
      const auto start = m_pos;
      while (!atEnd() && !isSeparator(m_bytes[m_pos])) ++m_pos;
      auto end = m_pos;
      while (end > start && isBlank(m_bytes[end - 1])) --end;
      item = m_bytes.substr(start, end - start);
    }
    skipSeparator();
    return item;
  }

  // Where the item last handed out stands: its line of the file (from 1) and its place in
  // that line (from 1).
  int itemLine() const { return m_itemLine; }
  int itemPosition() const { return m_itemPosition; }

 private:
  bool atEnd() const { return m_pos >= m_bytes.size(); }
  static bool isSeparator(char c) { return c == ',' || isLineEnd(c); }

  static int lineEndsIn(std::string_view text) {
    int lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
        ++lines;
      }
    }
    return lines;
  }

  void skipSeparator() {
    m_isAfterComma = false;
    if (atEnd()) return;
    const char c = m_bytes[m_pos++];
    if (c == ',') {
      m_isAfterComma = true;
      return;
    }
    if (c == '\r' && !atEnd() && m_bytes[m_pos] == '\n') ++m_pos;
    ++m_line;
    m_position = 0;
  }

  std::string_view m_bytes;
  std::size_t m_pos = 0;
  bool m_isAfterComma = false;
  int m_line = 1;
  int m_position = 0;
  int m_itemLine = 1;
  int m_itemPosition = 0;
};

bool isEmptyItem(const std::string& item) {
  return item.find_first_not_of(" \t") == std::string::npos;
}

// Stores an item's text in its field, as a number when the field holds one; returns the
// number as read in double precision (0 for a text or a whole number).
double assignItem(const Item& item, const std::string& itemText) {
  if (auto* const* text = std::get_if<std::string*>(&item.field)) {
    **text = itemText;
  } else if (auto* const* integer = std::get_if<std::int16_t*>(&item.field)) {
    **integer = isEmptyItem(itemText) ? std::int16_t{0} : text::toInteger(itemText);
  } else {
    const double value = isEmptyItem(itemText) ? 0.0 : text::toDouble(itemText);
    *std::get<float*>(item.field) = text::roundToSingle(value);
    return value;
  }
  return 0;
}

// Reads the items of `lines`; the numbers whose texts hold more than a single's seven digits
// go into `exact` when it is given.
void readLines(ItemReader& reader, const std::vector<Line>& lines,
               std::map<std::string, double, std::less<>>* exact = nullptr) {
  for (const Line& line : lines) {
    for (const Item& item : line) {
      const double value = assignItem(item, reader.next());
      if (exact == nullptr || !std::holds_alternative<float*>(item.field)) continue;
      // A whole number of up to seven digits, 0 among them, is its single and has one text.
      if (std::trunc(value) == value && std::fabs(value) < 1e7) continue;
      const float single = *std::get<float*>(item.field);
      if (text::fileTextOfDouble(value) != text::fileTextOfSingle(single)) {
        exact->insert_or_assign(item.name, value);
      }
    }
  }
}

// The item of `lines` that cannot be read, as readLines would meet it.
std::optional<UnreadableItem> firstUnreadable(ItemReader& reader, const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    for (const Item& item : line) {
      std::string itemText;
      try {
        itemText = reader.next();
        assignItem(item, itemText);
      } catch (const text::RunTimeError& error) {
        return UnreadableItem{item.name, itemText, error, reader.itemLine(), reader.itemPosition()};
      }
    }
  }
  return std::nullopt;
}

void convertToMetric(ProjectRecord& record) {
  for (const Line& line : allLines(record)) {
    for (const Item& item : line) {
      if (item.factor == kNoFactor) continue;
      float& value = *std::get<float*>(item.field);
      value = static_cast<float>(static_cast<double>(value) / item.factor);
    }
  }
}

// The bytes of a project file as the single-byte text it holds. A file that is valid UTF-8
// and holds more than ASCII, every character of it one the code page holds (saved by an
// editor that writes UTF-8, perhaps after a byte-order mark), has each character in its byte;
// any other file is single-byte text already, and is read byte for byte (a UTF-8 file with a
// character beyond the code page keeps its bytes, and a save writes them back as they were).
// The text is `bytes` or `converted`.
std::string_view singleByteTextOf(std::string_view bytes, std::string& converted) {
  const bool isAscii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (isAscii || !text::isUtf8(bytes)) return bytes;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::optional<std::string> singleByte = text::projectTextOfUtf8(bytes);
  if (!singleByte) return bytes;
  converted = std::move(*singleByte);
  return converted;
}

}  // namespace

std::string readFileBytes(const std::string& path, std::size_t maxBytes) {
  FileBytes file(path);
  if (file.size() > maxBytes) throw text::pathFileAccessError();
  std::string bytes;
  char buffer[65536];
  while (const std::size_t count = file.read(buffer, sizeof buffer)) {
    bytes.append(buffer, count);
    // A file that grows while it is read is held to the same size.
    if (bytes.size() > maxBytes) throw text::pathFileAccessError();
  }
  return bytes;
}

std::string projectFileText(const ProjectRecord& record, UnitSystem units,
                            const ValuesBehind& behind) {
  ProjectRecord copy = record;
  std::string bytes;
  for (const Line& line : allLines(copy)) {
    for (std::size_t index = 0; index < line.size(); ++index) {
      if (index > 0) bytes += ',';
      bytes += itemText(line[index], units, behind);
    }
    bytes += "\r\n";
  }
  return bytes;
}

ReadProject readProjectText(std::string_view bytes, const ProjectRecord& current,
                            UnitSystem units) {
  ReadProject read{current, current, {}};
  std::string converted;
  ItemReader reader(singleByteTextOf(bytes, converted));
  readLines(reader, mainLines(read.asStored), &read.exact);
  if (hasIrregularBlock(read.asStored)) readLines(reader, irregularLines(read.asStored));

  read.record = read.asStored;
  if (units == UnitSystem::Metric && hasIrregularBlock(read.asStored)) {
    read.record.IrrStaFeet = read.asStored.IrrSta;
    read.record.IrrElevFeet = read.asStored.IrrElev;
  }
  if (units == UnitSystem::Metric) convertToMetric(read.record);
  return read;
}

std::optional<UnreadableItem> unreadableItem(std::string_view bytes) {
  ProjectRecord record;
  std::string converted;
  ItemReader reader(singleByteTextOf(bytes, converted));
  if (auto unreadable = firstUnreadable(reader, mainLines(record))) return unreadable;
  if (!hasIrregularBlock(record)) return std::nullopt;
  return firstUnreadable(reader, irregularLines(record));
}

std::optional<ItemPlace> placeOfItem(std::string_view bytes, std::string_view name) {
  ProjectRecord record;
  std::string converted;
  ItemReader reader(singleByteTextOf(bytes, converted));
  try {
    for (const bool isIrregular : {false, true}) {
      if (isIrregular && !hasIrregularBlock(record)) break;
      for (const Line& line : isIrregular ? irregularLines(record) : mainLines(record)) {
        for (const Item& item : line) {
          const std::string text = reader.next();
          if (item.name == name) return ItemPlace{reader.itemLine(), reader.itemPosition(), text};
          assignItem(item, text);
        }
      }
    }
  } catch (const text::RunTimeError&) {
  }
  return std::nullopt;
}

std::optional<text::RunTimeError> itemTextProblem(std::string_view name, std::string_view text) {
  ProjectRecord record;
  // The irregular channel's items too, whatever the tailwater option of the record.
  for (const bool isIrregular : {false, true}) {
    for (const Line& line : isIrregular ? irregularLines(record) : mainLines(record)) {
      for (const Item& item : line) {
        if (item.name != name) continue;
        try {
          assignItem(item, std::string(text));
        } catch (const text::RunTimeError& error) {
          return error;
        }
        return std::nullopt;
      }
    }
  }
  return std::nullopt;
}

std::pair<int, int> formatPlaceOfItem(std::string_view name) {
  ProjectRecord record;
  int lineNumber = 0;
  for (const Line& line : allLines(record)) {
    ++lineNumber;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i].name == name) return {lineNumber, static_cast<int>(i) + 1};
    }
  }
  return {0, 0};
}

ReadProject readProjectFile(const std::string& path, const ProjectRecord& current,
                            UnitSystem units) {
  return readProjectText(readFileBytes(path), current, units);
}

const std::vector<ProjectFileItem>& projectFileItems() {
  static const std::vector<ProjectFileItem> items = [] {
    ProjectRecord record;
    std::vector<ProjectFileItem> all;
    for (const bool isIrregular : {false, true}) {
      for (const Line& line : isIrregular ? irregularLines(record) : mainLines(record)) {
        for (const Item& item : line) {
          const auto kind =
              std::holds_alternative<std::string*>(item.field) ? ProjectFileItem::Kind::Text
              : std::holds_alternative<float*>(item.field)     ? ProjectFileItem::Kind::Number
                                                               : ProjectFileItem::Kind::WholeNumber;
          all.push_back({item.name, kind, isIrregular});
        }
      }
    }
    return all;
  }();
  return items;
}

std::vector<std::string> projectFileItemTexts(const ProjectRecord& record) {
  ProjectRecord copy = record;
  std::vector<std::string> texts;
  for (const bool isIrregular : {false, true}) {
    for (const Line& line : isIrregular ? irregularLines(copy) : mainLines(copy)) {
      for (const Item& item : line) {
        if (isIrregular && !hasIrregularBlock(record)) {
          texts.emplace_back();
        } else if (const auto* text = std::get_if<std::string*>(&item.field)) {
          texts.push_back(**text);
        } else if (const auto* integer = std::get_if<std::int16_t*>(&item.field)) {
          texts.push_back(std::to_string(**integer));
        } else {
          // The shortest decimal that reads back to the same single, not the writer's 7
          // digits, so that the value survives the way through a table exactly.
          char buffer[32];
          const auto end =
              text::toChars(buffer, buffer + sizeof buffer, *std::get<float*>(item.field));
          texts.emplace_back(buffer, end.ptr);
        }
      }
    }
  }
  return texts;
}

std::string projectFileTextOfItems(const std::vector<std::string>& items) {
  ProjectRecord record;
  std::vector<Line> lines = mainLines(record);
  std::vector<Line> block = irregularLines(record);
  lines.insert(lines.end(), block.begin(), block.end());

  std::string bytes;
  std::size_t next = 0;
  for (const Line& line : lines) {
    for (std::size_t index = 0; index < line.size(); ++index, ++next) {
      if (index > 0) bytes += ',';
      const std::string& text = next < items.size() ? items[next] : std::string();
      // A text is always quoted, as the writer writes it. A number goes as it is unless it
      // holds a separator or a quote: quoted, it stays one item (and fails as a number).
      const bool isText = std::holds_alternative<std::string*>(line[index].field);
      if (isText || text.find_first_of(",\"\r\n") != std::string::npos) {
        bytes += quotedText(text);
      } else {
        bytes += text;
      }
    }
    bytes += "\r\n";
  }
  return bytes;
}

std::string projectFileBytes(const ProjectRecord& record, UnitSystem units,
                             const ValuesBehind& behind) {
  std::string bytes = projectFileText(record, units, behind);
  if (bytes.size() > kMaxProjectFileBytes) throw text::overflow();
  return bytes;
}

void writeProjectFile(const std::string& path, const ProjectRecord& record, UnitSystem units,
                      const ValuesBehind& behind) {
  writeFileAtomically(path, projectFileBytes(record, units, behind));
}

}  // namespace zelk::files
