/*
 * Formats a rating table into columns of cell texts, one column per cell array and one text per
 * row. open() keeps a copy of the table, writes the cells that do not depend on units, and calls
 * switchUnits() for the others. A column's position in cellArrays() indexes both m_columns and
 * kHeadings, so their orders must agree.
 */
#include "form/results/rating_table_display.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

#include "model/units.h"
#include "text/fields.h"
#include "text/picture_format.h"

namespace zelk::form {
namespace {

using Values = std::array<float, model::kRatingRows>;

// Same order as the texts open() puts into m_projectTexts; text() relies on the shared index.
constexpr std::array<const char*, 3> kProjectLabels{"lblProject", "lblLocation", "lblDate"};

// The columns stored in feet or feet per second, each with its cell array.
struct FeetColumn {
  const char* cellArray;
  // A pointer to member, so one loop in switchUnits() can serve all the feet-based columns. A new
  // column of that kind needs a row in kFeetColumns and an entry in both cellArrays() and
  // kHeadings.
  Values model::RatingTable::*values;
};

constexpr std::array<FeetColumn, 8> kFeetColumns{{
    {"lblHW", &model::RatingTable::TblHW},
    {"lblIC", &model::RatingTable::TblIC},
    {"lblBC", &model::RatingTable::TblBC},
    {"lblCriticalDepth", &model::RatingTable::TblCriticalDepth},
    {"lblOutletDepth", &model::RatingTable::TblOutletDepth},
    {"lblOutletVelocity", &model::RatingTable::TblOutletVelocity},
    {"lblTW", &model::RatingTable::TblTW},
    {"lblTWVelocity", &model::RatingTable::TblTWVelocity},
}};

// Finds a column by name and throws for an unknown one. The result is valid for m_columns because
// the constructor sizes it from the same list.
std::size_t cellArrayIndex(std::string_view cellArray) {
  const auto& names = RatingTableDisplay::cellArrays();
  const auto found = std::find(names.begin(), names.end(), cellArray);
  if (found == names.end()) {
    throw std::out_of_range("Unknown cell array of the rating table: " + std::string(cellArray));
  }
  return static_cast<std::size_t>(found - names.begin());
}

// The heading over each column, in column order (the jump's in one line).
constexpr std::array<const char*, 11> kHeadings{"Discharge",
                                                "Headwater Depth",
                                                "Inlet  Control Elevation",
                                                "Break Control Elevation",
                                                "Critical Depth",
                                                "Outlet Depth",
                                                "Outlet Velocity",
                                                "Outlet Froude Number",
                                                "Tailwater Depth",
                                                "Tailwater Velocity",
                                                "Hydraulic Jump"};

}  // namespace

std::string RatingTableDisplay::headingOf(std::string_view cellArray) {
  return kHeadings[cellArrayIndex(cellArray)];
}

std::string RatingTableDisplay::unitOf(std::string_view cellArray) const {
  if (cellArray == "lblDischarge") return m_dischargeUnit;
  if (cellArray == "lblOutletVelocity" || cellArray == "lblTWVelocity") return m_velocityUnit;
  if (cellArray == "lblFroude" || cellArray == "lblWJ") return {};
  // Called only for its exception: a name that matched no case above must still be a known column
  // before it gets the length unit. So "lblHW" gives "ft" or "m", while a misspelt name throws.
  cellArrayIndex(cellArray);
  return m_lengthUnit;
}

RatingTableDisplay::RatingTableDisplay() : m_columns(cellArrays().size()) { showUnitTexts(); }

// The order fixes the index of each column, so a name inserted here needs its heading at the same
// place in kHeadings.
const std::vector<std::string>& RatingTableDisplay::cellArrays() {
  static const std::vector<std::string> names{
      "lblDischarge",
      "lblHW",
      "lblIC",
      "lblBC",
      "lblCriticalDepth",
      "lblOutletDepth",
      "lblOutletVelocity",
      "lblFroude",
      "lblTW",
      "lblTWVelocity",
      "lblWJ",
  };
  return names;
}

// Copies the table, so the caller may change or drop its own afterwards. m_isFilled has to be set
// before the closing switchUnits() call, which otherwise stops after the labels.
void RatingTableDisplay::open(const model::ProjectRecord& record, const model::RatingTable& table,
                              model::UnitSystem units, bool constantTailwaterChosen) {
  m_table = table;
  m_isFilled = true;
  m_isTailwaterCurveEnabled = !constantTailwaterChosen;
  m_projectTexts = {record.ProjectName, record.StationText, record.DateText};

  // The Froude and jump cells read the same in both unit systems; the outlet flows full
  // when its depth is the barrel rise exactly.
  Column& froude = cells("lblFroude");
  Column& jump = cells("lblWJ");
  for (std::size_t row = 0; row < model::kRatingRows; ++row) {
    froude[row] = table.TblOutletDepth[row] == record.CulvertRise
                      ? std::string("FULL")
                      : text::formatPicture(table.TblFroude[row], "###.0");
    jump[row] = table.TblJump[row];
  }
  // Row 0 gets its button only when it holds a discharge other than zero.
  m_isRowZeroButtonVisible = table.TblDischarge[0] != 0;

  switchUnits(units);
}

std::string RatingTableDisplay::dischargeText(double cfs, model::UnitSystem units) {
  if (units == model::UnitSystem::Metric) {
    return text::formatPicture(cfs / model::kCfsPerCms, "####.000");
  }
  return text::formatPicture(cfs, "#####.0");
}

// Builds the command from the displayed cell, so number and unit follow the current unit system,
// for example "Analyse row 2, 150.0 cfs". A row outside the table, negative ones included, makes
// at() throw std::out_of_range.
std::string RatingTableDisplay::rowCommand(int row) const {
  const std::string& discharge = column("lblDischarge").at(static_cast<std::size_t>(row));
  return "Analyse row " + std::to_string(row) + ", " + text::trimmed(discharge) + " " +
         m_dischargeUnit;
}

void RatingTableDisplay::switchUnits(model::UnitSystem units) {
  m_units = units;
  showUnitTexts();
  // Until open() has supplied a table, only the unit labels change.
  if (!m_isFilled) return;

  const bool isMetric = units == model::UnitSystem::Metric;
  Column& discharge = cells("lblDischarge");
  for (std::size_t row = 0; row < model::kRatingRows; ++row) {
    discharge[row] = dischargeText(m_table.TblDischarge[row], units);
  }
  // Every column here shares one factor and one two-decimal picture. Froude and jump cells are
  // left out because open() has already written them.
  for (const FeetColumn& feetColumn : kFeetColumns) {
    Column& column = cells(feetColumn.cellArray);
    const Values& values = m_table.*feetColumn.values;
    for (std::size_t row = 0; row < model::kRatingRows; ++row) {
      const double shown = isMetric ? values[row] / model::kFeetPerMetre : values[row];
      column[row] = text::formatPicture(shown, "####.00");
    }
  }
}

const RatingTableDisplay::Column& RatingTableDisplay::column(std::string_view cellArray) const {
  return m_columns[cellArrayIndex(cellArray)];
}

// Writable counterpart of column(), used by open() and switchUnits() to fill the cells in place.
RatingTableDisplay::Column& RatingTableDisplay::cells(std::string_view cellArray) {
  return m_columns[cellArrayIndex(cellArray)];
}

// Serves only the three project labels; table cells are read through column().
const std::string& RatingTableDisplay::text(std::string_view label) const {
  const auto found = std::find(kProjectLabels.begin(), kProjectLabels.end(), label);
  if (found == kProjectLabels.end()) {
    throw std::out_of_range("Unknown label of the rating table: " + std::string(label));
  }
  return m_projectTexts[static_cast<std::size_t>(found - kProjectLabels.begin())];
}

// Uses m_units, which switchUnits() sets just before calling. rowCommand() and unitOf() read the
// labels stored here.
void RatingTableDisplay::showUnitTexts() {
  const bool isMetric = m_units == model::UnitSystem::Metric;
  m_dischargeUnit = isMetric ? "cms" : "cfs";
  m_lengthUnit = isMetric ? "m" : "ft";
  m_velocityUnit = isMetric ? "m/s" : "ft/s";
}

}  // namespace zelk::form
