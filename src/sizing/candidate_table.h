#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sizing/culvert_sizing.h"

namespace zelk::sizing {

// A table of candidates as the sizing table, window and report show it: a mark for the
// chosen one, size, barrels, opening, headwater elevation, HW/D, outlet velocity, Froude
// number, jump, inlet and what the candidate fails by how much. Values in the project's
// units with two decimals, empty for a run that did not complete.
enum CandidateColumn {
  kMarkColumn,
  kSizeColumn,
  kBarrelsColumn,
  kAreaColumn,
  kHeadwaterColumn,
  kRatioColumn,
  kVelocityColumn,
  kFroudeColumn,
  kJumpColumn,
  kInletColumn,
  kFailsColumn,
  kCandidateColumns
};

// The headings, with the units of the system: "Size (ft)", "Area (ft2)", ...
std::vector<std::string> candidateHeadings(model::UnitSystem units);
// Whether a column holds numbers (shown right-aligned, sorted as numbers).
bool isNumberColumn(int column);

struct CandidateRow {
  std::vector<std::string> cells;  // one per column; texts are UTF-8
  std::vector<bool> isFailing;     // the value of that column is beyond its criterion
  // Of a failing value, by how much in its criterion's unit (negative); nothing for a jump
  // that does not form.
  std::vector<std::optional<double>> margins;
};
CandidateRow candidateRow(const Candidate& candidate, bool isChosen, model::UnitSystem units);

// "box 8 x 6" or "pipe 4.5", in the project's units.
std::string sizeText(const BarrelSize& size);
// The unit of a criterion's limit and margin ("ft", "m/s"; "" for a ratio or a number).
std::string criterionUnit(Criterion criterion, model::UnitSystem units);
// A number with two decimals.
std::string twoDecimals(double value);
// The value of a length (ft) or velocity (ft/s) in the project's units.
double inProjectUnits(double english, model::UnitSystem units);

}  // namespace zelk::sizing
