/*
 * Hands out zero-filled blocks, mapped from the system when large and taken from calloc when
 * small, and resets a results record while keeping the storage of its two profile arrays.
 */
#include "model/analysis_results.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace zelk::model {

namespace {
// Blocks from this size on are mapped; smaller ones come from calloc.
constexpr std::size_t kMappedBytes = 64 * 1024;
}  // namespace

void* allocateZeroed(std::size_t bytes) {
  if (bytes >= kMappedBytes) {
    void* block =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    return block;
  }
  if (void* block = std::calloc(bytes == 0 ? 1 : bytes, 1)) return block;
  throw std::bad_alloc();
}

void releaseZeroed(void* block, std::size_t bytes) {
  // The size alone tells how the block was obtained, so it must equal the size it was allocated
  // with.
  if (bytes >= kMappedBytes) {
    ::munmap(block, bytes);
  } else {
    std::free(block);
  }
}

AnalysisResults::AnalysisResults() : YDEPTH(kMaxProfilePoints + 1), XDIST(kMaxProfilePoints + 1) {}

void AnalysisResults::clear(std::int32_t pointsWritten) {
  ProfileArray depths = std::move(YDEPTH);
  ProfileArray stations = std::move(XDIST);
  // Element 0 counts too: pointsWritten 3 clears elements 0 to 3, and a negative count clears
  // element 0 alone.
  const std::size_t used = static_cast<std::size_t>(std::max(pointsWritten, 0)) + 1;
  std::fill_n(depths.begin(), std::min(used, depths.size()), 0.0f);
  std::fill_n(stations.begin(), std::min(used, stations.size()), 0.0f);
  *this = AnalysisResults(WithoutProfile{});
  YDEPTH = std::move(depths);
  XDIST = std::move(stations);
}

}  // namespace zelk::model
