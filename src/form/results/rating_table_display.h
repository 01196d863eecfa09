#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/analysis_results.h"
#include "model/codes.h"
#include "model/project_record.h"

namespace zelk::form {

// Colour (0xRRGGBB) of the tailwater rating-curve caption while its button is disabled.
inline constexpr std::uint32_t kGreyCaptionRgb = 0x808080;

// The display of the rating table window (frmTable): the texts of the eleven rows of every
// cell array, the project texts, the unit labels, the check mark of the unit menu, and the
// states of the row-0 button and of the tailwater rating-curve button (Image3). The window
// copies these; the rating table report prints the same cell texts.
class RatingTableDisplay {
 public:
  using Column = std::array<std::string, model::kRatingRows>;

  RatingTableDisplay();

  // Fills every cell from the rating table in `units`; `constantTailwaterChosen` tells
  // whether the input form's constant tailwater elevation option is selected.
  void open(const model::ProjectRecord& record, const model::RatingTable& table,
            model::UnitSystem units, bool constantTailwaterChosen);

  // Re-displays the discharge, depth, elevation and velocity columns in `units` from the
  // table kept at opening; the Froude and jump cells stay as they are.
  void switchUnits(model::UnitSystem units);

  // A discharge (cfs) as the table shows it in `units`.
  static std::string dischargeText(double cfs, model::UnitSystem units);

  // Returns the eleven cell texts (row 0 first) of a cell array (one of cellArrays());
  // throws std::out_of_range for any other name.
  const Column& column(std::string_view cellArray) const;

  // Returns the text of lblProject, lblLocation or lblDate; throws std::out_of_range for
  // any other name.
  const std::string& text(std::string_view label) const;

  // What a row's button does, for assistive technology: "Analyse row 4, 400.0 cfs", with the
  // row's discharge as its cell shows it.
  std::string rowCommand(int row) const;

  // Tells whether row 0 has its button: hidden when row 0's discharge is exactly zero (that
  // row is not analysed).
  bool isRowZeroButtonVisible() const { return m_isRowZeroButtonVisible; }

  // Tells whether the tailwater rating-curve button can be pressed; when it cannot, its
  // caption is drawn in kGreyCaptionRgb.
  bool isTailwaterCurveEnabled() const { return m_isTailwaterCurveEnabled; }

  model::UnitSystem unitSystem() const { return m_units; }
  // The rating table as opened (English units): what the cells show, and what the window's
  // curves plot.
  const model::RatingTable& table() const { return m_table; }
  bool isEnglishChecked() const { return m_units == model::UnitSystem::English; }
  bool isMetricChecked() const { return m_units == model::UnitSystem::Metric; }

  // Unit labels: lblLLLPT ("cfs"/"cms"), lblL 0 to 5 ("ft"/"m"), lblLPT 0 and 1
  // ("ft/s"/"m/s").
  const std::string& dischargeUnit() const { return m_dischargeUnit; }
  const std::string& lengthUnit() const { return m_lengthUnit; }
  const std::string& velocityUnit() const { return m_velocityUnit; }

  // Returns the names of the cell arrays in column order, lblDischarge first, lblWJ last.
  static const std::vector<std::string>& cellArrays();
  // The heading over a cell array's column ("Hydraulic Jump" in one line), and the unit
  // label under it in the current unit system ("" for the Froude number and the jump); both
  // throw std::out_of_range for an unknown name.
  static std::string headingOf(std::string_view cellArray);
  std::string unitOf(std::string_view cellArray) const;

 private:
  void showUnitTexts();
  Column& cells(std::string_view cellArray);

  std::vector<Column> m_columns;
  std::array<std::string, 3> m_projectTexts;  // lblProject, lblLocation, lblDate
  model::RatingTable m_table;                 // as opened, English units
  bool m_isFilled = false;                    // false until the first open()
  bool m_isRowZeroButtonVisible = true;
  bool m_isTailwaterCurveEnabled = true;
  model::UnitSystem m_units = model::UnitSystem::English;
  std::string m_dischargeUnit;
  std::string m_lengthUnit;
  std::string m_velocityUnit;
};

}  // namespace zelk::form
