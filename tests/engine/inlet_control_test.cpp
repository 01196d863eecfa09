#include <gtest/gtest.h>

#include <string>

#include "engine/inlet_table.h"
#include "engine/section_geometry.h"
#include "model/project_record.h"

namespace zelk::engine {
namespace {

// The 4 ft x 4 ft box with the default wingwall inlet (1.5:1 bevel) on a slope of 0.01:
// worked examples of the inlet rating and its weir and orifice fits (values to the
// precision they are quoted with).
struct InletControlCase {
  const char* name;
  float q;
  double expectedHeadwater;
  double tolerance;
};

class BoxInletControl : public ::testing::TestWithParam<InletControlCase> {};

TEST_P(BoxInletControl, MatchesWorkedExample) {
  model::ProjectRecord record;
  ASSERT_TRUE(selectInlet(record, model::code::kConcreteBox, "",
                          "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)"));
  const BarrelSection box{BarrelShape::Box, 4.0f, 4.0f};
  const float critical = criticalDepth(box, GetParam().q);
  EXPECT_NEAR(inletControlDepth(record, box, GetParam().q, critical, 0.01f),
              GetParam().expectedHeadwater, GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, BoxInletControl,
    ::testing::Values(InletControlCase{"PolynomialRange", 100.0f, 4.230, 0.0005},
                      InletControlCase{"WeirFitBelowHalfHeight", 10.0f, 0.915, 0.001},
                      InletControlCase{"OrificeFitAboveThreeHeights", 600.0f, 60.4, 0.05}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InletControl, NeverBelowCriticalDepth) {
  model::ProjectRecord record;
  selectInlet(record, model::code::kConcreteBox, "", "Headwall, Square Edge (90-45 deg.)");
  const BarrelSection box{BarrelShape::Box, 4.0f, 4.0f};
  // A critical depth above what the weir fit gives is taken instead.
  EXPECT_EQ(inletControlDepth(record, box, 10.0f, 1.5f, 0.01f), 1.5);
}

TEST(InletControl, MiteredPipeInletIgnoresTheSlope) {
  model::ProjectRecord record;
  ASSERT_TRUE(selectInlet(record, model::code::kCircularPipe, "Corr. Metal Pipe",
                          "Mitered to Conform to Slope"));
  EXPECT_EQ(record.Ks, 0.0f);
  const BarrelSection pipe{BarrelShape::Pipe, 4.0f, 4.0f};
  EXPECT_EQ(inletControlDepth(record, pipe, 80.0f, 0.5f, 0.01f),
            inletControlDepth(record, pipe, 80.0f, 0.5f, 0.5f));

  // Every other inlet lowers the headwater by Ks S D on a steeper barrel.
  selectInlet(record, model::code::kCircularPipe, "Concrete", "Beveled Edge (1:1)");
  const double gentle = inletControlDepth(record, pipe, 80.0f, 0.5f, 0.01f);
  const double steep = inletControlDepth(record, pipe, 80.0f, 0.5f, 0.21f);
  EXPECT_NEAR(gentle - steep, 0.5 * 0.2 * 4.0, 1e-6);
}

TEST(InletControl, PipeWeirFitStepsTheTrialDischargeByTwoTenths) {
  model::ProjectRecord record;
  selectInlet(record, model::code::kCircularPipe, "Concrete", "Square Edge with Headwall");
  const BarrelSection pipe{BarrelShape::Pipe, 3.0f, 3.0f};
  // Below half the diameter the weir law through the first trial discharge whose rating
  // reaches D/2 applies: HW = (q / (D Cw))^0.667 with Cw = Qf / ((D/2)^1.5 D).
  const double headwater = inletControlDepth(record, pipe, 2.0f, 0.1f, 0.01f);
  EXPECT_GT(headwater, 0.1);
  EXPECT_LT(headwater, 1.5);
}

TEST(InletTable, SelectLoadsTheRowForShapeAndMaterial) {
  model::ProjectRecord concrete;
  model::ProjectRecord metal;
  ASSERT_TRUE(selectInlet(concrete, model::code::kCircularPipe, "Concrete", "Flared End Section"));
  ASSERT_TRUE(
      selectInlet(metal, model::code::kCircularPipe, "Corr. Metal Pipe", "Flared End Section"));
  EXPECT_EQ(concrete.Ke, 0.5f);
  EXPECT_EQ(metal.Ke, 0.5f);
  EXPECT_EQ(concrete.PolyA, 0.08748299f);
  EXPECT_EQ(metal.PolyA, 0.167433f);

  model::ProjectRecord bevel;
  ASSERT_TRUE(selectInlet(bevel, model::code::kCircularPipe, "Concrete", "Beveled Edge (1:1)"));
  EXPECT_EQ(bevel.InletName, "Beveled Edge (1:1)");
  EXPECT_EQ(bevel.PolyF, 0.00041676f);

  // The 1:1 bevelled wingwall takes the 1.5:1 wingwall's coefficients under its own name.
  model::ProjectRecord wingwall;
  ASSERT_TRUE(
      selectInlet(wingwall, model::code::kConcreteBox, "", "Wingwall, 1:1 Bevel (45 deg. Flare)"));
  EXPECT_EQ(wingwall.InletName, "Wingwall, 1:1 Bevel (45 deg. Flare)");
  EXPECT_EQ(wingwall.PolyB, 0.3989353f);
  EXPECT_EQ(wingwall.Ke, 0.2f);

  // A name the shape does not offer changes nothing.
  model::ProjectRecord untouched = wingwall;
  EXPECT_FALSE(selectInlet(untouched, model::code::kConcreteBox, "", "Thin Edge Projecting"));
  EXPECT_EQ(untouched.InletName, wingwall.InletName);
  EXPECT_EQ(boxInletTypes().size(), 8u);
  EXPECT_EQ(pipeInletTypes("Corr. Alum. Pipe").front().name, "Thin Edge Projecting");
  EXPECT_EQ(pipeInletTypes("Concrete").front().name, "Square Edge with Headwall");
}

}  // namespace
}  // namespace zelk::engine
