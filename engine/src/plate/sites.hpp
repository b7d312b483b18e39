// What the site stages share: the site marks (each a small picture drawn at a point), the compositions
// (several marks and paths arranged round one point) and the placement that files them as sites.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plate/detail.hpp"

namespace ostmere::plate::sites {

using Strokes = std::vector<Stroke>;

// The point t along dir from p, moved side to the left of it.
inline Point along(Point p, Point dir, double t, double side = 0) {
  return {p.x + dir.x * t - dir.y * side, p.y + dir.y * t + dir.x * side};
}

// A site's own picture by kind; dir orients the crossings, jetties and falls (site-marks.cpp).
void drawSite(Strokes& o, std::string_view kind, Point p, Random& g, Point dir = {1, 0}, double span = 28);
// The marks the compositions reuse.
void milestone(Strokes& o, Point p, Random& g);
void cart(Strokes& o, Point p, Random& g);
void shrine(Strokes& o, Point p, Random& g);
void stoneRing(Strokes& o, Point p, Random& g);
void markedTree(Strokes& o, Point p, Random& g);
void graves(Strokes& o, Point p, Random& g);
void loneChimney(Strokes& o, Point p, Random& g);
void monolith(Strokes& o, Point p, Random& g);
void pond(Strokes& o, Point p, Random& g);
void mine(Strokes& o, Point p, Random& g);
void clearingRing(Strokes& o, Point p, double r, int trees, Random& g, double squash);
// A row of cairns from p toward a point on the crest.
void cairnRowToward(Strokes& o, Point p, Point toward, Random& g);

// A composition waiting to be built where placement queued it (compositions.cpp).
struct Composition {
  std::string kind;
  Point at;
  std::string seed;
  std::optional<Point> toward;
  std::optional<Point> dir;  // downhill or along, as a unit direction
};

// What a composition drew and the parts it placed, in the order drawn.
struct Built {
  Strokes mid, near;
  std::vector<std::pair<std::string, Point>> parts;
  void part(std::string kind, Point p) { parts.emplace_back(std::move(kind), p); }
};

void build(Built& b, const Composition& c, Random& g);

}  // namespace ostmere::plate::sites
