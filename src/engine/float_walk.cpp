#include "engine/float_walk.h"

#include <algorithm>
#include <limits>

#include "text/bit_cast.h"

namespace zelk::engine::detail {

namespace {

constexpr std::int64_t kEndless = std::numeric_limits<std::int64_t>::max();

// How many steps from `value` move it by exactly `delta` (the change of its first step).
//
// In the binade [lo, 2 lo) of a float a, the floats are the multiples of its spacing u, and
// the doubles the multiples of u / 2^29. While a + t (t the step, signed towards or away from
// zero) stays inside the binade, rounding a + t first to double and then to float gives
// a + round(round29(t / u)) u: a shift by a multiple of u does not change either rounding,
// except at an exact tie of the second one, which is refused. The steps are counted while
// a + t stays two spacings inside the binade, a margin far larger than the rounding of the
// count itself.
std::int64_t stepsAlike(float value, double step, double delta) {
  if (delta == 0.0) return kEndless;
  if (!std::isnormal(value)) return 1;
  const double magnitude = std::fabs(double(value));
  const double towardsLarger = value > 0 ? step : -step;
  const std::uint32_t bits = text::bitCast<std::uint32_t>(std::fabs(value));
  const double binadeLow = text::bitCast<float>(bits & 0x7f800000u);
  const double spacing = binadeLow * 0x1p-23;

  const double steps = std::fabs(step) / spacing;
  if (steps >= 0x1p22) return 1;
  const double fraction = steps - std::floor(steps);
  if (std::nearbyint(fraction * 0x1p29) == 0x1p28) return 1;

  double room;
  if (towardsLarger > 0) {
    room = (2.0 * binadeLow - 2.0 * spacing) - (magnitude + towardsLarger);
  } else {
    room = (magnitude + towardsLarger) - (binadeLow + 2.0 * spacing);
  }
  if (!(room >= 0.0)) return 1;
  const double alike = std::floor(room / std::fabs(delta)) + 1.0;
  return alike >= 0x1p62 ? kEndless : static_cast<std::int64_t>(alike);
}

}  // namespace

FloatWalk::FloatWalk(float start, double step, std::int64_t lastIndex, double low, double high)
    : m_start(start) {
  float value = start;
  std::int64_t index = 0;
  const auto inside = [&](double v) { return v >= low && v <= high; };
  while (index < lastIndex && m_count < kMaxSegments) {
    const float next = static_cast<float>(value + step);
    if (!inside(next)) break;
    const double delta = double(next) - value;
    std::int64_t count = std::min(stepsAlike(value, step, delta), lastIndex - index);

    // The segment ends early where the walk leaves [low, high].
    bool leaves = false;
    if (count > 1 && !inside(value + double(count) * delta)) {
      const double bound = delta > 0 ? high : low;
      std::int64_t inSegment =
          std::clamp(static_cast<std::int64_t>((bound - value) / delta), std::int64_t{1}, count);
      while (inSegment > 1 && !inside(value + double(inSegment) * delta)) --inSegment;
      while (inSegment < count && inside(value + double(inSegment + 1) * delta)) ++inSegment;
      count = inSegment;
      leaves = true;
    }
    m_segments[m_count++] = {index, value, delta};
    index += count;
    value = count == 1 ? next : static_cast<float>(value + double(count) * delta);
    if (leaves) break;
  }
  m_lastInside = index;
}

float FloatWalk::at(std::int64_t index) const {
  if (m_count == 0) return m_start;
  int segment = m_count - 1;
  if (segment > 0 && index < m_segments[segment].first) {
    // The last segment whose first index is not beyond `index`.
    int low = 0;
    int high = segment;
    while (high - low > 1) {
      const int middle = (low + high) / 2;
      if (m_segments[middle].first <= index) {
        low = middle;
      } else {
        high = middle;
      }
    }
    segment = low;
  }
  const Segment& s = m_segments[segment];
  return static_cast<float>(s.value + double(index - s.first) * s.delta);
}

}  // namespace zelk::engine::detail
