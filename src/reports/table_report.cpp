/*
 * Draws a rating table on one landscape page from two fixed sets of positions, one for paper and
 * one for the preview. The drawing code is the same for both; only the chosen layout differs. It
 * works down the page through header, project lines, headings, units and cells, with a rule after
 * each block. Alongside the drawn texts it builds a spoken form of the table, in which each number
 * carries its column name and unit. The function makes the begin and finish calls itself, so a
 * caller passes a surface that has not been started.
 */
#include "reports/table_report.h"

#include <array>
#include <string>

#include "text/date_text.h"
#include "text/fields.h"

namespace zelk::reports {

namespace {

// Headings, units, cell names and positions are separate arrays joined only by the column index. A
// column that is added or moved has to change in all of them at the same place, or numbers appear
// under the wrong heading.
constexpr int kColumns = 11;
using Columns = std::array<double, kColumns>;

// Where each of the eleven columns' texts start, on paper and in the preview.
struct TableLayout {
  // Both layouts fill these members by position, and many neighbours share a type, so a swapped
  // pair still compiles and only shows as a misplaced text or rule.
  ReportFont headerFont, projectLabelFont, projectValueFont, headingFont, cellFont;
  double organisationRow, titleRow, headerRule;
  std::array<double, 3> projectRows;
  double projectValueColumn, projectRule;
  std::array<double, 3> headingRows;
  double unitRow, headingRule, firstCellRow;
  double lastRuleGap;
  double ruleEnd;
  int cellWidth;
  // Starting columns for each heading row separately, because the words are of different lengths
  // and each is placed by its left edge.
  std::array<Columns, 3> headingColumns;
  Columns unitColumns, cellColumns;
};

// Courier New at 10 points prints 12 characters to the inch, so one character fills one column: a
// cell 10 wide at column 1 ends at 11, where the next cell starts. The rules end at 122, inside
// the 126 columns of turned letter paper.
const TableLayout kPaper{
    {"Courier New", 11, true},
    {"Courier New", 10, true},
    {"Courier New", 10, false},
    {"Courier New", 10, true},
    {"Courier New", 10, false},
    3,
    4,
    5.5,
    {6, 7, 8},
    63,
    9.5,
    {10, 11, 12},
    13,
    14.5,
    15,
    2,
    122,
    10,
    {{{2, 14, 27, 39, 49, 60, 70, 80, 88, 100, 111},
      {2, 16, 26, 38, 50, 60, 69, 80, 91, 100, 114},
      {2, 14, 25, 37, 49, 60, 70, 80, 88, 100, 111}}},
    {5, 18, 29, 41, 52, 62, 71, 80, 93, 103, 111},
    {1, 11, 23, 35, 45, 55, 66, 75, 85, 96, 106},
};

// The project and heading rows are half a row apart here, but the cell rows are still one row
// apart, because the drawing loop adds the whole table row number to firstCellRow.
const TableLayout kPreview{
    {"Courier New", 8, true},
    {"Courier New", 8, true},
    {"Courier New", 8, false},
    {"Courier New", 7, true},
    {"Courier New", 8, false},
    1,
    1.6,
    2.6,
    {3.1, 3.6, 4.1},
    48,
    5.1,
    {5.6, 6.1, 6.6},
    7.1,
    8.1,
    8.6,
    1,
    80,
    8,
    {{{2, 11, 20, 26, 32, 40, 46, 52, 58, 66, 75},
      {2, 12, 19, 26, 33, 40, 45, 52, 59, 66, 77},
      {2, 11, 19, 26, 32, 40, 46, 52, 58, 66, 75}}},
    {4, 13, 21, 28, 34, 41, 47, 55, 60, 68, 78},
    {1, 9, 17, 25, 31, 36, 43, 49, 56, 64, 73},
};

// Read downwards, a column gives its full name: the third is "Inlet", "Control", "Elevation". An
// empty text keeps the column's place in a row where it has no word.
constexpr std::array<std::array<const char*, kColumns>, 3> kHeadings{{
    {"Discharge", "Headwater", "Inlet", "Break", "Critical", "Outlet", "Outlet", "Outlet",
     "Tailwater", "Tailwater", "Hydraulic"},
    {"", "Depth", "Control", "Control", "Depth", "Depth", "Velocity", "Froude", "Depth", "Velocity",
     "Jump"},
    {"", "", "Elevation", "Elevation", "", "", "", "Number", "", "", ""},
}};

// The names by which the display is asked for each column's cells, in the order of the headings
// above.
constexpr std::array<const char*, kColumns> kCellArrays{"lblDischarge",
                                                        "lblHW",
                                                        "lblIC",
                                                        "lblBC",
                                                        "lblCriticalDepth",
                                                        "lblOutletDepth",
                                                        "lblOutletVelocity",
                                                        "lblFroude",
                                                        "lblTW",
                                                        "lblTWVelocity",
                                                        "lblWJ"};

}  // namespace

void drawTableReport(ReportSurface& surface, ReportTarget target,
                     const form::RatingTableDisplay& display, const std::string& organisation) {
  const TableLayout& layout = target == ReportTarget::Paper ? kPaper : kPreview;
  constexpr double kRuleStart = 1.5;
  surface.begin(Orientation::Landscape);

  surface.setFont(layout.headerFont);
  surface.drawText(3, layout.organisationRow, organisation);
  surface.drawText(3, layout.titleRow, "Zelkara (ZELK)");
  surface.drawRule(kRuleStart, layout.ruleEnd, layout.headerRule);

  // The date is trimmed before it is rewritten, so the rewriting gets the date text without the
  // blanks around it.
  const std::array<std::pair<const char*, std::string>, 3> project{{
      {"Project:", text::trimmed(display.text("lblProject"))},
      {"Station or Location: ", display.text("lblLocation")},
      {"Date: ", text::rewriteDate(text::trimmed(display.text("lblDate")), "mm/dd/yyyy")},
  }};
  // The font is set twice on each pass, since label and value share a row but differ in weight,
  // and a font set on the surface stays in force until the next one.
  for (std::size_t i = 0; i < project.size(); ++i) {
    surface.setFont(layout.projectLabelFont);
    surface.drawText(3, layout.projectRows[i], project[i].first);
    surface.setFont(layout.projectValueFont);
    surface.drawText(layout.projectValueColumn, layout.projectRows[i], project[i].second);
  }
  surface.drawRule(kRuleStart, layout.ruleEnd, layout.projectRule);

  surface.setFont(layout.headingFont);
  for (std::size_t headingRow = 0; headingRow < 3; ++headingRow) {
    for (int column = 0; column < kColumns; ++column) {
      surface.drawText(layout.headingColumns[headingRow][column], layout.headingRows[headingRow],
                       kHeadings[headingRow][column]);
    }
  }
  const std::string& length = display.lengthUnit();
  const std::string& velocity = display.velocityUnit();
  // An empty unit marks a column without one, here the Froude number and the hydraulic jump. The
  // same array serves the printed unit row and the spoken lines, so the two agree.
  const std::array<std::string, kColumns> units{display.dischargeUnit(),
                                                length,
                                                length,
                                                length,
                                                length,
                                                length,
                                                velocity,
                                                "",
                                                length,
                                                velocity,
                                                ""};
  for (int column = 0; column < kColumns; ++column) {
    surface.drawText(layout.unitColumns[column], layout.unitRow, units[column]);
  }
  surface.drawRule(kRuleStart, layout.ruleEnd, layout.headingRule);

  // A reader takes the three heading rows and the units as one line of column names, and
  // each row of numbers with its columns' names and units.
  std::array<std::string, kColumns> names;
  std::string headingLine = "Columns:";
  for (int column = 0; column < kColumns; ++column) {
    for (std::size_t headingRow = 0; headingRow < 3; ++headingRow) {
      const std::string word = kHeadings[headingRow][column];
      if (word.empty()) continue;
      // Empty heading parts were skipped, so the words join with single blanks: the first column
      // becomes "Discharge", the second "Headwater Depth".
      names[column] += (names[column].empty() ? "" : " ") + word;
    }
    headingLine += (column == 0 ? " " : ", ") + names[column];
    if (!units[column].empty()) headingLine += " (" + units[column] + ")";
  }
  surface.readRowsAs(layout.headingRows[0], layout.unitRow, headingLine);

  surface.setFont(layout.cellFont);
  double row = layout.firstCellRow;
  for (int tableRow = 0; tableRow < model::kRatingRows; ++tableRow) {
    // Computed from the first row rather than added up. The variable lives outside the loop
    // because the closing rule is placed from the last row drawn.
    row = layout.firstCellRow + tableRow;
    std::string rowLine;
    for (int column = 0; column < kColumns; ++column) {
      const std::string& cell = display.column(kCellArrays[column])[tableRow];
      // Blanks are trimmed before aligning, so that padding already in the display's text does not
      // shift the number away from the right edge of its column.
      surface.drawText(layout.cellColumns[column], row,
                       text::rightAligned(text::trimmed(cell), layout.cellWidth));
      const std::string value = text::trimmed(cell);
      // With a length unit of "ft", a third cell of "101.5" adds ", Inlet Control Elevation 101.5
      // ft" to the line. A Froude cell of "1.8" adds ", Outlet Froude Number 1.8", as its unit is
      // empty.
      rowLine += (column == 0 ? "" : ", ") + names[column] + " " + value;
      // A number is followed by its unit; "YES", "NO" and "FULL" are not.
      const bool isNumber = !value.empty() && ((value.front() >= '0' && value.front() <= '9') ||
                                               value.front() == '.' || value.front() == '-');
      if (isNumber && !units[column].empty()) rowLine += " " + units[column];
    }
    surface.readRowsAs(row, row, rowLine);
  }
  // Two rows below the last cells on paper, one row below them in the preview.
  surface.drawRule(kRuleStart, layout.ruleEnd, row + layout.lastRuleGap);
  surface.finish();
}

}  // namespace zelk::reports
