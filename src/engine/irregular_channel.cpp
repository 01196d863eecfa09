#include "engine/irregular_channel.h"

#include <cmath>
#include <iterator>
#include <string>

#include "engine/analysis_error.h"
#include "engine/checked_math.h"
#include "model/units.h"
#include "text/float_chars.h"
#include "text/run_time_error.h"

namespace zelk::engine {

using detail::divide;
using detail::finite;
using detail::power;
using detail::single;
using detail::squareRoot;

namespace {

constexpr int kMinPoints = 3;
constexpr double kIrregularManning = 1.486;
constexpr double kConveyanceExponent = 0.3333;
constexpr double kNoFlowDischarge = 0.1;
constexpr double kStageRise = 0.0001;          // ft above a bank for its upper stage discharge
constexpr double kBracketRise = 0.00001;       // ft above the lower named point of the bracket
constexpr double kVelocityAreaGuard = 0.0001;  // ft^2 added to the area of a velocity
constexpr int kSecantPasses = 10;
constexpr double kSecantResidual = 0.005;
constexpr double kSecantLowStep = 0.01;  // ft above zL for an estimate below the bracket
constexpr int kBisectionCountLimit = 31;
constexpr double kBisectionWidth = 0.0005;

enum class Subchannel { LeftFloodplain = 1, BothFloodplains = 2, RightFloodplain = 3, Single = 4 };

void refuse(const std::string& message) {
  throw AnalysisInputError(AnalysisInputError::Kind::Data, "Irregular channel: " + message);
}

void checkCount(int count) {
  if (count < kMinPoints || count > model::kMaxIrregularPoints) {
    refuse("the number of cross-section coordinates must be between 3 and 15.");
  }
}

// Refuses what would make the computation read outside the coordinates: the left bank
// bounds the left-edge scan of every option, the right bank is read by options 2 and 3.
void checkChannel(int count, int option, int leftBank, int rightBank) {
  checkCount(count);
  if (option < static_cast<int>(Subchannel::LeftFloodplain) ||
      option > static_cast<int>(Subchannel::Single)) {
    refuse("the subchannel option must be 1, 2, 3 or 4.");
  }
  const std::string range = " must be between 1 and " + std::to_string(count) + ".";
  if (leftBank < 1 || leftBank > count) {
    refuse("the coordinate number of the left channel boundary" + range);
  }
  if (model::usesRightOverbank(option) && (rightBank < 1 || rightBank > count)) {
    refuse("the coordinate number of the right channel boundary" + range);
  }
}

// An elevation as its decimal text of seven significant digits, read back: the low point is
// found on these values, so elevations that differ only beyond the seventh digit tie.
float sevenDigitValue(float elevation) {
  char digits[32];
  const auto written = text::toScientificChars(std::begin(digits), std::end(digits), elevation, 6);
  float value = 0;
  text::fromChars(digits, written.ptr, value);
  return value;
}

// Completes a right end lower than the left end: a vertical end at the last station up to
// the first elevation, or with every coordinate in use the last one raised.
template <typename Coordinates>
void completeRightEnd(std::int16_t& count, Coordinates& station, Coordinates& elevation) {
  if (count < model::kMaxIrregularPoints) {
    ++count;
    station[count] = station[count - 1];
    elevation[count] = elevation[1];
  } else {
    elevation[count] = elevation[1];
  }
}

struct Subsection {
  double area = 0;       // ft^2
  double perimeter = 0;  // ft

  void add(double pieceArea, double piecePerimeter) {
    area += pieceArea;
    perimeter += piecePerimeter;
  }
};

// Where the water surface meets the ground: the stations of the two edges and the wet
// coordinates next to them (the edge triangles join an edge to these coordinates).
struct WaterEdges {
  double left = 0;
  double right = 0;
  int firstWet = 1;
  int lastWet = 1;
  int rightScanStart = 1;  // the coordinate the right-edge scan starts from
};

// The section at trial water-surface elevations: subsections, Manning discharges and the
// main-channel velocity of the latest evaluation.
class IrregularChannel {
 public:
  explicit IrregularChannel(const IrregularSection& section)
      : m_section(section),
        m_option(section.option),
        m_rootSlope(squareRoot(section.slope)),
        m_top(section.elevation[1] > section.elevation[section.count] ? 1 : section.count) {
    float lowestDigits = sevenDigitValue(section.elevation[1]);
    for (int k = 2; k <= count(); ++k) {
      const float digits = sevenDigitValue(section.elevation[k]);
      if (digits < lowestDigits) {
        m_low = k;
        lowestDigits = digits;
      }
    }
  }

  int count() const { return m_section.count; }
  int option() const { return m_option; }
  double station(int k) const { return m_section.station[k]; }
  double elevation(int k) const { return m_section.elevation[k]; }
  double topElevation() const { return elevation(m_top); }
  double lowElevation() const { return elevation(m_low); }
  double leftBankElevation() const { return elevation(m_section.leftBank); }
  double rightBankElevation() const { return elevation(m_section.rightBank); }
  double mainVelocity() const { return m_mainVelocity; }

  // Total discharge (cfs) at the water surface z (ft); z is moved into the section as the
  // water edges require, and the main-channel velocity is kept.
  double totalDischarge(double& z) {
    const WaterEdges edges = waterEdges(z);
    Subsection left;
    Subsection main;
    Subsection right;
    if (z > lowElevation()) {
      splitFlowArea(z, edges, left, main, right);
      // Water above the low point flows in the main channel. With both banks on one
      // coordinate and both overbanks in use it has no wetted perimeter, and its hydraulic
      // radius 0 / 0 fails the run like any other failed computation.
      if (main.perimeter == 0) throw text::overflow();
    }

    double total = 0;
    total += discharge(left, m_section.n[1]);
    const double mainDischarge = discharge(main, m_section.n[2]);
    total += mainDischarge;
    total += discharge(right, m_section.n[3]);
    m_mainVelocity = divide(mainDischarge, main.area + kVelocityAreaGuard);
    return finite(total);
  }

 private:
  // Station where the surface z crosses the segment (a, b); on a level segment, the station
  // of the coordinate below the surface.
  double crossing(int a, int b, double z) const {
    if (elevation(a) == elevation(b)) return elevation(a) < z ? station(a) : station(b);
    return station(a) +
           divide((z - elevation(a)) * (station(b) - station(a)), elevation(b) - elevation(a));
  }

  int firstBelow(int from, double z) const {
    for (int k = from; k <= count(); ++k) {
      if (elevation(k) < z) return k;
    }
    return 0;
  }

  int firstAtOrAbove(int from, double z) const {
    for (int k = from; k <= count(); ++k) {
      if (elevation(k) >= z) return k;
    }
    return 0;
  }

  // Left edge found from coordinate 2 on, for a surface that may stand above coordinate 1.
  // When coordinates 1 and 2 are both under water, the edge lies on the first segment
  // extended to the left of coordinate 1 (the piece beyond coordinate 1 is the edge
  // triangle, so a left bank at coordinate 1 bounds it); when that segment does not fall
  // towards coordinate 2 its extension never meets the surface, and coordinate 1 stands as
  // a vertical end, like the added right end. A pocket at coordinate 1 behind higher ground
  // is passed over; with no lower ground further on, coordinate 1 is the lowest point and
  // the water stands against a vertical end there.
  void leftEdgeBeyondFirst(double z, WaterEdges& edges) const {
    const int k = firstBelow(2, z);
    if (k == 2 && elevation(1) < z) {
      edges.firstWet = 1;
      edges.left = elevation(2) < elevation(1) ? crossing(1, 2, z) : station(1);
      edges.rightScanStart = 2;
    } else if (k >= 2) {
      edges.left = crossing(k - 1, k, z);
      edges.firstWet = k;
      edges.rightScanStart = k;
    } else {
      edges.left = station(1);
      edges.firstWet = 1;
      edges.rightScanStart = 1;
    }
  }

  void rightEdgeFrom(int from, double z, WaterEdges& edges) const {
    const int m = firstAtOrAbove(from, z);
    if (m >= 2) {
      edges.right = crossing(m - 1, m, z);
      edges.lastWet = m - 1;
    } else {
      // The surface stands above every coordinate to the right: a vertical end at the last.
      edges.right = station(count());
      edges.lastWet = count();
    }
  }

  WaterEdges waterEdges(double& z) const {
    WaterEdges edges;
    if (z > topElevation()) {
      // A surface above the channel is held at the top point.
      z = topElevation();
      if (m_top == count()) {
        leftEdgeBeyondFirst(z, edges);
        edges.right = station(count());
        edges.lastWet = count();
      } else {
        edges.left = station(1);
        edges.firstWet = 1;
        rightEdgeFrom(m_low + 1, z, edges);
      }
    } else if (z <= lowElevation()) {
      z = lowElevation();
      edges.left = edges.right = station(m_low);
      edges.firstWet = edges.lastWet = m_low;
    } else {
      // Above the left bank the surface may reach the floodplain, so the scan starts at the
      // left end; at or below it the water is inside the bank. A bank placed to the right of
      // all ground below the surface sends the scan past the last coordinate.
      const int start = z > leftBankElevation() ? 1 : m_section.leftBank;
      const int k = firstBelow(start, z);
      if (k == 0) throw text::subscriptOutOfRange();
      if (k == 1) {
        // The surface stands above the left end coordinate (possible when the left end is
        // the lower end): the left edge is placed as for a surface above the top point, on
        // the first segment extended.
        leftEdgeBeyondFirst(z, edges);
      } else {
        edges.left = crossing(k - 1, k, z);
        edges.firstWet = k;
        edges.rightScanStart = k;
      }
      rightEdgeFrom(edges.rightScanStart, z, edges);
    }
    return edges;
  }

  // Trapezoid between coordinates k and k + 1: the wetted perimeter is the whole ground
  // segment even where the mean depth is held at 0.
  void addTrapezoids(int from, int to, double z, Subsection& subsection) const {
    for (int k = from; k < to; ++k) {
      const double width = station(k + 1) - station(k);
      const double rise = elevation(k + 1) - elevation(k);
      double meanDepth = (2.0 * z - elevation(k) - elevation(k + 1)) / 2.0;
      if (meanDepth < 0) meanDepth = 0;
      subsection.add(width * meanDepth, squareRoot(width * width + rise * rise));
    }
  }

  static void addTriangle(double width, double depth, Subsection& subsection) {
    subsection.add(0.5 * depth * width, squareRoot(width * width + depth * depth));
  }

  // Divides the flow area at z into the left overbank, the main channel and the right
  // overbank; the vertical boundaries at the banks add no wetted perimeter.
  void splitFlowArea(double z, const WaterEdges& edges, Subsection& left, Subsection& main,
                     Subsection& right) const {
    const int leftBank = m_section.leftBank;
    const int rightBank = m_section.rightBank;
    const double leftWidth = station(edges.firstWet) - edges.left;
    const double leftDepth = z - elevation(edges.firstWet);
    const double rightWidth = edges.right - station(edges.lastWet);
    const double rightDepth = z - elevation(edges.lastWet);

    const bool hasLeftOverbank = model::usesLeftOverbank(m_option) && z > leftBankElevation();
    int mainStart = edges.firstWet;
    if (hasLeftOverbank) {
      addTriangle(leftWidth, leftDepth, left);
      addTrapezoids(edges.firstWet, leftBank, z, left);
      mainStart = leftBank;
    } else {
      addTriangle(leftWidth, leftDepth, main);
    }

    const bool mainEndsAtRightBank =
        model::usesRightOverbank(m_option) && z >= rightBankElevation();
    if (mainEndsAtRightBank) {
      addTrapezoids(mainStart, rightBank, z, main);
    } else {
      addTrapezoids(mainStart, edges.lastWet, z, main);
      addTriangle(rightWidth, rightDepth, main);
    }

    if (model::usesRightOverbank(m_option) && z > rightBankElevation()) {
      addTrapezoids(rightBank, edges.lastWet, z, right);
      addTriangle(rightWidth, rightDepth, right);
    }
  }

  // Manning discharge of a subsection, K = A (R^2)^0.3333 / n; a subsection without flow
  // area carries nothing.
  double discharge(const Subsection& subsection, float roughness) const {
    if (!(subsection.area > 0 && subsection.perimeter > 0)) return 0;
    const double radius = divide(subsection.area, subsection.perimeter);
    const double conveyance =
        divide(subsection.area * power(radius * radius, kConveyanceExponent), roughness);
    return kIrregularManning * conveyance * m_rootSlope;
  }

  const IrregularSection& m_section;
  int m_option;
  double m_rootSlope;
  int m_top;
  int m_low = 1;
  double m_mainVelocity = 0;
};

// The discharges that bound the banks' stages; the ones an option does not use stay 0.
struct StageDischarges {
  double top = 0;
  double leftBank = 0;
  double leftBankAbove = 0;
  double rightBank = 0;
  double rightBankAbove = 0;
};

struct Bracket {
  double low = 0;   // zL, ft
  double high = 0;  // zH, ft
};

double residualAt(IrregularChannel& channel, double discharge, double& z) {
  return discharge - channel.totalDischarge(z);
}

// The bank stages split the channel's rating into pieces; the piece whose discharges
// contain Q gives the bracket, from the lower named point + 0.00001 ft to the higher.
Bracket bracketOf(const IrregularChannel& channel, const StageDischarges& stage, double q) {
  const double low = channel.lowElevation();
  const double leftBank = channel.leftBankElevation();
  const double top = channel.topElevation();
  double from = low;
  double to = top;
  switch (static_cast<Subchannel>(channel.option())) {
    case Subchannel::LeftFloodplain:
      if (q < stage.leftBank) {
        to = leftBank;
      } else {
        from = leftBank;
      }
      break;
    case Subchannel::BothFloodplains: {
      const double rightBank = channel.rightBankElevation();
      if (leftBank > rightBank) {
        if (q < stage.rightBank) {
          to = rightBank;
        } else if (stage.rightBankAbove < q && q < stage.leftBank) {
          from = rightBank;
          to = leftBank;
        } else {
          from = leftBank;
        }
      } else {
        if (q < stage.leftBank) {
          to = leftBank;
        } else if (stage.leftBankAbove < q && q < stage.rightBank) {
          from = leftBank;
          to = rightBank;
        } else {
          from = rightBank;
        }
      }
      break;
    }
    case Subchannel::RightFloodplain:
      if (q < stage.rightBank) {
        to = channel.rightBankElevation();
      } else {
        from = channel.rightBankElevation();
      }
      break;
    case Subchannel::Single:
      break;
  }
  return {from + kBracketRise, to};
}

struct SecantOutcome {
  double elevation = 0;
  bool settled = false;
};

// Secant search from the top and the middle of the bracket; an estimate beyond the bracket
// is pulled back into it. It settles when the residual is within 0.5 % of Q, and gives up
// after ten passes.
SecantOutcome secantSearch(IrregularChannel& channel, double q, const Bracket& bracket) {
  double previous = bracket.high;
  double previousResidual = residualAt(channel, q, previous);
  double latest = bracket.low + (bracket.high - bracket.low) / 2.0;
  double latestResidual = residualAt(channel, q, latest);
  double estimate = latest;
  double relativeResidual = 0;
  int count = 0;
  do {
    ++count;
    // Equal residuals give no new estimate and leave the relative residual as it was.
    if (latestResidual != previousResidual) {
      estimate =
          latest - divide((latest - previous) * latestResidual, latestResidual - previousResidual);
      if (estimate > bracket.high) {
        estimate = bracket.high;
      } else if (estimate < bracket.low) {
        estimate = bracket.low + kSecantLowStep;
      }
      const double residual = residualAt(channel, q, estimate);
      previous = latest;
      previousResidual = latestResidual;
      latest = estimate;
      latestResidual = residual;
      relativeResidual = divide(std::fabs(residual), q);
    }
  } while (!(relativeResidual <= kSecantResidual || count >= kSecantPasses));
  return {estimate, count < kSecantPasses};
}

// Bisection of the bracket, at most 31 counts; the sign test uses the product of the
// residuals rounded to a single, and the final midpoint is not evaluated again.
double bisectionSearch(IrregularChannel& channel, double q, const Bracket& bracket) {
  double lower = bracket.low;
  const double lowerResidual = residualAt(channel, q, lower);
  double upper = bracket.high;
  int count = 1;
  double middle = (lower + upper) / 2.0;
  double residual = residualAt(channel, q, middle);
  while (residual != 0) {
    ++count;
    residual = residualAt(channel, q, middle);
    if (single(residual * lowerResidual) > 0) {
      lower = middle;
    } else {
      upper = middle;
    }
    middle = (lower + upper) / 2.0;
    if (count >= kBisectionCountLimit || residual == 0 ||
        std::fabs(upper - lower) <= kBisectionWidth) {
      break;
    }
  }
  return middle;
}

}  // namespace

IrregularSection irregularSectionOf(const model::ProjectRecord& record,
                                    model::UnitSystem storedUnits) {
  checkChannel(record.IrrCount, record.IrrOption, record.IrrLeftBank, record.IrrRightBank);
  // A metric record keeps the user's metres; the engine's copy is in feet, each value
  // rounded to a single.
  const bool metric = storedUnits == model::UnitSystem::Metric;
  const auto inFeet = [metric](float stored, float keptFeet) {
    return metric ? model::irregularFeet(stored, keptFeet) : stored;
  };
  IrregularSection section;
  section.count = record.IrrCount;
  for (int k = 1; k <= section.count; ++k) {
    section.station[k] = inFeet(record.IrrSta[k], record.IrrStaFeet[k]);
    section.elevation[k] = inFeet(record.IrrElev[k], record.IrrElevFeet[k]);
  }
  section.leftBank = record.IrrLeftBank;
  section.rightBank = record.IrrRightBank;
  section.n = record.IrrN;
  section.slope = record.IrrSlope;
  section.option = record.IrrOption;
  return section;
}

void prepareIrregularChannel(model::ProjectRecord& record, IrregularSection& section) {
  checkCount(record.IrrCount);
  checkCount(section.count);
  const bool recordOpen = record.IrrElev[record.IrrCount] < record.IrrElev[1];
  const float sectionLast = section.elevation[section.count];
  const float sectionFirst = section.elevation[1];
  // The stored record decides; a metric copy whose end elevations became equal in the
  // conversion follows it, so that the copy stays what the next run builds from the record.
  const bool sectionOpen =
      sectionLast < sectionFirst || (recordOpen && sectionLast == sectionFirst);
  if (recordOpen) {
    // The feet kept behind metric coordinates get the same end, so that the next run builds
    // the same copy from the completed record.
    std::int16_t keptCount = record.IrrCount;
    completeRightEnd(keptCount, record.IrrStaFeet, record.IrrElevFeet);
    completeRightEnd(record.IrrCount, record.IrrSta, record.IrrElev);
  }
  if (sectionOpen) completeRightEnd(section.count, section.station, section.elevation);
}

IrregularTailwater irregularTailwater(const IrregularSection& section, float q) {
  checkChannel(section.count, section.option, section.leftBank, section.rightBank);
  // A level or adverse channel has no normal depth.
  if (!(section.slope > 0)) throw text::invalidProcedureCall();

  IrregularChannel channel(section);
  const double discharge = q;
  const int option = section.option;

  StageDischarges stage;
  double z = channel.topElevation();
  stage.top = channel.totalDischarge(z);
  if (model::usesLeftOverbank(option)) {
    z = channel.leftBankElevation();
    stage.leftBank = channel.totalDischarge(z);
    z = channel.leftBankElevation() + kStageRise;
    stage.leftBankAbove = channel.totalDischarge(z);
  }
  if (model::usesRightOverbank(option)) {
    z = channel.rightBankElevation();
    stage.rightBank = channel.totalDischarge(z);
    z = channel.rightBankElevation() + kStageRise;
    stage.rightBankAbove = channel.totalDischarge(z);
  }

  // Each later test overrides an earlier one: no flow, a discharge that fills a bank exactly
  // to its edge, a discharge beyond the channel's capacity.
  bool isFixed = false;
  double fixedElevation = 0;
  if (discharge < kNoFlowDischarge) {
    isFixed = true;
    fixedElevation = channel.lowElevation();
  }
  if (model::usesLeftOverbank(option) && stage.leftBank <= discharge &&
      discharge <= stage.leftBankAbove) {
    isFixed = true;
    fixedElevation = channel.leftBankElevation();
  }
  if (model::usesRightOverbank(option) && stage.rightBank <= discharge &&
      discharge <= stage.rightBankAbove) {
    isFixed = true;
    fixedElevation = channel.rightBankElevation();
  }
  if (discharge > stage.top) {
    isFixed = true;
    fixedElevation = channel.topElevation();
  }

  double waterSurface;
  if (isFixed) {
    waterSurface = fixedElevation;
    channel.totalDischarge(waterSurface);
  } else {
    const Bracket bracket = bracketOf(channel, stage, discharge);
    const SecantOutcome secant = secantSearch(channel, discharge, bracket);
    waterSurface = secant.settled ? secant.elevation : bisectionSearch(channel, discharge, bracket);
  }
  return {single(waterSurface), single(channel.mainVelocity()), discharge > stage.top};
}

}  // namespace zelk::engine
