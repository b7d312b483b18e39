// Roads between realm seats: a wandering route, then strokes by class; and the processional ways
// that lead up to the realms holding a ceremony.
#include <algorithm>
#include <cmath>
#include <string>

#include "plate/roads.hpp"
#include "plate/stages.hpp"

namespace ostmere {

// The drawing kit shared by the plate's stages.
using namespace detail;

// Walks from a to b, pushing each interior point to alternate sides of the straight line. The two
// ends are added untouched, so the road still meets both seats exactly.
std::vector<Point> detail::roadRoute(Point a, Point b, Random& g) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  double length = std::sqrt(dx * dx + dy * dy);
  // Coincident ends would divide by zero; with length 1 the normal comes out zero and only the
  // jitter moves the interior point.
  if (length == 0) length = 1;
  const Point normal{-dy / length, dx / length};
  const int segments = std::max(2, countOf(length / 210));
  // The swing is a tenth of the length up to 960, then flat: 500 gives 50, 2000 gives 96.
  const double amplitude = std::min(96.0, 0.1 * length);
  double sign = g() < 0.5 ? -1 : 1;
  Points route{a};
  for (int k = 1; k < segments; ++k) {
    sign = -sign;
    const double f = static_cast<double>(k) / segments;
    // The sine is zero at either end and one midway, so the bow fades near the seats; at a quarter
    // of the way it is about 0.71 of full.
    const double bow = sign * rr(g, 0.45, 1) * amplitude * ostmere::sin(kPi * f);
    const double jx = jit(g, 16), jy = jit(g, 16);
    route.push_back({a.x + dx * f + normal.x * bow + jx, a.y + dy * f + normal.y * bow + jy});
  }
  route.push_back(b);
  return route;
}

namespace {

// Rounds the route's corners so that a main road sweeps rather than zigzags.
Points smoothRoute(const Points& route) {
  Points pts = resample(route, 36);
  for (int pass = 0; pass < 6 && pts.size() >= 3; ++pass) {
    // Averages go into a copy so that each one reads the positions from before this pass. The
    // first and last points are left out, which keeps the ends fixed.
    Points next = pts;
    for (std::size_t i = 1; i + 1 < pts.size(); ++i)
      next[i] = {(pts[i - 1].x + 2 * pts[i].x + pts[i + 1].x) / 4, (pts[i - 1].y + 2 * pts[i].y + pts[i + 1].y) / 4};
    pts = std::move(next);
  }
  return resample(pts, 26);
}

// Both bounds are clamped to the size: with 10 points, from 8 and count 4 give the last two, and
// from 12 gives an empty list.
Points slice(const Points& pts, std::size_t from, std::size_t count) {
  const std::size_t end = std::min(pts.size(), from + count);
  return Points(pts.begin() + static_cast<std::ptrdiff_t>(std::min(from, end)),
                pts.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace

std::vector<Stroke> detail::roadStrokes(const std::vector<Point>& points, std::string_view roadClass, Random& g) {
  std::vector<Stroke> out;
  const bool main = roadClass == "major" || roadClass == "secondary";
  const Points pts = main ? smoothRoute(points) : resample(points, 6);
  if (pts.size() < 2) return out;
  const std::size_t n = pts.size();
  if (roadClass == "major") {
    for (const double side : {-1.0, 1.0}) {
      Points edge;
      for (std::size_t i = 0; i < n; ++i) {
        // The direction comes from the neighbours on both sides; at an end the index is clamped,
        // so the point itself stands in for the missing one.
        const Point a = pts[i == 0 ? 0 : i - 1], b = pts[std::min(n - 1, i + 1)];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        if (len == 0) len = 1;
        edge.push_back({pts[i].x - dy / len * 2.6 * side, pts[i].y + dx / len * 2.6 * side});
      }
      out.push_back(curve(edge, g, 0.5, 1.15, 0.82));
    }
    for (std::size_t i = 0; i < n;) {
      // The floor at zero stops a negative count from wrapping to a huge value in the unsigned
      // cast.
      const auto run = static_cast<std::size_t>(std::max(0, countOf(rr(g, 4, 9))));
      const Points part = slice(pts, i, run);
      if (part.size() >= 2) out.push_back(curve(part, g, 0.6, 0.5, 0.3));
      i += run + static_cast<std::size_t>(std::max(0, countOf(rr(g, 1, 2))));
    }
  } else if (roadClass == "secondary") {
    out.push_back(curve(pts, g, 0.8, 0.95, 0.66));
  } else if (roadClass == "abandoned") {
    for (std::size_t i = 0; i < n;) {
      const auto run = static_cast<std::size_t>(std::max(0, countOf(rr(g, 1, 3)) + 1));
      const Points part = slice(pts, i, run);
      // The draw stands before the size test so that it is taken even for a short part; swapping
      // them would shift each later draw.
      if (g() < 0.55 && part.size() >= 2) {
        const double o = rr(g, 0.22, 0.42);
        out.push_back(curve(part, g, 1.4, 0.6, o));
      }
      if (g() < 0.4 && !part.empty()) {
        // Grass pushing through where the road has gone.
        for (int t = 0; t < 2; ++t) {
          const Point at{part.front().x + jit(g, 5), part.front().y + jit(g, 3)};
          const Point blade{jit(g, 1.5), -rr(g, 3, 6)};
          out.push_back(tick(at, blade, 0.5, 0.4));
        }
      }
      i += run + static_cast<std::size_t>(std::max(0, countOf(rr(g, 2, 5))));
    }
  } else {
    // A track, and any class not named above.
    for (std::size_t i = 0; i < n;) {
      const auto run = static_cast<std::size_t>(std::max(0, countOf(rr(g, 2, 5))));
      const Points part = slice(pts, i, run);
      if (part.size() >= 2) {
        const double o = rr(g, 0.45, 0.75);
        out.push_back(curve(part, g, 0.7, 0.8, o));
      }
      i += run + static_cast<std::size_t>(std::max(0, countOf(rr(g, 1, 3))));
    }
  }
  return out;
}

namespace plate {

void drawRealmRoads(Layers& out, bool quickPass, const std::vector<RealmEnvironment>& table) {
  for (const RealmLink& link : realmLinks()) {
    const auto a = findSeat(link.from), b = findSeat(link.to);
    if (!a || !b) continue;
    if (environmentOf(link.from, table).unreachableByRoad || environmentOf(link.to, table).unreachableByRoad) continue;
    const bool major = link.linkClass == "major";
    if (quickPass && !major) continue;
    // Each link has a generator from its own key, so leaving out the minor roads in a quick pass
    // does not alter the major ones.
    Random g = keyed(link.key());
    out.part("road-" + link.key(),
             [&] { put(major ? out.far : out.mid, roadStrokes(roadRoute(*a, *b, g), link.linkClass, g)); });
  }
}

void drawCeremonialApproaches(std::vector<Stroke>& mid, const std::vector<RealmEnvironment>& table) {
  // One generator serves all of a realm's links, so their order in realmLinks() affects the
  // dashes.
  for (const RealmEnvironment& env : table) {
    if (!env.ceremonialApproach) continue;
    const auto seat = findSeat(env.slug);
    if (!seat) continue;
    Random g = keyed("approach-" + env.slug);
    for (const RealmLink& link : realmLinks()) {
      if (link.from != env.slug && link.to != env.slug) continue;
      const auto other = findSeat(link.from == env.slug ? link.to : link.from);
      if (!other) continue;
      const Point start = lerpPoint(*seat, *other, 0.34);
      double dx = start.x - seat->x, dy = start.y - seat->y, len = std::sqrt(dx * dx + dy * dy);
      if (len == 0) len = 1;
      const Point normal{-dy / len, dx / len};
      Points way;
      for (int k = 0; k < 8; ++k) {
        const double r = k / 7.0;
        const Point p = lerpPoint(start, *seat, r);
        // The factor (1 - r) weights the bow toward the outer end: about 17 at r = 1/7 but under 3
        // at r = 6/7, so the way straightens as it nears the seat.
        const double bow = ostmere::sin(kPi * r) * (1 - r) * 46;
        way.push_back({p.x + normal.x * bow, p.y + normal.y * bow});
      }
      const Points samples = resample(way, 9);
      // Stepping by two draws every other segment, which leaves the gaps between dashes.
      for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        const double o = rr(g, 0.35, 0.6);
        mid.push_back(curve({samples[i], samples[i + 1]}, g, 0.8, 0.8, o));
      }
    }
  }
}

}  // namespace plate
}  // namespace ostmere
