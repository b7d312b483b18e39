// The road builders the plate's stages share: a road's wandering route between two points, and its
// strokes by class ("major", "secondary", "track", "abandoned"). Not entry points.
#pragma once

#include <string_view>
#include <vector>

#include "ostmere/geometry.hpp"

namespace ostmere::detail {

std::vector<Point> roadRoute(Point a, Point b, Random& g);
std::vector<Stroke> roadStrokes(const std::vector<Point>& points, std::string_view roadClass, Random& g);

}  // namespace ostmere::detail
