#include "model/analysis_results.h"

namespace zelk::model {

AnalysisResults::AnalysisResults()
    : YDEPTH(kMaxProfilePoints + 1, 0.0f), XDIST(kMaxProfilePoints + 1, 0.0f) {}

}  // namespace zelk::model
