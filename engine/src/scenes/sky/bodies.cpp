// The sky's bodies and curiosities: the moon country, the floating castle, the asteroid fields, the
// planets drawn as faces with moods, and the eight odd things left about the sky.
#include <algorithm>
#include <cmath>

#include "scenes/sky/parts.hpp"

namespace ostmere::sky {

using namespace ostmere::detail;

namespace {

Points blob(Point c, double r, Random& g, int points, double roughness, double squash = 1) {
  return blobOutline(c.x, c.y, r, g, {points, roughness, squash});
}

// A short pencil arc of the circle (c, r) from angle a over `span`, as a hand-drawn curve.
Stroke arcStroke(Point c, double r, double a, double span, Random& g, double w, double o, double squash = 1) {
  return curve(arc(c, r, r * squash, a, a + span, 6), g, 0.6, w, o);
}

// A closed door standing on nothing: frame, knob and panel lines, centred on c.
void door(Point c, double w, double h, Random& g, std::vector<Stroke>& out, double width = 1.6) {
  const double l = c.x - w / 2, r = c.x + w / 2, t = c.y - h / 2, b = c.y + h / 2;
  // The frame runs from the left foot over the peak to the right foot and closes along the sill. A
  // width of 52 puts the shoulders 6.24 below the peak.
  out.push_back(line({{l, b}, {l, t + 0.12 * w}, {c.x, t}, {r, t + 0.12 * w}, {r, b}}, g, 0.8, width, 0.85, true));
  addAll(out, scribbleCircle(r - 0.2 * w, c.y + 0.05 * h, 0.05 * w + 1, g, 1), width * 0.7, 0.8);
  // Panel lines lie at 0.3, 0.5 and 0.7 of the height and stop 0.32 of the width short of the
  // right side, which leaves room for the knob.
  for (int k = 0; k < 3; ++k) {
    const double y = t + (0.3 + 0.2 * k) * h;
    out.push_back(line({{l + 0.18 * w, y}, {r - 0.32 * w, y}}, g, 0.6, width * 0.55, 0.5));
  }
}

// A tripod of three legs meeting under a tube aimed up to the right.
void telescope(Point c, double s, Random& g, std::vector<Stroke>& out) {
  const Point head{c.x, c.y - s};
  for (const double spread : {-0.55, 0.08, 0.6}) out.push_back(line({head, {c.x + spread * s, c.y}}, g, 0.6, 1.4, 0.8));
  const Point back{head.x - 0.45 * s, head.y + 0.3 * s};
  const Point front{head.x + 0.75 * s, head.y - 0.5 * s};
  out.push_back(line({back, front}, g, 0.5, 0.22 * s, 0.85));
  out.push_back(
      line({{front.x - 0.05 * s, front.y - 0.12 * s}, {front.x + 0.1 * s, front.y + 0.1 * s}}, g, 0.4, 1.6, 0.8));
}

// A small body drawn in two passes (two jittered outlines).
void smallBody(Point c, double r, Random& g, std::vector<Stroke>& out, double w) {
  for (int pass = 0; pass < 2; ++pass)
    out.push_back(curve(blob(c, r, g, 22, 0.12), g, 0.6, w, pass ? 0.5 : 0.85, true));
}

}  // namespace

// The size is a nominal width, not a radius: 40 gives corners between 14 and 23 from the centre.
// Angles advance evenly and only the radii vary, so the corners stay in order round c. Zero points
// give an empty outline, which asteroidField could not index.
Points rockOutline(Point c, double size, int points, Random& g) {
  Points out;
  const double start = rr(g, 0, 2 * kPi);
  for (int i = 0; i < points; ++i) {
    const double a = start + 2 * kPi * i / points;
    const double r = size * 0.5 * rr(g, 0.7, 1.15);
    out.push_back(polar(c, a, r));
  }
  return out;
}

// ---- The moon country ----

namespace {

struct Crater {
  Point at;
  double r;
};

void lunarRim(Point c, double R, Layers& out) {
  Random g = keyed("lunar-rim");
  out.far.push_back(curve(blob(c, R, g, 70, 0.045, 0.97), g, 1.2, 5, 0.92, true));
  // Shading on the lower right, where the light does not reach.
  for (int k = 0; k < 34; ++k) {
    const double a = rr(g, -0.35, 1.95);
    const double rad = R * rr(g, 0.8, 0.96);
    const double span = rr(g, 0.08, 0.26);
    const double w = rr(g, 0.7, 1.6);
    const double o = rr(g, 0.22, 0.5);
    out.far.push_back(arcStroke(c, rad, a, span, g, w, o));
  }
}

// The craters, each drawn with its shaded inner wall; the paths, structures and near marks gather round them.
std::vector<Crater> lunarCraters(Point c, double R, Layers& out) {
  std::vector<Crater> craters;
  Random g = keyed("lunar-craters");
  for (int k = 0; k < 7; ++k) {
    const double cr = rr(g, 0.09, 0.2) * R;
    const double a = rr(g, 0, 2 * kPi);
    const double d = std::sqrt(g()) * 0.72 * R;
    craters.push_back({polar(c, a, d), cr});
  }
  for (const Crater& cr : craters) {
    out.far.push_back(curve(blob(cr.at, cr.r, g, 30, 0.1), g, 0.8, 3, 0.85, true));
    for (int s = 0; s < 12; ++s) {
      const double a = rr(g, 0.3, 2.6);  // the inner wall facing up and left catches no light
      const double r = cr.r * rr(g, 0.6, 0.92);
      const double span = rr(g, 0.2, 0.5);
      const double o = rr(g, 0.25, 0.5);
      out.far.push_back(arcStroke(cr.at, r, a + kPi, span, g, 0.9, o));
    }
  }
  return craters;
}

// The crescent mark in the first crater.
void hollinMark(const Crater& first, Layers& out) {
  Random g = keyed("hollin-mark");
  const Point m = first.at;
  const double r = first.r * 0.5;
  Points outer = arc(m, r, r, -0.5 * kPi, 0.5 * kPi, 12);
  Points inner = arc({m.x + 0.35 * r, m.y}, r * 0.82, r * 0.92, 0.5 * kPi, -0.5 * kPi, 12);
  Points crescent = outer;
  crescent.insert(crescent.end(), inner.begin(), inner.end());
  out.far.push_back(curve(crescent, g, 0.6, 4.4, 0.9, true));
  for (int s = 0; s < 16; ++s) {
    const double t = (s + 0.5) / 16;
    const double y = m.y - r + 2 * r * t;
    const double half = std::sqrt(std::max(0.0, 1 - (2 * t - 1) * (2 * t - 1))) * r;
    out.far.push_back(line({{m.x + half * 0.45, y}, {m.x + half * 0.95, y}}, g, 0.4, 0.8, 0.55));
  }
}

// Scuffed ground, and the dashed paths with their signposts from crater to crater.
void lunarPaths(Point c, double R, const std::vector<Crater>& craters, Layers& out) {
  Random g = keyed("lunar-paths");
  for (int k = 0; k < 40; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    const double d = std::sqrt(g()) * 0.85 * R;
    const Point p = polar(c, a, d);
    addAll(out.mid, scribbleCircle(p.x, p.y, rr(g, 4, 11), g, 1), 0.8, 0.5);
  }
  for (std::size_t k = 0; k + 1 < craters.size(); ++k) {
    const Point a = craters[k].at, b = craters[k + 1].at;
    const Point bend{(a.x + b.x) / 2 + jit(g, 60), (a.y + b.y) / 2 + jit(g, 60)};
    const Points path = resample({a, bend, b}, 22);
    for (std::size_t i = 0; i + 1 < path.size(); i += 2) out.mid.push_back(straight({path[i], path[i + 1]}, 1.1, 0.55));
    const Point post = path[path.size() / 2];
    out.mid.push_back(line({post, {post.x, post.y - 22}}, g, 0.4, 1.4, 0.8));
    out.mid.push_back(line({{post.x - 1, post.y - 19}, {post.x + 9, post.y - 17}}, g, 0.4, 1.1, 0.75));
  }
}

// Domed shelters on the crater rims.
void lunarStructures(const std::vector<Crater>& craters, Layers& out) {
  Random g = keyed("lunar-structures");
  for (int k = 0; k < 5 && !craters.empty(); ++k) {
    const Crater& cr = craters[static_cast<std::size_t>(k) % craters.size()];
    const double side = rr(g, 0, 2 * kPi);
    const Point base = polar(cr.at, side, cr.r + 22);
    const double w = rr(g, 14, 26);
    const Points shell = arc({base.x, base.y}, w / 2, w * 0.6, kPi, 2 * kPi, 9);
    out.mid.push_back(curve(shell, g, 0.5, 1.3, 0.8));
    for (int l = 0; l < 3; ++l) {
      const double x = base.x - w / 2 + w * (l + 1) / 4;
      out.mid.push_back(line({{x, base.y}, {x, base.y - w * 0.35}}, g, 0.3, 0.7, 0.6));
    }
  }
}

// Ticks, rubble and stakes just outside every crater.
void lunarNear(const std::vector<Crater>& craters, Layers& out) {
  Random g = keyed("lunar-near");
  for (const Crater& cr : craters) {
    for (int k = 0; k < 5; ++k) {
      const double a = rr(g, 0, 2 * kPi);
      const Point p = polar(cr.at, a, cr.r * rr(g, 1.05, 1.4));
      const double kind = g();
      if (kind < 0.4)
        out.near.push_back(tick(p, {jit(g, 4), -rr(g, 3, 7)}, 0.7, 0.6));
      else if (kind < 0.7)
        out.near.push_back(line({p, {p.x + rr(g, 5, 10), p.y + jit(g, 1.5)}}, g, 0.3, 0.6, 0.5));
      else
        out.near.push_back(line({p, {p.x, p.y - rr(g, 8, 13)}}, g, 0.3, 0.9, 0.7));
    }
  }
}

}  // namespace

void moonCountry(const SkyBody& body, Layers& out) {
  lunarRim(body.at, body.r, out);
  const std::vector<Crater> craters = lunarCraters(body.at, body.r, out);
  if (!craters.empty()) hollinMark(craters.front(), out);
  lunarPaths(body.at, body.r, craters, out);
  lunarStructures(craters, out);
  lunarNear(craters, out);
}

// ---- The castle ----

void castle(const SkyBody& body, Layers& out) {
  Random g = keyed("marrowby-castle");
  const Point c = body.at;
  const double r = body.r;
  // The island: a flattened top and an underside coming to a point.
  const Points island{
      {c.x - 0.78 * r, c.y + 0.08 * r}, {c.x - 0.4 * r, c.y + 0.02 * r},  {c.x, c.y + 0.05 * r},
      {c.x + 0.42 * r, c.y + 0.01 * r}, {c.x + 0.8 * r, c.y + 0.1 * r},   {c.x + 0.52 * r, c.y + 0.32 * r},
      {c.x + 0.18 * r, c.y + 0.58 * r}, {c.x - 0.12 * r, c.y + 0.66 * r}, {c.x - 0.5 * r, c.y + 0.34 * r}};
  out.far.push_back(curve(island, g, 4, 4.8, 0.9, true));
  // The roots hang from the underside: the outline from its right corner round to its left one.
  const Points underside(island.begin() + 4, island.end());
  for (int k = 0; k < 11; ++k) {
    const double f = (k + 0.5) / 11;
    const double at = f * static_cast<double>(underside.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(at), underside.size() - 2);
    const Point root = lerpPoint(underside[i], underside[i + 1], at - static_cast<double>(i));
    const double x = root.x;
    const double top = root.y - 4;
    const double len = rr(g, 40, 150);
    out.far.push_back(
        curve({{x, top}, {x + jit(g, 12), top + len * 0.5}, {x + jit(g, 20), top + len}}, g, 1.5, 1.1, 0.6));
  }
  const double tilts[6] = {-0.06, 0.34, -0.42, 0.14, -0.22, 0.58};
  std::vector<Point> tops;
  for (int k = 0; k < 6; ++k) {
    const double bx = c.x - 0.6 * r + 1.2 * r * (k + 0.5) / 6;
    const Point base{bx, c.y + 0.04 * r};
    const double h = rr(g, 0.5, 1.05) * r;
    const double hw = 0.055 * r;
    const Point up{ostmere::sin(tilts[k]), -ostmere::cos(tilts[k])};  // the tower's axis
    const Point side{-up.y, up.x};
    auto at = [&](double along, double across) {
      return Point{base.x + up.x * along + side.x * across, base.y + up.y * along + side.y * across};
    };
    out.far.push_back(line({at(0, -hw), at(h, -hw)}, g, 1.2, 2.6, 0.9));
    out.far.push_back(line({at(0, hw), at(h, hw)}, g, 1.2, 2.6, 0.9));
    out.far.push_back(line({at(h, -hw * 1.4), at(h + 0.16 * r, 0), at(h, hw * 1.4)}, g, 1, 2.4, 0.9, true));
    tops.push_back(at(h, 0));
    const int windows = 2 + static_cast<int>(g() * 3);
    for (int w = 0; w < windows; ++w) {
      const Point p = at(h * (0.3 + 0.55 * w / windows), 0);
      out.mid.push_back(
          line({{p.x - 4, p.y + 6}, {p.x - 4, p.y - 4}, {p.x, p.y - 8}, {p.x + 4, p.y - 4}, {p.x + 4, p.y + 6}}, g, 0.4,
               1, 0.8, true));
    }
  }
  for (int k = 0; k < 4; ++k) {
    const Point from = polar(c, rr(g, 0, 2 * kPi), 0.5 * r, 0.6);
    const double dir = rr(g, 0, 2 * kPi);
    const int steps = 12 + static_cast<int>(g() * 12);
    Points riser;
    Point p = from;
    const Point ux{ostmere::cos(dir), ostmere::sin(dir)};
    for (int s = 0; s < steps; ++s) {
      riser.push_back(p);
      p = {p.x + ux.x * 9, p.y + ux.y * 9};
      riser.push_back(p);
      p = {p.x, p.y - 8};
    }
    out.mid.push_back(line(riser, g, 0.4, 1.1, 0.75));
  }
  for (int k = 0; k < 5; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    const Point p = polar(c, a, r * rr(g, 0.85, 1.25), 0.8);
    const double w = rr(g, 18, 28);
    out.mid.push_back(line({{p.x - w * 0.7, p.y - w * 1.25},
                            {p.x + w * 0.7, p.y - w * 1.25},
                            {p.x + w * 0.7, p.y + w * 1.25},
                            {p.x - w * 0.7, p.y + w * 1.25}},
                           g, 0.5, 1.1, 0.6, true));
    door(p, w, 2 * w, g, out.mid, 1.1);
  }
  for (int k = 0; k < 3 && tops.size() >= 2; ++k) {
    const Point a = tops[static_cast<std::size_t>(k * 2) % tops.size()];
    const Point b = tops[static_cast<std::size_t>(k * 2 + 1) % tops.size()];
    const Point a2{a.x, a.y + 0.12 * r}, b2{b.x, b.y + 0.12 * r};
    const Point sag{(a2.x + b2.x) / 2, (a2.y + b2.y) / 2 + 24};
    out.mid.push_back(curve({a2, sag, b2}, g, 1, 1.4, 0.75));
    const Points along = resample({a2, sag, b2}, 16);
    for (std::size_t i = 1; i + 1 < along.size(); ++i) out.mid.push_back(tick(along[i], {0, rr(g, 5, 10)}, 0.7, 0.55));
  }
  door({c.x - 0.05 * r, c.y + 0.18 * r}, 30, 52, g, out.mid, 1.6);
  for (int k = 0; k < 9; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    const Point p = polar(c, a, r * rr(g, 0.7, 1.1), 0.7);
    addAll(out.near, scribbleCircle(p.x, p.y - 10, 4, g, 1), 0.8, 0.8);
    out.near.push_back(line({{p.x, p.y - 6}, {p.x, p.y + 8}}, g, 0.3, 0.8, 0.7));
  }
}

// ---- Asteroid fields ----

void asteroidField(const SkyBody& body, Random& g, std::vector<Stroke>& mid) {
  struct Rock {
    Point at;
    double size;
  };
  std::vector<Rock> rocks;
  for (int k = 0; k < 14; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    const double d = std::sqrt(g()) * body.r;
    const double size = rr(g, 12, 46);
    // The factor 0.74 flattens the field vertically, while the square root above spreads the rocks
    // evenly within it.
    rocks.push_back({polar(body.at, a, d, 0.74), size});
    const int corners = 7 + static_cast<int>(g() * 4);
    const Points outline = rockOutline(rocks.back().at, size, corners, g);
    mid.push_back(curve(outline, g, 0.6, 1.6, 0.85, true));
    for (int f = 0; f < 4; ++f) {
      // The modulo keeps the index in range should the product ever round up to the size. Each
      // facet line runs from a corner 40 to 80 percent of the way to the rock's centre.
      const Point p = outline[static_cast<std::size_t>(g() * outline.size()) % outline.size()];
      const Point q = lerpPoint(p, rocks.back().at, rr(g, 0.4, 0.8));
      mid.push_back(line({p, q}, g, 0.4, 0.7, 0.5));
    }
  }
  for (std::size_t i = 0; i < rocks.size(); ++i) {
    // While best equals i, no neighbour has been found yet, so the starting distance of 0 is never
    // compared. Ties keep the lower index.
    std::size_t best = i;
    double bestD = 0;
    for (std::size_t j = 0; j < rocks.size(); ++j) {
      if (j == i) continue;
      const double d = distance(rocks[i].at, rocks[j].at);
      if (best == i || d < bestD) {
        best = j;
        bestD = d;
      }
    }
    // Leaves out a rock with no neighbour or one whose nearest lies 0.8 of the field's radius away
    // or more. Two rocks that are nearest to each other each draw the link, so that pair is joined
    // twice.
    if (best == i || bestD >= 0.8 * body.r) continue;
    const Point a = rocks[i].at, b = rocks[best].at;
    mid.push_back(curve({a, {(a.x + b.x) / 2, (a.y + b.y) / 2 + 0.12 * bestD}, b}, g, 1, 0.8, 0.5));
  }
  for (int k = 0; k < 2; ++k) {
    const Rock& rock = rocks[static_cast<std::size_t>(g() * rocks.size()) % rocks.size()];
    // The foot is 0.4 of the size above the centre, near the rock's edge, whose corners lie at
    // 0.35 to 0.575 of the size. Both rounds may pick the same rock.
    const Point foot{rock.at.x, rock.at.y - rock.size * 0.4};
    mid.push_back(line({foot, {foot.x, foot.y - 20}}, g, 0.4, 1.3, 0.85));
    mid.push_back(line({{foot.x - 5, foot.y - 16}, {foot.x + 5, foot.y - 16}}, g, 0.3, 1, 0.8));
  }
}

// ---- Planet faces ----

namespace {

// The faces by character, each drawn over the planet's outline.
void sleepingFace(Point c, double r, const Points& outline, Random& g, std::vector<Stroke>& far) {
  far.push_back(curve(outline, g, 1.2, 3.6, 0.9, true));
  for (int k = 0; k < 5; ++k) {
    const double f = (k - 2) / 2.0;
    const Point e{c.x + f * 0.5 * r, c.y - 0.05 * r + f * f * 0.08 * r};
    const double w = 0.09 * r;
    far.push_back(curve({{e.x - w, e.y}, {e.x, e.y + 0.35 * w}, {e.x + w, e.y}}, g, 0.5, 2, 0.85));
    for (int l = 0; l < 3; ++l) {
      const double lx = e.x - 0.5 * w + 0.5 * w * l;
      far.push_back(line({{lx, e.y + 0.28 * w}, {lx + (l - 1) * 0.2 * w, e.y + 0.6 * w}}, g, 0.3, 1, 0.7));
    }
  }
  for (int k = 0; k < 3; ++k) {
    const Point s = polar(c, -0.6 + 0.25 * k, r * 1.05);
    Points trail;
    for (int i = 0; i < 6; ++i)
      trail.push_back({s.x + i * 0.1 * r + ostmere::sin(i * 1.3 + k) * 10, s.y - i * 0.12 * r});
    far.push_back(curve(trail, g, 2, 1, 0.3));
  }
}

void tremblingFace(Point c, double r, const Points& outline, Random& g, std::vector<Stroke>& far) {
  for (int pass = 0; pass < 3; ++pass) {
    const double dx = (pass - 1) * 4.0, dy = (pass - 1) * -2.5;
    Points moved;
    for (const Point& p : outline) moved.push_back({p.x + dx, p.y + dy});
    far.push_back(curve(moved, g, 1.2, 2.4, pass == 1 ? 0.95 : 0.45, true));
  }
  for (int k = 0; k < 10; ++k) {
    const double a = 2 * kPi * k / 10 + jit(g, 0.12);
    const Point p = polar(c, a, 1.25 * r);
    const Point q = polar(c, a + 0.08, 1.25 * r + 14);
    far.push_back(line({p, q}, g, 0.6, 1.3, 0.6));
  }
}

void angryFace(Point c, double r, const Points& outline, Random& g, std::vector<Stroke>& far) {
  far.push_back(curve(outline, g, 1, 5.2, 0.95, true));
  far.push_back(line({{c.x - 0.55 * r, c.y - 0.42 * r}, {c.x - 0.12 * r, c.y - 0.22 * r}}, g, 0.5, 3, 0.9));
  far.push_back(line({{c.x + 0.55 * r, c.y - 0.42 * r}, {c.x + 0.12 * r, c.y - 0.22 * r}}, g, 0.5, 3, 0.9));
  far.push_back(line({{c.x - 0.35 * r, c.y + 0.35 * r}, {c.x + 0.35 * r, c.y + 0.33 * r}}, g, 0.5, 2.6, 0.9));
  for (int k = 0; k < 12; ++k) {
    const double a = 2 * kPi * k / 12;
    const double outer = r * rr(g, 1.5, 1.9);
    far.push_back(line({polar(c, a, 1.2 * r), polar(c, a, outer)}, g, 0.8, 1.8, 0.75));
  }
}

void enormousFace(Point c, double r, double squash, const Points& outline, Random& g, std::vector<Stroke>& far) {
  far.push_back(curve(outline, g, 2, 4.6, 0.92, true));
  for (int k = 0; k < 8; ++k) {
    const double f = -0.78 + 1.56 * k / 7;
    const double y = c.y + f * r * squash;
    const double half = std::sqrt(std::max(0.0, 1 - f * f)) * r * 0.96;
    far.push_back(curve({{c.x - half, y}, {c.x, y + 0.06 * r * (1 - f * f)}, {c.x + half, y}}, g, 3, 1.2, 0.3));
  }
}

void watchfulFace(Point c, double r, const Points& outline, Random& g, std::vector<Stroke>& far) {
  far.push_back(curve(outline, g, 1.2, 3.8, 0.9, true));
  for (int k = 0; k < 26; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    const Point e = polar(c, a, std::sqrt(g()) * 0.8 * r);
    const double s = rr(g, 7, 26);
    far.push_back(curve({{e.x - s, e.y}, {e.x, e.y - 0.55 * s}, {e.x + s, e.y}, {e.x, e.y + 0.55 * s}}, g, 0.4,
                        std::max(0.8, s / 12), 0.8, true));
    addAll(far, scribbleCircle(e.x, e.y, 0.22 * s, g, 1), std::max(0.8, s / 9), 0.9);
  }
}

void ringedFace(Point c, double r, const Points& outline, Random& g, std::vector<Stroke>& far) {
  far.push_back(curve(outline, g, 1.2, 3.8, 0.9, true));
  for (int k = 0; k < 6; ++k) {
    const double rad = 1.25 * r + 0.17 * r * k;
    far.push_back(curve(arc(c, rad, rad * 0.22, 0, 2 * kPi, 49), g, 1.5, 1.6, 0.6 - 0.06 * k));
  }
  for (int k = 0; k < 3; ++k) {
    const double rad = rr(g, 1.3, 1.9) * r;
    const double tilt = rr(g, -0.9, 0.9);
    const Point ux{ostmere::cos(tilt), ostmere::sin(tilt)};
    Points ring;
    for (int i = 0; i <= 48; ++i) {
      const double a = 2 * kPi * i / 48;
      ring.push_back(onLine(c, ux, ostmere::cos(a) * rad, ostmere::sin(a) * rad * 0.19));
    }
    far.push_back(curve(ring, g, 1.5, 1.2, 0.5));
  }
}

void invertedFace(Point c, double r, const Points& outline, Random& g, std::vector<Stroke>& far) {
  far.push_back(curve(outline, g, 1.2, 1.6, 0.45, true));
  for (int k = 0; k < 34; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    const double depth = rr(g, 0.1, 0.35) * r;
    far.push_back(line({polar(c, a, r * 0.98), polar(c, a + jit(g, 0.05), r - depth)}, g, 0.6, 1, 0.5));
  }
  for (int k = 0; k < 9; ++k) {
    const double a = 2 * kPi * (k + 0.3) / 9;
    const Point foot = polar(c, a, r * 0.97);
    const Point head = polar(c, a, r * 0.78);
    far.push_back(line({foot, head}, g, 0.4, 1.6, 0.85));
    const Point mid = polar(c, a, r * 0.83);
    const Point ux{-ostmere::sin(a), ostmere::cos(a)};
    far.push_back(
        line({{mid.x - ux.x * 9, mid.y - ux.y * 9}, {mid.x + ux.x * 9, mid.y + ux.y * 9}}, g, 0.3, 1.2, 0.75));
  }
}

void emptyFace(Point c, double r, const Points& outline, Random& g, std::vector<Stroke>& far) {
  far.push_back(curve(outline, g, 1.2, 3.2, 0.88, true));
  for (int k = 0; k < 7; ++k) {
    const double y = c.y + (k - 3) * 0.16 * r;
    const double x0 = c.x + rr(g, -0.5, 0.1) * r;
    far.push_back(line({{x0, y}, {x0 + rr(g, 0.12, 0.3) * r, y - 0.1 * r}}, g, 0.5, 0.9, 0.22));
  }
  far.push_back(line({{c.x - 0.6 * r, c.y + 0.1 * r}, {c.x + 0.6 * r, c.y + 0.08 * r}}, g, 0.8, 0.9, 0.25));
}

void plainFace(Point c, double r, const Points& outline, Random& g, std::vector<Stroke>& far) {
  far.push_back(curve(outline, g, 1.2, 3.8, 0.9, true));
  for (int k = 0; k < 14; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    const Point p = polar(c, a, std::sqrt(g()) * 0.75 * r);
    addAll(far, scribbleCircle(p.x, p.y, rr(g, 0.04, 0.12) * r, g, 1), 1, 0.5);
  }
}

}  // namespace

void planetFace(const SkyBody& body, Random& g, std::vector<Stroke>& far) {
  const Point c = body.at;
  const double r = body.r;
  const std::string& ch = body.character;
  const int points = std::max(28, countOf(18 + r / 9));
  const double roughness = ch == "trembling" ? 0.09 : ch == "empty" ? 0.05 : 0.06;
  const double squash = rr(g, 0.93, 1);
  const Points outline = blob(c, r, g, points, roughness, squash);

  if (ch == "sleeping") return sleepingFace(c, r, outline, g, far);
  if (ch == "trembling") return tremblingFace(c, r, outline, g, far);
  if (ch == "angry") return angryFace(c, r, outline, g, far);
  if (ch == "enormous") return enormousFace(c, r, squash, outline, g, far);
  if (ch == "watchful") return watchfulFace(c, r, outline, g, far);
  if (ch == "ringed") return ringedFace(c, r, outline, g, far);
  if (ch == "inverted") return invertedFace(c, r, outline, g, far);
  if (ch == "empty") return emptyFace(c, r, outline, g, far);
  plainFace(c, r, outline, g, far);
}

// ---- Curiosities ----

void curiosity(const SkyCuriosity& cu, Random& g, std::vector<Stroke>& out) {
  const Point c = cu.at;
  const std::string& f = cu.form;
  if (f == "stair") {
    out.push_back(curve(rockOutline(c, 34, 8, g), g, 0.6, 1.8, 0.85, true));
    Point p{c.x + 10, c.y - 14};
    for (int k = 0; k < 13; ++k) {
      const double w = 26 - 1.2 * k;
      const double o = 0.85 * (1 - k / 15.0);
      out.push_back(line({{p.x, p.y}, {p.x, p.y - 10}, {p.x + w, p.y - 10}}, g, 0.4, 1.3, o));
      p = {p.x + w * 0.62, p.y - 10};
    }
  } else if (f == "door") {
    door(c, 52, 88, g, out, 2.2);
  } else if (f == "hole") {
    out.push_back(curve(blob(c, 300, g, 60, 0.05), g, 1, 2.6, 0.85, true));
    for (int k = 0; k < 40; ++k) {
      const double a = 2 * kPi * k / 40 + jit(g, 0.03);
      const double start = rr(g, 308, 318);
      out.push_back(line({polar(c, a, start), polar(c, a, start + rr(g, 10, 26))}, g, 0.5, 1, 0.5));
    }
  } else if (f == "orbiting-nothing") {
    out.push_back(curve(arc(c, 110, 44, 0, 2 * kPi, 37), g, 1, 1, 0.35));
    smallBody({c.x + 110, c.y}, 13, g, out, 1.4);
  } else if (f == "road") {
    out.push_back(curve(rockOutline(c, 76, 10, g), g, 0.8, 2, 0.85, true));
    const double a = rr(g, 0, kPi);
    const Point ux{ostmere::cos(a), ostmere::sin(a)};
    for (const double side : {-5.0, 5.0})
      out.push_back(line({onLine(c, ux, -32, side), onLine(c, ux, 32, side)}, g, 0.6, 1.1, 0.7));
  } else if (f == "telescope") {
    telescope(c, 40, g, out);
  } else if (f == "duplicate") {
    const double r = 38;
    Random twin = g;  // the second copy draws from the same point of the sequence: the same body again
    smallBody(c, r, g, out, 2);
    std::vector<Stroke> small;
    smallBody({0, 0}, r, twin, small, 2);
    for (Stroke& s : small) {
      s.d = mapAbsolutePath(s.d, [&](Point p) { return Point{c.x + 70 + p.x * 0.44, c.y - 60 + p.y * 0.44}; });
      s.w *= 0.6;
      out.push_back(std::move(s));
    }
  } else if (f == "footprint") {
    out.push_back(curve({{c.x - 30, c.y + 70},
                         {c.x - 42, c.y},
                         {c.x - 30, c.y - 60},
                         {c.x + 8, c.y - 72},
                         {c.x + 34, c.y - 40},
                         {c.x + 28, c.y + 10},
                         {c.x + 22, c.y + 66},
                         {c.x - 4, c.y + 84}},
                        g, 1.5, 2.4, 0.8, true));
    for (int k = 0; k < 5; ++k) {
      const Point t{c.x - 34 + 16 * k, c.y - 92 + std::abs(k - 1.5) * 8};
      addAll(out, scribbleCircle(t.x, t.y, 8 - k * 0.6, g, 1), 1.6, 0.75);
    }
  }
}

}  // namespace ostmere::sky
