// Questions asked of the fixed geography: regions, heights, distances, biomes, noise.
#include <algorithm>
#include <cmath>
#include <limits>

#include "ostmere/terrain.hpp"

namespace ostmere {

// Answers questions about a point by measuring it against the geography tables. Two measures,
// ellipseMetric for areas and polylineDistance for lines, feed the lookups for forest, water, open
// land, ridge and river, and those feed the biome, settlement and density results. ellipseMetric
// turns the point into the ellipse's own axes, so below 1 means inside whatever the size or tilt.
// Nothing here keeps changing state, and the noise is hashed from cell numbers rather than drawn
// from a generator, so calls can come in any order.
double ellipseMetric(Point p, Point centre, double rx, double ry, double tilt) {
  const double dx = p.x - centre.x;
  const double dy = p.y - centre.y;
  const double c = ostmere::cos(-tilt), s = ostmere::sin(-tilt);
  const double x = dx * c - dy * s;
  const double y = dx * s + dy * c;
  // Both radii must be non-zero. With rx = 200, a point 100 along that axis measures 0.5.
  const double u = x / rx, v = y / ry;
  return std::sqrt(u * u + v * v);
}

double polylineDistance(Point p, const std::vector<Point>& points) {
  // Stays infinite when there are fewer than two points, as there is no segment to measure.
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Point a = points[i], b = points[i + 1];
    const double bx = b.x - a.x, by = b.y - a.y;
    double s = bx * bx + by * by;
    // Two equal points give zero length; using 1 makes t zero, so the distance is taken to that
    // point instead of dividing by zero.
    if (s == 0) s = 1;
    // Clamping holds the nearest spot within the segment. From (0, 0) to (10, 0), the point (13,
    // 4) gives t = 1.3, cut to 1, and a distance of 5.
    const double t = std::clamp(((p.x - a.x) * bx + (p.y - a.y) * by) / s, 0.0, 1.0);
    const double dx = p.x - (a.x + t * bx), dy = p.y - (a.y + t * by);
    best = std::min(best, std::sqrt(dx * dx + dy * dy));
  }
  return best;
}

std::optional<ForestHit> forestAt(Point p) {
  std::optional<ForestHit> best;
  for (const Forest& f : forests()) {
    const double r = ellipseMetric(p, f.centre, f.rx, f.ry, f.tilt);
    if (!(r < 1)) continue;
    const double strength = f.density * (1 - r * r);
    // Keeps the strongest forest, and the earlier entry on a tie. The density in the hit is the
    // local strength, not the table's figure: 0.8 halfway out gives 0.8 * 0.75 = 0.6.
    if (!best || strength > best->density) best = ForestHit{&f, strength};
  }
  return best;
}

const Water* waterAt(Point p) {
  for (const Water& w : waters())
    if (ellipseMetric(p, w.centre, w.rx, w.ry, w.tilt) < 1) return &w;
  return nullptr;
}

const OpenLand* openLandAt(Point p) {
  const OpenLand* best = nullptr;
  // Starting at 1 rules out points on or beyond the rim. Among overlapping lands, the one whose
  // centre is nearest relative to its size wins.
  double bestMetric = 1;
  for (const OpenLand& o : openLands()) {
    const double m = ellipseMetric(p, o.centre, o.rx, o.ry, o.tilt);
    if (m < bestMetric) {
      best = &o;
      bestMetric = m;
    }
  }
  return best;
}

double ridgeHeight(Point p) {
  double h = 0;
  for (const Range& r : ranges()) {
    const double d = polylineDistance(p, r.spine);
    if (d > r.reach) continue;
    const double a = 1 - d / r.reach;
    // Ranges combine by maximum, so crossing ranges do not add up. Halfway to the reach, the
    // height is a quarter of the scale.
    h = std::max(h, a * a * r.scale);
  }
  return std::min(1.0, h);
}

double riverDistance(Point p) {
  double best = std::numeric_limits<double>::infinity();
  for (const River& r : rivers()) best = std::min(best, polylineDistance(p, r.points));
  return best;
}

std::string_view classifyBiome(const BiomeInputs& in) {
  // The order of these tests is the rule: the first that holds wins. A ridge of 0.3 under forest
  // of density 0.2 is woodland, not highland, and ash ground gives way only to water and alpine
  // heights.
  if (!in.waterKind.empty()) return in.waterKind == "marsh" ? "marsh" : "water";
  if (in.ridgeHeight > 0.62) return "alpine";
  if (in.openLandKind == "ash") return "ash";
  if (in.forestDensity > 0.5) return "deep-wood";
  if (in.forestDensity > 0.12) return "woodland";
  if (in.ridgeHeight > 0.22) return "highland";
  if (in.coastDistance < 150) return "coast";
  if (in.openLandKind == "downs" || in.openLandKind == "heath" || in.openLandKind == "arid") return in.openLandKind;
  return "plain";
}

std::string_view biomeAt(Point p, double coastDistance) {
  BiomeInputs in;
  if (const Water* w = waterAt(p)) in.waterKind = w->kind;
  in.ridgeHeight = ridgeHeight(p);
  if (const OpenLand* open = openLandAt(p)) in.openLandKind = open->kind;
  if (const auto forest = forestAt(p)) in.forestDensity = forest->density;
  in.coastDistance = coastDistance;
  return classifyBiome(in);
}

double settlementScore(Point p, double coastDistance, double riverDist) {
  if (waterAt(p)) return 0;
  const double ridge = ridgeHeight(p);
  if (ridge > 0.45) return 0;
  // With a ridge of 0.2, a river 80 away and a coast 100 away, the score is 0.72 + 0.55 + 0.25 =
  // 1.52, so results can exceed 1.
  double score = 1 - 1.4 * ridge;
  if (riverDist < 90)
    score += 0.55;
  else if (riverDist < 220)
    score += 0.2;
  if (coastDistance < 130) score += 0.25;
  const auto forest = forestAt(p);
  if (forest && forest->density > 0.55) score -= 0.45;
  return std::max(0.0, score);
}

double hashNoise(std::int64_t ix, std::int64_t iy) {
  // Integers enter as 32-bit words, as a browser's Math.imul takes them.
  const auto x = static_cast<std::uint32_t>(static_cast<std::uint64_t>(ix));
  const auto y = static_cast<std::uint32_t>(static_cast<std::uint64_t>(iy));
  // Unsigned products wrap modulo 2^32 by definition, which the hash relies on; signed overflow
  // would be undefined.
  std::uint32_t n = (x * 668265261u) ^ (y * 374761393u);
  n = (n ^ (n >> 15)) * 739982445u;
  n = (n ^ (n >> 12)) * 695872825u;
  // Dividing by 2^32 keeps the result at or above 0 and below 1.
  return static_cast<double>(n ^ (n >> 15)) / 4294967296.0;
}

namespace {
std::int64_t lattice(double v) {
  const double f = std::floor(v);
  // Casting NaN or an oversized double to an integer is undefined, so those become 0. The limit
  // also leaves room for the i + 1 and j + 1 in valueNoise.
  if (!(std::fabs(f) < 9.0e18)) return 0;
  return static_cast<std::int64_t>(f);
}
}  // namespace

double valueNoise(double x, double y, double cell) {
  const double u = x / cell, v = y / cell;
  const std::int64_t i = lattice(u), j = lattice(v);
  const double fu = u - std::floor(u), fv = v - std::floor(v);
  // This curve has zero slope at 0 and 1, so neighbouring cells join without a crease.
  const double su = fu * fu * (3 - 2 * fu);
  const double sv = fv * fv * (3 - 2 * fv);
  const double a = hashNoise(i, j), b = hashNoise(i + 1, j), c = hashNoise(i, j + 1), d = hashNoise(i + 1, j + 1);
  // Blends the four corners: it gives a at su = sv = 0 and d when both are 1.
  return a + (b - a) * su + (c - a) * sv + (a - b - c + d) * su * sv;
}

double fieldDensity(Point p) {
  // The weights add up to 1, so the noise alone stays within 0 to 1 before the terrain shifts it.
  double t = 0.7 * valueNoise(p.x, p.y, 940) + 0.3 * valueNoise(p.x, p.y, 310);
  const double river = riverDistance(p);
  // The boost fades with distance: 0.42 at the river, 0.21 at 130 units and nothing from 260.
  if (river < 260) t += (1 - river / 260) * 0.42;
  if (const auto forest = forestAt(p)) t += 0.3 * forest->density;
  const double ridge = ridgeHeight(p);
  if (ridge > 0.55) t -= (ridge - 0.55) * 1.5;
  if (const OpenLand* open = openLandAt(p)) {
    if (open->kind == "arid") t -= 0.34;
    if (open->kind == "ash") t -= 0.22;
  }
  return std::clamp(t, 0.0, 1.0);
}

bool inVoid(Point p) {
  for (const VoidCircle& v : voids()) {
    const double dx = p.x - v.x, dy = p.y - v.y;
    if (std::sqrt(dx * dx + dy * dy) < v.r) return true;
  }
  return false;
}

std::string countrysideBiome(Point p, const Coast& coast, const std::vector<RealmInfluence>& realms) {
  // The first realm in the list that reaches the point wins, even over water. The terrain, and the
  // coast distance it needs, is looked at only when none does.
  for (const RealmInfluence& r : realms) {
    const Point s = seatOf(r.slug);
    const double dx = p.x - s.x, dy = p.y - s.y;
    if (std::sqrt(dx * dx + dy * dy) < r.influence) return r.biome;
  }
  return std::string(biomeAt(p, coast.coastDistance(p)));
}

}  // namespace ostmere
