// Bounds every entry point puts on what a request may ask for: counts are clamped, steps and spacings
// have a floor, and a call whose output would pass the point budget answers an error result instead of
// exhausting memory or running without end. Converting a request's number to an integer only ever
// happens here, after clamping, so no value (1e20, NaN, infinity) can reach an undefined conversion.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "ostmere/geometry.hpp"
#include "boundary/request_fields.hpp"

namespace ostmere::detail {

// The most points (or path vertices) one call may produce. A full plate stays far below it.
inline constexpr double kMaxOutputPoints = 2'000'000;
// Counts of repeated marks (passes, scatter points, outline points).
inline constexpr int kMaxPasses = 64;
inline constexpr int kMaxCount = 200'000;
// Points around one outline (a blob's default is 46).
inline constexpr int kMaxOutlinePoints = 10'000;
// Glyphs drawn by one request (houses of a hamlet, dots of a stipple, canes of a thicket).
inline constexpr int kMaxGlyphCount = 2'000;
// The smallest step or spacing, in plate units: a tenth is the precision paths are written at.
inline constexpr double kMinStep = 0.05;

// A whole number within [lo, hi]; what is not a finite number becomes `fallback` (itself clamped).
inline int clampCount(double v, int fallback, int lo, int hi) {
  if (!std::isfinite(v)) v = fallback;
  return static_cast<int>(std::clamp(std::floor(v), static_cast<double>(lo), static_cast<double>(hi)));
}

inline int countField(const json& j, const char* key, int fallback, int lo, int hi) {
  return clampCount(num(j, key, fallback), fallback, lo, hi);
}

// Drawings are a few hundred units across; sizes are held to this bound as positions are held to
// kMaxCoordinate, for the same reason.
inline constexpr double kMaxExtent = 1e4;

// A finite number within [-limit, limit]; what is not a finite number is `fallback`.
inline double boundedField(const json& j, const char* key, double fallback, double limit) {
  const double v = num(j, key, fallback);
  return std::isfinite(v) ? std::clamp(v, -limit, limit) : std::clamp(fallback, -limit, limit);
}

inline std::vector<Point> boundedPoints(std::vector<Point> pts) {
  for (Point& p : pts) {
    p.x = boundedCoordinate(p.x);
    p.y = boundedCoordinate(p.y);
  }
  return pts;
}

// A finite number, or `fallback`.
inline double finiteField(const json& j, const char* key, double fallback) {
  const double v = num(j, key, fallback);
  return std::isfinite(v) ? v : fallback;
}

// A step or spacing: a tiny positive value is raised to `floor`; what is not finite reads as `fallback`.
// Zero and negative values pass unchanged, since the builders read them as "none" (no resampling, no
// hatching) and finish at once.
inline double stepField(const json& j, const char* key, double fallback, double floor = kMinStep) {
  const double v = num(j, key, fallback);
  if (!std::isfinite(v)) return fallback;
  return v > 0 ? std::max(v, floor) : v;
}

// The most elementary steps (a point tested against an edge, say) one call may take.
inline constexpr double kMaxWork = 3e8;

inline bool withinWork(double steps) { return std::isfinite(steps) && steps <= kMaxWork; }

// A distance measured as the builders measure it (not std::hypot, which stays finite where their
// squares overflow): a budget that measured otherwise could pass a walk that the builder then finds
// infinitely long.
inline double segmentLength(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// Length of a polyline; infinite when the coordinates are too large to measure.
inline double polylineLength(const std::vector<Point>& pts) {
  double total = 0;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i)
    total += segmentLength(pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y);
  return total;
}

// Points resample(pts, step) returns: one a step along each segment, and the ends.
inline double resampledPoints(const std::vector<Point>& pts, double step) {
  return (step > 0 ? polylineLength(pts) / step : 0) + static_cast<double>(pts.size()) + 2;
}

// The diagonal of the points' bounding box; infinite or NaN for points that cannot be measured.
inline double extentOf(const std::vector<Point>& pts) {
  if (pts.empty()) return 0;
  double minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (const Point& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return segmentLength(maxX - minX, maxY - minY);
}

// Whether an estimated output size fits the budget; NaN and infinity never do.
inline bool withinBudget(double estimatedPoints) {
  return std::isfinite(estimatedPoints) && estimatedPoints <= kMaxOutputPoints;
}

inline std::string overBudget() {
  return "the drawing would need more than " + std::to_string(static_cast<long>(kMaxOutputPoints)) + " points";
}

}  // namespace ostmere::detail
