#pragma once

#include <array>
#include <cstdint>

#include "model/project_record.h"

namespace zelk::engine {

// Working copy of an irregular downstream cross-section, in feet. Coordinates are
// numbered 1..count (element 0 unused).
struct IrregularSection {
  std::int16_t count = 0;
  std::array<float, model::kMaxIrregularPoints + 1> station{};
  std::array<float, model::kMaxIrregularPoints + 1> elevation{};
  std::int16_t leftBank = 0;   // coordinate number of the left bank (LLP)
  std::int16_t rightBank = 0;  // coordinate number of the right bank (RP)
  std::array<float, 4> n{};    // Manning n: [1] left overbank, [2] main, [3] right overbank
  float slope = 0;             // ft/ft
  std::int16_t option = 0;     // subchannel option 1..4
};

struct IrregularTailwater {
  float TWElev = 0;            // ft, water-surface elevation found
  float VTW = 0;               // ft/s, main-channel velocity of the last evaluation
  bool aboveCapacity = false;  // the discharge exceeds the section full to its top
};

// Builds the engine's copy of the record's irregular channel: the stored coordinates are in
// the units they were entered in, so a metric channel is multiplied by 3.2808 (each value
// rounded to a single), or takes the feet it was converted from while a coordinate was not
// edited since (model::irregularFeet). Throws AnalysisInputError with a clear message when the
// number of coordinates is outside 3..15, the subchannel option outside 1..4, the left bank number
// outside 1..count, or (options 2 and 3) the right bank number outside 1..count.
IrregularSection irregularSectionOf(const model::ProjectRecord& record,
                                    model::UnitSystem storedUnits);

// Gives a section whose last elevation is below its first a right end at the first
// coordinate's elevation: with fewer than 15 coordinates a point is appended at the last
// station, with 15 the last elevation is raised. Applied to the stored record (in its own
// units) and to the working copy alike; a prepared section is left unchanged. Throws
// AnalysisInputError for a number of coordinates outside 3..15.
void prepareIrregularChannel(model::ProjectRecord& record, IrregularSection& section);

// Normal-depth water-surface elevation of discharge q (cfs) in the section, and the
// main-channel velocity. Throws text::RunTimeError "Invalid procedure call or argument"
// for a channel slope of 0 or less, and AnalysisInputError as irregularSectionOf does for a
// section that could not be read within its coordinates.
IrregularTailwater irregularTailwater(const IrregularSection& section, float q);

}  // namespace zelk::engine
