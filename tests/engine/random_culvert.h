/*
 * Turns a seeded 64-bit random engine into complete culvert records for the engine tests. Random
 * owns the engine and its helpers draw from it one after another, so the seed fixes the whole
 * series of records, and adding, removing or reordering a draw changes what follows. randomCulvert
 * takes the caller's Random by reference, draws the geometry first, builds a pipe or box record
 * from it, and then overwrites the inlet, flow, roughness and tailwater fields.
 */
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>

#include "culvert_fixture.h"
#include "engine/inlet_table.h"
#include "model/codes.h"
#include "model/project_record.h"

namespace zelk::test {

// A seeded source of the random inputs of the engine tests.
struct Random {
  std::mt19937_64 engine;
  explicit Random(std::uint64_t seed) : engine(seed) {}
  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(engine);
  }
  // Spread evenly over the orders of magnitude from low to high.
  double logUniform(double low, double high) {
    // Both bounds must be above zero because of the logarithms. From 0.5 to 3000, half the draws
    // fall below sqrt(0.5 x 3000), about 38.7.
    return std::exp(uniform(std::log(low), std::log(high)));
  }
  // The distribution includes both ends, so pick(4) gives 0 to 3; count must be at least 1.
  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(engine); }
  bool oneIn(int count) { return pick(count) == 0; }
};

// A culvert of random shape, size, profile, inlet, discharges and tailwater (a constant
// elevation or a prismatic channel of any shape), mostly one that analyses.
inline model::ProjectRecord randomCulvert(Random& random) {
  const bool isPipe = random.oneIn(2);
  const float span = static_cast<float>(random.uniform(2, 12));
  const float rise = static_cast<float>(random.uniform(2, 12));
  const float inletLen = random.oneIn(3) ? 0.0f : static_cast<float>(random.uniform(5, 60));
  const float steepLen = static_cast<float>(random.uniform(10, 150));
  const float outletLen = static_cast<float>(random.uniform(20, 300));
  const float inletElev = static_cast<float>(random.uniform(50, 1000));
  // The zero elevations are filled in next, going downstream because each depends on the one
  // before. A negative outlet slope puts the outlet above the lower break.
  Invert invert{0, inletElev, inletLen, 0, inletLen + steepLen, 0, inletLen + steepLen + outletLen,
                0};
  invert.upperElev = inletElev - inletLen * static_cast<float>(random.uniform(0, 0.05));
  invert.lowerElev = invert.upperElev - steepLen * static_cast<float>(random.uniform(0.02, 1.4));
  invert.outletElev =
      invert.lowerElev - outletLen * static_cast<float>(random.uniform(-0.02, 0.05));
  model::ProjectRecord record =
      isPipe ? pipeCulvert(rise, invert, 0) : boxCulvert(span, rise, invert, 0);
  // The exact comparison works because 0.0f was assigned, not computed; the upper break then
  // coincides with the inlet.
  if (inletLen == 0.0f) record = singleBrokenBack(record);
  const std::span<const engine::InletType> inlets =
      isPipe ? engine::pipeInletTypes("Corr. Metal Pipe") : engine::boxInletTypes();
  engine::selectInlet(record, record.CulvertShape, "Corr. Metal Pipe",
                      inlets[random.pick(static_cast<int>(inlets.size()))].name);
  record.Barrels = static_cast<float>(1 + random.pick(3));
  record.DesDischarge = static_cast<float>(random.logUniform(0.5, 3000));
  record.MinDischarge = random.oneIn(5) ? 0.0f : record.DesDischarge / 4;
  record.MaxDischarge = record.DesDischarge * static_cast<float>(random.uniform(1, 6));
  record.BarrelN = static_cast<float>(random.uniform(0.011, 0.03));
  record.OutletN = static_cast<float>(random.uniform(0.011, 0.03));
  // This branch sets just the level and keeps the tailwater type from the fixture builder. The
  // other one fills width, side slopes and diameter whichever shape is picked.
  if (random.oneIn(3)) {
    record.TWElev = invert.outletElev + static_cast<float>(random.uniform(-2, 2.5 * rise));
  } else {
    record.TWType = model::code::kPrismaticChannel;
    record.TWShape = std::array{model::code::kRectangle, model::code::kTrapezoid,
                                model::code::kTriangle, model::code::kCircle}[random.pick(4)];
    record.TWBottom = static_cast<float>(random.uniform(2, 60));
    record.TWLeftSide = static_cast<float>(random.uniform(0, 4));
    record.TWRightSide = static_cast<float>(random.uniform(0, 4));
    record.TWDiameter = static_cast<float>(random.uniform(3, 20));
    record.TWSlope = static_cast<float>(random.logUniform(1e-4, 0.05));
    record.TWRough = static_cast<float>(random.uniform(0.02, 0.08));
  }
  return record;
}

}  // namespace zelk::test
