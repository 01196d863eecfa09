/*
 * Draws random sections, channels, inlets and whole culverts from fixed seeds, runs two
 * implementations of a search on the same inputs and requires equal Outcome values. outcomeOf
 * turns a search's numbers into bit patterns, or a thrown run-time error into its description, so
 * answers and failures go through one comparison. The normal depth and tailwater tests first
 * compute the Manning flow at a depth on the walk and let dischargeFor aim at it. The whole-run
 * test instead switches the search method through PlainSearches for the length of a scope.
 * FloatWalk is checked on its own against a simple accumulating loop.
 */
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
#include "random_culvert.h"
#include "text/run_time_error.h"

namespace zelk::engine {
namespace {

using test::Random;
using test::randomCulvert;

// The fast searches must give the plain walks' answers bit for bit, and fail where and how
// they fail. Every case below runs both side by side on seeded random inputs chosen to reach
// the corners: flat and adverse slopes, walks that end at their step limit, discharges near
// zero and far beyond a section's reach, flows that meet the tolerance exactly.

// What a search came to: the bits of its answer, or the description of its failure.
struct Outcome {
  // Held as integers so that identical NaNs compare equal and +0 differs from -0; == on doubles
  // would decide both the other way.
  std::vector<std::uint64_t> bits;
  // Stays empty when the search returns. After a failure it is bits that stays empty, because
  // values are stored only once the search has come back.
  std::string failure;
  bool operator==(const Outcome&) const = default;
};

// The search must return a range of doubles. Only text::RunTimeError becomes part of the outcome;
// an exception of another type passes through and fails the test.
template <typename Search>
Outcome outcomeOf(Search&& search) {
  Outcome outcome;
  try {
    for (double value : search()) outcome.bits.push_back(std::bit_cast<std::uint64_t>(value));
  } catch (const text::RunTimeError& error) {
    outcome.failure = error.description();
  }
  return outcome;
}

// Google Test finds this by argument-dependent lookup when it prints a failed comparison. Values
// appear at the stream's default precision, so two outcomes that differ only in their last bits
// can read alike.
std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  if (!outcome.failure.empty()) return out << "failure \"" << outcome.failure << "\"";
  for (std::uint64_t bits : outcome.bits) out << std::bit_cast<double>(bits) << " ";
  return out;
}

// A discharge for a search: mostly ordinary, sometimes zero, tiny, negative or enormous, and
// sometimes the flow of the section at a depth the walk visits, so that the tolerance is met
// there to the last bit, or just missed.
float dischargeFor(Random& random, double typical, double flowOnTheWalk) {
  // Cases 0 to 5 take one draw in ten apiece; the remaining four in ten fall to the default,
  // between a hundredth of and ten times the typical discharge.
  switch (random.pick(10)) {
    case 0:
      return 0.0f;
    case 1:
      return static_cast<float>(random.logUniform(1e-6, 0.05));
    case 2:
      return static_cast<float>(typical * random.logUniform(10, 1e3));
    // Puts the discharge 0.01 below, on or 0.01 above the walked flow: a flow of 100 gives 99.99,
    // 100 or 100.01, then rounded to float.
    case 3:
      return static_cast<float>(flowOnTheWalk + (random.pick(3) - 1) * 0.01);
    // Three times in four this is the float next to the walked flow, on the side of zero or of
    // 1e30; otherwise it is a discharge between 0 and -10.
    case 4: {
      const float q = static_cast<float>(flowOnTheWalk);
      return random.oneIn(4) ? -static_cast<float>(random.uniform(0, 10))
                             : std::nextafter(q, random.oneIn(2) ? 0.0f : 1e30f);
    }
    case 5:
      return static_cast<float>(flowOnTheWalk);
    default:
      return static_cast<float>(typical * random.logUniform(0.01, 10));
  }
}

// A depth the walk of 0.01 from `start` visits while it keeps one direction.
float depthOnTheWalk(Random& random, float start, int steps) {
  // The sum is formed in double and narrowed to float after each step, as the walk does it.
  // Computing start + count * step at once would round only once and could land on a float the
  // walk never visits. A count of 0 gives the start itself.
  float depth = start;
  const int count = random.pick(steps);
  const double step = random.oneIn(2) ? 0.01 : -0.01;
  for (int i = 0; i < count; ++i) depth = static_cast<float>(depth + step);
  return depth;
}

// The Manning flows of the searches, formed in the same order of operations (NaN where the
// search cannot evaluate them).
double barrelFlow(const BarrelSection& section, float depth, float n, float slope) {
  // The comparisons are negated so that a NaN argument is turned away too. A slope of zero passes
  // and gives a flow of zero.
  if (!(depth > 0.0f) || !(n > 0.0f) || !(slope >= 0.0f)) return NAN;
  if (section.isPipe()) {
    // The segment formula is used for a partly filled pipe only. Its first argument runs from -1
    // when empty to 1 when full: a depth of 1 in a pipe of 4 gives 2 * 1 / 4 - 1 = -0.5, and half
    // full gives 0.
    if (depth >= section.rise) return NAN;
    const SegmentGeometry segment = circularSegment(2.0 * depth / section.rise - 1.0, section.rise);
    return 1.49 / n * segment.area * std::pow(segment.hydraulicRadius, 0.667) *
           std::pow(slope, 0.5);
  }
  // The box raises area and wetted perimeter to their powers separately, where the pipe uses the
  // hydraulic radius; regrouping the factors could change the last bits. With depth 2, span 4, n
  // 0.0149 and slope 0.01, area and perimeter are both 8, so the flow is 100 * 8 * 0.1 = 80.
  return 1.49 / n * std::pow(double(depth) * section.span, 1.667) *
         std::pow(2.0 * depth + section.span, -0.667) * std::pow(slope, 0.5);
}

// Serves the open channel shapes only; the caller must keep the circular channel away, since its
// diameter is not read here.
double channelFlow(const model::ProjectRecord& channel, float depth) {
  const double y = depth;
  const double b = channel.TWBottom;
  const double left = channel.TWLeftSide;
  const double right = channel.TWRightSide;
  double area;
  double perimeter;
  if (channel.TWShape == model::code::kRectangle) {
    area = b * y;
    perimeter = 2.0 * y + b;
  } else if (channel.TWShape == model::code::kTrapezoid) {
    // The sides are horizontal run per unit of rise. With bottom 10, both sides 2 and depth 1, the
    // area is 1 * (10 + 1 + 1) = 12 and the perimeter is 10 + 2 * sqrt(5), about 14.47.
    area = y * (b + right * y / 2.0 + left * y / 2.0);
    perimeter = y * std::sqrt(right * right + 1.0) + b + y * std::sqrt(left * left + 1.0);
  } else {
    // A shape code that is neither rectangle nor trapezoid ends up here, and the bottom width
    // plays no part.
    area = right * y * y / 2.0 + left * y * y / 2.0;
    perimeter = y * std::sqrt(left * left + 1.0) + y * std::sqrt(right * right + 1.0);
  }
  // A zero bottom or negative sides can leave no positive area. A negative slope is not tested
  // here, but std::pow of it to 0.5 is NaN, so the result is NaN as well.
  if (!(area > 0.0) || !(perimeter > 0.0) || !(channel.TWRough > 0.0f)) return NAN;
  return 1.49 / channel.TWRough * std::pow(channel.TWSlope, 0.5) * std::pow(area, 1.667) *
         std::pow(perimeter, -0.667);
}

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
        // Near 3e7 neighbouring floats are 2 apart, so adding 0.01 rounds back to the same value
        // and the walk stands still.
        start = static_cast<float>(random.logUniform(1e4, 3e7));
        break;
      case 2:
        // 8, 0.5 and -16 are powers of two, where the spacing of floats changes; 15 is also the
        // depth from which the tailwater test below walks.
        start = std::array{15.0f, 8.0f, 0.5f, 0.0f, -16.0f}[random.pick(5)];
        break;
      default:
        start = static_cast<float>(random.uniform(-40, 40));
        break;
    }
    // The bounds lie on either side of zero, or are far out of reach one time in three. A start
    // may lie outside them: only the values after it are tested.
    const double low = random.oneIn(3) ? -1e30 : random.uniform(-50, 0);
    const double high = random.oneIn(3) ? 1e30 : random.uniform(0, 50);
    const std::int64_t steps = 1 + random.pick(5000);
    const detail::FloatWalk walk(start, step, steps, low, high);

    // The reference is the walk done literally, stopping at the first value out of bounds; inside
    // keeps the index just before that, or 0 if the first step already leaves.
    float value = start;
    std::int64_t inside = 0;
    for (std::int64_t index = 1; index <= steps; ++index) {
      value = static_cast<float>(value + step);
      if (value < low || value > high) break;
      inside = index;
      // Values beyond lastInside are not compared, but the loop goes on so that inside still gets
      // its full count.
      if (index > walk.lastInside()) continue;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(walk.at(index)), std::bit_cast<std::uint32_t>(value))
          << "start " << start << " step " << step << " index " << index;
    }
    // A walk that needs more segments than the walk holds (one that rounds to a tie at every
    // step, say) is followed only part of the way; the walks of the searches never do.
    if (std::fabs(step) >= 0.01 && std::fabs(start) < 1e4) {
      EXPECT_EQ(walk.lastInside(), inside) << "start " << start << " step " << step;
    } else {
      // Stopping early is allowed here; claiming an index beyond the real walk is not.
      EXPECT_LE(walk.lastInside(), inside) << "start " << start << " step " << step;
    }
    EXPECT_EQ(walk.at(0), start);
  }
}

TEST(FastSearch, NormalDepthMatchesThePlainWalk) {
  Random random(20240617);
  for (int trial = 0; trial < 12000; ++trial) {
    const bool isPipe = random.oneIn(2);
    const float rise = static_cast<float>(random.logUniform(0.05, 60));
    const float span = isPipe ? rise : static_cast<float>(random.logUniform(0.05, 60));
    const BarrelSection section{isPipe ? BarrelShape::Pipe : BarrelShape::Box, span, rise};
    float n = static_cast<float>(random.uniform(0.009, 0.04));
    // Zero and negative roughness, like the zero and negative slopes below, are kept rare but
    // present so that failures are compared too.
    if (random.oneIn(50)) n = random.oneIn(2) ? 0.0f : -n;
    float slope = static_cast<float>(random.logUniform(1e-5, 1.5));
    if (random.oneIn(20)) slope = 0.0f;
    if (random.oneIn(50)) slope = -slope;
    // One time in eight the limit is between 1 and 40 steps, so the walk often runs out: at 0.01 a
    // step, 40 steps from a depth of 5 reach no further than 4.6 or 5.4.
    const int stepLimit =
        random.oneIn(8) ? 1 + random.pick(40) : std::array{350, 500, 600}[random.pick(3)];
    // Uses a fixed n and slope instead of the drawn ones, so it is a number even when those are
    // invalid and can stand in when the flow at the visited depth is NaN.
    const double typical = barrelFlow(section, static_cast<float>(rise / 2.0), 0.013f, 0.01f);
    const float visited = depthOnTheWalk(random, static_cast<float>(rise / 2.0), stepLimit);
    const double atVisited = barrelFlow(section, visited, n, slope);
    const float q = dischargeFor(random, typical, std::isnan(atVisited) ? typical : atVisited);

    const auto search = [&](auto normalDepthOf) {
      return outcomeOf(
          [&] { return std::vector<double>{normalDepthOf(section, q, n, slope, stepLimit)}; });
    };
    const Outcome plain = search(detail::plainNormalDepth);
    const Outcome fast = search(normalDepth);
    ASSERT_EQ(fast, plain) << (isPipe ? "pipe " : "box ") << span << " x " << rise << " q " << q
                           << " n " << n << " slope " << slope << " limit " << stepLimit;
  }
}

TEST(FastSearch, PrismaticTailwaterMatchesThePlainWalk) {
  Random random(1501);
  for (int trial = 0; trial < 4000; ++trial) {
    model::ProjectRecord channel;
    channel.TWShape =
        std::array{model::code::kRectangle, model::code::kTrapezoid, model::code::kTriangle,
                   model::code::kCircle, 4.0f}[random.pick(5)];
    channel.TWBottom = random.oneIn(10) ? 0.0f : static_cast<float>(random.logUniform(0.1, 300));
    channel.TWLeftSide = random.oneIn(10) ? 0.0f : static_cast<float>(random.uniform(0, 6));
    channel.TWRightSide = random.oneIn(10) ? 0.0f : static_cast<float>(random.uniform(0, 6));
    if (random.oneIn(30)) channel.TWLeftSide = -channel.TWLeftSide;
    if (random.oneIn(30)) channel.TWBottom = -channel.TWBottom;
    channel.TWDiameter = static_cast<float>(random.logUniform(0.5, 40));
    channel.TWSlope = static_cast<float>(random.logUniform(1e-6, 0.2));
    if (random.oneIn(30)) channel.TWSlope = random.oneIn(2) ? 0.0f : -channel.TWSlope;
    channel.TWRough = static_cast<float>(random.uniform(0.012, 0.1));
    if (random.oneIn(40)) channel.TWRough = 0.0f;
    channel.OutletElev = static_cast<float>(random.uniform(0, 1000));

    const auto search = [&](auto tailwaterOf, float q) {
      return outcomeOf([&] {
        const PrismaticTailwater tailwater = tailwaterOf(channel, q);
        return std::vector<double>{tailwater.DTW, tailwater.VTW, tailwater.TWElev};
      });
    };
    // At most 1500 steps of 0.01 are taken from 15, which spans depths from about 0 to about 30.
    const float visited = depthOnTheWalk(random, 15.0f, 1501);
    // channelFlow has no circular case, so NaN is given and the discharge is drawn around 200
    // instead.
    const double atVisited =
        channel.TWShape == model::code::kCircle ? NAN : channelFlow(channel, visited);
    const float q = dischargeFor(random, 200.0, std::isnan(atVisited) ? 200.0 : atVisited);
    const Outcome plain = search(detail::plainPrismaticTailwater, q);
    const Outcome fast = search(prismaticTailwater, q);
    ASSERT_EQ(fast, plain) << "shape " << channel.TWShape << " bottom " << channel.TWBottom
                           << " sides " << channel.TWLeftSide << "/" << channel.TWRightSide
                           << " slope " << channel.TWSlope << " n " << channel.TWRough << " q "
                           << q;
  }
}

TEST(FastSearch, InletControlMatchesThePlainTrials) {
  Random random(8);
  for (int trial = 0; trial < 4000; ++trial) {
    model::ProjectRecord record;
    const bool isPipe = random.oneIn(2);
    const char* material = isPipe && random.oneIn(2) ? "Concrete" : "Corr. Metal Pipe";
    const std::span<const InletType> inlets = isPipe ? pipeInletTypes(material) : boxInletTypes();
    const InletType& inlet = inlets[random.pick(static_cast<int>(inlets.size()))];
    selectInlet(record, isPipe ? model::code::kCircularPipe : model::code::kConcreteBox, material,
                inlet.name);
    // Only the record's copies of the coefficients are scaled, so the inlet table stays as it is
    // for later trials. Factors from -1.5 to 2.5 turn the sign in about three draws of eight.
    if (random.oneIn(40)) {
      // A rating of our own, which may turn: falling at first, or dipping in between.
      for (float* c : {&record.PolyA, &record.PolyB, &record.PolyC, &record.PolyD, &record.PolyE,
                       &record.PolyF}) {
        *c = static_cast<float>(*c * random.uniform(-1.5, 2.5));
      }
    }
    const float rise = static_cast<float>(random.logUniform(0.3, 30));
    const float span = isPipe ? rise : static_cast<float>(random.logUniform(0.3, 30));
    const BarrelSection section{isPipe ? BarrelShape::Pipe : BarrelShape::Box, span, rise};
    // Span times rise to the power 1.5 sets the scale of the discharges: a 4 by 4 box gives
    // sqrt(64) * 4 = 32, so the aimed-at flows run from 0.3 * 32 = 9.6 to 8 * 32 = 256.
    const double full = std::sqrt(double(rise) * rise * rise) * span;
    float slope = static_cast<float>(random.uniform(-0.1, 0.6));
    if (random.oneIn(10)) slope = 0.0f;
    // Drawn independently of the discharge, since both searches take the critical depth as given.
    const float critical = static_cast<float>(random.uniform(0, rise));
    // Most discharges lie in and around the rating's range; a few lie so far beyond it that
    // the orifice fit's trial discharge never gets down to it.
    const float q = random.oneIn(400) ? static_cast<float>(full * random.logUniform(1e3, 1e5))
                                      : dischargeFor(random, full, random.uniform(0.3, 8.0) * full);

    const auto search = [&](auto inletControlOf) {
      return outcomeOf(
          [&] { return std::vector<double>{inletControlOf(record, section, q, critical, slope)}; });
    };
    const Outcome plain = search(detail::plainInletControlDepth);
    const Outcome fast = search(inletControlDepth);
    ASSERT_EQ(fast, plain) << (isPipe ? "pipe " : "box ") << span << " x " << rise << " q " << q
                           << " slope " << slope << " A..F " << record.PolyA << " " << record.PolyB
                           << " " << record.PolyC << " " << record.PolyD << " " << record.PolyE
                           << " " << record.PolyF;
  }
}

// Whole runs: design and range runs of random culverts, once with the fast searches and once
// with the plain ones, agree in every result and every profile point, or stop alike.
class PlainSearches {
 public:
  PlainSearches() { detail::setSearchMethod(detail::SearchMethod::Plain); }
  // Selects Fast outright instead of restoring the earlier choice, so these scopes must not be
  // nested.
  ~PlainSearches() { detail::setSearchMethod(detail::SearchMethod::Fast); }
  PlainSearches(const PlainSearches&) = delete;
  PlainSearches& operator=(const PlainSearches&) = delete;
};

// Every number a design run leaves in the results and the record, and the profile.
std::vector<double> designResults(const test::Analysed& analysed) {
  const model::AnalysisResults& r = analysed.res();
  std::vector<double> values{r.DHW,
                             r.ELEVIC,
                             r.ELEVBC,
                             r.HWElev,
                             r.DCRIT,
                             r.DTW,
                             r.VTW,
                             r.STAJUMP,
                             r.LENJUMP,
                             r.DINLET,
                             r.DUPPER,
                             r.DLOWER,
                             r.VINLET,
                             r.VUPPER,
                             r.VLOWER,
                             r.DOUT,
                             r.VOUT,
                             r.OUTFROUDE,
                             r.VOUTLET,
                             r.IUPPER,
                             r.ILOWER,
                             r.QBarrel,
                             r.InletYn,
                             r.SteepYn,
                             r.OutletYn,
                             r.YW,
                             r.XW,
                             r.YSEQ,
                             r.XJEND,
                             double(r.NYW),
                             double(r.NSTART),
                             double(r.ProfileCase),
                             r.JUMP == "YES" ? 1.0 : 0.0,
                             analysed.record.TWElev};
  // The profile arrays are read from index 1 to NYW inclusive. NYW is among the values above, so
  // profiles of different length cannot compare equal.
  for (int i = 1; i <= r.NYW; ++i) {
    values.push_back(r.XDIST[i]);
    values.push_back(r.YDEPTH[i]);
  }
  return values;
}

std::vector<double> rangeResults(const model::RatingTable& table) {
  std::vector<double> values;
  for (const auto* column : {&table.TblDischarge, &table.TblHW, &table.TblIC, &table.TblBC,
                             &table.TblFroude, &table.TblCriticalDepth, &table.TblOutletDepth,
                             &table.TblOutletVelocity, &table.TblTW, &table.TblTWVelocity}) {
    // Whole columns are appended, so a table of another length shows up as a difference too.
    values.insert(values.end(), column->begin(), column->end());
  }
  for (const std::string& jump : table.TblJump) values.push_back(jump == "YES" ? 1.0 : 0.0);
  return values;
}

// The record is copied into a fresh Analysed, so a run cannot alter the inputs of the next one. An
// input error becomes -1 followed by its kind, while a run-time error passes on to outcomeOf and
// is compared by its description.
Outcome designRunOf(const model::ProjectRecord& record) {
  return outcomeOf([&] {
    test::Analysed analysed(record);
    try {
      designRun(analysed.analysis);
    } catch (const AnalysisInputError& error) {
      return std::vector<double>{-1.0, double(error.kind())};
    }
    return designResults(analysed);
  });
}

Outcome rangeRunOf(const model::ProjectRecord& record) {
  return outcomeOf([&] {
    test::Analysed analysed(record);
    model::RatingTable table;
    try {
      rangeRun(analysed.analysis, table);
    } catch (const AnalysisInputError& error) {
      return std::vector<double>{-1.0, double(error.kind())};
    }
    return rangeResults(table);
  });
}

TEST(FastSearch, RunsMatchThePlainSearches) {
  Random random(5);
  for (int trial = 0; trial < 150; ++trial) {
    const model::ProjectRecord record = randomCulvert(random);
    // One trial in three is a range run: 50 of the 150, with 100 design runs.
    const bool range = trial % 3 == 0;
    const Outcome fast = range ? rangeRunOf(record) : designRunOf(record);
    Outcome plain;
    {
      // Lives only in this inner block, so the fast method is selected again before the
      // comparison, which leaves the test at once on a mismatch, and before the next trial.
      const PlainSearches plainSearches;
      plain = range ? rangeRunOf(record) : designRunOf(record);
    }
    ASSERT_EQ(fast, plain) << (range ? "range" : "design") << " run of trial " << trial;
  }
}

}  // namespace
}  // namespace zelk::engine
