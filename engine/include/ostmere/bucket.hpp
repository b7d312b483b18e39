// Merging strokes into few long SVG paths, and cutting the plate's strokes into tiles; every drawn
// scene goes through bucketStrokes before it reaches the page.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ostmere/geometry.hpp"

namespace ostmere {

// One merged path of strokes of equal look in one cell.
struct PathBucket {
  std::string key;
  std::string d;
  double w = 0;  // after weighting; 0 for fills
  double o = 1;  // after toning
  bool fill = false;
  bool occlude = false;
};

inline constexpr double bucketCell = 1472;
inline constexpr std::size_t bucketPathLimit = 16384;

// Buckets in the order their keys first occur; paths over the limit are split before an "M".
std::vector<PathBucket> bucketStrokes(const std::vector<Stroke>& strokes, double weight, double tone);
// Occluding buckets first, the relative order within both groups kept.
std::vector<PathBucket> occludersFirst(std::vector<PathBucket> buckets);

struct PlateTile {
  std::string key;  // column + "-" + row
  double x = 0, y = 0, w = 0, h = 0;
  std::vector<Stroke> paths;
};

inline constexpr int plateTileColumns = 6;
inline constexpr int plateTileRows = 4;

// The non-empty plate tiles, in row order then column order; a stroke goes to the tile of its
// start point and is dropped when its path does not start with a point.
std::vector<PlateTile> tileBuckets(const std::vector<Stroke>& strokes);
// The same grid over another sheet of `width` by `height` (the sky's).
std::vector<PlateTile> tileBuckets(const std::vector<Stroke>& strokes, double width, double height);

// The start point of a path: "M", optional white space, a signed decimal, white space or comma, a
// signed decimal.
std::optional<Point> pathStart(const std::string& d);
// A number as JavaScript's String(x) writes it for the values buckets carry (shortest round trip).
std::string shortestNumber(double value);

}  // namespace ostmere
