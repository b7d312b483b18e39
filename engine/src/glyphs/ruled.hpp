// The hand-ruled rectangle shared by the plate's frame, the title's cartouche and the tome's cover frames.
#pragma once

#include <algorithm>
#include <cmath>

#include "glyphs/draw.hpp"

namespace ostmere::detail {

// The corners of a rectangle with evenly spaced points along each edge, clockwise from the top left. A
// smooth curve through the four corners alone swings each edge far off its rectangle (its tangent at a
// corner points along the diagonal); with points between them, jitter only bows the edges slightly and the
// corners stay corners.
inline Points ruledRing(Point topLeft, Point bottomRight, double step) {
  const Point corners[] = {topLeft, {bottomRight.x, topLeft.y}, bottomRight, {topLeft.x, bottomRight.y}};
  Points ring;
  for (int e = 0; e < 4; ++e) {
    const Point from = corners[e], to = corners[(e + 1) % 4];
    const int n = std::max(1, countOf(std::hypot(to.x - from.x, to.y - from.y) / step));
    for (int i = 0; i < n; ++i) ring.push_back(lerpPoint(from, to, static_cast<double>(i) / n));
  }
  return ring;
}

}  // namespace ostmere::detail
