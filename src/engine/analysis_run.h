#pragma once

#include <array>

#include "model/analysis_results.h"
#include "model/codes.h"
#include "model/project_record.h"

namespace zelk::engine {

// The records one analysis works on. The record holds English units, except the irregular
// channel coordinates, which stay in `irregularUnits` (the engine converts a copy).
struct Analysis {
  model::ProjectRecord& record;
  model::AnalysisResults& results;
  model::UnitSystem irregularUnits = model::UnitSystem::English;
};

// Analyses one discharge (cfs) into the results record: tailwater, critical and normal
// depths, the barrel analysis, the headwater, and the outlet profile of the case that
// governs. Throws text::RunTimeError when the computation fails and AnalysisInputError for
// an irregular channel that cannot be used.
void analyseDischarge(Analysis& analysis, double discharge);

// The driver's steps before the barrel analysis: resets the jump results, computes the
// tailwater, QBarrel, the critical depth and the normal depths of the three sections.
// Returns false (having computed only the tailwater) when the shape code is neither box
// nor pipe.
bool prepareDischarge(Analysis& analysis, double discharge);

// What both runs do before any discharge is analysed: shifts the stations, checks the
// discharge and station order, computes the section lengths and slopes and tests the slope
// limit (the steep section only, or with `designChecks` also the inlet and outlet sections).
void prepareRun(Analysis& analysis, bool designChecks);

// Makes the stations relative to the inlet: InletStaEntered keeps the inlet station,
// InletSta becomes 0 and the other stations are reduced by it.
void shiftStations(model::ProjectRecord& record);

// Checks the discharge and station order of a shifted record; throws AnalysisInputError
// (Kind::Check) with the message and the field to focus at the first failure.
void checkDischargesAndStations(const model::ProjectRecord& record);

// The eleven discharges of a range run: minimum to maximum in ten equal steps, the design
// discharge replacing the lower end of the step that contains it.
std::array<float, model::kRatingRows> rangeDischarges(float minimum, float design, float maximum);

// The design run on a record filled from the form (English units, stations as entered):
// shifts the stations, checks, computes the section slopes, tests the steep, inlet and
// outlet slopes against the limit, and analyses the design discharge. Throws
// AnalysisInputError for a failed check and text::RunTimeError for a failed analysis.
void designRun(Analysis& analysis);

// The range run likewise (testing the steep slope only), analysing the eleven discharges
// into the table row by row; rows analysed before a failure keep their new values. A failed
// row's analysis is thrown as RowAnalysisError.
void rangeRun(Analysis& analysis, model::RatingTable& table);

// Analyses one row of the rating table again, on the record as the range run left it.
void analyseTableRow(Analysis& analysis, const model::RatingTable& table, int row);

}  // namespace zelk::engine
