// Survey corrections: the pale drawing a whole outer artifact adds around its realm's seat,
// showing what the plate's survey got wrong there.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "glyphs/draw.hpp"
#include "scenes/drawers.hpp"
#include "ostmere/terrain.hpp"

namespace ostmere {
namespace {
using namespace detail;

constexpr double kW = 0.7, kO = 0.3;             // the default stroke
constexpr double kFaintW = 0.45, kFaintO = 0.2;  // the faint stroke

Point add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

// Every other piece of the polyline resampled at `step`, each jittered by 0.8.
void dashed(std::vector<Stroke>& out, const Points& pts, Random& g, double step = 9, double w = kW, double o = kO) {
  // Resampled points 9 apart give a dash of 9 and then a gap of 9. The test k + 1 < s.size() also
  // holds for an empty list, where size() - 1 would wrap round.
  const Points s = resample(pts, step);
  for (std::size_t k = 0; k + 1 < s.size(); k += 2) out.push_back(lineStroke({s[k], s[k + 1]}, g, w, o, 0.8));
}
void ring(std::vector<Stroke>& out, Point c, double r, Random& g, double w = kW, double o = kO) {
  addAll(out, scribbleCircle(c.x, c.y, r, g), w, o);
}
// Evenly spaced points round an ellipse, starting at angle `start`; `closed` repeats the first.
Points ellipse(Point c, double rx, double ry, int count, double start = 0, bool closed = true) {
  Points pts;
  // Points are first laid on a unit circle and then stretched to rx and ry, so they are even in
  // angle, not in distance along the ellipse. A closed ellipse has count + 1 points, an open one
  // count.
  for (int k = 0; k < count + (closed ? 1 : 0); ++k) pts.push_back(polar(c, start + 2 * kPi * k / count, 1, 1));
  for (Point& p : pts) p = {c.x + (p.x - c.x) * rx, c.y + (p.y - c.y) * ry};
  return pts;
}
// One straight piece out of every `every` between consecutive points.
void everyNth(std::vector<Stroke>& out, const Points& pts, int every, Random& g, double w, double o) {
  // The value of every must be above 0, since it is the divisor of the remainder.
  for (std::size_t k = 0; k + 1 < pts.size(); ++k)
    if (k % static_cast<std::size_t>(every) == 0) out.push_back(lineStroke({pts[k], pts[k + 1]}, g, w, o, 0.8));
}
// A line running to the right has the normal {0, 1}, which points down the plate. The same vector
// stands in when the neighbours coincide.
Point normalAt(const Points& pts, std::size_t k) {
  const Point a = pts[k == 0 ? 0 : k - 1], b = pts[std::min(pts.size() - 1, k + 1)];
  const double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
  return len > 0 ? Point{-dy / len, dx / len} : Point{0, 1};
}

void crystalCaves(std::vector<Stroke>& out, Point S, Random& g) {
  // The order of this table is the order in which the caves are linked, and the first sits on the
  // seat itself.
  static const Point at[6] = {{0, 0}, {332, 179}, {588, 0}, {230, -256}, {716, 358}, {-103, 332}};
  Points centres;
  for (const Point& o : at) {
    const Point c = add(S, o);
    centres.push_back(c);
    BlobOptions b;
    b.points = 14;
    // The size, the squash and then the outline all draw from g, so their order decides the shape
    // of each cave.
    const double r = rr(g, 34, 72);
    b.squash = rr(g, 0.5, 0.9);
    Stroke s;
    s.d = smoothPath(blobOutline(c.x, c.y, r, g, b), true);
    s.w = kW;
    s.o = kO;
    out.push_back(std::move(s));
  }
  for (std::size_t k = 0; k + 1 < centres.size(); ++k) dashed(out, {centres[k], centres[k + 1]}, g, 13);
  // The extra link from the first cave to the fifth closes a loop through 0, 1, 2, 3 and 4,
  // leaving the sixth as a spur.
  dashed(out, {centres[0], centres[4]}, g, 13);
}

void theThrone(std::vector<Stroke>& out, Point S, Random& g) {
  const Points road =
      resample({S, add(S, {103, -128}), add(S, {269, -230}), add(S, {423, -281}), add(S, {538, -345})}, 12);
  for (std::size_t k = 0; k + 1 < road.size(); k += 2)
    out.push_back(lineStroke({road[k], road[k + 1]}, g, 1, 0.34, 0.8));
  for (std::size_t k = 0; k < road.size(); k += 4) {
    const Point n = normalAt(road, k);
    out.push_back(lineStroke({{road[k].x - 4 * n.x, road[k].y - 4 * n.y}, {road[k].x + 4 * n.x, road[k].y + 4 * n.y}},
                             g, kW, kO, 0.4));
  }
  out.push_back(lineStroke({add(S, {461, -396}), add(S, {640, -294})}, g, 1.4, 0.36, 0.8));
}

void theArchives(std::vector<Stroke>& out, Point S, Random& g) {
  for (int k = 0; k < 9; ++k) {
    // Nine rows lie 26 apart, from 52 to 260 below the seat, and each runs 300 to the left with a
    // slight slope.
    const Point start = add(S, {-90, 52 + 26.0 * k});
    dashed(out, {start, {start.x - 300, start.y + rr(g, -8, 8)}}, g, 14);
  }
  for (int m = 0; m < 5; ++m) {
    const double x = S.x - 96 - 74.0 * m;
    // The uprights run from 44 to 268, 8 beyond the first and last rows. The 26 * 8 repeats the
    // row spacing and count from the loop above, so the two have to change together.
    out.push_back(lineStroke({{x, S.y + 44}, {x, S.y + 52 + 26 * 8 + 8}}, g, kFaintW, kFaintO, 0.8));
  }
}

void deadFlora(std::vector<Stroke>& out, Point S, Random& g) {
  Points shore;
  for (int k = 0; k <= 30; ++k) {
    const double th = 2 * kPi * k / 30;
    // Because 3.1 is not a whole number, the outline does not meet itself: the last point has r of
    // about 353 against 330 at the start. The piece leading to it is number 29, which the
    // every-second rule below leaves undrawn.
    const double r = 330 * (1 + 0.12 * ostmere::sin(3.1 * th));
    shore.push_back({S.x + ostmere::cos(th) * r, S.y + ostmere::sin(th) * r * 0.66});
  }
  everyNth(out, shore, 2, g, 1, 0.32);
  for (int k = 0; k < 4; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    // Four short marks point inwards from the plain ellipse under the shore, without its waves,
    // and reach about 40 in at the sides and 28 at top and bottom.
    out.push_back(lineStroke({{S.x + 330 * ostmere::cos(a), S.y + 218 * ostmere::sin(a)},
                              {S.x + 290 * ostmere::cos(a), S.y + 190 * ostmere::sin(a)}},
                             g, kW, kO, 0.8));
  }
}

void autumnal(std::vector<Stroke>& out, Point S, Random& g) {
  // The count grows with r, giving 29, 42 and 56 pieces, so a piece keeps a length of about 56 at
  // its widest on all three rings. One piece in three is drawn.
  for (const double r : {260.0, 380.0, 500.0})
    everyNth(out, ellipse(S, r, 0.62 * r, static_cast<int>(roundHalfUp(r / 9))), 3, g, kFaintW, kFaintO);
  for (int k = 0; k < 14; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    // The small rings fall between the innermost and outermost ellipses, whose half-widths are 260
    // and 500, and share their flattening of 0.62.
    const double d = rr(g, 300, 480);
    ring(out, {S.x + ostmere::cos(a) * d, S.y + ostmere::sin(a) * d * 0.62}, rr(g, 2, 4), g);
  }
}

void warpedWoods(std::vector<Stroke>& out, Point S, Random& g) {
  // Each of the seven trails starts at the seat, keeps one general direction and zigzags about it.
  for (int t = 0; t < 7; ++t) {
    const double dir = rr(g, 0, 2 * kPi);
    const double c = ostmere::cos(dir), s = ostmere::sin(dir);
    Points trail{S};
    double side = g() < 0.5 ? -1 : 1;
    for (int k = 0; k < 7; ++k) {
      const double along = rr(g, 30, 60), across = rr(g, 20, 44) * side;
      // Flipping the side after each step makes the trail swing back instead of curving away.
      side = -side;
      const Point last = trail.back();
      // Turns the step from the trail's own frame into the plate's. With dir = 0 it is simply
      // along in x and across in y.
      trail.push_back({last.x + along * c - across * s, last.y + along * s + across * c});
    }
    dashed(out, trail, g, 11);
  }
}

void outerDrift(std::vector<Stroke>& out, Point S, Random& g) {
  for (int k = 0; k < 7; ++k) {
    // The places are spread evenly round the seat. The jitter of 0.3 is less than half the spacing
    // of about 0.9, so neighbours cannot swap places.
    const double a = 2 * kPi * k / 7 + rr(g, -0.3, 0.3);
    const double d = rr(g, 80, 240);
    const Point drawn{S.x + ostmere::cos(a) * d, S.y + ostmere::sin(a) * d * 0.7};
    // Every piece is shifted by the same amount, about 73 units up and to the right, and the
    // dashes lead back to where it was.
    const Point now = add(drawn, {62, -38});
    const double rx = rr(g, 16, 30), ry = rr(g, 10, 20);
    BlobOptions b;
    b.points = 12;
    // The squash is the ratio of the two drawn radii, from 10 / 30 up to 20 / 16, so it can exceed
    // 1.
    b.squash = ry / rx;
    Stroke s;
    s.d = smoothPath(blobOutline(now.x, now.y, rx, g, b), true);
    s.w = kW;
    s.o = kO;
    out.push_back(std::move(s));
    dashed(out, {now, drawn}, g, 8);
  }
}

void magikSector(std::vector<Stroke>& out, Point S, Random& g) {
  // The ellipse is left open to give exactly nine distinct points, the first at the top; a closed
  // one would repeat that point and earn it a second ring below.
  const Points star = ellipse(S, 300, 216, 9, -kPi / 2, false);
  // Joining each point to the fourth after it gives a star in one unbroken circuit, because 4 and
  // 9 share no factor.
  for (std::size_t k = 0; k < 9; ++k) out.push_back(lineStroke({star[k], star[(k + 4) % 9]}, g, 0.8, 0.32, 0.8));
  ring(out, S, 312, g);
  for (const Point& p : star) ring(out, p, 6, g);
}

void titanAge(std::vector<Stroke>& out, Point S, Random& g) {
  const Points spine = resample({add(S, {-384, -205}), add(S, {26, -51}), add(S, {333, 103}), add(S, {615, 282})}, 30);
  out.push_back(curveStroke(spine, g, 1.2, 0.34, 1.2));
  const std::size_t n = spine.size();
  for (std::size_t k = 4; n >= 5 && k + 4 < n; k += 3) {
    const double t = static_cast<double>(k) / static_cast<double>(n - 1);
    const double len = 62 * ostmere::sin(kPi * t);
    const Point nrm = normalAt(spine, k);
    const Point along{nrm.y, -nrm.x};  // toward the feet: the ribs sweep back from the head
    for (const double side : {-1.0, 1.0}) {
      const Point tip{spine[k].x + (side * nrm.x + 0.25 * along.x) * len,
                      spine[k].y + (side * nrm.y + 0.25 * along.y) * len};
      const Point bend{spine[k].x + (side * nrm.x * 0.55 + 0.08 * along.x) * len,
                       spine[k].y + (side * nrm.y * 0.55 + 0.08 * along.y) * len};
      out.push_back(curveStroke({spine[k], bend, tip}, g, kW, kO, 0.8));
    }
  }
  const Point head = spine.front();
  Stroke s;
  s.d = smoothPath(jitterPoints(ellipse({head.x - 18, head.y - 10}, 29, 22, 16, 0, false), g, 1), true);
  s.w = 1;
  s.o = 0.34;
  out.push_back(std::move(s));
}

void eudaimonia(std::vector<Stroke>& out, Point S, Random& g) {
  const Points line =
      resample({add(S, {-308, 256}), add(S, {-90, 77}), add(S, {102, -12}), add(S, {307, 52}), add(S, {486, 231})}, 16);
  Points left, right;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const Point n = normalAt(line, k);
    const double a = 7 + jit(g, 2), b = 7 + jit(g, 2);
    left.push_back({line[k].x + n.x * a, line[k].y + n.y * a});
    right.push_back({line[k].x - n.x * b, line[k].y - n.y * b});
  }
  out.push_back(curveStroke(left, g, 0.9, 0.34, 0.6));
  out.push_back(curveStroke(right, g, 0.9, 0.34, 0.6));
  for (std::size_t k = 2; k < line.size(); k += 4) {
    const Point n = normalAt(line, k);
    out.push_back(lineStroke({{left[k].x + n.x * 3, left[k].y + n.y * 3}, {right[k].x - n.x * 3, right[k].y - n.y * 3}},
                             g, kW, kO, 0.5));
  }
}

void dreamGrove(std::vector<Stroke>& out, Point S, Random& g) {
  const double radii[3] = {86, 150, 224};
  const int stones[3] = {9, 11, 13};
  for (int k = 0; k < 3; ++k) {
    const double r = radii[k];
    // The outline and its stones each draw a start angle, so the seam of the curve does not fall
    // at the same place on all three rings.
    out.push_back(curveStroke(ellipse(S, r, 0.7 * r, 28, rr(g, 0, 2 * kPi), true), g, kW, kO, 1.2));
    const double start = rr(g, 0, 2 * kPi);
    for (const Point& p : ellipse(S, r, 0.7 * r, stones[k], start, false)) ring(out, p, 5, g);
  }
}

void rebirth(std::vector<Stroke>& out, Point S, Random& g) {
  for (int k = 1; k <= 6; ++k) {
    // The half-widths run from 216 at k = 1 to 696 at k = 6, in steps of 96.
    const double r = 120 + 96.0 * k;
    dashed(out, ellipse(S, r, 0.6 * r, 48, rr(g, 0, 2 * kPi)), g, 9, kFaintW, kFaintO);
  }
}

void thalrose(std::vector<Stroke>& out, Point S, Random& g) {
  // Steps go right and then up or down in turn, with three up and one down, so the path climbs
  // overall and ends on an upward step.
  static const Point dirs[8] = {{1, 0}, {0, -1}, {1, 0}, {0, 1}, {1, 0}, {0, -1}, {1, 0}, {0, -1}};
  Points path{add(S, {-330, 190})};
  for (const Point& d : dirs) {
    // Upright steps are shortened to 0.8, which puts them between 38.4 and 76.8.
    const double len = rr(g, 48, 96) * (d.y != 0 ? 0.8 : 1);
    path.push_back({path.back().x + d.x * len, path.back().y + d.y * len});
  }
  const Points s = resample(path, 10);
  for (std::size_t k = 0; k + 1 < s.size(); k += 2) out.push_back(lineStroke({s[k], s[k + 1]}, g, 1, 0.36, 0.6));
  const Point e = path.back();
  // The box is 28 wide and 24 high and stands on the end of the path, which meets the middle of
  // its base.
  out.push_back(lineStroke({{e.x - 14, e.y - 24}, {e.x + 14, e.y - 24}, {e.x + 14, e.y}, {e.x - 14, e.y}}, g, 1, 0.36,
                           0.5, true));
}

using Correction = void (*)(std::vector<Stroke>&, Point, Random&);
// The one list of artifacts and their drawers: the ids, the test and the drawing below all read
// it, so a new drawer needs just an entry here. The keys are views of string literals, which last
// as long as the program.
const std::vector<std::pair<std::string_view, Correction>>& corrections() {
  static const std::vector<std::pair<std::string_view, Correction>> table = {
      {"art-crystal-caves", crystalCaves}, {"art-the-throne", theThrone},     {"art-the-archives", theArchives},
      {"art-dead-flora", deadFlora},       {"art-autumnal", autumnal},        {"art-warped-woods", warpedWoods},
      {"art-outer-drift", outerDrift},     {"art-magik-sector", magikSector}, {"art-titan-age", titanAge},
      {"art-eudaimonia", eudaimonia},      {"art-dream-grove", dreamGrove},   {"art-rebirth", rebirth},
      {"art-thalrose", thalrose},
  };
  return table;
}
}  // namespace

const std::vector<std::string_view>& surveyArtifactIds() {
  // Built once on the first call. The order is that of the table.
  static const std::vector<std::string_view> ids = [] {
    std::vector<std::string_view> out;
    for (const auto& entry : corrections()) out.push_back(entry.first);
    return out;
  }();
  return ids;
}

bool hasSurveyCorrection(std::string_view artifactId) {
  const auto& ids = surveyArtifactIds();
  return std::find(ids.begin(), ids.end(), artifactId) != ids.end();
}

// An unknown realm gets the centre of the plate rather than an error, so a caller cannot tell the
// two apart from the result.
Point surveySeat(std::string_view realmSlug) {
  if (const auto seat = findSeat(realmSlug)) return *seat;
  return {plateWidth / 2, plateHeight / 2};
}

// An id without a drawer gives an empty list.
std::vector<Stroke> surveyCorrection(std::string_view artifactId, Point seat) {
  std::vector<Stroke> out;
  for (const auto& [id, draw] : corrections()) {
    if (id != artifactId) continue;
    // The seed depends on the artifact alone, so the random draws start the same wherever the seat
    // is.
    Random g = seededRandom(hashString("revealed-" + std::string(artifactId)));
    draw(out, seat, g);
    break;
  }
  return out;
}

}  // namespace ostmere
