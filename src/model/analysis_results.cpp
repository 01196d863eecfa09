#include "model/analysis_results.h"

#include <algorithm>
#include <utility>

namespace zelk::model {

AnalysisResults::AnalysisResults() : YDEPTH(kMaxProfilePoints + 1), XDIST(kMaxProfilePoints + 1) {}

void AnalysisResults::clear(std::int32_t pointsWritten) {
  ProfileArray depths = std::move(YDEPTH);
  ProfileArray stations = std::move(XDIST);
  const std::size_t used = static_cast<std::size_t>(std::max(pointsWritten, 0)) + 1;
  std::fill_n(depths.begin(), std::min(used, depths.size()), 0.0f);
  std::fill_n(stations.begin(), std::min(used, stations.size()), 0.0f);
  *this = AnalysisResults(WithoutProfile{});
  YDEPTH = std::move(depths);
  XDIST = std::move(stations);
}

}  // namespace zelk::model
