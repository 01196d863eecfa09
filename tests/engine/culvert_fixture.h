#pragma once

#include <memory>

#include "engine/analysis_run.h"
#include "engine/barrel_analysis.h"
#include "engine/inlet_table.h"
#include "model/analysis_results.h"
#include "model/project_record.h"

namespace zelk::test {

// Invert of a culvert: station/elevation of the inlet, the two breaks and the outlet (ft).
struct Invert {
  float inletSta, inletElev, upperSta, upperElev, lowerSta, lowerElev, outletSta, outletElev;
};

// A double broken-back profile: inlet section 20 ft at 0.02, steep section 40 ft at 0.49,
// outlet section 100 ft at 0.01.
inline constexpr Invert kSteepDrop{0, 100, 20, 99.6f, 60, 80, 160, 79};

// A record as the input form fills it, in English units with stations as entered: one
// concrete box (span x rise ft) with the default wingwall inlet (Ke 0.2), n 0.012, a
// constant tailwater elevation.
inline model::ProjectRecord boxCulvert(float span, float rise, const Invert& invert,
                                       float tailwater) {
  model::ProjectRecord record;
  record.MinDischarge = 10;
  record.DesDischarge = 100;
  record.MaxDischarge = 200;
  record.Barrels = 1;
  record.ProfileType = model::code::kDoubleBrokenBack;
  record.InletSta = invert.inletSta;
  record.InletElev = invert.inletElev;
  record.UpperSta = invert.upperSta;
  record.UpperElev = invert.upperElev;
  record.LowerSta = invert.lowerSta;
  record.LowerElev = invert.lowerElev;
  record.OutletSta = invert.outletSta;
  record.OutletElev = invert.outletElev;
  record.CulvertShape = model::code::kConcreteBox;
  record.ShapeOption = model::code::kConcreteBox;
  record.Span = span;
  record.Rise = rise;
  record.CulvertSpan = span;
  record.CulvertRise = rise;
  record.BarrelN = 0.012f;
  record.OutletN = 0.012f;
  engine::selectInlet(record, model::code::kConcreteBox, "",
                      "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)");
  record.TWType = model::code::kConstantTailwater;
  record.TWOption = model::code::kConstantTailwater;
  record.TWElev = tailwater;
  return record;
}

// The same with one concrete pipe of the given diameter (flared end section, Ke 0.5).
inline model::ProjectRecord pipeCulvert(float diameter, const Invert& invert, float tailwater) {
  model::ProjectRecord record = boxCulvert(diameter, diameter, invert, tailwater);
  record.CulvertShape = model::code::kCircularPipe;
  record.ShapeOption = model::code::kCircularPipe;
  record.Span = 0;
  record.Rise = 0;
  record.Diameter = diameter;
  record.MaterialCode = model::code::kConcrete;
  engine::selectInlet(record, model::code::kCircularPipe, "Concrete", "Flared End Section");
  return record;
}

// Turns a double broken-back record into a single broken-back one, as the form does: the
// upper break takes the inlet's station and elevation.
inline model::ProjectRecord singleBrokenBack(model::ProjectRecord record) {
  record.ProfileType = model::code::kSingleBrokenBack;
  record.UpperSta = record.InletSta;
  record.UpperElev = record.InletElev;
  return record;
}

// A record and its results analysed together.
struct Analysed {
  model::ProjectRecord record;
  std::unique_ptr<model::AnalysisResults> results = std::make_unique<model::AnalysisResults>();
  engine::Analysis analysis{record, *results};

  explicit Analysed(const model::ProjectRecord& source) : record(source) {}
  Analysed(const Analysed&) = delete;
  Analysed& operator=(const Analysed&) = delete;

  const model::AnalysisResults& res() const { return *results; }
};

// Runs the checks and the whole analysis of discharge q.
inline std::unique_ptr<Analysed> analyse(const model::ProjectRecord& record, double q) {
  auto analysed = std::make_unique<Analysed>(record);
  engine::prepareRun(analysed->analysis, false);
  engine::analyseDischarge(analysed->analysis, q);
  return analysed;
}

// Runs the checks and the driver's steps up to and including the barrel analysis only.
inline std::unique_ptr<Analysed> analyseBarrelOnly(const model::ProjectRecord& record, double q) {
  auto analysed = std::make_unique<Analysed>(record);
  engine::prepareRun(analysed->analysis, false);
  engine::prepareDischarge(analysed->analysis, q);
  engine::analyseBarrel(analysed->record, *analysed->results);
  return analysed;
}

}  // namespace zelk::test
