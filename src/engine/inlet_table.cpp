#include "engine/inlet_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/checked_math.h"
#include "engine/float_walk.h"
#include "engine/search_method.h"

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

namespace {

// The inlet-control rating HW(Qx) = D (A + B X + ... + F X^5 - Ks S), X = Qx / scale, and the
// weir and orifice fits through the discharges at which it reaches half and three times the
// barrel height.
class InletRating {
 public:
  InletRating(const model::ProjectRecord& record, const BarrelSection& section, float slope)
      : m_record(record),
        m_section(section),
        m_height(section.rise),
        m_width(section.isPipe() ? section.rise : section.span),
        m_scale(squareRoot(m_height * m_height * m_height) * m_width),
        m_slopeTerm(double(record.Ks) * slope) {}

  double height() const { return m_height; }
  double scale() const { return m_scale; }
  double lowFlowIncrement() const { return m_section.isPipe() ? 0.2 : 0.02; }

  double headwater(double discharge) const {
    const model::ProjectRecord& r = m_record;
    const double x = divide(discharge, m_scale);
    const double polynomial =
        ((((r.PolyF * x + r.PolyE) * x + r.PolyD) * x + r.PolyC) * x + r.PolyB) * x + r.PolyA;
    return m_height * (polynomial - m_slopeTerm);
  }

  // Low flows: the rating is fitted with a weir law through the discharge at which it first
  // reaches half the barrel height (`trial`, found by the caller).
  double weirHeadwater(float q, float trial) const {
    const double weirCoefficient = divide(trial, power(0.5 * m_height, 1.5) * m_width);
    return power(divide(q, m_width * weirCoefficient), 0.667);
  }

  // High flows: an orifice law through the discharge at which the rating first falls to three
  // times the barrel height.
  double orificeHeadwater(float q, float trial) const {
    const double fullArea = m_section.isPipe() ? 3.14159 * m_height * m_height / 4.0
                                               : m_height * double(m_section.span);
    const double orificeCoefficient = divide(trial, squareRoot(3.0 * m_height) * fullArea);
    const double ratio = divide(q, fullArea * orificeCoefficient);
    return ratio * ratio;
  }

 private:
  const model::ProjectRecord& m_record;
  const BarrelSection& m_section;
  const double m_height;
  const double m_width;
  const double m_scale;
  const double m_slopeTerm;
};

// The trial discharge of a fit: float(trial + increment) step by step until `reached` holds
// for the rating there.
template <typename Reached>
void stepTrial(const InletRating& rating, float& trial, long step, double increment,
               Reached&& reached) {
  for (;; ++step) {
    if (step >= kTrialStepLimit) throw text::overflow();
    trial = static_cast<float>(trial + increment);
    if (reached(rating.headwater(trial))) return;
  }
}

}  // namespace

namespace {

// Where the rating polynomial P(X) = A + B X + ... + F X^5 is known to rise, from X = 0 up to
// `reach`. Certified by stepping along X: with the slope s at X and a bound c on |P''| ahead,
// the slope stays at least s / 2 within s / (2 c). `riseOverSize` is the least ratio of that
// slope to the size sum |A| + |B| X + ... + |F| X^5 that bounds the rounding of P. The answer
// for the last polynomial is remembered, per thread, since every discharge of a run asks about
// the same one.
class RisingRating {
 public:
  struct Reach {
    double reach;
    double riseOverSize;
  };

  // The certified reach for the record's polynomial, extended towards `wanted` if need be.
  static Reach of(const model::ProjectRecord& record, double wanted) {
    thread_local RisingRating last;
    const std::array<float, 6> coefficients{record.PolyA, record.PolyB, record.PolyC,
                                            record.PolyD, record.PolyE, record.PolyF};
    if (!last.m_known || coefficients != last.m_coefficients) last = RisingRating(coefficients);
    last.extend(wanted);
    return {last.m_reach, last.m_riseOverSize};
  }

 private:
  static constexpr double kSlopeFloor = 1e-3;
  static constexpr int kMaxPieces = 4096;

  RisingRating() = default;
  explicit RisingRating(const std::array<float, 6>& coefficients)
      : m_coefficients(coefficients), m_known(true) {
    for (float c : coefficients) m_done = m_done || !std::isfinite(c);
  }

  void extend(double wanted) {
    const auto [a, b, c, d, e, f] = m_coefficients;
    double x = m_reach;
    while (!m_done && x < wanted) {
      if (++m_pieces > kMaxPieces) {
        m_done = true;
        break;
      }
      const double ahead = 2.0 * x + 1.0;
      const double curvature = 2.0 * std::fabs(c) + 6.0 * std::fabs(d) * ahead +
                               12.0 * std::fabs(e) * ahead * ahead +
                               20.0 * std::fabs(f) * ahead * ahead * ahead;
      const double slope = (((5.0 * f * x + 4.0 * e) * x + 3.0 * d) * x + 2.0 * c) * x + b;
      if (!(slope >= kSlopeFloor)) {
        m_done = true;
        break;
      }
      const double safe = slope / (2.0 * curvature);
      const double end = safe < ahead - x ? x + safe : ahead;
      double size = 0;
      for (float coefficient : {f, e, d, c, b, a}) size = size * end + std::fabs(coefficient);
      m_riseOverSize = std::min(m_riseOverSize, slope / 2.0 / size);
      x = end;
    }
    m_reach = x;
  }

  std::array<float, 6> m_coefficients{};
  bool m_known = false;
  bool m_done = false;
  int m_pieces = 0;
  double m_reach = 0;
  double m_riseOverSize = std::numeric_limits<double>::infinity();
};

// Moves `trial` (reached after `step` steps) along its walk as far as the rating is sure not to
// meet `reached`, where the rating is certified to rise with the discharge: the rise of the
// polynomial over the smallest step of X must be far larger than the rounding of its value
// (whose error is below 2^-48 of its size sum).
template <typename Reached>
void leapTrial(const model::ProjectRecord& record, const InletRating& rating, float q, float& trial,
               long& step, double increment, Reached&& reached) {
  const double scale = rating.scale();
  if (!(q >= 0.0f) || !(scale > 0.0) || !std::isfinite(scale)) return;
  const double start = q / scale;
  const RisingRating::Reach rising = RisingRating::of(record, std::max(16.0, 2.0 * start + 1.0));
  const double smallestStep = std::fabs(increment) / (2.0 * scale);
  if (!(rising.reach > start) || !(rising.riseOverSize * smallestStep > 0x1p-46)) return;
  detail::WalkPoint point{trial, 0.0, step};
  const auto headwaterAt = [&](float discharge) { return rating.headwater(discharge); };
  const auto notYet = [&](double headwater) { return !reached(headwater); };
  detail::leapAlong(point, increment, kTrialStepLimit, 0.0, rising.reach * scale * (1.0 - 0x1p-30),
                    headwaterAt, notYet);
  trial = point.value;
  step = static_cast<long>(point.steps);
}

// The headwater of the rating and its fits. The trial discharges of the weir and orifice fits
// walk step by step; with `leap`, where the rating rises with the discharge (every rating of
// the tables does), the discharge at which it first reaches its level is found by bisection
// over the trial discharges the walk would visit, and the walk goes on from there.
double inletControlDepthOf(const model::ProjectRecord& record, const BarrelSection& section,
                           float q, float criticalDepth, float slope, bool leap) {
  const InletRating rating(record, section, slope);
  const double height = rating.height();
  const auto trialDischarge = [&](double increment, const auto& reached) {
    float trial = q;
    long step = 0;
    if (leap) leapTrial(record, rating, q, trial, step, increment, reached);
    stepTrial(rating, trial, step, increment, reached);
    return trial;
  };
  double headwater = rating.headwater(q);
  if (0.5 * height > headwater) {
    const float trial = trialDischarge(rating.lowFlowIncrement(), [&](double trialHeadwater) {
      return trialHeadwater >= 0.5 * height;
    });
    headwater = rating.weirHeadwater(q, trial);
  }
  if (headwater > 3.0 * height) {
    const float trial =
        trialDischarge(-0.2, [&](double trialHeadwater) { return trialHeadwater <= 3.0 * height; });
    headwater = rating.orificeHeadwater(q, trial);
  }
  if (static_cast<float>(headwater) < criticalDepth) headwater = criticalDepth;
  return headwater;
}

}  // namespace

double inletControlDepth(const model::ProjectRecord& record, const BarrelSection& section, float q,
                         float criticalDepth, float slope) {
  return inletControlDepthOf(record, section, q, criticalDepth, slope,
                             detail::searchMethod() == detail::SearchMethod::Fast);
}

double detail::plainInletControlDepth(const model::ProjectRecord& record,
                                      const BarrelSection& section, float q, float criticalDepth,
                                      float slope) {
  return inletControlDepthOf(record, section, q, criticalDepth, slope, false);
}

}  // namespace zelk::engine
