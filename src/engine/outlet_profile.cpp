#include "engine/outlet_profile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/checked_math.h"
#include "engine/elementary_functions.h"
#include "engine/section_geometry.h"

namespace zelk::engine {

using detail::divide;
using detail::power;
using detail::single;
using detail::squareRoot;

namespace {

// Written to XW to stop stepping, since the loop runs while XW is short of the section end.
// Section ends must therefore lie below this value.
constexpr float kStationPastSection = 10000.0f;
constexpr double kPi = 3.14159;

struct StepState {
  // NaN compares unequal to everything, so the first lookup cannot match the empty state.
  float depth = std::numeric_limits<float>::quiet_NaN();
  float n = 0;
  double area = 0;
  double radius = 0;
  double froudeSquared = 0;
  double frictionSlope = 0;
};

// One section's downstream end and the values that step it.
struct SectionToStep {
  float n;             // Manning roughness
  float bedSlope;      // ft/ft
  float depthStep;     // signed depth step (DYSTEP)
  float endStation;    // ft from the inlet
  float endElevation;  // ft, invert at the downstream end
  float startStation;  // ft, shifted station of the upstream end
  float normalDepth;   // ft
};

class OutletProfile {
 public:
  OutletProfile(const model::ProjectRecord& record, model::AnalysisResults& results)
      : m_record(record),
        m_results(results),
        m_section(barrelSectionOf(record)),
        m_diameter(record.Diameter),
        m_rise(record.CulvertRise),
        m_belowCrown(static_cast<float>(m_diameter - 0.001)),
        m_depthIncrement(m_section.isPipe() ? 0.005 : 0.01) {}

  void fromInlet();
  void fromUpperBreak(bool continuingFromInlet);
  void tailwaterGoverned();

 private:
  bool isPipe() const { return m_section.isPipe(); }
  float stepDirection(float normalDepth) const {
    return static_cast<float>(normalDepth >= m_results.YW ? m_depthIncrement : -m_depthIncrement);
  }
  template <bool kIsPipe>
  StepState stateAt(float depth, float n) const;
  template <bool kIsPipe>
  StepState lastOrStateAt(float depth, float n);
  void appendPoint(float depth, float station);
  void stepSection(const SectionToStep& section);
  template <bool kIsPipe>
  void stepAlong(const SectionToStep& section);
  bool testJump(const SectionToStep& section, double froudeSquaredStart);
  void outletResults();
  float tailwaterOutletDepth() const;
  void setVelocities();

  const model::ProjectRecord& m_record;
  model::AnalysisResults& m_results;
  const BarrelSection m_section;
  const float m_diameter;
  const float m_rise;
  const float m_belowCrown;  // D - 0.001, where a pipe's depth is held below its crown
  // Must stay declared after m_section, because its initialiser asks that member for the shape.
  const double m_depthIncrement;
  // The state last computed: a section starts where the one before it ended.
  StepState m_last;
};

template <bool kIsPipe>
StepState OutletProfile::stateAt(float depth, float n) const {
  StepState state;
  state.depth = depth;
  state.n = n;
  const double q = m_results.QBarrel;
  const BarrelSection::Geometry geometry =
      kIsPipe ? m_section.pipeGeometry(depth) : m_section.boxGeometry(depth);
  state.area = geometry.area;
  state.radius = geometry.hydraulicRadius;
  const double velocity = divide(q, state.area);
  if (kIsPipe) {
    const double froude = divide(0.176 * q, double(depth) * depth * squareRoot(m_diameter));
    state.froudeSquared = froude * froude;
  } else {
    const double froude = divide(velocity, squareRoot(m_record.Gravity * depth));
    state.froudeSquared = froude * froude;
  }
  const double ratio = divide(velocity * n, power(state.radius, 0.667) * m_record.ManningC);
  state.frictionSlope = ratio * ratio;
  return state;
}

template <bool kIsPipe>
StepState OutletProfile::lastOrStateAt(float depth, float n) {
  if (depth == m_last.depth && n == m_last.n) return m_last;
  m_last = stateAt<kIsPipe>(depth, n);
  return m_last;
}

void OutletProfile::appendPoint(float depth, float station) {
  // Checked before the increment, so a full profile throws with NYW and the stored points
  // unchanged. Points are numbered from 1.
  if (m_results.NYW >= model::kMaxProfilePoints) throw text::overflow();
  ++m_results.NYW;
  m_results.YDEPTH[m_results.NYW] = depth;
  m_results.XDIST[m_results.NYW] = station;
}

void OutletProfile::stepSection(const SectionToStep& section) {
  model::AnalysisResults& res = m_results;

  // A section that starts with the barrel exactly full is not stepped.
  if (section.startStation != m_record.InletSta && res.YW == m_rise) {
    res.XW = kStationPastSection;
    appendPoint(res.YW, kStationPastSection);
    return;
  }

  if (!(res.JUMP == "YES" && res.JMPFLAG != 3)) {
    if (isPipe()) {
      stepAlong<true>(section);
    } else {
      stepAlong<false>(section);
    }
  } else {
    // Downstream of a jump forced by tailwater the sections are not stepped.
    res.JMPFLAG = 2;
  }

  if (res.JUMP != "YES") return;
  if (res.JMPFLAG == 2) {
    appendPoint(std::min(single(double(m_record.TWElev) - section.endElevation), m_rise),
                section.endStation);
    return;
  }
  // Downstream of a free jump the water surface is level from the end of the jump.
  if (res.XJEND > section.endStation) {
    res.YDEPTH[res.NYW] = std::min(res.YW, m_rise);
  } else {
    appendPoint(
        std::min(single(res.YW + section.bedSlope * (double(section.endStation) - res.XJEND)),
                 m_rise),
        section.endStation);
    return;
  }
  res.XDIST[res.NYW] = section.endStation;
}

// Direct steps downstream from the running depth YW and station XW to the section's end, a
// jump tested at every supercritical point. The running values are kept here and written to
// the results as they change; each step starts from the state the step before ended in.
template <bool kIsPipe>
void OutletProfile::stepAlong(const SectionToStep& section) {
  model::AnalysisResults& res = m_results;
  float station = res.XW;
  if (!(station < section.endStation)) return;
  if (kIsPipe && res.YW >= m_diameter) res.YW = m_belowCrown;
  float depth = res.YW;
  StepState start = lastOrStateAt<kIsPipe>(depth, section.n);

  // Here the jump can only be one found in an earlier section (a free jump): the box steps on
  // without testing, the pipe steps no further. A jump found on the way ends the section.
  const bool jumpedEarlier = res.JUMP == "YES";
  if (kIsPipe && jumpedEarlier) return;
  while (true) {
    if (!jumpedEarlier && start.froudeSquared >= 1.0 && testJump(section, start.froudeSquared)) {
      m_last = start;
      return;
    }

    float nextDepth = static_cast<float>(depth + section.depthStep);
    if (section.depthStep > 0 && nextDepth > section.normalDepth) nextDepth = section.normalDepth;
    if (section.depthStep < 0 && nextDepth < section.normalDepth) nextDepth = section.normalDepth;
    nextDepth = std::min(nextDepth, m_rise);
    if (kIsPipe && nextDepth >= m_diameter) nextDepth = m_belowCrown;
    res.YW = nextDepth;
    const StepState end = stateAt<kIsPipe>(nextDepth, section.n);

    const double meanFroudeSquared = (start.froudeSquared + end.froudeSquared) / 2.0;
    const double meanFrictionSlope = (start.frictionSlope + end.frictionSlope) / 2.0;
    const double slopeDifference = section.bedSlope - meanFrictionSlope;
    double stationStep;
    if (kIsPipe && nextDepth == m_belowCrown) {
      stationStep = 0.1;
    } else if (slopeDifference == 0.0) {
      // The mean friction slope equals the bed slope: the step cannot be evaluated, and
      // the section ends as though the step had reached its end.
      stationStep = double(section.endStation) - station;
    } else {
      stationStep = std::fabs((1.0 - meanFroudeSquared) * m_depthIncrement / slopeDifference);
    }
    station = single(station + stationStep);
    res.XW = station;
    appendPoint(nextDepth, station);
    if (!(station < section.endStation)) {
      m_last = end;
      return;
    }
    depth = nextDepth;
    start = end;
  }
}

// Jump test at a supercritical point (depth YW, station XW). Returns true when a jump forms.
bool OutletProfile::testJump(const SectionToStep& section, double froudeSquaredStart) {
  model::AnalysisResults& res = m_results;
  const float depth = res.YW;
  const double critical = res.DCRIT;
  const double sequentDepth =
      isPipe() ? divide(critical * critical, depth) : boxSequentDepth(depth, froudeSquaredStart);
  auto jumpLength = [&]() {
    return isPipe() ? 6.0 * double(res.YSEQ) : boxJumpLength(depth, froudeSquaredStart);
  };

  // A free jump: a mild section and only weakly supercritical flow.
  if (section.normalDepth >= res.DCRIT && froudeSquaredStart < 2.89) {
    res.YSEQ = single(sequentDepth);
    const double length = jumpLength();
    res.LENJUMPTrial = single(length);
    if (single(res.XW + length) > m_record.OutletSta) {
      res.JUMP = "NO";
      return false;
    }
    res.JUMP = "YES";
    res.STAJUMP = res.XW;
    res.LENJUMP = single(length);
    res.JMPFLAG = 3;
    res.YW = std::min(res.YSEQ, m_rise);
    res.XW = single(res.XW + length);
    appendPoint(res.YW, res.XW);
    res.XJEND = res.XW;
    res.XW = kStationPastSection;
    return true;
  }

  // Otherwise a jump forced by tailwater, when the sequent depth lies below the tailwater. The
  // water surface is summed in double and rounded to single once, as elevations are before a
  // comparison.
  res.YSEQ = single(sequentDepth);
  const float waterSurface = single(double(res.YSEQ) + section.endElevation +
                                    (double(section.endStation) - res.XW) * section.bedSlope);
  if (waterSurface >= m_record.TWElev) return false;
  const double length = jumpLength();
  res.LENJUMPTrial = single(length);
  if (res.XW + length > m_record.OutletSta) {
    res.JUMP = "NO";
    return false;
  }
  res.JUMP = "YES";
  res.STAJUMP = res.XW;
  res.LENJUMP = single(length);

  // The depth at the end of the jump comes from a level tailwater surface.
  const double jumpEnd = res.XW + length;
  double endDepth = res.YW;
  if (jumpEnd > m_record.UpperSta) {
    endDepth = (jumpEnd - m_record.LowerSta) * res.SteepSlope +
               (double(m_record.TWElev) - m_record.LowerElev);
  }
  if (jumpEnd > m_record.LowerSta) {
    endDepth = (jumpEnd - m_record.OutletSta) * res.OutletSlope +
               (double(m_record.TWElev) - m_record.OutletElev);
  }
  res.YW = std::min(single(endDepth), m_rise);
  appendPoint(res.YW, single(jumpEnd));
  res.XJEND = jumpEnd;
  res.XW = kStationPastSection;
  return true;
}

void OutletProfile::fromInlet() {
  model::AnalysisResults& res = m_results;
  res.XW = 0;
  res.NYW = 1;
  res.JUMP = "NO";
  res.STAJUMP = 0;
  res.LENJUMP = 0;
  // The profile starts at critical depth, and a full pipe is lowered just below its crown.
  res.YW = res.DCRIT;
  if (isPipe() && res.DCRIT == m_diameter) res.YW = static_cast<float>(m_diameter - 0.001);
  res.YDEPTH[1] = res.YW;
  res.XDIST[1] = 0;
  res.DINLET = res.YDEPTH[1];

  res.DYSTEP = stepDirection(res.InletYn);
  stepSection({m_record.BarrelN, res.InletSlope, res.DYSTEP, res.InletLen, m_record.UpperElev,
               m_record.InletSta, res.InletYn});
  // A jump in the inlet section is not reported.
  res.JUMP = "NO";
  // XW may hold an overshoot or the placeholder station, so it is reset to the break before the
  // steep section is stepped.
  res.XW = res.InletLen;
  res.XDIST[res.NYW] = res.InletLen;

  // The depth at the upper break cannot exceed critical depth.
  if (res.YW > res.DCRIT) {
    res.YW = isPipe() ? static_cast<float>(res.DCRIT - 0.0001) : res.DCRIT;
  }
  res.YDEPTH[res.NYW] = res.YW;
  res.DUPPER = res.YDEPTH[res.NYW];
  res.IUPPER = static_cast<float>(res.NYW);
  fromUpperBreak(true);
}

void OutletProfile::fromUpperBreak(bool continuingFromInlet) {
  model::AnalysisResults& res = m_results;
  if (!continuingFromInlet) {
    res.XW = res.InletLen;
    res.JUMP = "NO";
    res.STAJUMP = 0;
    res.LENJUMP = 0;
    // Resumes from a stored point, so NSTART and the depth at that index must be set beforehand,
    // as must DINLET and DUPPER for the velocities.
    res.NYW = res.NSTART;
    res.YW = res.YDEPTH[res.NYW];
  }
  const float lowerBreak = single(double(res.InletLen) + res.SteepLen);
  const float outlet = single(double(res.InletLen) + res.SteepLen + res.OutletLen);

  res.DYSTEP = stepDirection(res.SteepYn);
  stepSection({m_record.BarrelN, res.SteepSlope, res.DYSTEP, lowerBreak, m_record.LowerElev,
               m_record.UpperSta, res.SteepYn});
  res.XW = lowerBreak;
  // The last step usually overshoots; its depth is kept and its station moved back to the break.
  res.XDIST[res.NYW] = lowerBreak;
  res.DLOWER = res.YDEPTH[res.NYW];
  res.ILOWER = static_cast<float>(res.NYW);

  res.DYSTEP = stepDirection(res.OutletYn);
  stepSection({m_record.OutletN, res.OutletSlope, res.DYSTEP, outlet, m_record.OutletElev,
               m_record.LowerSta, res.OutletYn});
  res.XDIST[res.NYW] = outlet;
  outletResults();
}

// With the jump drowned by tailwater the tailwater sets the outlet depth: full, the
// tailwater depth, or critical depth.
float OutletProfile::tailwaterOutletDepth() const {
  const model::AnalysisResults& res = m_results;
  // With a rise of 5 and critical depth of 2, tailwater depths of 6, 3 and 1 give 5, 3 and 2.
  if (res.DTW >= m_rise) return m_rise;
  if (res.DTW > res.DCRIT) return res.DTW;
  return res.DCRIT;
}

void OutletProfile::outletResults() {
  model::AnalysisResults& res = m_results;
  // Without a jump, or with a final depth below critical, the stepped depth stands and tailwater
  // has no effect on it.
  res.DOUT = (res.JUMP == "YES" && res.YW >= res.DCRIT) ? tailwaterOutletDepth() : res.YW;
  setVelocities();
}

// Steps nothing: YW, DTW, DCRIT and the inlet and break depths must already be in the results.
// Unlike the stepped case, it does not require a jump.
void OutletProfile::tailwaterGoverned() {
  model::AnalysisResults& res = m_results;
  res.DOUT = res.YW >= res.DCRIT ? tailwaterOutletDepth() : res.YW;
  setVelocities();
}

void OutletProfile::setVelocities() {
  model::AnalysisResults& res = m_results;
  const double q = res.QBarrel;
  if (!isPipe()) {
    const double span = m_record.Span;
    res.VINLET = single(divide(q, res.DINLET * span));
    res.VUPPER = single(divide(q, res.DUPPER * span));
    res.VLOWER = single(divide(q, res.DLOWER * span));
    res.VOUT = single(divide(q, res.DOUT * span));
    // VOUT belongs to the chosen outlet depth DOUT, VOUTLET to the profile's own final depth YW.
    res.VOUTLET = single(divide(q, res.YW * span));
    res.OUTFROUDE = single(divide(res.VOUT, squareRoot(double(res.DOUT) * m_record.Gravity)));
    return;
  }
  const float diameter = m_diameter;
  double outletArea;
  if (res.DOUT >= diameter) {
    // The capped depth is written back, so the Froude number below uses the diameter.
    res.DOUT = diameter;
    outletArea = kPi * diameter * diameter / 4.0;
  } else {
    outletArea = m_section.area(res.DOUT);
  }
  res.VOUT = single(divide(q, outletArea));
  res.OUTFROUDE = single(divide(0.176 * q, double(res.DOUT) * res.DOUT * squareRoot(diameter)));
  if (res.YW >= diameter) res.YW = static_cast<float>(diameter - 0.0001);
  res.VOUTLET = single(divide(q, m_section.area(res.YW)));
  // Takes the depth by reference, so an inlet or break depth at or above the crown is also lowered
  // in the results.
  const auto belowCrownVelocity = [&](float& depth) {
    if (depth >= diameter) depth = static_cast<float>(diameter - 0.001);
    return single(divide(q, m_section.area(depth)));
  };
  res.VINLET = belowCrownVelocity(res.DINLET);
  res.VUPPER = belowCrownVelocity(res.DUPPER);
  res.VLOWER = belowCrownVelocity(res.DLOWER);
}

}  // namespace

// Momentum balance across a jump in a rectangular channel. Depth 1.5 with a squared Froude number
// of 3 gives (5 - 1) * 1.5 / 2 = 3.0; at 1 the depth is unchanged.
double boxSequentDepth(double depth, double froudeSquared) {
  return (squareRoot(1.0 + 8.0 * froudeSquared) - 1.0) * depth / 2.0;
}

double boxJumpLength(double depth, double froudeSquared) {
  const double excess = (squareRoot(froudeSquared) - 1.0) / 22.0;
  const double rising = elementary::exp(excess);
  const double falling = elementary::exp(-excess);
  const double hyperbolicTangent = divide(rising - falling, falling + rising);
  return 220.0 * depth * hyperbolicTangent;
}

// Each entry point builds a fresh object, so no remembered state outlives a change of discharge or
// record between calls.
void profileFromInlet(const model::ProjectRecord& record, model::AnalysisResults& results) {
  OutletProfile(record, results).fromInlet();
}

void profileFromUpperBreak(const model::ProjectRecord& record, model::AnalysisResults& results) {
  OutletProfile(record, results).fromUpperBreak(false);
}

void tailwaterGovernedOutlet(const model::ProjectRecord& record, model::AnalysisResults& results) {
  OutletProfile(record, results).tailwaterGoverned();
}

}  // namespace zelk::engine
