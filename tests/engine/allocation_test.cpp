#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "culvert_fixture.h"
#include "engine/analysis_run.h"
#include "engine/inlet_table.h"
#include "engine/prismatic_tailwater.h"
#include "engine/search_method.h"
#include "engine/section_geometry.h"

// Every allocation of this test program is counted, so that a test can tell whether a search
// or a profile allocates as it steps.
namespace {
thread_local long allocations = 0;
}  // namespace

void* operator new(std::size_t bytes) {
  ++allocations;
  if (void* block = std::malloc(bytes == 0 ? 1 : bytes)) return block;
  throw std::bad_alloc();
}
// GCC takes the replaced operators for the standard ones and sees malloc paired with delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace zelk::engine {
namespace {

using detail::SearchMethod;

// The allocations made while `work` runs.
template <typename Work>
long allocationsOf(Work&& work) {
  const long before = allocations;
  work();
  return allocations - before;
}

// A culvert whose tailwater is the normal depth of a trapezoidal channel, 4 ft wide at the
// bottom with 2:1 sides.
model::ProjectRecord withTrapezoidalChannel(model::ProjectRecord record, float slope) {
  record.TWType = model::code::kPrismaticChannel;
  record.TWOption = model::code::kPrismaticChannel;
  record.TWShape = model::code::kTrapezoid;
  record.TWBottom = 4;
  record.TWLeftSide = 2;
  record.TWRightSide = 2;
  record.TWSlope = slope;
  record.TWRough = 0.035f;
  return record;
}

class SearchesAllocateNothing : public ::testing::TestWithParam<SearchMethod> {
 protected:
  void SetUp() override { detail::setSearchMethod(GetParam()); }
  void TearDown() override { detail::setSearchMethod(SearchMethod::Fast); }
};

// Walks of hundreds of steps (a small discharge in a large barrel, a deep tailwater walk from
// 15 ft, a weir fit of thousands of trial discharges) allocate no more than a walk of a few.
TEST_P(SearchesAllocateNothing, HoweverManyStepsTheyTake) {
  const BarrelSection box{BarrelShape::Box, 10, 8};
  const BarrelSection pipe{BarrelShape::Pipe, 6, 6};
  const model::ProjectRecord channel = withTrapezoidalChannel({}, 0.001f);
  model::ProjectRecord circle = channel;
  circle.TWShape = model::code::kCircle;
  circle.TWDiameter = 8;
  const model::ProjectRecord culvert = test::boxCulvert(10, 8, test::kSteepDrop, 80);

  for (const float q : {0.5f, 40.0f, 900.0f}) {
    EXPECT_EQ(allocationsOf([&] { normalDepth(box, q, 0.012f, 0.002f, 600); }), 0) << q;
    EXPECT_EQ(allocationsOf([&] { normalDepth(pipe, q, 0.024f, 0.002f, 350); }), 0) << q;
    EXPECT_EQ(allocationsOf([&] { prismaticTailwater(channel, q); }), 0) << q;
    EXPECT_EQ(allocationsOf([&] { prismaticTailwater(circle, q); }), 0) << q;
    EXPECT_EQ(allocationsOf([&] { inletControlDepth(culvert, box, q, 0.1f, 0.02f); }), 0) << q;
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, SearchesAllocateNothing,
                         ::testing::Values(SearchMethod::Fast, SearchMethod::Plain),
                         [](const auto& info) {
                           return info.param == SearchMethod::Fast ? "Fast" : "Plain";
                         });

// Once a thread has made its first run, a design run allocates nothing at all, whether its
// profile holds a dozen points or hundreds, the tailwater constant or a channel's.
TEST(DesignRun, AllocatesNothingOnceWarm) {
  std::string text;
  ASSERT_EQ(allocationsOf([&] { text.assign(100, 'x'); }), 1) << "allocations are not counted";
  int longestProfile = 0;
  for (const bool isPipe : {false, true}) {
    for (const float size : {2.0f, 6.0f, 12.0f}) {
      for (const float q : {5.0f, 100.0f, 400.0f, 1500.0f}) {
        model::ProjectRecord record =
            isPipe ? withTrapezoidalChannel(test::pipeCulvert(size, test::kSteepDrop, 70), 0.005f)
                   : test::boxCulvert(size, 4, test::kSteepDrop, 70);
        record.MinDischarge = q / 10;
        record.DesDischarge = q;
        record.MaxDischarge = 2 * q;
        test::Analysed analysed(record);
        designRun(analysed.analysis);
        EXPECT_EQ(allocationsOf([&] { designRun(analysed.analysis); }), 0)
            << (isPipe ? "pipe " : "box ") << size << " ft, " << q << " cfs";
        longestProfile = std::max(longestProfile, analysed.res().NYW);
      }
    }
  }
  EXPECT_GT(longestProfile, 300);
}

}  // namespace
}  // namespace zelk::engine
