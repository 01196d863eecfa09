#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/csv_table.h"
#include "model/project_record.h"

namespace zelk::files {

// An inventory table: a CSV table (UTF-8) with one project a row, its columns named after
// the items of the project file (projectFileItems: "ProjectName", "DesDischarge", ...,
// "IrrSta1" ... "IrrRightBank") and holding what the file holds, in the file's units.

// The header line of an inventory table: every column in the order of the project file.
std::string inventoryHeader();

// The line of an inventory table that holds a project read from a file (in English units,
// as ReadProject::asStored): numbers as the shortest decimal that reads back to the same
// value, texts in UTF-8; the irregular channel columns are empty unless TWOption is 3.
std::string inventoryLine(const model::ProjectRecord& asStored);

// One row of an inventory table.
struct InventoryRow {
  int line = 0;             // the line of the table the row starts on
  std::string projectName;  // the row's ProjectName as the table holds it (UTF-8)
  std::string projectText;  // the bytes of a project file holding the row's values
};

// Reads an inventory table: columns in any order, their names in any case (blanks around a
// name do not count); every column of the project file's first six lines must be there,
// the irregular channel columns all or none. A table that is valid UTF-8 has its texts
// converted to the project file's single-byte text (a character beyond Latin-1 becomes
// "?"); any other is taken as single-byte text already. Throws TableError for a malformed
// table (csv_table.h), a column that is unknown, given twice or missing.
std::vector<InventoryRow> readInventoryTable(std::string_view bytes);

}  // namespace zelk::files
