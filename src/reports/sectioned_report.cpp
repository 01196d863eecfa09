/*
 * Stacks a header and a list of sections down a surface, working out each row from the one before
 * it; begin and finish are not called here and stay with the caller.
 */
#include "reports/sectioned_report.h"

namespace zelk::reports {

double drawSectionedReport(ReportSurface& surface, const std::string& organisation,
                           const std::vector<ReportSection>& sections,
                           const SectionedLayout& layout) {
  double row = layout.firstRow;
  surface.setFont(layout.headerFont);
  surface.drawText(3, row, organisation);
  row += layout.rowStep;
  surface.drawText(3, row, kReportTitle);
  double rule = row + layout.ruleGap;
  surface.drawRule(kRuleStart, layout.headerRuleEnd, rule);

  // With a rule at 5.5, a row step of 1 and a rule gap of 1.5, a section of two lines has its
  // heading at 6, lines at 7 and 8 and its rule at 9.5. Without lines, the rule falls one gap
  // below the heading.
  for (const ReportSection& section : sections) {
    row = rule + 0.5;
    surface.setFont(layout.headingFont);
    surface.drawText(3, row, section.heading);
    surface.setFont(layout.lineFont);
    for (const ReportLine& line : section.lines) {
      row += layout.rowStep;
      surface.drawText(line.labelColumn, row, line.label);
      surface.drawText(line.valueColumn, row, line.value);
      for (const ReportCell& cell : line.cells) surface.drawText(cell.column, row, cell.text);
    }
    rule = row + layout.ruleGap;
    surface.drawRule(kRuleStart, layout.ruleEnd, rule);
  }
  return rule;
}

}  // namespace zelk::reports
