#pragma once

#include <string>
#include <vector>

#include "reports/report_surface.h"

namespace zelk::reports {

// A text placed at a column of a report line.
struct ReportCell {
  double column = 0;
  std::string text;
};

// One line of a report section: a label and, on the same row, a value text, and any further
// texts at their own columns (a row of a small table).
struct ReportLine {
  std::string label;
  std::string value;
  double labelColumn = 3;
  double valueColumn = 38;
  std::vector<ReportCell> cells = {};
};

struct ReportSection {
  std::string heading;
  std::vector<ReportLine> lines;
};

// How a sectioned report is laid out on its target.
struct SectionedLayout {
  ReportFont headerFont;
  ReportFont headingFont;
  ReportFont lineFont;
  double firstRow;       // the organisation line's row
  double rowStep;        // from one line to the next
  double ruleGap;        // from the last line of a block to its rule
  double headerRuleEnd;  // right end of the rule under the header
  double ruleEnd;        // right end of every other rule
};

// Draws the header (organisation line and title), then each section: its heading half a
// row below the rule before it, its lines one step apart, and a rule below the last line.
// Returns the row of the last rule.
double drawSectionedReport(ReportSurface& surface, const std::string& organisation,
                           const std::vector<ReportSection>& sections,
                           const SectionedLayout& layout);

inline constexpr double kRuleStart = 2.5;
inline constexpr const char* kReportTitle = "Zelkara (ZELK)";

}  // namespace zelk::reports
