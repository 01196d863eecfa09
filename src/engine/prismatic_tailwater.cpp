#include "engine/prismatic_tailwater.h"

#include <cmath>

#include "engine/checked_math.h"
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
    const double angle = 2.0 * std::asin(relative) + kPi;
    flow.area = diameter * diameter * (angle - std::sin(angle)) / 8.0;
    const double radius = (1.0 - divide(std::sin(angle), angle)) * diameter / 4.0;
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

}  // namespace

PrismaticTailwater prismaticTailwater(const model::ProjectRecord& record, float q) {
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

  PrismaticTailwater tailwater;
  tailwater.DTW = depth;
  tailwater.VTW = single(divide(q, channelFlow(record, depth).area));
  tailwater.TWElev = single(double(depth) + record.OutletElev);
  return tailwater;
}

}  // namespace zelk::engine
