// The small figures who live along the band: gathered groups round a focus (an observatory, a well, a
// standing stone or nothing), with their tents, paths and traces, and lone figures flying or travelling.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "scenes/sky/parts.hpp"

namespace ostmere::sky {

using namespace ostmere::detail;

namespace {

// Both the layout and the look of a figure hang on these fields. The id seeds its drawing, at is
// the foot of the cloak, and facing is -1 or 1 and multiplies horizontal offsets, so any other
// value would stretch the figure.
struct Figure {
  std::string id;
  Point at;
  double height;
  double facing;
  std::string occupation;
};

// The id is the group's index as text. It seeds the tents, the focus and the traces, and it
// prefixes the ids of the members, so it must stay unique.
struct Group {
  std::string id;
  Point at;
  double radius;
  std::string focus;
  std::vector<Figure> figures;
};

// A point at the fraction u along a resampled polyline (by index, the points being evenly spaced),
// and the unit normal there.
struct Along {
  Point at;
  Point normal;
};
// Needs at least two points, because size() - 2 would wrap round on fewer; population returns
// early in that case. With 11 points and u = 0.47, f is 4.7, so the result lies 0.7 of the way
// from point 4 to point 5.
Along along(const Points& pts, double u) {
  const double f = std::clamp(u, 0.0, 1.0) * static_cast<double>(pts.size() - 1);
  // The cap matters at u = 1: with 11 points f is 10, and i is held to 9 so that i + 1 still
  // exists and the interpolation ends on the last point.
  const std::size_t i = std::min(static_cast<std::size_t>(f), pts.size() - 2);
  const Point a = pts[i], b = pts[i + 1];
  const double len = distance(a, b);
  // Two coinciding points have no direction, so a fixed normal stands in and avoids a division by
  // zero.
  const Point n = len > 0 ? Point{-(b.y - a.y) / len, (b.x - a.x) / len} : Point{0, -1};
  return {lerpPoint(a, b, f - static_cast<double>(i)), n};
}

// Chances are set by repetition: an entry listed twice in an array of seven is picked twice as
// often as the others.
template <std::size_t N>
const char* pick(Random& g, const std::array<const char*, N>& from) {
  // With seven entries a draw of 0.5 gives 3.5 and so index 3. The cap keeps the index inside the
  // array if the product ever reaches N.
  return from[std::min(N - 1, static_cast<std::size_t>(g() * N))];
}

// The point c is the middle of the ground line and s half the width of the walls. The strokes
// share g, so adding or reordering one changes the wobble of whatever is drawn from g afterwards.
void tent(Point c, double s, Random& g, std::vector<Stroke>& out) {
  out.push_back(line({{c.x - s, c.y}, {c.x, c.y - 1.1 * s}, {c.x + s, c.y}}, g, 0.4, 1.1, 0.8));
  out.push_back(line({{c.x - 1.25 * s, c.y + 0.5}, {c.x + 1.25 * s, c.y - 0.5}}, g, 0.3, 0.8, 0.6));
  out.push_back(line({{c.x, c.y - 1.1 * s}, {c.x + 0.2 * s, c.y}}, g, 0.3, 0.7, 0.6));
}

void focusDrawing(const Group& grp, Random& g, std::vector<Stroke>& out) {
  const Point c = grp.at;
  if (grp.focus == "observatory") {
    const Point head{c.x, c.y - 16};
    for (const double s : {-9.0, 1.0, 10.0}) out.push_back(line({head, {c.x + s, c.y}}, g, 0.4, 1, 0.8));
    out.push_back(line({{head.x - 6, head.y + 4}, {head.x + 14, head.y - 10}}, g, 0.3, 3, 0.85));
  } else if (grp.focus == "well") {
    addAll(out, scribbleCircle(c.x, c.y, 8, g, 2), 1.1, 0.8);
    out.push_back(line({{c.x - 10, c.y - 14}, {c.x + 10, c.y - 14}}, g, 0.3, 1, 0.8));
    out.push_back(line({{c.x + 9, c.y - 1}, {c.x + 9, c.y - 16}}, g, 0.3, 1, 0.8));
  } else if (grp.focus == "standing-stone") {
    out.push_back(curve({{c.x - 5, c.y}, {c.x - 6, c.y - 14}, {c.x - 1, c.y - 24}, {c.x + 5, c.y - 16}, {c.x + 5, c.y}},
                        g, 0.6, 1.4, 0.85, true));
  }
}

// The generator is keyed by the group rather than passed in, so changes to the traces leave the
// tents, the focus and the figures as they were.
void traces(const Group& grp, std::vector<Stroke>& micro) {
  Random g = keyed("wizard-traces-" + grp.id);
  const int count = 5 + static_cast<int>(g() * 5);
  for (int k = 0; k < count; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    // The distance runs from 0.6 to 1.3 of the radius, so some traces fall outside the ring of
    // figures, which ends at 0.95.
    const Point p = polar(grp.at, a, grp.radius * rr(g, 0.6, 1.3));
    // One draw splits the traces into paired ticks (0.4), a small circle with a tick (0.3) and a
    // zigzag (0.3).
    const double kind = g();
    if (kind < 0.4) {
      // The braces fix the order of the two draws, x before y. As plain function arguments they
      // could be evaluated in either order and the drawing could differ between builds.
      micro.push_back(tick(p, {rr(g, -2, 2), -rr(g, 2, 5)}, 0.5, 0.55));
      micro.push_back(tick({p.x + 3, p.y}, {rr(g, -2, 2), -rr(g, 2, 5)}, 0.5, 0.55));
    } else if (kind < 0.7) {
      addAll(micro, scribbleCircle(p.x, p.y, 2.2, g, 1), 0.5, 0.6);
      micro.push_back(tick({p.x + 4, p.y}, {5, 0}, 0.5, 0.5));
    } else {
      micro.push_back(line({p, {p.x + 3, p.y - 3}, {p.x + 6, p.y}, {p.x + 9, p.y - 3}}, g, 0.2, 0.5, 0.55));
    }
  }
}

void figure(const Figure& f, std::vector<Stroke>& near) {
  Random g = keyed("wizard-" + f.id);
  const double h = f.height;
  const double s = f.facing;
  const Point b = f.at;
  const double lean = f.occupation == "flying" ? 0.34 * h : f.occupation == "carrying" ? -0.12 * h : 0;
  const Point top{b.x + s * lean, b.y - 0.78 * h};
  // The cloak: hem corners, a widening at the shoulders and the neck.
  const Points cloak{{b.x - 0.22 * h, b.y},
                     {b.x + 0.22 * h, b.y},
                     {top.x + s * 0.1 * h + 0.06 * h, top.y + 0.3 * h},
                     top,
                     {top.x - 0.12 * h, top.y + 0.32 * h}};
  near.push_back(line(cloak, g, 0.3, 0.9, 0.85, true));
  near.push_back(line({{top.x - 0.17 * h, top.y + 0.02 * h}, {top.x + 0.17 * h, top.y - 0.02 * h}}, g, 0.2, 0.8, 0.85));
  near.push_back(line({{top.x - 0.09 * h, top.y}, {top.x + s * 0.12 * h, top.y - 0.3 * h}, {top.x + 0.09 * h, top.y}},
                      g, 0.2, 0.8, 0.85));
  const Point shoulder{top.x + s * 0.06 * h, top.y + 0.2 * h};
  const std::string& o = f.occupation;
  if (o == "flying") {
    Points wake;
    for (int k = 0; k < 5; ++k)
      wake.push_back({b.x - s * (0.3 + 0.35 * k) * h, b.y - 0.1 * h + ostmere::sin(k * 1.4) * 0.08 * h});
    near.push_back(curve(wake, g, 0.4, 0.6, 0.45));
  } else if (o == "walking") {
    near.push_back(line({{b.x - 0.06 * h, b.y}, {b.x - 0.16 * h, b.y + 0.16 * h}}, g, 0.2, 0.8, 0.8));
    near.push_back(line({{b.x + 0.06 * h, b.y}, {b.x + 0.16 * h, b.y + 0.16 * h}}, g, 0.2, 0.8, 0.8));
  } else if (o == "sitting") {
    near.push_back(curve({{b.x - 0.35 * h, b.y + 0.04 * h}, {b.x, b.y + 0.1 * h}, {b.x + 0.35 * h, b.y + 0.04 * h}}, g,
                         0.2, 0.8, 0.6));
  } else if (o == "carrying") {
    const Point pack{b.x - s * 0.25 * h, b.y - 0.5 * h};
    near.push_back(line({{pack.x - 0.1 * h, pack.y - 0.12 * h},
                         {pack.x + 0.1 * h, pack.y - 0.12 * h},
                         {pack.x + 0.1 * h, pack.y + 0.12 * h},
                         {pack.x - 0.1 * h, pack.y + 0.12 * h}},
                        g, 0.2, 0.8, 0.8, true));
  } else if (o == "gathered") {
    near.push_back(line({shoulder, {shoulder.x + s * 0.16 * h, shoulder.y - 0.3 * h}}, g, 0.2, 0.8, 0.8));
  } else if (o == "travelling") {
    near.push_back(line({{b.x - s * 0.3 * h, b.y + 0.05 * h}, {b.x - s * 1.4 * h, b.y + 0.1 * h}}, g, 0.3, 0.6, 0.5));
    near.push_back(line({shoulder, {shoulder.x + s * 0.25 * h, shoulder.y + 0.1 * h}}, g, 0.2, 0.8, 0.8));
  } else if (o == "working") {
    const Point tip{shoulder.x + s * 0.3 * h, shoulder.y - 0.42 * h};
    near.push_back(line({shoulder, tip}, g, 0.2, 0.8, 0.85));
    addAll(near, scribbleCircle(tip.x, tip.y, 0.07 * h, g, 1), 0.6, 0.8);
    for (int k = 0; k < 4; ++k) {
      const double a = kPi / 4 + kPi / 2 * k;
      near.push_back(tick(polar(tip, a, 0.11 * h), {ostmere::cos(a) * 0.09 * h, ostmere::sin(a) * 0.09 * h}, 0.5, 0.6));
    }
  }
}

}  // namespace

void population(const std::vector<Point>& spine, double density, Layers& out) {
  if (spine.size() < 2) return;
  Random g = keyed("silky-way-population");
  const Points pts = resample(spine, 90);
  if (pts.size() < 2) return;
  const double scale = std::max(0.5, density);
  static constexpr std::array<const char*, 4> foci{"observatory", "well", "standing-stone", "nothing"};
  static constexpr std::array<const char*, 7> groupWork{"gathered", "gathered", "walking", "sitting",
                                                        "carrying", "working",  "present"};
  static constexpr std::array<const char*, 7> loneWork{"flying",   "flying",  "travelling", "present",
                                                       "carrying", "working", "sitting"};

  const int groupCount = countOf(12 * scale);
  std::vector<Group> groups;
  for (int k = 0; k < groupCount; ++k) {
    const double u = (k + rr(g, 0.2, 0.8)) / groupCount;
    const Along a = along(pts, u);
    const double lateral = rr(g, -0.62, 0.62) * silkyWayHalfWidth(u);
    Group grp;
    grp.id = std::to_string(k);
    grp.at = {a.at.x + a.normal.x * lateral, a.at.y + a.normal.y * lateral};
    grp.radius = rr(g, 54, 128);
    grp.focus = pick(g, foci);
    const int members = 4 + static_cast<int>(g() * 7);
    for (int m = 0; m < members; ++m) {
      Figure f;
      f.id = grp.id + "-" + std::to_string(m);
      const double angle = rr(g, 0, 2 * kPi);
      const double d = grp.radius * rr(g, 0.35, 0.95);
      f.at = polar(grp.at, angle, d, 0.6);
      f.height = rr(g, 9, 17);
      f.facing = g() < 0.5 ? -1 : 1;
      f.occupation = pick(g, groupWork);
      grp.figures.push_back(std::move(f));
    }
    groups.push_back(std::move(grp));
  }
  std::vector<Figure> lone;
  const int loneCount = countOf(84 * scale);
  for (int k = 0; k < loneCount; ++k) {
    const double u = g();
    const Along a = along(pts, u);
    const double lateral = (g() + g() - 1) * 0.95 * silkyWayHalfWidth(u);
    Figure f;
    f.id = "lone-" + std::to_string(k);
    f.at = {a.at.x + a.normal.x * lateral, a.at.y + a.normal.y * lateral};
    f.height = rr(g, 7, 15);
    f.facing = g() < 0.5 ? -1 : 1;
    f.occupation = pick(g, loneWork);
    lone.push_back(std::move(f));
  }

  for (const Group& grp : groups) {
    Random gg = keyed("wizard-group-" + grp.id);
    const int tents = 3 + static_cast<int>(gg() * 2);
    for (int t = 0; t < tents; ++t) {
      const double a = 2 * kPi * t / tents + jit(gg, 0.4);
      const Point at = polar(grp.at, a, grp.radius * rr(gg, 0.45, 0.75), 0.6);
      tent(at, rr(gg, 6, 10), gg, out.mid);
      const Points path = resample({at, grp.at}, 7);
      for (std::size_t i = 0; i + 1 < path.size(); i += 2)
        out.mid.push_back(straight({path[i], path[i + 1]}, 0.6, 0.45));
    }
    focusDrawing(grp, gg, out.mid);
  }
  for (const Group& grp : groups) traces(grp, out.micro);
  for (const Group& grp : groups)
    for (const Figure& f : grp.figures) figure(f, out.near);
  for (const Figure& f : lone) figure(f, out.near);
}

}  // namespace ostmere::sky
