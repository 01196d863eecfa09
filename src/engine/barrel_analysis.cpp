#include "engine/barrel_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/checked_math.h"
#include "engine/elementary_functions.h"
#include "engine/inlet_table.h"
#include "engine/section_geometry.h"

namespace zelk::engine {

using detail::divide;
using detail::power;
using detail::single;

namespace {

struct ScratchPoint {
  float distance;  // ft, measured upstream from the run's starting point
  float depth;     // ft
};

// Hydraulic state of one barrel at one depth.
struct DepthState {
  float depth = std::numeric_limits<float>::quiet_NaN();
  double area = 0;
  double radius = 0;
  double velocity = 0;
  double froudeSquared = 0;
  double frictionSlope = 0;
};

// The barrel analysis works upstream from a control (critical depth at the upper break, or
// the tailwater at the outlet) into a scratch list of points, adding up the head losses on
// the way; the points are then reversed into the profile so that point 1 is the inlet.
class BarrelAnalysis {
 public:
  BarrelAnalysis(const model::ProjectRecord& record, model::AnalysisResults& results,
                 std::vector<ScratchPoint>& scratch)
      : m_record(record),
        m_results(results),
        m_section(barrelSectionOf(record)),
        m_scratch(scratch),
        m_height(m_section.rise),
        m_width(m_section.span),
        m_n(record.BarrelN),
        m_q(results.QBarrel),
        m_totalLength(single(double(results.InletLen) + results.SteepLen + results.OutletLen)),
        m_outletAndSteep(single(double(results.OutletLen) + results.SteepLen)) {
    m_scratch.clear();
    // One slope serves every step of the analysis: the inlet section's, or the steep
    // section's when there is no inlet section.
    m_slope = results.InletLen == 0.0f ? results.SteepSlope : results.InletSlope;
  }

  void run();

 private:
  bool isPipe() const { return m_section.isPipe(); }

  DepthState stateAt(float depth);
  void useDepthBelowCrown();
  void addLoss(double loss);
  void append(float distance, float depth);
  void upstreamRun(float runEnd, double depthStep);
  double directionStep(float normalDepth, float invertElevation) const;
  double bendLossInlet() const;
  double bendLossOutlet() const;
  double fullFlowVelocity(float depth);
  double fullFlowRadius(float depth);

  void caseInletDrowned();
  void caseCriticalAtUpperBreak();
  void caseFullBarrel();
  void caseFullFromOutlet();
  void caseFreeSurfaceFromOutlet();
  void lowTailwaterTail();
  void highTailwaterTail();
  float lastDepth() const { return m_scratch.back().depth; }
  float lastNumber() const { return static_cast<float>(m_scratch.size()); }

  const model::ProjectRecord& m_record;
  model::AnalysisResults& m_results;
  const BarrelSection m_section;
  std::vector<ScratchPoint>& m_scratch;
  const float m_height;
  const float m_width;
  const float m_n;
  const float m_q;
  const float m_totalLength;
  const float m_outletAndSteep;
  float m_slope = 0;
  float m_distance = 0;
  double m_headLoss = 0;
  double m_lastVelocity = 0;
  DepthState m_cache;
};

DepthState BarrelAnalysis::stateAt(float depth) {
  if (depth == m_cache.depth) return m_cache;
  DepthState state;
  state.depth = depth;
  const BarrelSection::Geometry geometry = m_section.geometry(depth);
  state.area = geometry.area;
  state.radius = geometry.hydraulicRadius;
  state.velocity = divide(m_q, state.area);
  state.froudeSquared = froudeSquared(state.velocity, depth);
  state.frictionSlope = frictionSlope(m_n, state.velocity, state.radius);
  m_cache = state;
  return state;
}

// A pipe's working depth at or above the crown is held at D - 0.001 before the segment
// geometry is used.
void BarrelAnalysis::useDepthBelowCrown() {
  if (isPipe()) m_results.YW = belowCrown(m_results.YW, m_height);
}

// The box keeps the head-loss sum in double precision, the pipe rounds it to a single after
// every addition.
void BarrelAnalysis::addLoss(double loss) {
  m_headLoss += loss;
  if (isPipe()) m_headLoss = static_cast<float>(m_headLoss);
}

void BarrelAnalysis::append(float distance, float depth) {
  if (m_scratch.size() >= static_cast<std::size_t>(model::kMaxProfilePoints)) {
    throw text::overflow();
  }
  m_scratch.push_back({distance, depth});
}

// Direct steps upstream from the working depth until the run's end station. The depth is
// held at the crown once a step would carry it higher: a closed barrel holds no deeper free
// surface, so runs that walk into a full barrel (towards an adverse outlet, say) go on at
// full depth instead of reporting water above the top of the box.
void BarrelAnalysis::upstreamRun(float runEnd, double depthStep) {
  useDepthBelowCrown();
  while (m_distance < runEnd) {
    const DepthState start = stateAt(m_results.YW);
    float depth = static_cast<float>(start.depth + depthStep);
    if (depth > m_height) depth = m_height;
    if (isPipe()) depth = belowCrown(depth, m_height);
    m_results.YW = depth;
    const DepthState end = stateAt(depth);

    double length = stepLength(start.froudeSquared, end.froudeSquared, start.frictionSlope,
                               end.frictionSlope, m_slope);
    const float previous = m_distance;
    m_distance = single(previous + length);
    if (m_distance > runEnd) {
      m_distance = runEnd;
      length = double(runEnd) - previous;
    }
    append(m_distance, depth);
    addLoss(frictionLoss(m_n, start.velocity, start.radius, length));
    m_lastVelocity = end.velocity;
  }
}

// Walking upstream, the depth falls towards the section's normal depth when the tailwater
// lies above it, and rises otherwise.
double BarrelAnalysis::directionStep(float normalDepth, float invertElevation) const {
  return static_cast<float>(double(normalDepth) + invertElevation) < m_record.TWElev ? -0.01 : 0.01;
}

// Bend losses at the two breaks: deflection angles in degrees from the slopes taken as
// angles in radians.
double BarrelAnalysis::bendLossInlet() const {
  const double angle =
      std::fabs(elementary::tan(m_results.SteepSlope) - elementary::tan(m_results.InletSlope)) *
      57.3;
  return angle * 0.0139 - angle * 0.00008;
}

double BarrelAnalysis::bendLossOutlet() const {
  const double angle =
      std::fabs(elementary::tan(m_results.SteepSlope) - elementary::tan(m_results.OutletSlope)) *
      57.3;
  return angle * 0.0139 - angle * 0.00008;
}

// A box divides the discharge by the whole barrel area; a pipe by the segment area at the
// depth concerned.
double BarrelAnalysis::fullFlowVelocity(float depth) {
  if (isPipe()) return divide(m_q, m_section.area(depth));
  return divide(m_q, double(m_height) * m_width);
}

double BarrelAnalysis::fullFlowRadius(float depth) { return m_section.hydraulicRadius(depth); }

void BarrelAnalysis::run() {
  const model::ProjectRecord& r = m_record;
  model::AnalysisResults& res = m_results;

  res.ELEVIC = single(r.InletElev + inletControlDepth(r, m_section, m_q, res.DCRIT, m_slope));
  res.NYW = 1;

  switch (barrelCaseOf(r, res)) {
    case BarrelCase::L0:
      res.ELEVBC = 0;
      res.IUPPER = 1;
      res.NSTART = 1;
      return;
    case BarrelCase::H0:
      res.ELEVBC = 0;
      res.NSTART = 1;
      return;
    case BarrelCase::L1:
      caseInletDrowned();
      lowTailwaterTail();
      return;
    case BarrelCase::L2:
      caseCriticalAtUpperBreak();
      lowTailwaterTail();
      return;
    case BarrelCase::H1:
      caseFullBarrel();
      break;
    case BarrelCase::H2:
      caseFullFromOutlet();
      break;
    case BarrelCase::H3:
      caseFreeSurfaceFromOutlet();
      break;
  }
  highTailwaterTail();
}

// The inlet section is drowned (a rising inlet section under high tailwater): the barrel is
// full at the inlet, so the profile holds the inlet at depth D and the upper break at the
// tailwater depth there.
void BarrelAnalysis::caseInletDrowned() {
  model::AnalysisResults& res = m_results;
  res.DUPPER = std::min(single(double(m_record.TWElev) - m_record.UpperElev), m_height);
  res.YW = res.DUPPER;
  const double radius = fullFlowRadius(res.DUPPER);
  const double velocity = fullFlowVelocity(res.DUPPER);
  m_headLoss = 0;
  addLoss((divide(29.0 * m_n * m_n * res.InletLen, power(radius, 1.333)) + m_record.Ke) * velocity *
          velocity / 64.4);
  append(0, res.DUPPER);
  append(res.InletLen, m_height);
}

// Critical depth at the upper break; direct steps upstream to the inlet, the depth held at
// the crown once it reaches it.
void BarrelAnalysis::caseCriticalAtUpperBreak() {
  model::AnalysisResults& res = m_results;
  res.YW = std::min(res.DCRIT, m_height);
  m_distance = 0;
  append(0, res.YW);
  useDepthBelowCrown();
  addLoss(
      minorLoss(1.0, divide(m_q, isPipe() ? m_section.area(res.YW) : double(res.YW) * m_width)));
  upstreamRun(res.InletLen, 0.01);
  addLoss(minorLoss(m_record.Ke, m_lastVelocity));
  res.DUPPER = res.DCRIT;
}

void BarrelAnalysis::lowTailwaterTail() {
  model::AnalysisResults& res = m_results;
  const float tailwaterAtBreak = single(double(m_record.TWElev) - m_record.UpperElev);
  const double breakDepth = tailwaterAtBreak > res.DCRIT ? tailwaterAtBreak : res.DCRIT;
  res.ELEVBC = single(breakDepth + m_headLoss + m_record.UpperElev);
  res.DUPPER = std::min(res.DUPPER, m_height);

  const std::int32_t count = static_cast<std::int32_t>(m_scratch.size());
  for (std::int32_t i = 1; i <= count; ++i) {
    const ScratchPoint& point = m_scratch[count - i];
    res.XDIST[i] = single(double(res.InletLen) - point.distance);
    res.YDEPTH[i] = point.depth;
  }
  res.NYW = count;
  res.NSTART = count;
  res.IUPPER = static_cast<float>(count);
  res.DINLET = res.YDEPTH[1];
}

// Tailwater above the inlet crown: the barrel flows full throughout.
void BarrelAnalysis::caseFullBarrel() {
  model::AnalysisResults& res = m_results;
  res.YW = m_height;
  useDepthBelowCrown();
  const double velocity = fullFlowVelocity(m_height);
  const double radius = fullFlowRadius(m_height);
  const double inletBend = res.InletLen == 0.0f ? 0.0 : bendLossInlet();
  m_headLoss = 0;
  addLoss((divide(29.0 * m_n * m_n * m_totalLength, power(radius, 1.333)) + m_record.Ke + 1.0 +
           inletBend + bendLossOutlet()) *
          velocity * velocity / 64.4);
  append(0, m_height);
  append(res.OutletLen, m_height);
  res.DLOWER = m_height;
  res.ILOWER = lastNumber();
  append(m_outletAndSteep, m_height);
  res.DUPPER = m_height;
  res.IUPPER = lastNumber();
  append(m_totalLength, m_height);
}

// Tailwater above the outlet crown but not the inlet crown: full from the outlet to where
// the tailwater level meets the crown, free surface upstream of that.
void BarrelAnalysis::caseFullFromOutlet() {
  const model::ProjectRecord& r = m_record;
  model::AnalysisResults& res = m_results;
  const float height = m_height;

  float meetsCrown;
  if (single(double(r.LowerElev) + height) > r.TWElev) {
    meetsCrown = single(divide(double(r.TWElev) - r.OutletElev - height, res.OutletSlope));
  } else if (single(double(r.UpperElev) + height) > r.TWElev) {
    meetsCrown =
        single(res.OutletLen + divide(double(r.TWElev) - r.LowerElev - height, res.SteepSlope));
  } else if (single(double(r.InletElev) + height) > r.TWElev) {
    meetsCrown = single(double(res.OutletLen) + res.SteepLen +
                        divide(double(r.TWElev) - r.UpperElev - height, res.InletSlope));
  } else {
    meetsCrown = m_totalLength;
  }

  res.YW = height;
  m_distance = meetsCrown;
  append(0, height);

  useDepthBelowCrown();
  const double velocity = fullFlowVelocity(height);
  const double radius = fullFlowRadius(height);
  const double inletBend = m_outletAndSteep <= meetsCrown ? bendLossInlet() : 0.0;
  const double outletBend = meetsCrown >= res.OutletLen ? bendLossOutlet() : 0.0;
  const double velocityHead = velocity * velocity / 64.4;
  m_headLoss = 0;
  addLoss((divide(29.0 * m_n * m_n * meetsCrown, power(radius, 1.333)) + outletBend + inletBend) *
              velocityHead +
          velocityHead);

  if (meetsCrown < res.OutletLen) {
    append(meetsCrown, height);
    upstreamRun(res.OutletLen, directionStep(res.OutletYn, r.OutletElev));
    res.DLOWER = lastDepth();
    res.ILOWER = lastNumber();
  } else {
    append(res.OutletLen, height);
    res.DLOWER = height;
    res.ILOWER = lastNumber();
  }

  if (meetsCrown < m_outletAndSteep) {
    if (meetsCrown >= res.OutletLen) append(meetsCrown, height);
    upstreamRun(m_outletAndSteep, directionStep(res.SteepYn, r.LowerElev));
    res.DUPPER = lastDepth();
    res.IUPPER = lastNumber();
  } else {
    append(m_outletAndSteep, height);
    res.DUPPER = height;
    res.IUPPER = lastNumber();
    append(meetsCrown, height);
  }

  upstreamRun(m_totalLength, directionStep(res.InletYn, r.UpperElev));
  addLoss(minorLoss(r.Ke, m_lastVelocity));
  res.DUPPER = height;

  // When the losses would lift the water above the inlet crown, the barrel is taken to flow
  // full and the losses are those of a full barrel.
  const float halfway = single((double(res.DCRIT) + height) / 2.0);
  const float tailwaterAtBreak = single(double(r.TWElev) - r.UpperElev);
  const double breakDepth = halfway < tailwaterAtBreak ? tailwaterAtBreak : halfway;
  if (double(r.UpperElev) + m_headLoss + breakDepth > double(r.InletElev) + height) {
    useDepthBelowCrown();
    const double fullVelocity = fullFlowVelocity(res.YW);
    const double fullRadius = fullFlowRadius(res.YW);
    const double fullInletBend = res.InletLen == 0.0f ? 0.0 : bendLossInlet();
    m_headLoss = 0;
    addLoss((divide(29.0 * m_n * m_n * m_totalLength, power(fullRadius, 1.333)) + r.Ke + 1.0 +
             fullInletBend + bendLossOutlet()) *
            fullVelocity * fullVelocity / 64.4);
  }
}

// Tailwater at or below the outlet crown: free surface from the tailwater depth at the
// outlet, stepped upstream through the three sections.
void BarrelAnalysis::caseFreeSurfaceFromOutlet() {
  const model::ProjectRecord& r = m_record;
  model::AnalysisResults& res = m_results;
  res.YW = std::min(single(double(r.TWElev) - r.OutletElev), m_height);
  m_distance = 0;
  append(0, res.YW);
  useDepthBelowCrown();
  m_headLoss = 0;
  addLoss(
      minorLoss(1.0, divide(m_q, isPipe() ? m_section.area(res.YW) : double(res.YW) * m_width)));

  upstreamRun(res.OutletLen, directionStep(res.OutletYn, r.OutletElev));
  res.DLOWER = lastDepth();
  res.ILOWER = lastNumber();
  upstreamRun(m_outletAndSteep, directionStep(res.SteepYn, r.LowerElev));
  res.DUPPER = lastDepth();
  res.IUPPER = lastNumber();
  upstreamRun(m_totalLength, directionStep(res.InletYn, r.UpperElev));
  addLoss(minorLoss(r.Ke, m_lastVelocity));
}

void BarrelAnalysis::highTailwaterTail() {
  const model::ProjectRecord& r = m_record;
  model::AnalysisResults& res = m_results;
  const float halfway = single((double(res.DCRIT) + m_height) / 2.0);
  const float tailwaterAtOutlet = single(double(r.TWElev) - r.OutletElev);
  const double outletDepth = halfway < tailwaterAtOutlet ? tailwaterAtOutlet : halfway;
  res.ELEVBC = single(outletDepth + m_headLoss + r.OutletElev);
  res.DUPPER = std::min(res.DUPPER, m_height);

  const std::int32_t count = static_cast<std::int32_t>(m_scratch.size());
  for (std::int32_t i = 1; i <= count; ++i) {
    const ScratchPoint& point = m_scratch[count - i];
    res.XDIST[i] = single(double(m_totalLength) - point.distance);
    res.YDEPTH[i] = point.depth;
  }
  res.ILOWER = static_cast<float>(count - static_cast<std::int32_t>(res.ILOWER) + 1);
  res.IUPPER = static_cast<float>(count - static_cast<std::int32_t>(res.IUPPER) + 1);
  res.NYW = count;
  res.NSTART = count;
  res.DINLET = res.YDEPTH[1];
}

}  // namespace

BarrelCase barrelCaseOf(const model::ProjectRecord& record, const model::AnalysisResults& results) {
  const float height = barrelSectionOf(record).rise;
  const float slope = results.InletLen == 0.0f ? results.SteepSlope : results.InletSlope;
  if (single(double(record.UpperElev) + results.DCRIT) > record.TWElev) {
    if (results.InletLen == 0.0f) return BarrelCase::L0;
    if (single(double(record.UpperElev) + double(results.InletLen) * slope + height) <=
        record.TWElev) {
      return BarrelCase::L1;
    }
    return BarrelCase::L2;
  }
  if (single(double(record.InletElev) + results.DCRIT) >= record.TWElev) return BarrelCase::H0;
  if (record.TWElev > single(double(record.InletElev) + height)) return BarrelCase::H1;
  if (record.TWElev > single(double(record.OutletElev) + height)) return BarrelCase::H2;
  return BarrelCase::H3;
}

void analyseBarrel(const model::ProjectRecord& record, model::AnalysisResults& results) {
  thread_local std::vector<ScratchPoint> scratch;
  BarrelAnalysis analysis(record, results, scratch);
  analysis.run();
}

}  // namespace zelk::engine
