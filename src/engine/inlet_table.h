#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/section_geometry.h"
#include "model/project_record.h"

namespace zelk::engine {

// One inlet type: its list text, entrance-loss coefficient Ke, slope coefficient Ks and the
// six coefficients of the inlet-control rating HW/D = A + B X + C X^2 + D X^3 + E X^4 +
// F X^5 - Ks S.
struct InletType {
  std::string_view name;
  float Ke;
  float Ks;
  float PolyA, PolyB, PolyC, PolyD, PolyE, PolyF;
};

// The eight box inlet types, in list order.
std::span<const InletType> boxInletTypes();
// The pipe inlet types offered for a material list text, in list order: six for
// "Concrete", six for every other material (corrugated pipes).
std::span<const InletType> pipeInletTypes(std::string_view materialText);

// Loads the inlet type named `inletText` into the record's inlet fields (InletName, Ke, Ks,
// PolyA..PolyF) for a shape code (1 pipe, 2 box) and a pipe material list text; returns
// false and changes nothing when the shape offers no such inlet type. Any shape code other
// than 1 and 2 changes nothing (and returns true).
bool selectInlet(model::ProjectRecord& record, float shapeCode, std::string_view materialText,
                 std::string_view inletText);

// Inlet-control headwater depth (ft) of one barrel carrying q cfs: the rating polynomial,
// with a weir fit below half the barrel height and an orifice fit above three times it,
// never below the critical depth. `slope` is the barrel slope at the inlet. Throws
// text::RunTimeError "Overflow" when a fit's trial discharge does not settle within ten
// million steps.
double inletControlDepth(const model::ProjectRecord& record, const BarrelSection& section, float q,
                         float criticalDepth, float slope);

namespace detail {
// The same with the trial discharges walked step by step, the reference of the fast search.
double plainInletControlDepth(const model::ProjectRecord& record, const BarrelSection& section,
                              float q, float criticalDepth, float slope);
}  // namespace detail

}  // namespace zelk::engine
