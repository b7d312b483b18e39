// What the detail pass's stages share: the road network they keep clear of, the land test, the
// realm seats, the placed sites and the strokes they add to the mid, near and micro lists.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "plate/stages.hpp"

namespace ostmere::plate {

// Points filed in square cells; a query looks at the 3 by 3 cells round a point only.
class CellHash {
 public:
  explicit CellHash(double cell) : cell_(cell) {}
  void add(Point p, double r = 0) { cells_[keyOf(cellOf(p.x), cellOf(p.y))].push_back({p, r}); }
  // True when a filed point lies closer than the larger of r and its own radius.
  bool crowded(Point p, double r) const {
    const std::int64_t cx = cellOf(p.x), cy = cellOf(p.y);
    for (std::int64_t j = cy - 1; j <= cy + 1; ++j)
      for (std::int64_t i = cx - 1; i <= cx + 1; ++i) {
        const auto it = cells_.find(keyOf(i, j));
        if (it == cells_.end()) continue;
        for (const Entry& e : it->second) {
          const double dx = e.at.x - p.x, dy = e.at.y - p.y, limit = std::max(r, e.r);
          if (dx * dx + dy * dy < limit * limit) return true;
        }
      }
    return false;
  }

 private:
  struct Entry {
    Point at;
    double r;
  };
  std::int64_t cellOf(double v) const { return static_cast<std::int64_t>(std::floor(v / cell_)); }
  static std::int64_t keyOf(std::int64_t i, std::int64_t j) { return i * 1000003 + j; }
  double cell_;
  std::unordered_map<std::int64_t, std::vector<Entry>> cells_;
};

// Every realm link whose two seats exist, routed as its road is drawn (unreachable realms included).
struct RoadNetwork {
  std::vector<Points> routes;
  CellHash samples{72};
  // A road sample within r of p.
  bool near(Point p, double r) const { return samples.crowded(p, r); }
};
RoadNetwork buildRoadNetwork();

using Site = PlateSite;

struct DetailWorld {
  explicit DetailWorld(const std::vector<Point>& outline) : coast(outline) {}
  Coast coast;
  std::vector<Point> seats;  // the input realms' seats, in input order
  std::vector<RealmInfluence> influences;
  RoadNetwork roads;
  std::vector<Site> sites;
  std::vector<Point> curiosityPoints;
  // Inside the coast and not in any water.
  bool land(Point p) const { return coast.onLand(p) && waterAt(p) == nullptr; }
  double seatDistance(Point p) const;
};

// The strokes a detail stage adds.
struct DetailOut {
  std::vector<Stroke>& mid;
  std::vector<Stroke>& near;
  std::vector<Stroke>& micro;
};

inline std::string roundKey(double v) { return std::to_string(detail::countOf(v)); }
inline double dist(Point a, Point b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }
// The unit normal (-dy, dx) of the segment a to b (a zero-length segment counts as length 1).
inline Point normalOf(Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  double len = std::sqrt(dx * dx + dy * dy);
  if (len == 0) len = 1;
  return {-dy / len, dx / len};
}
inline Point unitOf(Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  double len = std::sqrt(dx * dx + dy * dy);
  if (len == 0) len = 1;
  return {dx / len, dy / len};
}
inline void scribble(std::vector<Stroke>& out, Point c, double r, Random& g, int passes, double w, double o) {
  detail::addAll(out, scribbleCircle(c.x, c.y, r, g, passes), w, o);
}
// A path "M x y cmd v..." from `at`, the values written as every coordinate is.
inline std::string pathOf(const char* cmd, Point at, std::initializer_list<double> rel) {
  std::string d = "M ";
  appendPoint(d, at);
  d += " ";
  d += cmd;
  for (const double v : rel) {
    d += " ";
    appendCoord(d, v);
  }
  return d;
}
// Multiplies every stroke's opacity from index `from` on.
inline void fade(std::vector<Stroke>& strokes, std::size_t from, double factor) {
  for (std::size_t i = from; i < strokes.size(); ++i) strokes[i].o *= factor;
}

// Settlements, sites and their compositions (into mid and near); the site list grows in place order.
void placeSites(DetailWorld& world, DetailOut& out, double density);
// Side roads from the road network to the sites that want one (into mid).
void drawSideRoads(DetailWorld& world, DetailOut& out);
// The countryside's scattered features between the realms.
void scatterCountryside(DetailWorld& world, DetailOut& out, double density);
// Each realm's surround of small glyphs (approach near and mid).
void approachScatter(DetailWorld& world, DetailOut& out, double density, const std::vector<RealmEnvironment>& table,
                     const std::vector<PlateRealm>& realms);
void drawCuriosities(DetailWorld& world, DetailOut& out);
void fineDetail(DetailWorld& world, DetailOut& out, double density);
void microMarks(DetailWorld& world, DetailOut& out, double density, const std::vector<Point>& portals);
void realmBorders(const std::vector<Territory>& territories, std::vector<Stroke>& mid);

}  // namespace ostmere::plate
