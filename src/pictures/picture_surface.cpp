/*
 * Rectangle arithmetic for the plots, in coordinates where y grows downwards and a width or height
 * may be negative until normalized.
 */
#include "pictures/picture_surface.h"

#include <algorithm>

namespace zelk::pictures {

Rect Rect::normalized() const {
  Rect rect = *this;
  // A negative width means the rectangle reaches left of its corner: left 10, width -4 becomes
  // left 6, width 4.
  if (rect.width < 0) {
    rect.left += rect.width;
    rect.width = -rect.width;
  }
  if (rect.height < 0) {
    rect.top += rect.height;
    rect.height = -rect.height;
  }
  return rect;
}

Rect Rect::adjusted(double dLeft, double dTop, double dRight, double dBottom) const {
  // Each argument moves one edge, so (-40, -40, 40, 40) widens by 80.
  return {left + dLeft, top + dTop, width - dLeft + dRight, height - dTop + dBottom};
}

bool Rect::intersects(const Rect& other) const {
  const Rect a = normalized();
  const Rect b = other.normalized();
  if (a.width == 0 || a.height == 0 || b.width == 0 || b.height == 0) return false;
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

Rect Rect::bounding(const std::vector<Point>& points) {
  // Without points there is no front() to start from.
  if (points.empty()) return {};
  double minX = points.front().x;
  double maxX = minX;
  double minY = points.front().y;
  double maxY = minY;
  for (const Point& point : points) {
    minX = std::min(minX, point.x);
    maxX = std::max(maxX, point.x);
    minY = std::min(minY, point.y);
    maxY = std::max(maxY, point.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace zelk::pictures
