#include "engine/inlet_table.h"

#include <array>
#include <cmath>

#include "engine/checked_math.h"

namespace zelk::engine {

using detail::divide;
using detail::power;
using detail::squareRoot;

namespace {

// The box table has no coefficient set of its own for the 1:1 bevelled wingwall: it takes
// the 1.5:1 bevelled wingwall's values (row 7) under its own name.
constexpr std::array<InletType, 8> kBoxInlets{{
    {"Headwall, Square Edge (90-45 deg.)", 0.5f, 0.5f, 0.122117f, 0.505435f, -0.10856f, 0.0207809f,
     -0.00136757f, 0.00003456f},
    {"Headwall, 1.5:1 Bevel (90 deg.)", 0.2f, 0.5f, 0.0967588f, 0.4551575f, -0.0812895f,
     0.01215577f, -0.0006779401f, 0.0000148f},
    {"Headwall, 1:1 Bevel", 0.2f, 0.5f, 0.0895633f, 0.4412465f, -0.0743498f, 0.01273183f,
     -0.0007588f, 0.00001774f},
    {"Wingwall, Square Edge (30-75 deg. Flare)", 0.4f, 0.5f, 0.0724927f, 0.507087f, -0.117474f,
     0.0221702f, -0.00148958f, 0.000038f},
    {"Wingwall, Square Edge (90 & 15 deg. Flare)", 0.5f, 0.5f, 0.122117f, 0.505435f, -0.10856f,
     0.0207809f, -0.00136757f, 0.00003456f},
    {"Wingwall, Square Edge (0 deg. Flare)", 0.7f, 0.5f, 0.144133f, 0.461363f, -0.0921507f,
     0.0200028f, -0.00136449f, 0.0000358f},
    {"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)", 0.2f, 0.5f, 0.1566086f, 0.3989353f, -0.0640392f,
     0.01120135f, -0.0006449f, 0.000014566f},
    {"Wingwall, 1:1 Bevel (45 deg. Flare)", 0.2f, 0.5f, 0.1566086f, 0.3989353f, -0.0640392f,
     0.01120135f, -0.0006449f, 0.000014566f},
}};

constexpr std::array<InletType, 6> kConcretePipeInlets{{
    {"Square Edge with Headwall", 0.5f, 0.5f, 0.08748299f, 0.706578f, -0.253295f, 0.0667001f,
     -0.00661651f, 0.000250619f},
    {"Groove End Projecting", 0.2f, 0.5f, 0.108786f, 0.662381f, -0.233801f, 0.0579585f, -0.0055789f,
     0.000205052f},
    {"Groove End in Headwall", 0.2f, 0.5f, 0.114099f, 0.653562f, -0.233615f, 0.0597723f,
     -0.00616338f, 0.000242832f},
    {"Beveled Edge (1.5:1)", 0.2f, 0.5f, 0.08173f, 0.698353f, -0.253683f, 0.06512501f, -0.0071975f,
     0.000312451f},
    {"Beveled Edge (1:1)", 0.2f, 0.5f, 0.06334301f, 0.766512f, -0.316097f, 0.0876701f,
     -0.009836951f, 0.00041676f},
    {"Flared End Section", 0.5f, 0.5f, 0.08748299f, 0.706578f, -0.253295f, 0.0667001f, -0.00661651f,
     0.000250619f},
}};

constexpr std::array<InletType, 6> kCorrugatedPipeInlets{{
    {"Thin Edge Projecting", 0.9f, 0.5f, 0.187321f, 0.56771f, -0.156544f, 0.0447052f, -0.00343602f,
     0.000089661f},
    {"Mitered to Conform to Slope", 0.7f, 0.0f, 0.107137f, 0.757789f, -0.361462f, 0.1233932f,
     -0.01606422f, 0.00076739f},
    {"Square Edge with Headwall", 0.5f, 0.5f, 0.167433f, 0.538595f, -0.149374f, 0.0391543f,
     -0.00343974f, 0.000115882f},
    {"Beveled Edge (1.5:1)", 0.2f, 0.5f, 0.08173f, 0.698353f, -0.253683f, 0.06512501f, -0.0071975f,
     0.000312451f},
    {"Beveled Edge (1:1)", 0.2f, 0.5f, 0.06334301f, 0.766512f, -0.316097f, 0.0876701f,
     -0.009836951f, 0.00041676f},
    {"Flared End Section", 0.5f, 0.5f, 0.167433f, 0.538595f, -0.149374f, 0.0391543f, -0.00343974f,
     0.000115882f},
}};

// The trial discharge of the weir and orifice fits moves in steps of 0.02 or 0.2 cfs. A
// million steps (20,000 cfs in steps of 0.02, 200,000 cfs in steps of 0.2) lie far beyond
// any culvert; beyond them the run ends with the analysis error. Ten million let an absurd
// culvert spend 0.4 s of a range run here, and twenty times as long in a sanitizer build.
constexpr long kTrialStepLimit = 1'000'000;

}  // namespace

std::span<const InletType> boxInletTypes() { return kBoxInlets; }

std::span<const InletType> pipeInletTypes(std::string_view materialText) {
  if (materialText == "Concrete") return kConcretePipeInlets;
  return kCorrugatedPipeInlets;
}

bool selectInlet(model::ProjectRecord& record, float shapeCode, std::string_view materialText,
                 std::string_view inletText) {
  std::span<const InletType> offered;
  if (shapeCode == model::code::kConcreteBox) {
    offered = boxInletTypes();
  } else if (shapeCode == model::code::kCircularPipe) {
    offered = pipeInletTypes(materialText);
  } else {
    return true;
  }
  for (const InletType& inlet : offered) {
    if (inlet.name != inletText) continue;
    record.InletName = std::string(inlet.name);
    record.Ke = inlet.Ke;
    record.Ks = inlet.Ks;
    record.PolyA = inlet.PolyA;
    record.PolyB = inlet.PolyB;
    record.PolyC = inlet.PolyC;
    record.PolyD = inlet.PolyD;
    record.PolyE = inlet.PolyE;
    record.PolyF = inlet.PolyF;
    return true;
  }
  return false;
}

double inletControlDepth(const model::ProjectRecord& record, const BarrelSection& section, float q,
                         float criticalDepth, float slope) {
  const double height = section.rise;
  const double width = section.isPipe() ? section.rise : section.span;
  const double scale = squareRoot(height * height * height) * width;
  const double slopeTerm = double(record.Ks) * slope;
  auto rating = [&](double discharge) {
    const double x = divide(discharge, scale);
    const double polynomial =
        ((((record.PolyF * x + record.PolyE) * x + record.PolyD) * x + record.PolyC) * x +
         record.PolyB) *
            x +
        record.PolyA;
    return height * (polynomial - slopeTerm);
  };

  double headwater = rating(q);

  // Low flows: the rating is fitted with a weir law through the discharge at which it first
  // reaches half the barrel height.
  if (0.5 * height > headwater) {
    const double increment = section.isPipe() ? 0.2 : 0.02;
    float trial = q;
    for (long step = 0;; ++step) {
      if (step >= kTrialStepLimit) throw text::overflow();
      trial = static_cast<float>(trial + increment);
      if (rating(trial) >= 0.5 * height) break;
    }
    const double weirCoefficient = divide(trial, power(0.5 * height, 1.5) * width);
    headwater = power(divide(q, width * weirCoefficient), 0.667);
  }

  // High flows: an orifice law through the discharge at which the rating first falls to
  // three times the barrel height.
  if (headwater > 3.0 * height) {
    const double fullArea =
        section.isPipe() ? 3.14159 * height * height / 4.0 : height * double(section.span);
    float trial = q;
    for (long step = 0;; ++step) {
      if (step >= kTrialStepLimit) throw text::overflow();
      trial = static_cast<float>(trial - 0.2);
      if (rating(trial) <= 3.0 * height) break;
    }
    const double orificeCoefficient = divide(trial, squareRoot(3.0 * height) * fullArea);
    const double ratio = divide(q, fullArea * orificeCoefficient);
    headwater = ratio * ratio;
  }

  if (static_cast<float>(headwater) < criticalDepth) headwater = criticalDepth;
  return headwater;
}

}  // namespace zelk::engine
