#pragma once

#include "model/analysis_results.h"
#include "model/project_record.h"

namespace zelk::engine {

// Case 1 (inlet control with critical depth at the inlet): steps the profile from the
// inlet through the inlet, steep and outlet sections, tests for a hydraulic jump at every
// supercritical step, and sets the outlet results.
void profileFromInlet(const model::ProjectRecord& record, model::AnalysisResults& results);

// Case 2: continues the profile that the barrel analysis left (from point NSTART) through
// the steep and outlet sections, then sets the outlet results.
void profileFromUpperBreak(const model::ProjectRecord& record, model::AnalysisResults& results);

// Case 3 (tailwater governs): the outlet results from the profile the barrel analysis left,
// without stepping.
void tailwaterGovernedOutlet(const model::ProjectRecord& record, model::AnalysisResults& results);

// Sequent depth (ft) of a hydraulic jump in a box from a supercritical depth with the given
// squared Froude number: (sqrt(1 + 8 F^2) - 1) y / 2.
double boxSequentDepth(double depth, double froudeSquared);

// Length (ft) of a hydraulic jump in a box: 220 y tanh((F - 1) / 22).
double boxJumpLength(double depth, double froudeSquared);

}  // namespace zelk::engine
