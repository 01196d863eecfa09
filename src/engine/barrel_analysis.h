#pragma once

#include "model/analysis_results.h"
#include "model/project_record.h"

namespace zelk::engine {

// How the tailwater level meets the barrel: low tailwater (below critical depth at the upper
// break) with no inlet section, a drowned inlet section, or critical depth at the upper
// break; high tailwater between the critical levels of the upper break and the inlet, above
// the inlet crown, above the outlet crown only, or at or below the outlet crown.
enum class BarrelCase { L0, L1, L2, H0, H1, H2, H3 };

// The case of the record's tailwater for the results' critical depth and section lengths.
BarrelCase barrelCaseOf(const model::ProjectRecord& record, const model::AnalysisResults& results);

// Barrel analysis of one discharge for a box or a circular culvert (by CulvertShape): the
// inlet-control elevation ELEVIC, the break-control elevation ELEVBC (0: none), the depths
// at the inlet and the breaks, and the water-surface points it computes (NYW, NSTART,
// IUPPER, ILOWER, YW). Expects QBarrel, DCRIT, the normal depths and the section lengths
// and slopes to be set. Throws text::RunTimeError when a step cannot be evaluated or the
// profile would pass 200,000 points.
void analyseBarrel(const model::ProjectRecord& record, model::AnalysisResults& results);

}  // namespace zelk::engine
