#pragma once

#include "model/analysis_results.h"
#include "model/project_record.h"

namespace zelk::engine {

// Barrel analysis of one discharge for a box or a circular culvert (by CulvertShape): the
// inlet-control elevation ELEVIC, the break-control elevation ELEVBC (0: none), the depths
// at the inlet and the breaks, and the water-surface points it computes (NYW, NSTART,
// IUPPER, ILOWER, YW). Expects QBarrel, DCRIT, the normal depths and the section lengths
// and slopes to be set. Throws text::RunTimeError when a step cannot be evaluated or the
// profile would pass 200,000 points.
void analyseBarrel(const model::ProjectRecord& record, model::AnalysisResults& results);

}  // namespace zelk::engine
