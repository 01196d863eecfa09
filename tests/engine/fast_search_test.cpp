#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "culvert_fixture.h"
#include "engine/analysis_error.h"
#include "engine/analysis_run.h"
#include "engine/float_walk.h"
#include "engine/inlet_table.h"
#include "engine/prismatic_tailwater.h"
#include "engine/search_method.h"
#include "engine/section_geometry.h"
#include "text/run_time_error.h"

namespace zelk::engine {
namespace {

struct Random {
  std::mt19937_64 engine;
  explicit Random(std::uint64_t seed) : engine(seed) {}
  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(engine);
  }
  // Spread evenly over the orders of magnitude from low to high.
  double logUniform(double low, double high) {
    return std::exp(uniform(std::log(low), std::log(high)));
  }
  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(engine); }
  bool oneIn(int count) { return pick(count) == 0; }
};

TEST(FloatWalk, GivesEveryValueOfTheWalkItself) {
  Random random(17);
  for (int trial = 0; trial < 400; ++trial) {
    const double step = std::array{0.01, -0.01, 0.02, -0.2, 0.2, 1e-5, 3.0}[random.pick(7)];
    float start;
    switch (random.pick(4)) {
      case 0:
        start = static_cast<float>(random.uniform(-0.05, 0.05));
        break;
      case 1:
        start = static_cast<float>(random.logUniform(1e4, 3e7));
        break;
      case 2:
        start = std::array{15.0f, 8.0f, 0.5f, 0.0f, -16.0f}[random.pick(5)];
        break;
      default:
        start = static_cast<float>(random.uniform(-40, 40));
        break;
    }
    const double low = random.oneIn(3) ? -1e30 : random.uniform(-50, 0);
    const double high = random.oneIn(3) ? 1e30 : random.uniform(0, 50);
    const std::int64_t steps = 1 + random.pick(5000);
    const detail::FloatWalk walk(start, step, steps, low, high);

    float value = start;
    std::int64_t inside = 0;
    for (std::int64_t index = 1; index <= steps; ++index) {
      value = static_cast<float>(value + step);
      if (value < low || value > high) break;
      inside = index;
      if (index > walk.lastInside()) continue;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(walk.at(index)), std::bit_cast<std::uint32_t>(value))
          << "start " << start << " step " << step << " index " << index;
    }
    // A walk that needs more segments than the walk holds (one that rounds to a tie at every
    // step, say) is followed only part of the way; the walks of the searches never do.
    if (std::fabs(step) >= 0.01 && std::fabs(start) < 1e4) {
      EXPECT_EQ(walk.lastInside(), inside) << "start " << start << " step " << step;
    } else {
      EXPECT_LE(walk.lastInside(), inside) << "start " << start << " step " << step;
    }
    EXPECT_EQ(walk.at(0), start);
  }
}

}  // namespace
}  // namespace zelk::engine
