/*
 * Runs the hydraulic analysis of a culvert for its design discharge or for a table of eleven
 * discharges. Both runs prepare the record once, then pass each discharge through the tailwater,
 * the depths, the barrel analysis and the outlet profile. The record and the results are shared
 * and overwritten by each discharge, so the range run copies a row out before it starts the next.
 * Analysing a row again relies on the stations and slopes that the range run left behind.
 */
#include "engine/analysis_run.h"

#include <algorithm>
#include <string>

#include "engine/analysis_error.h"
#include "engine/barrel_analysis.h"
#include "engine/checked_math.h"
#include "engine/irregular_channel.h"
#include "engine/outlet_profile.h"
#include "engine/prismatic_tailwater.h"
#include "engine/section_geometry.h"
#include "engine/section_slopes.h"
#include "text/general_number.h"
#include "text/number_parse.h"

namespace zelk::engine {

using detail::divide;
using detail::single;
using model::code::kCircularPipe;
using model::code::kConcreteBox;

namespace {

// A discharge is handed to the driver as its decimal text read back as a double.
double dischargeThroughText(float discharge) {
  return text::toDouble(text::fieldTextOfSingle(discharge));
}

// A constant tailwater leaves VTW alone, and the two channel types write the elevation they
// compute back into the record, where the barrel analysis reads it. DTW is not held at zero: a
// constant tailwater at 98 with the outlet at 100 gives -2.
void computeTailwater(Analysis& analysis) {
  model::ProjectRecord& record = analysis.record;
  model::AnalysisResults& results = analysis.results;
  results.TWAboveCapacity = false;
  if (record.TWType == model::code::kConstantTailwater) {
    results.DTW = single(double(record.TWElev) - record.OutletElev);
  } else if (record.TWType == model::code::kPrismaticChannel) {
    const PrismaticTailwater tailwater = prismaticTailwater(record, record.Q);
    results.DTW = tailwater.DTW;
    results.VTW = tailwater.VTW;
    record.TWElev = tailwater.TWElev;
  } else if (record.TWType == model::code::kIrregularChannel) {
    IrregularSection section = irregularSectionOf(record, analysis.irregularUnits);
    prepareIrregularChannel(record, section);
    const IrregularTailwater tailwater = irregularTailwater(section, record.Q);
    record.TWElev = tailwater.TWElev;
    results.VTW = tailwater.VTW;
    results.DTW = single(double(record.TWElev) - record.OutletElev);
    results.TWAboveCapacity = tailwater.aboveCapacity;
  }
}

void checkSlopes(const model::AnalysisResults& results, bool allSections) {
  const bool tooSteep =
      isTooSteep(results.SteepSlope) ||
      (allSections && (isTooSteep(results.InletSlope) || isTooSteep(results.OutletSlope)));
  if (tooSteep) {
    throw AnalysisInputError(AnalysisInputError::Kind::Slope, "Slope greater than allowable.");
  }
}

}  // namespace

// The shift comes first because the checks take the inlet to be at station 0. A second call on the
// same record would leave the stations as they are but overwrite InletStaEntered with 0, losing
// the entered value.
void prepareRun(Analysis& analysis, bool designChecks) {
  shiftStations(analysis.record);
  checkDischargesAndStations(analysis.record);
  computeSectionSlopes(analysis.record, analysis.results);
  checkSlopes(analysis.results, designChecks);
  // Set once for the whole run, since computeTailwater does not touch VTW for this type and a
  // value from an earlier analysis would otherwise stay.
  if (analysis.record.TWType == model::code::kConstantTailwater) analysis.results.VTW = 0;
}

bool prepareDischarge(Analysis& analysis, double discharge) {
  model::ProjectRecord& record = analysis.record;
  model::AnalysisResults& results = analysis.results;
  // The results still hold the preceding discharge, so the jump and the section depths are
  // cleared. analyseDischarge depends on the cleared DINLET when the barrel analysis returns
  // without setting it.
  results.JMPFLAG = 0;
  record.Q = single(discharge);
  results.JUMP = "NO";
  results.STAJUMP = 0;
  results.LENJUMP = 0;
  results.DINLET = 0;
  results.DUPPER = 0;
  results.DLOWER = 0;

  computeTailwater(analysis);

  if (record.CulvertShape != kConcreteBox && record.CulvertShape != kCircularPipe) return false;
  const bool isPipe = record.CulvertShape == kCircularPipe;
  const BarrelSection section = barrelSectionOf(record);
  // The depths are those of one barrel, while the tailwater above took the whole discharge: 300
  // cfs in 3 barrels gives 100 here.
  results.QBarrel = single(divide(record.Q, record.Barrels));
  results.DCRIT = criticalDepth(section, results.QBarrel);

  const int inletStepLimit = isPipe ? 350 : 500;
  const int otherStepLimit = isPipe ? 350 : 600;
  // The barrel rise stands in for the normal depth at a slope of exactly zero; a negative inlet
  // slope still goes to normalDepth.
  results.InletYn = results.InletSlope != 0.0f
                        ? normalDepth(section, results.QBarrel, record.BarrelN, results.InletSlope,
                                      inletStepLimit)
                        : record.CulvertRise;
  // The box's steep section takes the outlet roughness, the pipe's the barrel roughness.
  results.SteepYn = normalDepth(section, results.QBarrel, isPipe ? record.BarrelN : record.OutletN,
                                results.SteepSlope, otherStepLimit);
  // Unlike the inlet section, a negative slope takes the barrel rise here too, because uniform
  // flow needs a falling bed.
  results.OutletYn = results.OutletSlope > 0.0f
                         ? normalDepth(section, results.QBarrel, record.OutletN,
                                       results.OutletSlope, otherStepLimit)
                         : record.CulvertRise;
  return true;
}

void analyseDischarge(Analysis& analysis, double discharge) {
  if (!prepareDischarge(analysis, discharge)) return;
  model::ProjectRecord& record = analysis.record;
  model::AnalysisResults& results = analysis.results;
  analyseBarrel(record, results);

  // The higher headwater governs, and a tie goes to ELEVBC. Barrel cases L0 and H0 set ELEVBC to 0
  // and leave DINLET at 0, so with a positive ELEVIC they end in profile case 1.
  if (results.ELEVIC > results.ELEVBC) {
    results.HWElev = results.ELEVIC;
    results.ProfileCase = results.DCRIT >= results.DINLET ? 1 : 2;
  } else {
    results.HWElev = results.ELEVBC;
    // This is the comparison barrelCaseOf makes to tell low tailwater from high. With the upper
    // break at 100 and a critical depth of 3, a tailwater at 102 gives case 2 and one at 104 gives
    // case 3.
    results.ProfileCase = single(double(record.UpperElev) + results.DCRIT) > record.TWElev ? 2 : 3;
  }
  results.DHW = single(double(results.HWElev) - record.InletElev);

  switch (results.ProfileCase) {
    case 1:
      profileFromInlet(record, results);
      break;
    case 2:
      profileFromUpperBreak(record, results);
      break;
    default:
      tailwaterGovernedOutlet(record, results);
      break;
  }
}

// Stations 100, 130, 160 and 200 become 0, 30, 60 and 100, with 100 kept in InletStaEntered. The
// entered value must be saved before InletSta is cleared, as the other three subtract it.
void shiftStations(model::ProjectRecord& record) {
  record.InletStaEntered = record.InletSta;
  record.InletSta = 0;
  record.UpperSta = single(double(record.UpperSta) - record.InletStaEntered);
  record.LowerSta = single(double(record.LowerSta) - record.InletStaEntered);
  record.OutletSta = single(double(record.OutletSta) - record.InletStaEntered);
}

// Equal neighbours pass, both for discharges and for stations. The order of the tests decides
// which message is shown when several would fail.
void checkDischargesAndStations(const model::ProjectRecord& record) {
  using Kind = AnalysisInputError::Kind;
  if (record.MinDischarge > record.DesDischarge) {
    throw AnalysisInputError(
        Kind::Check, "Program Error:  Design discharge must be greater than minimum discharge",
        "txtDesDischarge");
  }
  if (record.DesDischarge > record.MaxDischarge) {
    throw AnalysisInputError(
        Kind::Check, "Program Error:  Maximum discharge must be greater than design discharge",
        "txtMaxDischarge");
  }
  // Any code other than the single one counts as double. A single broken-back profile never has
  // its upper station tested; its lower break is compared with the inlet directly.
  const bool isDoubleBrokenBack = record.ProfileType != model::code::kSingleBrokenBack;
  if (isDoubleBrokenBack && record.UpperSta < 0.0f) {
    throw AnalysisInputError(
        Kind::Check, "Program Error:  Inlet station must be less than upper break station\"",
        "txtUppersta");
  }
  if (isDoubleBrokenBack && record.UpperSta > record.LowerSta) {
    throw AnalysisInputError(
        Kind::Check, "Program Error:  Upper break station must be less than lower break station\"",
        "txtLowersta");
  }
  if (!isDoubleBrokenBack && record.LowerSta < 0.0f) {
    throw AnalysisInputError(
        Kind::Check, "Program Error:  Inlet station must be less than lower break station\"",
        "txtLowersta");
  }
  if (record.LowerSta > record.OutletSta) {
    throw AnalysisInputError(
        Kind::Check, "Program Error:  Lower break station must be less than outlet station\"",
        "txtOutletsta");
  }
}

// For 0, 55 and 100 the step is 10, and 55 lies between rows 5 and 6 (50 and 60), so row 5 becomes
// 55. A design discharge in the first step replaces the minimum itself.
std::array<float, model::kRatingRows> rangeDischarges(float minimum, float design, float maximum) {
  std::array<float, model::kRatingRows> discharges{};
  discharges[0] = minimum;
  // Set directly, so the rounding that builds up in the repeated additions below cannot move the
  // last row off the maximum.
  discharges[10] = maximum;
  const double step = (double(maximum) - minimum) / 10.0;
  for (int row = 1; row <= 9; ++row) {
    discharges[row] = static_cast<float>(discharges[row - 1] + step);
  }
  for (int row = 1; row <= 10; ++row) {
    // Both comparisons are strict, so a design discharge that already equals a row changes
    // nothing. After a replacement the next row is above the design value, so no second one
    // follows.
    if (discharges[row - 1] < design && design < discharges[row]) discharges[row - 1] = design;
  }
  return discharges;
}

void designRun(Analysis& analysis) {
  prepareRun(analysis, true);
  analyseDischarge(analysis, dischargeThroughText(analysis.record.DesDischarge));
}

void rangeRun(Analysis& analysis, model::RatingTable& table) {
  prepareRun(analysis, false);
  const model::ProjectRecord& record = analysis.record;
  model::AnalysisResults& results = analysis.results;
  results.highestRowPoint = 0;
  // The whole discharge column is new before any row is analysed, so after a failure the later
  // rows pair new discharges with their former results.
  table.TblDischarge =
      rangeDischarges(record.MinDischarge, record.DesDischarge, record.MaxDischarge);

  int firstRow = 0;
  // Tested after the design discharge has been placed: with a minimum of 0, a design of 5 and a
  // maximum of 100, row 0 holds 5 and is analysed.
  if (table.TblDischarge[0] == 0.0f) {
    // A zero minimum discharge is not analysed.
    table.TblJump[0] = "NA";
    table.TblHW[0] = table.TblIC[0] = table.TblBC[0] = table.TblFroude[0] = 0;
    table.TblCriticalDepth[0] = table.TblOutletDepth[0] = table.TblOutletVelocity[0] = 0;
    table.TblTW[0] = table.TblTWVelocity[0] = 0;
    table.TblTWAboveCapacity[0] = false;
    firstRow = 1;
  }
  for (int row = firstRow; row < model::kRatingRows; ++row) {
    try {
      analyseDischarge(analysis, dischargeThroughText(table.TblDischarge[row]));
    } catch (const text::RunTimeError& error) {
      // Adds the row and its discharge for the caller. An AnalysisInputError is not caught here
      // and leaves the run without them.
      throw RowAnalysisError(error, row, table.TblDischarge[row]);
    }
    // Keeps the largest point count over the rows, as NSTART and NYW are set afresh for each
    // discharge.
    results.highestRowPoint = std::max({results.highestRowPoint, results.NSTART, results.NYW});
    table.TblJump[row] = results.JUMP;
    // A depth above the inlet invert, whereas the IC and BC columns below hold elevations.
    table.TblHW[row] = results.DHW;
    table.TblIC[row] = results.ELEVIC;
    table.TblBC[row] = results.ELEVBC;
    table.TblFroude[row] = results.OUTFROUDE;
    table.TblCriticalDepth[row] = results.DCRIT;
    table.TblOutletDepth[row] = results.DOUT;
    table.TblOutletVelocity[row] = results.VOUT;
    table.TblTW[row] = results.DTW;
    table.TblTWVelocity[row] = results.VTW;
    table.TblTWAboveCapacity[row] = results.TWAboveCapacity;
  }
}

// Does not call prepareRun, so the record must still be the one the range run prepared. A row
// outside the table makes at() throw.
void analyseTableRow(Analysis& analysis, const model::RatingTable& table, int row) {
  analyseDischarge(analysis, dischargeThroughText(table.TblDischarge.at(row)));
}

}  // namespace zelk::engine
