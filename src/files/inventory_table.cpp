#include "files/inventory_table.h"

#include <algorithm>
#include <optional>

#include "files/csv_table.h"
#include "files/project_file.h"
#include "text/latin1.h"
#include "text/letter_case.h"

namespace zelk::files {

namespace {

// The length of the UTF-8 sequence at `pos` and its code point, or nothing when the bytes
// there are not one (a stray continuation byte, a cut sequence, an overlong form, a
// surrogate or a value beyond U+10FFFF).
std::optional<std::pair<std::size_t, char32_t>> utf8Sequence(std::string_view text,
                                                             std::size_t pos) {
  const auto byte = static_cast<unsigned char>(text[pos]);
  if (byte < 0x80) return std::pair<std::size_t, char32_t>{1, byte};
  std::size_t length = 0;
  char32_t point = 0;
  if ((byte & 0xE0) == 0xC0) {
    length = 2;
    point = byte & 0x1F;
  } else if ((byte & 0xF0) == 0xE0) {
    length = 3;
    point = byte & 0x0F;
  } else if ((byte & 0xF8) == 0xF0) {
    length = 4;
    point = byte & 0x07;
  } else {
    return std::nullopt;
  }
  if (pos + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    point = (point << 6) | (next & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
    return std::nullopt;
  }
  return std::pair<std::size_t, char32_t>{length, point};
}

bool isUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const auto sequence = utf8Sequence(text, pos);
    if (!sequence) return false;
    pos += sequence->first;
  }
  return true;
}

// Valid UTF-8 as Latin-1; a character beyond Latin-1 becomes "?", as the input form keeps it.
std::string latin1OfUtf8(std::string_view text) {
  std::string latin1;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto [length, point] = *utf8Sequence(text, pos);
    latin1 += point <= 0xFF ? static_cast<char>(point) : '?';
    pos += length;
  }
  return latin1;
}

constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

// The table's column of each item of the project file (kAbsent for none).
std::vector<std::size_t> columnsOfItems(const CsvRow& header) {
  const std::vector<ProjectFileItem>& items = projectFileItems();
  std::vector<std::size_t> columnOfItem(items.size(), kAbsent);
  for (std::size_t column = 0; column < header.fields.size(); ++column) {
    const std::string name = trimmedField(header.fields[column]);
    const auto item = std::find_if(items.begin(), items.end(), [&](const ProjectFileItem& i) {
      return text::equalsIgnoringCase(i.name, name);
    });
    const int columnNumber = static_cast<int>(column) + 1;
    if (item == items.end()) {
      throw TableError(header.line, columnNumber, {},
                       "unknown column '" + name +
                           "' (the columns are named after the items of the project file, as "
                           "zelk-cli export-table writes them)");
    }
    std::size_t& given = columnOfItem[static_cast<std::size_t>(item - items.begin())];
    if (given != kAbsent) {
      throw TableError(header.line, columnNumber, {},
                       "the column " + item->name + " is given twice (also in column " +
                           std::to_string(given + 1) + ")");
    }
    given = column;
  }

  const bool hasIrregular = std::any_of(items.begin(), items.end(), [&](const ProjectFileItem& i) {
    return i.isIrregular && columnOfItem[static_cast<std::size_t>(&i - items.data())] != kAbsent;
  });
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (columnOfItem[i] != kAbsent) continue;
    if (!items[i].isIrregular) {
      throw TableError(header.line, 0, {}, "the column " + items[i].name + " is missing");
    }
    if (hasIrregular) {
      throw TableError(header.line, 0, {},
                       "the column " + items[i].name +
                           " is missing (the irregular channel columns go all together or not at "
                           "all)");
    }
  }
  return columnOfItem;
}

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
    if (items[i].kind == ProjectFileItem::Kind::Text) texts[i] = text::utf8OfLatin1(texts[i]);
  }
  return csvLine(texts);
}

std::vector<InventoryRow> readInventoryTable(std::string_view bytes) {
  const bool isUtf8Table = isUtf8(bytes);
  const std::vector<CsvRow> rows = readCsvTable(bytes);
  const std::vector<std::size_t> columnOfItem = columnsOfItems(rows.front());
  const std::vector<ProjectFileItem>& items = projectFileItems();
  const std::size_t nameItem = 0;  // ProjectName, the first item of the file

  std::vector<InventoryRow> inventory;
  for (auto row = rows.begin() + 1; row != rows.end(); ++row) {
    std::vector<std::string> texts(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (columnOfItem[i] == kAbsent) continue;
      const std::string& field = row->fields[columnOfItem[i]];
      texts[i] = isUtf8Table ? latin1OfUtf8(field) : field;
    }
    const std::string& name = row->fields[columnOfItem[nameItem]];
    inventory.push_back(
        {row->line, isUtf8Table ? name : text::utf8OfLatin1(name), projectFileTextOfItems(texts)});
  }
  return inventory;
}

}  // namespace zelk::files
