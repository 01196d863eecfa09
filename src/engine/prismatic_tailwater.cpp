#include "engine/prismatic_tailwater.h"

#include <cmath>
#include <limits>

#include "engine/checked_math.h"
#include "engine/elementary_functions.h"
#include "engine/float_walk.h"
#include "engine/search_method.h"
#include "model/codes.h"

namespace zelk::engine {

using detail::divide;
using detail::power;
using detail::single;
using detail::squareRoot;

namespace {

constexpr double kManning = 1.49;
constexpr double kPi = 3.14159;
constexpr int kStepLimit = 1501;

struct ChannelFlow {
  double area = 0;
  double discharge = 0;
};

ChannelFlow channelFlow(const model::ProjectRecord& channel, float depth) {
  const double y = depth;
  const double manningFactor = divide(kManning, channel.TWRough) * power(channel.TWSlope, 0.5);
  ChannelFlow flow;
  if (channel.TWShape == model::code::kCircle) {
    const double diameter = channel.TWDiameter;
    const double relative = divide(2.0 * y, diameter) - 1.0;
    if (relative < -1.0 || relative > 1.0) throw text::invalidProcedureCall();
    const double angle = 2.0 * elementary::asin(relative) + kPi;
    flow.area = diameter * diameter * (angle - elementary::sin(angle)) / 8.0;
    const double radius = (1.0 - divide(elementary::sin(angle), angle)) * diameter / 4.0;
    flow.discharge = manningFactor * flow.area * power(radius, 0.667);
    return flow;
  }
  const double bottom = channel.TWBottom;
  const double left = channel.TWLeftSide;
  const double right = channel.TWRightSide;
  double perimeter;
  if (channel.TWShape == model::code::kRectangle) {
    flow.area = bottom * y;
    perimeter = 2.0 * y + bottom;
  } else if (channel.TWShape == model::code::kTrapezoid) {
    flow.area = y * (bottom + right * y / 2.0 + left * y / 2.0);
    perimeter = y * squareRoot(right * right + 1.0) + bottom + y * squareRoot(left * left + 1.0);
  } else {
    // Every other shape code is a triangle.
    flow.area = right * y * y / 2.0 + left * y * y / 2.0;
    perimeter = y * squareRoot(left * left + 1.0) + y * squareRoot(right * right + 1.0);
  }
  flow.discharge = manningFactor * power(flow.area, 1.667) * power(perimeter, -0.667);
  return flow;
}

PrismaticTailwater tailwaterAt(const model::ProjectRecord& record, float q, float depth) {
  PrismaticTailwater tailwater;
  tailwater.DTW = depth;
  tailwater.VTW = single(divide(q, channelFlow(record, depth).area));
  tailwater.TWElev = single(double(depth) + record.OutletElev);
  return tailwater;
}

// Whether the Manning flow of the channel rises with depth at every positive depth: true for
// a rectangle, trapezoid or triangle with no negative width or side slope and a positive
// roughness and slope (the area grows faster than the perimeter). The circle does not: its
// flow falls again just below the crown.
bool flowRisesWithDepth(const model::ProjectRecord& channel) {
  const float shape = channel.TWShape;
  if (shape == model::code::kCircle) return false;
  const float bottom = channel.TWBottom;
  const float left = channel.TWLeftSide;
  const float right = channel.TWRightSide;
  const bool hasSides = shape != model::code::kRectangle;
  const bool hasBottom = shape == model::code::kRectangle || shape == model::code::kTrapezoid;
  return channel.TWSlope > 0.0f && std::isfinite(channel.TWSlope) && channel.TWRough > 0.0f &&
         std::isfinite(channel.TWRough) &&
         (!hasBottom || (bottom >= 0.0f && std::isfinite(bottom))) &&
         (!hasSides ||
          (left >= 0.0f && right >= 0.0f && std::isfinite(left) && std::isfinite(right)));
}

}  // namespace

namespace detail {

PrismaticTailwater plainPrismaticTailwater(const model::ProjectRecord& record, float q) {
  // A level or adverse channel carries no normal-depth flow: the walk would only run to
  // its limit, so the run stops instead.
  if (!(record.TWSlope > 0.0f)) throw text::invalidProcedureCall();
  const bool isCircle = record.TWShape == model::code::kCircle;
  float depth = isCircle ? static_cast<float>((record.TWDiameter - 0.0001) / 2.0) : 15.0f;
  ChannelFlow flow = channelFlow(record, depth);
  int steps = 0;
  while (std::fabs(q - flow.discharge) > 0.01) {
    if (static_cast<float>(flow.discharge) >= q) {
      depth = static_cast<float>(depth - 0.01);
    } else {
      depth = static_cast<float>(depth + 0.01);
    }
    if (isCircle && depth > record.TWDiameter) {
      depth = static_cast<float>(record.TWDiameter - 0.001);
    }
    flow = channelFlow(record, depth);
    if (++steps >= kStepLimit) break;
  }
  if (isCircle && depth > record.TWDiameter) depth = record.TWDiameter;
  return tailwaterAt(record, q, depth);
}

}  // namespace detail

// The walk of the plain search, found in a few steps where the flow rises with depth: from
// 15 ft the walk keeps its direction while the flow lies clearly on one side of q, and the
// last depth at which it does is found by bisection over the depths the walk would visit.
// The walk goes on from there as before, up to the alternation in which it ends.
PrismaticTailwater prismaticTailwater(const model::ProjectRecord& record, float q) {
  if (detail::searchMethod() == detail::SearchMethod::Plain || !flowRisesWithDepth(record)) {
    return detail::plainPrismaticTailwater(record, q);
  }
  const auto flowAt = [&](float depth) { return channelFlow(record, depth).discharge; };
  detail::WalkPoint point{15.0f, flowAt(15.0f), 0};
  if (std::fabs(q - point.flow) > 0.01) {
    detail::leapTowards(point, q, kStepLimit, 0.001, std::numeric_limits<double>::infinity(),
                        flowAt);
    if (point.steps < kStepLimit) {
      point.value = detail::finishDepthWalk(point, kStepLimit, q, flowAt);
    }
  }
  return tailwaterAt(record, q, point.value);
}

}  // namespace zelk::engine
