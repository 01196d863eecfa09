/*
 * Turns sized candidates into table rows of finished text, with flags and margins for the cells
 * that miss a criterion. candidateRow is the centre: it formats the cells, lets failuresText word
 * the misses and uses columnOf to place each failed check in its column. The cells, the headings
 * and the CandidateColumn enumerators share one order, so a change to one needs the same change in
 * the others.
 */
#include "sizing/candidate_table.h"

#include "model/units.h"
#include "text/code_page.h"
#include "text/picture_format.h"

namespace zelk::sizing {

namespace {

// What a candidate fails, by how much: "hw_max by 0.53 ft, jump_in_barrel (no jump)"; or the
// message of its run.
std::string failuresText(const Candidate& c, model::UnitSystem units) {
  // A run that did not complete has no values to judge, so its message stands in for the list of
  // misses.
  if (!c.completed) return c.message;
  std::string text;
  for (const Check& check : c.checks) {
    if (check.isMet) continue;
    if (!text.empty()) text += ", ";
    text += criterionName(check.criterion);
    // A failed check carries a negative margin, so the sign is turned for display: -0.53 reads "by
    // 0.53 ft". A ratio has no unit and no trailing blank.
    if (check.margin) {
      const std::string unit = criterionUnit(check.criterion, units);
      text += " by " + twoDecimals(-*check.margin) + (unit.empty() ? "" : " " + unit);
    } else {
      text += " (no jump)";
    }
  }
  return text;
}

// The column that shows a criterion's value.
int columnOf(Criterion criterion) {
  switch (criterion) {
    case Criterion::HeadwaterElevation:
      return kHeadwaterColumn;
    case Criterion::HeadwaterRatio:
      return kRatioColumn;
    // Both velocity limits judge the same value and so mark the same column.
    case Criterion::VelocityMax:
    case Criterion::VelocityMin:
      return kVelocityColumn;
    case Criterion::Jump:
      return kJumpColumn;
    case Criterion::Froude:
      return kFroudeColumn;
  }
  return kFailsColumn;
}

}  // namespace

std::string twoDecimals(double value) { return text::formatPicture(value, "0.00"); }

// Meant for lengths and velocities alone; areas and ratios need other treatment.
double inProjectUnits(double english, model::UnitSystem units) {
  return units == model::UnitSystem::Metric ? english / model::kFeetPerMetre : english;
}

std::string sizeText(const BarrelSize& size) {
  return size.shape == Shape::Box ? "box " + size.span + " x " + size.rise : "pipe " + size.span;
}

std::string criterionUnit(Criterion criterion, model::UnitSystem units) {
  const bool metric = units == model::UnitSystem::Metric;
  switch (criterion) {
    case Criterion::HeadwaterElevation:
    case Criterion::Jump:
      return metric ? "m" : "ft";
    case Criterion::VelocityMax:
    case Criterion::VelocityMin:
      return metric ? "m/s" : "ft/s";
    default:
      return "";
  }
}

std::vector<std::string> candidateHeadings(model::UnitSystem units) {
  const std::string length = units == model::UnitSystem::Metric ? "m" : "ft";
  // Eleven entries in the order of CandidateColumn; the mark's column has an empty heading.
  return {"",
          "Size (" + length + ")",
          "Barrels",
          "Area (" + length + "2)",
          "HW elev (" + length + ")",
          "HW/D",
          "Vout (" + length + "/s)",
          "Froude",
          "Jump",
          "Inlet",
          "Fails"};
}

bool isNumberColumn(int column) {
  return column == kBarrelsColumn || column == kAreaColumn || column == kHeadwaterColumn ||
         column == kRatioColumn || column == kVelocityColumn || column == kFroudeColumn;
}

CandidateRow candidateRow(const Candidate& c, bool isChosen, model::UnitSystem units) {
  CandidateRow row;
  // The argument is worked out even for a run that did not complete; the result is then dropped
  // for an empty cell.
  const auto value = [&](double number) { return c.completed ? twoDecimals(number) : ""; };
  row.cells = {isChosen ? "*" : "",
               sizeText(c.edits.size),
               std::to_string(c.edits.barrels),
               twoDecimals(c.totalArea),
               value(inProjectUnits(c.HWElev, units)),
               value(static_cast<double>(c.DHW) / c.rise),
               value(inProjectUnits(c.VOUT, units)),
               value(c.OUTFROUDE),
               c.completed ? c.JUMP : "",
               text::utf8OfProjectText(c.edits.inlet),
               failuresText(c, units)};
  row.isFailing.assign(kCandidateColumns, false);
  row.margins.assign(kCandidateColumns, std::nullopt);
  // Checks that are met leave their cells unmarked. If both velocity limits fail, the margin of
  // the later check stays in the shared cell.
  for (const Check& check : c.checks) {
    if (check.isMet) continue;
    const auto column = static_cast<std::size_t>(columnOf(check.criterion));
    row.isFailing[column] = true;
    row.margins[column] = check.margin;
  }
  return row;
}

}  // namespace zelk::sizing
