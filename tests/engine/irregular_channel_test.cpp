#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/analysis_error.h"
#include "engine/irregular_channel.h"
#include "text/run_time_error.h"

namespace zelk::engine {
namespace {

using testing::StrEq;

struct Point {
  float station;
  float elevation;
};

struct ChannelData {
  std::vector<Point> points;
  int leftBank = 1;
  int rightBank = 1;
  int option = 4;
  float nLeft = 0.035f;
  float nMain = 0.035f;
  float nRight = 0.035f;
  float slope = 0.002f;
};

model::ProjectRecord recordOf(const ChannelData& data) {
  model::ProjectRecord record;
  record.TWType = model::code::kIrregularChannel;
  record.IrrCount = static_cast<std::int16_t>(data.points.size());
  for (std::size_t i = 0; i < data.points.size() && i < 15; ++i) {
    record.IrrSta[i + 1] = data.points[i].station;
    record.IrrElev[i + 1] = data.points[i].elevation;
  }
  record.IrrLeftBank = static_cast<std::int16_t>(data.leftBank);
  record.IrrRightBank = static_cast<std::int16_t>(data.rightBank);
  record.IrrN = {0.0f, data.nLeft, data.nMain, data.nRight};
  record.IrrSlope = data.slope;
  record.IrrOption = static_cast<std::int16_t>(data.option);
  return record;
}

// What the analysis driver does for one discharge.
IrregularTailwater analyse(model::ProjectRecord& record, float q,
                           model::UnitSystem units = model::UnitSystem::English) {
  IrregularSection section = irregularSectionOf(record, units);
  prepareIrregularChannel(record, section);
  return irregularTailwater(section, q);
}

// Manning discharge in the channel's units: 1.486/n A R^exponent S^0.5. The reference
// values below use the true exponent 2/3; the program's (R^2)^0.3333 differs from it by
// less than 0.02 % for the hydraulic radii here.
double manning(double n, double area, double perimeter, double slope, double exponent = 2.0 / 3.0) {
  if (area <= 0) return 0;
  return 1.486 / n * area * std::pow(area / perimeter, exponent) * std::sqrt(slope);
}

// The search settles when its discharge is within 0.5 % of Q; the exponent difference adds
// at most 0.02 %.
constexpr double kDischargeTolerance = 0.0052;

// Independent reference for a single main channel holding one pool of water: each ground
// segment (vertical ones included) contributes the part of it below the surface, the area
// as the integral of the depth and the perimeter as the wetted length.
struct Flow {
  double area = 0;
  double perimeter = 0;
};

Flow poolFlow(const std::vector<Point>& ground, double z) {
  Flow flow;
  for (std::size_t i = 0; i + 1 < ground.size(); ++i) {
    const double x1 = ground[i].station, e1 = ground[i].elevation;
    const double x2 = ground[i + 1].station, e2 = ground[i + 1].elevation;
    if (e1 >= z && e2 >= z) continue;
    if (e1 <= z && e2 <= z) {
      flow.area += (x2 - x1) * (2 * z - e1 - e2) / 2;
      flow.perimeter += std::hypot(x2 - x1, e2 - e1);
      continue;
    }
    // One end above the surface: the wet part runs from the lower end to the crossing.
    const double xLow = e1 < e2 ? x1 : x2;
    const double eLow = std::min(e1, e2);
    const double xCross = x1 + (z - e1) * (x2 - x1) / (e2 - e1);
    flow.area += std::fabs(xCross - xLow) * (z - eLow) / 2;
    flow.perimeter += std::hypot(xCross - xLow, z - eLow);
  }
  return flow;
}

double poolDischarge(const std::vector<Point>& ground, double n, double slope, double z) {
  const Flow flow = poolFlow(ground, z);
  return manning(n, flow.area, flow.perimeter, slope);
}

// Checks a normal-depth result against a reference rating: the reference discharge at the
// elevation found is within the search's tolerance of Q, and the elevation is near the one
// Q was taken from.
template <typename Rating>
void expectNormalDepth(const IrregularTailwater& result, Rating rating, double targetElevation,
                       double q) {
  EXPECT_NEAR(result.TWElev, targetElevation, 0.02);
  EXPECT_NEAR(rating(result.TWElev), q, kDischargeTolerance * q);
}

// ---------------------------------------------------------------------------------------
// Building the engine's copy

ChannelData fivePointChannel() {
  return {{{0, 10}, {10, 4}, {20, 0}, {30, 4}, {40, 10}}, 2, 4, 2, 0.06f, 0.03f, 0.05f, 0.004f};
}

TEST(IrregularSectionOf, CopiesEnglishDataAndOnlyTheCoordinatesInUse) {
  model::ProjectRecord record = recordOf(fivePointChannel());
  record.IrrSta[6] = 99.0f;  // left over from an earlier, longer section
  record.IrrElev[6] = 77.0f;
  const IrregularSection section = irregularSectionOf(record, model::UnitSystem::English);
  EXPECT_EQ(section.count, 5);
  EXPECT_EQ(section.station[4], 30.0f);
  EXPECT_EQ(section.elevation[3], 0.0f);
  EXPECT_EQ(section.station[6], 0.0f);
  EXPECT_EQ(section.elevation[6], 0.0f);
  EXPECT_EQ(section.leftBank, 2);
  EXPECT_EQ(section.rightBank, 4);
  EXPECT_EQ(section.option, 2);
  EXPECT_EQ(section.n[1], 0.06f);
  EXPECT_EQ(section.n[3], 0.05f);
  EXPECT_EQ(section.slope, 0.004f);
}

TEST(IrregularSectionOf, ConvertsMetricCoordinatesToFeetEachRoundedToASingle) {
  model::ProjectRecord record = recordOf(fivePointChannel());
  record.IrrSta[2] = 3.0f;
  record.IrrElev[2] = 1.1f;
  const IrregularSection section = irregularSectionOf(record, model::UnitSystem::Metric);
  EXPECT_EQ(section.station[2], 9.8424f);
  EXPECT_EQ(section.elevation[2], static_cast<float>(static_cast<double>(1.1f) * 3.2808));
  EXPECT_EQ(section.elevation[5], static_cast<float>(10.0 * 3.2808));
  // Roughness and slope are unit-free.
  EXPECT_EQ(section.n[2], 0.03f);
  EXPECT_EQ(section.slope, 0.004f);
}

struct RefusalCase {
  const char* name;
  int count;
  int option;
  int leftBank;
  int rightBank;
  const char* message;  // empty: accepted
};

class IrregularChannelRefusal : public testing::TestWithParam<RefusalCase> {};

constexpr const char* kCountMessage =
    "Irregular channel: the number of cross-section coordinates must be between 3 and 15.";
constexpr const char* kOptionMessage =
    "Irregular channel: the subchannel option must be 1, 2, 3 or 4.";
constexpr const char* kLeftMessage =
    "Irregular channel: the coordinate number of the left channel boundary must be between 1 "
    "and 5.";
constexpr const char* kRightMessage =
    "Irregular channel: the coordinate number of the right channel boundary must be between 1 "
    "and 5.";

// The section is refused before anything is read from it, both when the engine's copy is
// built from the record and when a copy reaches the tailwater computation.
TEST_P(IrregularChannelRefusal, RefusesNumbersThatWouldReadOutsideTheData) {
  const RefusalCase& c = GetParam();
  model::ProjectRecord record = recordOf(fivePointChannel());
  record.IrrCount = static_cast<std::int16_t>(c.count);
  record.IrrOption = static_cast<std::int16_t>(c.option);
  record.IrrLeftBank = static_cast<std::int16_t>(c.leftBank);
  record.IrrRightBank = static_cast<std::int16_t>(c.rightBank);

  IrregularSection section;
  section.count = record.IrrCount;
  section.station = record.IrrSta;
  section.elevation = record.IrrElev;
  section.leftBank = record.IrrLeftBank;
  section.rightBank = record.IrrRightBank;
  section.n = record.IrrN;
  section.slope = record.IrrSlope;
  section.option = record.IrrOption;

  if (std::string(c.message).empty()) {
    EXPECT_NO_THROW(irregularSectionOf(record, model::UnitSystem::English));
    EXPECT_NO_THROW(irregularTailwater(section, 100.0f));
    return;
  }
  EXPECT_THAT([&] { irregularSectionOf(record, model::UnitSystem::English); },
              testing::ThrowsMessage<AnalysisInputError>(StrEq(c.message)));
  EXPECT_THAT([&] { irregularTailwater(section, 100.0f); },
              testing::ThrowsMessage<AnalysisInputError>(StrEq(c.message)));
  try {
    irregularSectionOf(record, model::UnitSystem::English);
  } catch (const AnalysisInputError& error) {
    EXPECT_EQ(error.kind(), AnalysisInputError::Kind::Data);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IrregularChannelRefusal,
    testing::Values(RefusalCase{"TwoCoordinates", 2, 4, 1, 1, kCountMessage},
                    RefusalCase{"SixteenCoordinates", 16, 4, 1, 1, kCountMessage},
                    RefusalCase{"NegativeCount", -3, 4, 1, 1, kCountMessage},
                    RefusalCase{"OptionZero", 5, 0, 2, 4, kOptionMessage},
                    RefusalCase{"OptionFive", 5, 5, 2, 4, kOptionMessage},
                    RefusalCase{"LeftBankZeroSingleChannel", 5, 4, 0, 4, kLeftMessage},
                    RefusalCase{"LeftBankBeyondCountOption3", 5, 3, 6, 4, kLeftMessage},
                    RefusalCase{"RightBankZeroOption2", 5, 2, 2, 0, kRightMessage},
                    RefusalCase{"RightBankBeyondCountOption3", 5, 3, 2, 6, kRightMessage},
                    RefusalCase{"RightBankUnusedByOption1", 5, 1, 2, 0, ""},
                    RefusalCase{"RightBankUnusedByOption4", 5, 4, 2, 99, ""},
                    RefusalCase{"FifteenCoordinates", 15, 2, 1, 15, ""}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Preparation: a right end lower than the left end

ChannelData lowRightEndChannel() {
  // The right end (6 ft) is below the left end (10 ft).
  return {{{0, 10}, {10, 2}, {20, 0}, {30, 3}, {40, 6}}, 2, 4, 4};
}

TEST(IrregularPreparation, LowRightEndGainsAVerticalEndThatStaysInTheRecord) {
  model::ProjectRecord record = recordOf(lowRightEndChannel());
  const IrregularTailwater first = analyse(record, 150.0f);
  ASSERT_EQ(record.IrrCount, 6);
  EXPECT_EQ(record.IrrSta[6], 40.0f);
  EXPECT_EQ(record.IrrElev[6], 10.0f);
  EXPECT_EQ(record.IrrSta[5], 40.0f);
  EXPECT_EQ(record.IrrElev[5], 6.0f);

  // A second analysis adds nothing and gives the same tailwater.
  const model::ProjectRecord prepared = record;
  const IrregularTailwater second = analyse(record, 150.0f);
  EXPECT_EQ(record.IrrCount, 6);
  EXPECT_EQ(record.IrrSta, prepared.IrrSta);
  EXPECT_EQ(record.IrrElev, prepared.IrrElev);
  EXPECT_EQ(second.TWElev, first.TWElev);
  EXPECT_EQ(second.VTW, first.VTW);
}

TEST(IrregularPreparation, WaterRisesAgainstTheAddedEndUpToTheLeftEnd) {
  ChannelData data = lowRightEndChannel();
  // Reference ground with the added end: a wall at station 40 from 6 ft up to 10 ft.
  std::vector<Point> ground = data.points;
  ground.push_back({40, 10});
  const auto rating = [&](double z) { return poolDischarge(ground, 0.035, 0.002, z); };

  // 8 ft stands above the old right end: the wall holds it.
  model::ProjectRecord record = recordOf(data);
  const double q = rating(8.0);
  expectNormalDepth(analyse(record, static_cast<float>(q)), rating, 8.0, q);

  // Beyond the capacity the tailwater is the left end's elevation, the top of the wall.
  model::ProjectRecord flooded = recordOf(data);
  EXPECT_EQ(analyse(flooded, static_cast<float>(rating(10.0) * 1.5)).TWElev, 10.0f);
}

TEST(IrregularPreparation, FifteenCoordinatesRaiseTheLastOne) {
  ChannelData data;
  for (int i = 0; i < 15; ++i) {
    data.points.push_back({10.0f * i, i == 0 ? 12.0f : (i == 14 ? 7.0f : 2.0f + 0.1f * i)});
  }
  model::ProjectRecord record = recordOf(data);
  IrregularSection section = irregularSectionOf(record, model::UnitSystem::English);
  prepareIrregularChannel(record, section);
  EXPECT_EQ(record.IrrCount, 15);
  EXPECT_EQ(record.IrrElev[15], 12.0f);
  EXPECT_EQ(record.IrrSta[15], 140.0f);
  EXPECT_EQ(section.count, 15);
  EXPECT_EQ(section.elevation[15], 12.0f);
}

TEST(IrregularPreparation, MetricRecordIsCompletedInItsOwnUnits) {
  model::ProjectRecord record = recordOf(lowRightEndChannel());  // read as metres
  IrregularSection section = irregularSectionOf(record, model::UnitSystem::Metric);
  prepareIrregularChannel(record, section);
  ASSERT_EQ(record.IrrCount, 6);
  EXPECT_EQ(record.IrrSta[6], 40.0f);
  EXPECT_EQ(record.IrrElev[6], 10.0f);
  // The working copy gained the same point in feet: it is what the next run builds.
  const IrregularSection rebuilt = irregularSectionOf(record, model::UnitSystem::Metric);
  EXPECT_EQ(section.count, rebuilt.count);
  EXPECT_EQ(section.station, rebuilt.station);
  EXPECT_EQ(section.elevation, rebuilt.elevation);
  EXPECT_EQ(section.elevation[6], static_cast<float>(10.0 * 3.2808));
}

TEST(IrregularPreparation, RightEndAtOrAboveTheLeftEndIsLeftAlone) {
  model::ProjectRecord record = recordOf(fivePointChannel());
  const model::ProjectRecord before = record;
  IrregularSection section = irregularSectionOf(record, model::UnitSystem::English);
  prepareIrregularChannel(record, section);
  EXPECT_EQ(record.IrrCount, 5);
  EXPECT_EQ(record.IrrElev, before.IrrElev);
  EXPECT_EQ(section.count, 5);
}

// ---------------------------------------------------------------------------------------
// A compound section worked by hand
//
//   8  1                                  8     coordinates (station, elevation):
//      |                                  |     1 (0,8)   2 (0,4)   3 (20,4)  4 (20,0)
//   5  |                 6----------------7     5 (40,0)  6 (40,5)  7 (70,5)  8 (70,8)
//   4  2--------3        |                      left bank (LLP) 3, right bank (RP) 6
//               |        |                      n 0.06 (left), 0.03 (main), 0.08 (right)
//   0           4--------5                      slope 0.004
//      0       20       40               70
//
// Every wall is vertical, so the edges sit on the walls and the pieces are rectangles. Up
// to 4 ft the water is in the main channel: A = 20 z, P = 20 + 2 z. With d4 = z - 4 and
// d5 = z - 5, for 4 < z <= 5 (water on the left floodplain only):
//   left overbank A = 20 d4, P = 20 + d4 (floor and wall); main channel A = 20 z,
//   P = 4 + 20 + z (left bank face, bed, right bank face up to z);
//   options 3 and 4 (no left overbank): main A = 20 d4 + 20 z, P = d4 + 44 + z.
// For 5 < z <= 8 (both floodplains under water):
//   option 1: left as above; main A = 20 z + 30 d5, P = 4 + 20 + 5 + 30 + d5 = 59 + d5
//   option 2: left as above; main A = 20 z, P = 29 (the main channel ends at the right bank);
//             right overbank A = 30 d5, P = 30 + d5
//   option 3: main A = 20 d4 + 20 z, P = d4 + 49; right overbank as option 2
//   option 4: main A = 20 d4 + 20 z + 30 d5, P = d4 + 79 + d5
// At z = 5 options 2 and 3 end the main channel at the right bank; both forms agree there.

ChannelData compoundChannel(int option) {
  return {{{0, 8}, {0, 4}, {20, 4}, {20, 0}, {40, 0}, {40, 5}, {70, 5}, {70, 8}},
          3,
          6,
          option,
          0.06f,
          0.03f,
          0.08f,
          0.004f};
}

struct CompoundFlow {
  double discharge = 0;
  double mainVelocity = 0;
};

CompoundFlow compoundFlow(int option, double z, double exponent = 2.0 / 3.0) {
  const double d4 = z - 4;
  const double d5 = z - 5;
  Flow left, main, right;
  if (z <= 4) {
    main = {20 * z, 20 + 2 * z};
  } else if (z <= 5) {
    if (option == 1 || option == 2) {
      left = {20 * d4, 20 + d4};
      main = {20 * z, 24 + z};
    } else {
      main = {20 * d4 + 20 * z, d4 + 44 + z};
    }
  } else if (option == 1) {
    left = {20 * d4, 20 + d4};
    main = {20 * z + 30 * d5, 59 + d5};
  } else if (option == 2) {
    left = {20 * d4, 20 + d4};
    main = {20 * z, 29};
    right = {30 * d5, 30 + d5};
  } else if (option == 3) {
    main = {20 * d4 + 20 * z, d4 + 49};
    right = {30 * d5, 30 + d5};
  } else {
    main = {20 * d4 + 20 * z + 30 * d5, d4 + 79 + d5};
  }
  const double slope = 0.004;
  const double qMain = manning(0.03, main.area, main.perimeter, slope, exponent);
  CompoundFlow flow;
  flow.discharge = manning(0.06, left.area, left.perimeter, slope, exponent) + qMain +
                   manning(0.08, right.area, right.perimeter, slope, exponent);
  flow.mainVelocity = qMain / (main.area + 0.0001);
  return flow;
}

struct CompoundCase {
  int option;
  double waterSurface;
};

class IrregularCompoundChannel : public testing::TestWithParam<CompoundCase> {};

TEST_P(IrregularCompoundChannel, NormalDepthMatchesTheHandWorkedSubsections) {
  const CompoundCase c = GetParam();
  const double q = compoundFlow(c.option, c.waterSurface).discharge;
  model::ProjectRecord record = recordOf(compoundChannel(c.option));
  const IrregularTailwater result = analyse(record, static_cast<float>(q));
  expectNormalDepth(
      result, [&](double z) { return compoundFlow(c.option, z).discharge; }, c.waterSurface, q);
  // The velocity is the main channel's, not the mean over the section.
  EXPECT_NEAR(result.VTW, compoundFlow(c.option, result.TWElev).mainVelocity, 0.01 * result.VTW);
}

// Options 1 and 4 are not asked for a surface between 4 and 5 ft: at 5 ft their main channel
// takes in the whole right floodplain floor as wetted perimeter, its rating falls there, and
// the same discharge recurs just above 5 ft, so either elevation is a normal depth.
INSTANTIATE_TEST_SUITE_P(Options, IrregularCompoundChannel,
                         testing::Values(CompoundCase{1, 2.5}, CompoundCase{3, 2.5},
                                         CompoundCase{2, 4.5}, CompoundCase{3, 4.5},
                                         CompoundCase{1, 6.5}, CompoundCase{2, 6.5},
                                         CompoundCase{3, 6.5}, CompoundCase{4, 6.5}),
                         [](const testing::TestParamInfo<CompoundCase>& info) {
                           return "Option" + std::to_string(info.param.option) + "At" +
                                  std::to_string(static_cast<int>(info.param.waterSurface * 10));
                         });

struct BankCase {
  const char* name;
  int option;
  double bank;  // ft
};

class IrregularBankStage : public testing::TestWithParam<BankCase> {};

// A discharge between the discharges at a bank's elevation and 0.0001 ft above it has that
// elevation as its tailwater. The window is only about 4e-5 of Q wide, so the hand values
// here use the program's own exponent (R^2)^0.3333.
TEST_P(IrregularBankStage, DischargeFillingABankToItsEdgeStandsAtTheBank) {
  const BankCase c = GetParam();
  const double atBank = compoundFlow(c.option, c.bank, 0.6666).discharge;
  const double above = compoundFlow(c.option, c.bank + 0.0001, 0.6666).discharge;
  ASSERT_LT(atBank, above);
  const float q = static_cast<float>((atBank + above) / 2);
  model::ProjectRecord record = recordOf(compoundChannel(c.option));
  const IrregularTailwater result = analyse(record, q);
  EXPECT_EQ(result.TWElev, static_cast<float>(c.bank));
  EXPECT_NEAR(result.VTW, compoundFlow(c.option, c.bank, 0.6666).mainVelocity, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Banks, IrregularBankStage,
    testing::Values(BankCase{"LeftBankOption1", 1, 4.0}, BankCase{"LeftBankOption2", 2, 4.0},
                    BankCase{"RightBankOption2", 2, 5.0}, BankCase{"RightBankOption3", 3, 5.0}),
    [](const testing::TestParamInfo<BankCase>& info) { return info.param.name; });

TEST(IrregularCompoundChannel, DischargeBeyondCapacityStandsAtTheTopPoint) {
  model::ProjectRecord record = recordOf(compoundChannel(2));
  const double full = compoundFlow(2, 8.0).discharge;
  const IrregularTailwater result = analyse(record, static_cast<float>(full * 1.2));
  EXPECT_EQ(result.TWElev, 8.0f);
  // Main channel at 8 ft: A = 160 ft^2, P = 29 ft.
  EXPECT_NEAR(result.VTW, compoundFlow(2, 8.0, 0.6666).mainVelocity, 1e-5);
}

TEST(IrregularCompoundChannel, DryGroundInsideTheMainChannelAddsPerimeterButNoArea) {
  // Option 3 with the right bank on a ridge: at the top point's elevation, 6 ft, the water
  // meets the ridge (coordinate 4, 7 ft) before the main channel ends at the right bank
  // (coordinate 5, 6 ft), so the segment from the ridge down to the bank is dry: its mean
  // depth (2 x 6 - 7 - 6) / 2 = -0.5 ft is held at 0, its length sqrt(5^2 + 1^2) counts.
  //   left edge at 0: triangle to coordinate 2, A = 10 x 6 / 2 = 30, P = sqrt(10^2 + 6^2)
  //   (2,3) A = 10 x 6 = 60, P = 10;  (3,4) A = 5 x (12 - 0 - 7) / 2 = 12.5,
  //   P = sqrt(5^2 + 7^2);  (4,5) A = 0, P = sqrt(26)
  // A discharge beyond the capacity fixes the surface at 6 ft, where VTW is V2 exactly.
  const ChannelData data{{{0, 6}, {10, 0}, {20, 0}, {25, 7}, {30, 6}, {40, 5}, {50, 6}},
                         2,
                         5,
                         3,
                         0.05f,
                         0.03f,
                         0.05f,
                         0.002f};
  const double area = 30 + 60 + 12.5;
  const double perimeter = std::hypot(10.0, 6.0) + 10 + std::hypot(5.0, 7.0) + std::hypot(5.0, 1.0);
  const double mainVelocity = manning(0.03, area, perimeter, 0.002, 0.6666) / (area + 0.0001);
  model::ProjectRecord record = recordOf(data);
  const IrregularTailwater result = analyse(record, 1e6f);
  EXPECT_EQ(result.TWElev, 6.0f);
  EXPECT_NEAR(result.VTW, mainVelocity, 1e-5);
}

TEST(IrregularSearch, SecantThatDoesNotSettleHandsOverToBisection) {
  // Option 4 of the compound section: the bracket is the whole section, 0.00001 to 8 ft,
  // and the main channel's rating falls where the right floodplain floor turns wet at 5 ft.
  // For 300 cfs (about 2.8 ft) the secant steps keep crossing that fall and do not settle
  // in ten passes, so the bisection halves the bracket until it is at most 0.0005 ft wide:
  // 14 halvings, and the result is the middle of the last interval, zL + W (2j + 1) / 2^15.
  const double zL = 0.00001;
  const double width = 8.0 - zL;
  model::ProjectRecord record = recordOf(compoundChannel(4));
  const IrregularTailwater result = analyse(record, 300.0f);
  const double step = width / 32768;
  const double j = std::round(((result.TWElev - zL) / step - 1) / 2);
  EXPECT_EQ(result.TWElev, static_cast<float>(zL + step * (2 * j + 1)));

  // The root of the program's own rating (exponent 0.6666) in the main channel, A = 20 z,
  // P = 20 + 2 z, lies in that last interval.
  double low = 0, high = 4;
  for (int i = 0; i < 100; ++i) {
    const double middle = (low + high) / 2;
    const double q = manning(0.03, 20 * middle, 20 + 2 * middle, 0.004, 0.6666);
    (q < 300 ? low : high) = middle;
  }
  EXPECT_NEAR(result.TWElev, low, step + 1e-6);
}

// ---------------------------------------------------------------------------------------
// Low point and no flow

TEST(IrregularNoFlow, DischargeBelowATenthGivesTheLowPointAndNoVelocity) {
  // Coordinates 2 and 4 have the same seven-digit elevation, 100.0000; the first of them is
  // the low point, although coordinate 4 is lower in its eighth digit.
  ChannelData data{{{0, 104}, {10, 100.00001f}, {15, 101}, {20, 100.0f}, {30, 104}}, 2, 4, 2};
  ASSERT_LT(100.0f, 100.00001f);
  for (const float q : {0.0f, 0.05f, 0.0999f}) {
    model::ProjectRecord record = recordOf(data);
    const IrregularTailwater result = analyse(record, q);
    EXPECT_EQ(result.TWElev, 100.00001f) << q;
    EXPECT_EQ(result.VTW, 0.0f) << q;
  }
}

// ---------------------------------------------------------------------------------------
// Ends of the section

TEST(IrregularEnds, FirstCoordinateAsLowestPointHoldsTheWaterAgainstAVerticalEnd) {
  // The ground rises from its left end: the water stands against a vertical end there.
  const ChannelData data{{{0, 50}, {30, 56}, {40, 56}}, 1, 3, 4};
  model::ProjectRecord dry = recordOf(data);
  EXPECT_EQ(analyse(dry, 0.01f).TWElev, 50.0f);

  // Reference ground: a wall at station 0 from 50 ft to the top, 56 ft.
  const std::vector<Point> ground{{0, 56}, {0, 50}, {30, 56}, {40, 56}};
  const auto rating = [&](double z) { return poolDischarge(ground, 0.035, 0.002, z); };
  // At 53 ft: A = 15 x 3 / 2 = 22.5 ft^2, P = 3 + sqrt(15^2 + 3^2) = 18.30 ft.
  EXPECT_NEAR(poolFlow(ground, 53).area, 22.5, 1e-9);
  for (const double z : {51.0, 53.0, 55.5}) {
    model::ProjectRecord record = recordOf(data);
    const double q = rating(z);
    expectNormalDepth(analyse(record, static_cast<float>(q)), rating, z, q);
  }
}

TEST(IrregularEnds, SurfaceAboveALowerLeftEndExtendsTheFirstSegment) {
  // The left end (6 ft) is lower than the right end (10 ft); above 6 ft the left edge lies
  // on the first segment extended beyond coordinate 1.
  const ChannelData data{{{0, 6}, {10, 0}, {20, 10}}, 1, 3, 4, 0.05f, 0.03f, 0.05f, 0.003f};
  // The extension meets 10 ft at 0 + (10 - 6) x 10 / (0 - 6) = -6.667.
  const std::vector<Point> ground{{-20.0f / 3.0f, 10}, {0, 6}, {10, 0}, {20, 10}};
  const auto rating = [&](double z) { return poolDischarge(ground, 0.03, 0.003, z); };
  model::ProjectRecord single = recordOf(data);
  const double q = rating(8.0);
  expectNormalDepth(analyse(single, static_cast<float>(q)), rating, 8.0, q);

  // With the left bank at coordinate 1 and option 1, the left overbank is the piece beyond
  // coordinate 1 alone. At 8 ft: left edge at -3.333; left overbank A = 2 x 3.333 / 2 =
  // 3.333, P = sqrt(3.333^2 + 2^2); main channel A = 10 x (2 + 8) / 2 + 8 x 8 / 2 = 82,
  // P = sqrt(10^2 + 6^2) + sqrt(8^2 + 8^2).
  const auto split = [](double z) {
    const double depthAtEnd = z - 6;
    const double leftWidth = depthAtEnd * 10.0 / 6.0;
    const double rightEdge = 10 + z;
    const double mainArea = 10 * (depthAtEnd + z) / 2 + (rightEdge - 10) * z / 2;
    const double mainPerimeter = std::hypot(10.0, 6.0) + std::hypot(rightEdge - 10, z);
    return manning(0.05, leftWidth * depthAtEnd / 2, std::hypot(leftWidth, depthAtEnd), 0.003) +
           manning(0.03, mainArea, mainPerimeter, 0.003);
  };
  ChannelData withOverbank = data;
  withOverbank.option = 1;
  model::ProjectRecord record = recordOf(withOverbank);
  const double qSplit = split(8.0);
  expectNormalDepth(analyse(record, static_cast<float>(qSplit)), split, 8.0, qSplit);
}

TEST(IrregularEnds, SurfaceBelowTheLeftBankLeavesTheFloodplainPocketDry) {
  // A hollow on the left floodplain (coordinate 2, 2 ft) behind the left bank (coordinate 3,
  // 6 ft). Up to the bank the left edge is sought from the bank on, so the hollow holds no
  // water; above the bank it is sought from the left end and the hollow joins the flow.
  const ChannelData data{{{0, 8}, {5, 2}, {10, 6}, {20, 0}, {30, 8}}, 3, 5, 4};
  const std::vector<Point> channelOnly{{10, 6}, {20, 0}, {30, 8}};
  const auto inBank = [&](double z) { return poolDischarge(channelOnly, 0.035, 0.002, z); };
  // At 4 ft: edges at 13.33 and 25, A = 4 x 11.67 / 2 = 23.33 ft^2.
  EXPECT_NEAR(poolFlow(channelOnly, 4).area, 70.0 / 3.0, 1e-9);
  model::ProjectRecord low = recordOf(data);
  const double qLow = inBank(4.0);
  expectNormalDepth(analyse(low, static_cast<float>(qLow)), inBank, 4.0, qLow);

  const auto overBank = [&](double z) { return poolDischarge(data.points, 0.035, 0.002, z); };
  model::ProjectRecord high = recordOf(data);
  const double qHigh = overBank(7.0);
  expectNormalDepth(analyse(high, static_cast<float>(qHigh)), overBank, 7.0, qHigh);
}

// ---------------------------------------------------------------------------------------
// Agreement with a prismatic channel

TEST(IrregularPrismatic, TrapezoidGivesThePrismaticNormalDepth) {
  // Bottom 10 ft at elevation 100, side slopes 2:1 up to 105 ft, n 0.035, slope 0.002.
  const ChannelData data{
      {{0, 105}, {10, 100}, {20, 100}, {30, 105}}, 2, 3, 4, 0.035f, 0.035f, 0.035f, 0.002f};
  // Prismatic reference: Manning with 1.49/n, A = (10 + 2y) y, P = 10 + 2 y sqrt(5), solved
  // by bisection.
  const auto prismatic = [](double y) {
    const double area = (10 + 2 * y) * y;
    const double perimeter = 10 + 2 * y * std::sqrt(5.0);
    return 1.49 / 0.035 * std::pow(area, 5.0 / 3.0) * std::pow(perimeter, -2.0 / 3.0) *
           std::sqrt(0.002);
  };
  for (const double q : {20.0, 70.0, 150.0}) {
    double low = 0, high = 5;
    for (int i = 0; i < 100; ++i) {
      const double middle = (low + high) / 2;
      (prismatic(middle) < q ? low : high) = middle;
    }
    model::ProjectRecord record = recordOf(data);
    const IrregularTailwater result = analyse(record, static_cast<float>(q));
    EXPECT_NEAR(result.TWElev - 100.0, low, 0.01) << q;
    // The whole flow area is main channel: the velocity is Q / A.
    const double depth = result.TWElev - 100.0;
    EXPECT_NEAR(result.VTW, q / ((10 + 2 * depth) * depth), 0.01 * result.VTW) << q;
  }
}

// ---------------------------------------------------------------------------------------
// Failures

TEST(IrregularFailure, LevelOrAdverseChannelIsAnInvalidProcedureCall) {
  for (const float slope : {0.0f, -0.001f}) {
    ChannelData data = compoundChannel(2);
    data.slope = slope;
    for (const float q : {0.05f, 300.0f}) {
      model::ProjectRecord record = recordOf(data);
      EXPECT_THAT([&] { analyse(record, q); }, testing::ThrowsMessage<text::RunTimeError>(
                                                   StrEq("Invalid procedure call or argument")))
          << slope << " " << q;
    }
  }
}

// Bank placements whose rules cannot be carried out fail the run instead of giving a
// tailwater: an empty main channel has no hydraulic radius (0 / 0), and a left-edge scan
// that runs past the last coordinate reads beyond the section.
struct BankFailureCase {
  std::string name;
  ChannelData data;
  float q;
  std::string description;
};

void PrintTo(const BankFailureCase& c, std::ostream* os) { *os << c.name; }

class IrregularBankFailure : public testing::TestWithParam<BankFailureCase> {};

TEST_P(IrregularBankFailure, FailsTheRun) {
  model::ProjectRecord record = recordOf(GetParam().data);
  EXPECT_THAT([&] { analyse(record, GetParam().q); },
              testing::ThrowsMessage<text::RunTimeError>(StrEq(GetParam().description)));
}

// A V of five coordinates, lowest at coordinate 3.
const std::vector<Point> kFivePointV{{0, 10}, {10, 5}, {20, 0}, {30, 5}, {40, 10}};

INSTANTIATE_TEST_SUITE_P(
    Placements, IrregularBankFailure,
    testing::Values(
        // Both banks at coordinate 3 with both overbanks in use: no main channel at all.
        BankFailureCase{"BothBanksOnOneCoordinate", {kFivePointV, 3, 3, 2}, 50, "Overflow"},
        // The left bank at the right end: below its elevation the scan for the left edge
        // starts there and finds no ground under the water.
        BankFailureCase{
            "LeftBankRightOfTheWater", {kFivePointV, 5, 5, 1}, 50, "Subscript out of range"}),
    [](const testing::TestParamInfo<BankFailureCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Robustness

// A run either gives a tailwater or fails where the bank placement cannot be carried out.
bool failsForItsBanks(model::ProjectRecord& record, float q, IrregularTailwater& result) {
  try {
    result = analyse(record, q);
    return false;
  } catch (const text::RunTimeError& error) {
    EXPECT_THAT(error.description(),
                testing::AnyOf(StrEq("Overflow"), StrEq("Subscript out of range")));
    return true;
  }
}

float logUniform(std::mt19937& random, double low, double high) {
  std::uniform_real_distribution<double> exponent(std::log(low), std::log(high));
  return static_cast<float>(std::exp(exponent(random)));
}

// Natural sections: stations increasing (with some vertical steps), ends higher than the
// ground between them, banks in order. The tailwater lies between the lowest ground and the
// top point and the velocity is finite and not negative.
TEST(IrregularRobustness, RandomNaturalSectionsGiveTailwaterWithinTheSection) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> countOf(3, 15);
  std::uniform_int_distribution<int> optionOf(1, 4);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int run = 0; run < 3000; ++run) {
    ChannelData data;
    const int count = countOf(random);
    const double base = -50 + 200 * unit(random);
    const float leftEnd = static_cast<float>(base + 0.5 + 20 * unit(random));
    const float rightEnd = static_cast<float>(base + 0.5 + 20 * unit(random));
    const double lowestEnd = std::min(leftEnd, rightEnd);
    float station = static_cast<float>(-100 + 200 * unit(random));
    for (int k = 1; k <= count; ++k) {
      float elevation = static_cast<float>(base + (lowestEnd - base) * unit(random));
      if (k == 1) elevation = leftEnd;
      if (k == count) elevation = rightEnd;
      data.points.push_back({station, elevation});
      if (unit(random) > 0.1) station += logUniform(random, 0.01, 80);
    }
    std::uniform_int_distribution<int> pointOf(1, count);
    data.leftBank = pointOf(random);
    data.rightBank = std::uniform_int_distribution<int>(data.leftBank, count)(random);
    data.option = optionOf(random);
    data.nLeft = logUniform(random, 0.01, 0.15);
    data.nMain = logUniform(random, 0.01, 0.15);
    data.nRight = logUniform(random, 0.01, 0.15);
    data.slope = logUniform(random, 1e-5, 0.05);
    const float q = logUniform(random, 0.01, 2e5);

    float lowest = data.points[0].elevation;
    for (const Point& p : data.points) lowest = std::min(lowest, p.elevation);
    const float top = std::max(leftEnd, rightEnd);

    model::ProjectRecord record = recordOf(data);
    IrregularTailwater result;
    if (failsForItsBanks(record, q, result)) continue;
    ASSERT_TRUE(std::isfinite(result.TWElev)) << "run " << run;
    ASSERT_TRUE(std::isfinite(result.VTW)) << "run " << run;
    EXPECT_GE(result.TWElev, lowest) << "run " << run;
    EXPECT_LE(result.TWElev, top) << "run " << run;
    EXPECT_GE(result.VTW, 0.0f) << "run " << run;
  }
}

// Anything the form can store within the accepted counts and bank numbers: stations in any
// order, humps above the ends, banks anywhere. Every run gives finite values within the
// section's elevations.
TEST(IrregularRobustness, ArbitrarySectionsGiveFiniteTailwaterWithinTheSection) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> countOf(3, 15);
  std::uniform_int_distribution<int> optionOf(1, 4);
  std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int run = 0; run < 3000; ++run) {
    ChannelData data;
    const int count = countOf(random);
    const bool sorted = unit(random) < 0.7;
    for (int k = 1; k <= count; ++k) {
      data.points.push_back(
          {static_cast<float>(coordinate(random)), static_cast<float>(coordinate(random) / 10)});
    }
    if (sorted) {
      std::sort(data.points.begin(), data.points.end(),
                [](const Point& a, const Point& b) { return a.station < b.station; });
    }
    std::uniform_int_distribution<int> pointOf(1, count);
    data.leftBank = pointOf(random);
    data.rightBank = pointOf(random);
    data.option = optionOf(random);
    data.nLeft = logUniform(random, 0.005, 0.2);
    data.nMain = logUniform(random, 0.005, 0.2);
    data.nRight = logUniform(random, 0.005, 0.2);
    data.slope = logUniform(random, 1e-6, 0.2);
    const float q = logUniform(random, 0.001, 1e6);

    model::ProjectRecord record = recordOf(data);
    IrregularTailwater result;
    if (failsForItsBanks(record, q, result)) continue;
    ASSERT_TRUE(std::isfinite(result.TWElev)) << "run " << run;
    ASSERT_TRUE(std::isfinite(result.VTW)) << "run " << run;
    float lowest = record.IrrElev[1], highest = record.IrrElev[1];
    for (int k = 1; k <= record.IrrCount; ++k) {
      lowest = std::min(lowest, record.IrrElev[k]);
      highest = std::max(highest, record.IrrElev[k]);
    }
    EXPECT_GE(result.TWElev, lowest) << "run " << run;
    EXPECT_LE(result.TWElev, highest) << "run " << run;
  }
}

}  // namespace
}  // namespace zelk::engine
