#pragma once

#include <string>
#include <vector>

#include "form/results/analysis_display.h"
#include "form/results/rating_table_display.h"

namespace zelk::form {

// One value of the analysis window as a reader sees it: its group, the caption beside it,
// the text shown and the unit label after it ("" where the window shows none).
struct ShownValue {
  std::string group;
  std::string caption;
  std::string value;
  std::string unit;
  bool isText = false;  // a text (project, shape, material, inlet type), not a number
};

// The analysis window's values in display order. The size stands as one value, barrels,
// span and rise as the window puts them side by side ("1 - 8.0 X 6.0", unit "ft").
std::vector<ShownValue> shownValues(const AnalysisDisplay& display);

// The values as a plain-text table: each group's name, then one line per value with the
// caption, the value and the unit in aligned columns.
std::string shownValuesTable(const std::vector<ShownValue>& values);

// The values as tab-separated lines (caption, value, unit), for a spreadsheet.
std::string shownValuesTabSeparated(const std::vector<ShownValue>& values);

// The rating table as tab-separated lines: the headings, the unit labels, then the eleven
// rows as the window shows them.
std::string ratingTableTabSeparated(const RatingTableDisplay& display);

}  // namespace zelk::form
