#pragma once

#include <array>
#include <string>
#include <vector>

#include "form/results/rating_table_display.h"
#include "model/analysis_results.h"
#include "model/codes.h"
#include "pictures/picture_surface.h"

namespace zelk::form {
class InputForm;
}  // namespace zelk::form

namespace zelk::pictures {

// The four rating curves the rating table offers.
enum class RatingCurveKind { Headwater = 1, OutletDepth = 2, OutletVelocity = 3, Tailwater = 4 };

struct RatingCurveTexts {
  std::string project;  // the rating table window's project labels
  std::string location;
  std::string date;
  std::string designDischarge;  // the design discharge as entered on the input form
  std::string fileName;
  // The input form's unit system, in which the design discharge was entered.
  model::UnitSystem designDischargeUnits = model::UnitSystem::English;
};

// The curve's texts for a range run: the rating table window's project labels, the design
// discharge as typed on the input form, and the project's file name.
RatingCurveTexts ratingCurveTextsOf(const form::InputForm& input,
                                    const form::RatingTableDisplay& display, std::string fileName);

// One quantity of the rating table plotted against discharge, with the design discharge
// marked on the curve. Coordinates are twips of the curve window (10470 x 8070, y
// downwards): discharges run from x = 1800 to 9000, values upwards from y = 6480.
class RatingCurvePlot : public Plot {
 public:
  static constexpr double kWidth = 10470;
  static constexpr double kHeight = 8070;

  RatingCurvePlot(const model::RatingTable& table, const form::RatingTableDisplay& display,
                  RatingCurveKind kind, model::UnitSystem units, RatingCurveTexts texts);

  double width() const override { return kWidth; }
  double height() const override { return kHeight; }
  void paint(PictureSurface& surface) const override;
  // The rotated title of the vertical axis (the printed page draws it over the picture).
  void paintVerticalTitle(PictureSurface& surface, Point start) const;

  // The plotted points of the eleven rows, the design point on the curve and its value in
  // display units, as the labels show them.
  const std::array<Point, model::kRatingRows>& points() const { return m_points; }
  bool hasDesignPoint() const { return m_hasDesignPoint; }
  Point designPoint() const { return m_designPoint; }
  std::string designValueText() const;
  std::string designDischargeText() const;
  // The design value's label as drawn: "Design D = 7.39 ft", "Design V = 8.33 ft/s".
  std::string designValueLabel() const;
  // The design values in words, for assistive technology: "Design Q = 400.0 cfs, Design D =
  // 7.39 ft".
  std::string description() const;
  std::vector<std::string> dischargeLabels() const;
  std::vector<std::string> valueLabels() const;
  std::string title() const;
  std::string verticalTitle() const;
  std::string horizontalTitle() const;

 private:
  bool isVelocity() const { return m_kind == RatingCurveKind::OutletVelocity; }

  RatingCurveKind m_kind;
  model::UnitSystem m_units;
  RatingCurveTexts m_texts;
  std::array<double, model::kRatingRows> m_discharges{};
  std::array<double, model::kRatingRows> m_values{};
  double m_design = 0;  // the design discharge in the units of the curve's discharges
  double m_designCfs = 0;
  float m_minimum = 0;
  float m_maximum = 0;
  std::array<Point, model::kRatingRows> m_points{};
  bool m_hasDesignPoint = false;
  Point m_designPoint;
  double m_designValue = 0;
};

}  // namespace zelk::pictures
