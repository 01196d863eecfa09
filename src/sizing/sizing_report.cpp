/*
 * Draws the sizing report on one page. sectionsOf gathers the project, the criteria and the chosen
 * culvert as labelled lines, and the sectioned report sets them and gives back the row from which
 * drawSizingReport goes on with the candidate table. One running row position leads down the page,
 * so the length of the sections decides how many candidates fit. UTF-8 texts, such as the file
 * path and the table's cells, are turned into single-byte text before they are drawn.
 */
#include "sizing/sizing_report.h"

#include <algorithm>

#include "reports/sectioned_report.h"
#include "scripting/value.h"
#include "sizing/candidate_table.h"
#include "text/code_page.h"

namespace zelk::sizing {

namespace {

using reports::ReportCell;
using reports::ReportFont;
using reports::ReportLine;
using reports::ReportSection;

// The page: letter portrait, the printable area 8 in wide and 10.5 in high.
constexpr double kLastRow = 62.5;
// In rows of the page, so 8 candidates take the height of 6 rows.
constexpr double kTableRowStep = 0.75;
const ReportFont kTableFont{"Courier New", 8, false};
const ReportFont kTableHeadingFont{"Courier New", 8, true};
// Where each column of the table starts (columns of 1/12 in; the 8-point type sets 15
// characters to the inch), and how many characters the inlet and the failures may take.
constexpr double kTableColumns[kCandidateColumns] = {2.5, 3.5, 13.5, 19.5, 28, 38,
                                                     45,  54,  60,   64,   80};
// The inlet has the 16 columns from 64 to 80: 16/12 in at 15 characters to the inch is 20
// characters. Moving a column start means working this out again.
constexpr std::size_t kInletCharacters = 20;
// To the right edge of the printable area, 96 columns.
constexpr std::size_t kFailsCharacters = 20;
// Without the inlet column the failures start at 64 instead of 80, and the 32 columns up to 96
// hold 40 characters.
constexpr std::size_t kFailsCharactersWithoutInlet = 40;

// The result, dots included, is never longer than the limit: 25 characters with a limit of 20
// become the first 17 and "...". The limit must be at least 3, or the subtraction wraps. Lengths
// are in bytes, so the text should be single-byte already, or a cut could split a character.
std::string shortened(const std::string& text, std::size_t characters) {
  return text.size() <= characters ? text : text.substr(0, characters - 3) + "...";
}

std::string withUnit(const std::string& number, const std::string& unit) {
  return unit.empty() ? number : number + " " + unit;
}

// The report's texts are single-byte, as the project's are: a character beyond them (in a
// path) is written as "?".
std::string single(const std::string& utf8) {
  if (auto latin1 = text::projectTextOfUtf8(utf8)) return *latin1;
  std::string shown;
  // Where char is signed, bytes from 0x80 up are negative and would pass as below 0x80 without the
  // cast.
  for (const char c : utf8) shown += static_cast<unsigned char>(c) < 0x80 ? c : '?';
  return shown;
}

// What the search tried: the shapes and sizes, then the barrels and inlets.
std::vector<ReportLine> triedLines(const SizingRequest& request) {
  // Indexed by the value of request.shapes, so the order of the texts must follow the order of its
  // enumerators.
  static const char* kShapes[] = {"the entered shape", "boxes", "pipes", "boxes and pipes"};
  return {{"Shapes tried:", std::string(kShapes[static_cast<int>(request.shapes)]) +
                                (request.sizes ? ", sizes listed" : ", standard sizes")},
          {"Barrels and inlets:",
           "1 to " + std::to_string(request.barrelsMax) + ", " +
               (request.inlets == Inlets::All ? "every inlet offered" : "the entered inlet")}};
}

// Builds three sections in the order they are printed. The project's name, station and date are
// single-byte already and go in as they are; the file is UTF-8 and has to pass through single.
std::vector<ReportSection> sectionsOf(const SizingResult& result, const SizingRequest& request,
                                      const SizedProject& project) {
  const model::UnitSystem units = result.units;
  const std::string length = units == model::UnitSystem::Metric ? "m" : "ft";
  const std::string velocity = length + "/s";
  std::vector<ReportSection> sections;
  sections.push_back({"CULVERT SIZING",
                      {{"Project Name:", project.name},
                       {"Station:", project.station},
                       {"Date:", project.date},
                       {"Project File:", single(project.file)}}});

  ReportSection criteria{"Criteria (at the design discharge)", {}};
  // Indexed by the value of the criterion, so a criterion added or moved in the enumeration needs
  // its label at the same place here.
  static const char* kLabels[] = {
      "Allowable headwater elevation:", "Allowable HW/D:", "Maximum outlet velocity:",
      "Minimum outlet velocity:",       "Hydraulic jump:", "Maximum outlet Froude No.:"};
  for (const Criterion criterion : criteriaGiven(result.criteria)) {
    const std::string value =
        criterion == Criterion::Jump
            ? "formed and ended inside the barrel"
            : withUnit(scripting::shortestText(criterionLimit(criterion, result.criteria)),
                       criterionUnit(criterion, units));
    criteria.lines.push_back({kLabels[static_cast<int>(criterion)], value});
  }
  // Has to come before the lines on what was tried, which are added in every case and would make
  // the section look filled.
  if (criteria.lines.empty()) criteria.lines.push_back({"None:", "every run that completes"});
  // The loop keeps the returned vector alive until it ends, so its lines can be moved out instead
  // of copied.
  for (ReportLine& line : triedLines(request)) criteria.lines.push_back(std::move(line));
  criteria.lines.push_back(
      {"Candidates:",
       std::to_string(result.candidates.size()) + ", " +
           std::to_string(std::count_if(result.candidates.begin(), result.candidates.end(),
                                        [](const Candidate& c) { return c.isFeasible; })) +
           " feasible"});
  sections.push_back(std::move(criteria));

  ReportSection chosen{"Chosen Culvert", {}};
  if (!result.chosen) {
    chosen.lines.push_back({"None:", "no candidate meets the criteria"});
  } else {
    const Candidate& c = result.candidates[*result.chosen];
    // Converts a value from English to the project's units before rounding it to two decimals. The
    // depths, elevation, velocity and jump lengths go through it. The total opening does not, and
    // neither do the two ratios, which have no unit.
    const auto shown = [&](double english, const std::string& unit) {
      return withUnit(twoDecimals(inProjectUnits(english, units)), unit);
    };
    // The material is left out when empty. The depth ratio divides DHW by rise before any
    // conversion, so both have to be in the same unit. "(FULL)" appears only when DOUT equals rise
    // exactly, and the jump's place and length only when JUMP is "YES".
    chosen.lines = {
        {"Barrels and size:", std::to_string(c.edits.barrels) + " x " + sizeText(c.edits.size) +
                                  " " + length +
                                  (c.edits.material.empty() ? "" : ", " + c.edits.material)},
        {"Inlet type:", c.edits.inlet},
        {"Total opening:", twoDecimals(c.totalArea) + " " + length + "2"},
        {"Headwater depth:", shown(c.DHW, length)},
        {"Headwater elevation:", shown(c.HWElev, length)},
        {"Headwater depth / rise:", twoDecimals(static_cast<double>(c.DHW) / c.rise)},
        {"Outlet velocity:", shown(c.VOUT, velocity)},
        {"Outlet Froude number:", twoDecimals(c.OUTFROUDE) + (c.DOUT == c.rise ? " (FULL)" : "")},
        {"Hydraulic jump:", c.JUMP == "YES" ? "YES, from " + shown(c.STAJUMP, length) + " over " +
                                                  shown(c.LENJUMP, length)
                                            : "NO"}};
    // As the result holds just the criterion, the margin comes from the matching check, which must
    // have one.
    if (result.governing) {
      for (const Check& check : c.checks) {
        if (check.criterion != *result.governing) continue;
        chosen.lines.push_back(
            {"Governed by:",
             std::string(criterionName(check.criterion)) + ", margin " +
                 withUnit(twoDecimals(*check.margin), criterionUnit(check.criterion, units))});
      }
    }
  }
  sections.push_back(std::move(chosen));
  return sections;
}

}  // namespace

// Everything is drawn between begin and finish, from top to bottom. The number of table rows must
// be known before the first is drawn, because it decides which candidate the table starts with.
void drawSizingReport(reports::ReportSurface& surface, const SizingResult& result,
                      const SizingRequest& request, const SizedProject& project,
                      const std::string& organisation) {
  surface.begin(reports::Orientation::Portrait);
  const reports::SectionedLayout layout{{"Courier New", 12, true},
                                        {"Courier New", 11, true},
                                        {"Courier New", 10, false},
                                        1,
                                        1,
                                        1.5,
                                        94,
                                        94};
  double row = reports::drawSectionedReport(surface, organisation,
                                            sectionsOf(result, request, project), layout) +
               0.5;

  // The candidates the page holds, in the order of choice: from the first on, or ending a
  // few after the chosen one when it lies further down.
  const std::size_t total = result.candidates.size();
  // Three rows are set aside for the table's title, its headings and the closing line. With the
  // sections ending at row 32, (62.5 - 32 - 3) / 0.75 gives 36 candidates. The maximum with 0
  // comes before the cast, since converting a negative double to an unsigned type is undefined.
  const auto room = static_cast<std::size_t>(std::max(0.0, (kLastRow - row - 3) / kTableRowStep));
  std::size_t first = 0;
  // With room for 36 and the chosen candidate at index 50, first is 54 - 36 = 18 and the table
  // runs to index 53, three past the chosen one. The condition also keeps the unsigned subtraction
  // from wrapping.
  if (result.chosen && *result.chosen + 4 > room) first = *result.chosen + 4 - room;
  // One past the last candidate drawn; the minimum matters when the list ends before the room
  // does.
  const std::size_t last = std::min(total, first + room);

  // Candidates of one inlet leave its column out (the chosen culvert names it), and their
  // failures take its room.
  const bool isOneInlet = std::all_of(
      result.candidates.begin(), result.candidates.end(),
      [&](const Candidate& c) { return c.edits.inlet == result.candidates.front().edits.inlet; });
  // Moves only the failures, to where the inlet would start. An empty list counts as having one
  // inlet, because all_of is then true without calling its test, and so front() is never reached
  // on it.
  const auto columnStart = [&](int column) {
    return isOneInlet && column == kFailsColumn ? kTableColumns[kInletColumn]
                                                : kTableColumns[column];
  };
  surface.setFont(kTableHeadingFont);
  surface.drawText(3, row, "Candidates in the order of choice");
  row += 1;
  const std::vector<std::string> headings = candidateHeadings(result.units);
  for (int column = 0; column < kCandidateColumns; ++column) {
    // The same test as in the loop over the rows below; both must skip the column, or headings and
    // cells no longer match.
    if (isOneInlet && column == kInletColumn) continue;
    surface.drawText(columnStart(column), row, single(headings[column]));
  }
  surface.setFont(kTableFont);
  for (std::size_t i = first; i < last; ++i) {
    // Moved on before drawing, so the first candidate lands below the headings and row ends on the
    // last one drawn.
    row += kTableRowStep;
    const CandidateRow cells = candidateRow(result.candidates[i], result.chosen == i, result.units);
    for (int column = 0; column < kCandidateColumns; ++column) {
      if (isOneInlet && column == kInletColumn) continue;
      // Converted before it is shortened, so that one byte is one character when the length is
      // measured.
      std::string text = single(cells.cells[column]);
      if (column == kInletColumn) text = shortened(text, kInletCharacters);
      if (column == kFailsColumn) {
        text = shortened(text, isOneInlet ? kFailsCharactersWithoutInlet : kFailsCharacters);
      }
      surface.drawText(columnStart(column), row, text);
    }
  }
  row += kTableRowStep * 1.5;
  // first counts from 0 and last is one past the end, so only first needs 1 added: 18 and 54 print
  // as "19 to 54".
  surface.drawText(3, row,
                   total == 0 ? std::string("No candidate was tried.")
                              : "Candidates " + std::to_string(first + 1) + " to " +
                                    std::to_string(last) + " of " + std::to_string(total) +
                                    "; the sizing window and zelk-cli size list every one.");
  surface.finish();
}

}  // namespace zelk::sizing
