// Countryside scatter: small self-contained features between the realms, chosen by biome, kept apart
// by a spacing that grows with remoteness and quiet ground, within a fixed budget of strokes.
// Draws happen in statement order; a braced point list draws left to right.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "plate/detail.hpp"

namespace ostmere::plate {

// The drawing kit shared by the plate's stages.
using namespace detail;

namespace {

using Strokes = std::vector<Stroke>;

// The cost is an estimate used to test the budget before drawing; the strokes really drawn are
// what gets charged. The near flag picks the output layer.
struct Kind {
  std::string_view name;
  bool near;
  int cost;
};

// The feature kinds with their layer and estimated stroke cost.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> table{
      {"hamlet", false, 40},   {"farmstead", false, 42},  {"copse", false, 46},      {"loneTree", false, 16},
      {"ruinPair", false, 30}, {"watchtower", false, 22}, {"stilts", false, 12},     {"standingStones", false, 6},
      {"cairnRow", false, 22}, {"fieldWall", true, 7},    {"well", true, 9},         {"camp", true, 12},
      {"rockForm", true, 16},  {"stream", true, 2},       {"animalTrace", true, 10}, {"lostPath", true, 6},
      {"oddThing", true, 8},   {"shrine", true, 9},       {"jetty", true, 9},
  };
  return table;
}

// An unknown name falls back to the first entry, so it would take the hamlet's cost and layer,
// while drawKind would draw nothing for it.
const Kind& kindOf(std::string_view name) {
  for (const Kind& k : kinds())
    if (k.name == name) return k;
  return kinds().front();
}

// What each biome offers, in order: a draw picks an index.
const std::vector<std::string_view>& offered(std::string_view biome) {
  // List order is part of the result: the scatter turns a draw into an index, so reordering or
  // inserting a name changes which features appear for the same draws.
  static const std::map<std::string_view, std::vector<std::string_view>> table{
      {"woodland",
       {"hamlet", "copse", "loneTree", "ruinPair", "lostPath", "animalTrace", "well", "oddThing", "fieldWall"}},
      {"deep-wood", {"copse", "loneTree", "lostPath", "animalTrace", "oddThing", "ruinPair", "shrine"}},
      {"marsh", {"loneTree", "stream", "lostPath", "animalTrace", "oddThing", "ruinPair", "stilts"}},
      {"highland", {"watchtower", "standingStones", "rockForm", "camp", "lostPath", "oddThing", "shrine"}},
      {"alpine", {"rockForm", "standingStones", "camp", "oddThing", "cairnRow"}},
      {"arid", {"rockForm", "standingStones", "camp", "oddThing", "watchtower", "cairnRow"}},
      {"coast", {"hamlet", "watchtower", "ruinPair", "oddThing", "stream", "jetty"}},
      {"plain", {"farmstead", "hamlet", "fieldWall", "loneTree", "well", "camp", "animalTrace", "lostPath"}},
      {"downs", {"fieldWall", "standingStones", "loneTree", "farmstead", "shrine", "animalTrace"}},
      {"heath", {"standingStones", "rockForm", "loneTree", "lostPath", "oddThing", "camp"}},
      {"ash", {"ruinPair", "rockForm", "oddThing", "standingStones", "cairnRow"}},
  };
  // Static because the function returns a reference; a biome without an entry gets this empty
  // list, and the scatter then skips the point.
  static const std::vector<std::string_view> none;
  const auto it = table.find(biome);
  return it == table.end() ? none : it->second;
}

void put(Strokes& out, const Glyph& g) { detail::append(out, g.paths); }
void scribble(Strokes& out, Point c, double r, Random& g, int passes, double w, double o) {
  detail::addAll(out, scribbleCircle(c.x, c.y, r, g, passes), w, o);
}
Point offset(Point p, double dx, double dy) { return {p.x + dx, p.y + dy}; }

// Sets houses along an axis at a random angle, on alternating sides of a dashed way. The 0.6 on
// the sine flattens the layout vertically, as similar factors do in the other features.
void hamlet(Strokes& o, Point p, Random& g) {
  const int n = countOf(rr(g, 3, 6));
  const double a = rr(g, 0, kPi);
  const double ca = ostmere::cos(a), sa = ostmere::sin(a) * 0.6;
  for (int k = 0; k < n; ++k) {
    // The fraction runs from -0.5 for the first house to 0.5 for the last, centring the row on p.
    // The division needs n above one.
    const double spread = (static_cast<double>(k) / (n - 1) - 0.5) * rr(g, 26, 46);
    const double side = (k % 2 ? -1 : 1) * rr(g, 3, 8);
    const Point at{p.x + ca * spread - sa * side, p.y + sa * spread + ca * side};
    put(o, houseGlyph(at.x, at.y, rr(g, 4, 6.5), g));
  }
  const double sb = ostmere::sin(a);
  // The 24 is 40 times the 0.6 flattening, so the way lies along the same axis as the houses;
  // changing one factor alone would turn it away from them.
  detail::append(o, dashedPath({{p.x - 40 * ca, p.y - 24 * sb}, p, {p.x + 40 * ca, p.y + 24 * sb}}, g));
}

void fieldPlot(Strokes& o, Point c, Random& g, bool furrows) {
  const double w = rr(g, 12, 24);
  const double h = rr(g, 7, 14);
  // The skew shifts the upper two corners and leaves the lower two in place, making a leaning
  // parallelogram.
  const double skew = jit(g, 0.3 * w);
  const Points quad{{c.x - w / 2, c.y + h / 2},
                    {c.x - w / 2 + skew, c.y - h / 2},
                    {c.x + w / 2 + skew, c.y - h / 2},
                    {c.x + w / 2, c.y + h / 2}};
  o.push_back(curve(quad, g, 0.8, 0.7, 0.4, true));
  if (!furrows) return;
  for (int k = 1; k <= 4; ++k) {
    const double f = k / 5.0;
    o.push_back(curve({{c.x - w / 2 + skew * (1 - f) + 1.5, c.y + h / 2 - h * f},
                       {c.x + w / 2 + skew * (1 - f) - 1.5, c.y + h / 2 - h * f}},
                      g, 0.4, 0.4, 0.24));
  }
}

void farmstead(Strokes& o, Point p, Random& g) {
  put(o, houseGlyph(p.x, p.y, rr(g, 5, 7), g));
  if (g() < 0.6) {
    const double dx = rr(g, 8, 14);
    const double dy = rr(g, 2, 6);
    put(o, houseGlyph(p.x + dx, p.y + dy, rr(g, 3, 4.5), g));
  }
  const int plots = countOf(rr(g, 2, 4));
  const double base = rr(g, 0, 2 * kPi);
  for (int k = 0; k < plots; ++k) {
    // Plots are fanned out 1.1 radians apart from a random base, so a fourth plot would sit 3.3
    // radians round, still short of a full turn. The first plot alone gets furrows.
    const double a = base + 1.1 * k;
    const double dx = rr(g, 16, 34);
    const double dy = rr(g, 10, 22);
    fieldPlot(o, {p.x + ostmere::cos(a) * dx, p.y + ostmere::sin(a) * dy}, g, k == 0);
  }
}

void loneTree(Strokes& o, Point p, Random& g) {
  // The kind is drawn before the size, and one value decides between the three trees: 0.2 gives a
  // dead tree, 0.5 a broadleaf and 0.8 a conifer.
  const double d = g();
  const double n = rr(g, 13, 22);
  if (d < 0.3)
    put(o, deadTreeGlyph(p.x, p.y, n, g));
  else if (d < 0.65)
    put(o, broadleafGlyph(p.x, p.y, n, g));
  else
    put(o, coniferGlyph(p.x, p.y, n, g));
  if (g() < 0.35) {
    const double r = rr(g, 1.6, 3);
    const double bx = jit(g, 6);
    const double by = rr(g, 1, 4);
    scribble(o, {p.x + bx, p.y + by}, r, g, 1, 0.7, 0.5);
  }
}

void copse(Strokes& o, Point p, Random& g) {
  const int n = countOf(rr(g, 4, 9));
  // Drawn once outside the loop, so a copse is all conifers or all broadleaves.
  const bool conifers = g() < 0.5;
  std::vector<Glyph> trees;
  for (int i = 0; i < n; ++i) {
    const double a = rr(g, 0, 2 * kPi);
    // The square root spreads trees evenly over the area; a plain factor would crowd them at the
    // centre. A draw of 0.25 lands at 11, half the radius.
    const double d = 22 * std::sqrt(g());
    const Point at{p.x + ostmere::cos(a) * d, p.y + ostmere::sin(a) * d * 0.55};
    const double size = rr(g, 8, 16);
    trees.push_back(conifers ? coniferGlyph(at.x, at.y, size, g) : broadleafGlyph(at.x, at.y, size, g));
  }
  // Trees go out in ascending sortY, whatever order they were placed in. The stable sort keeps
  // ties in drawing order, so the output does not depend on the library's sort.
  std::stable_sort(trees.begin(), trees.end(), [](const Glyph& a, const Glyph& b) { return a.sortY < b.sortY; });
  for (const Glyph& t : trees) put(o, t);
}

void ruinPair(Strokes& o, Point p, Random& g) {
  put(o, ruinGlyph(p.x, p.y, rr(g, 6, 11), g));
  if (g() < 0.7) {
    const double dx = rr(g, 10, 22);
    const double dy = rr(g, -6, 8);
    put(o, ruinGlyph(p.x + dx, p.y + dy, rr(g, 4, 8), g));
  }
  // The left end is negated and the right end is not, so the broken wall spans p and passes the
  // ruins on both sides. Drawing every other segment below makes the breaks.
  const double x0 = -rr(g, 12, 26);
  const double y0 = rr(g, 2, 9);
  const double x1 = rr(g, 12, 26);
  const double y1 = rr(g, 2, 9);
  const Points wall = resample({offset(p, x0, y0), offset(p, x1, y1)}, 7);
  for (std::size_t i = 0; i + 1 < wall.size(); i += 2) o.push_back(curve({wall[i], wall[i + 1]}, g, 0.7, 0.8, 0.4));
}

void watchtower(Strokes& o, Point p, Random& g) {
  put(o, towerGlyph(p.x, p.y, rr(g, 10, 15), g));
  const double fx = rr(g, -40, 40);
  const double fy = rr(g, 18, 36);
  const double tx = jit(g, 8);
  // The way starts well below the tower and stops 8 units under its base point, since y grows
  // downward here.
  detail::append(o, dashedPath({offset(p, fx, fy), offset(p, tx, 8)}, g));
}

void standingStones(Strokes& o, Point p, Random& g) {
  const int n = countOf(rr(g, 3, 7));
  const double r = rr(g, 9, 18);
  for (int i = 0; i < n; ++i) {
    // Stones stand at equal angles with up to 0.2 radians of shift. Six stones are about 1.05
    // radians apart, so neighbours cannot swap places.
    const double a = 2 * kPi * i / n + rr(g, -0.2, 0.2);
    const Point at{p.x + ostmere::cos(a) * r, p.y + ostmere::sin(a) * r * 0.5};
    const double h = rr(g, 5, 10);
    const double half = h * rr(g, 0.26, 0.42);
    // The lean is a share of the height and moves just the two top corners, so the foot stays on
    // the ring.
    const double lean = rr(g, -0.2, 0.2) * h;
    o.push_back(curve(
        {{at.x - half, at.y}, {at.x - half + lean, at.y - h}, {at.x + half + lean, at.y - h}, {at.x + half, at.y}}, g,
        0.5, 1.1, 0.85, true));
  }
}

void well(Strokes& o, Point p, Random& g) {
  scribble(o, p, 3.4, g, 2, 1, 0.85);
  scribble(o, p, 1.6, g, 1, 0.7, 0.5);
  o.push_back(curve({{p.x - 4, p.y - 1}, {p.x - 4, p.y - 9}}, g, 0.4, 0.9, 0.8));
  o.push_back(curve({{p.x + 4, p.y - 1}, {p.x + 4, p.y - 9}}, g, 0.4, 0.9, 0.8));
  // The beam sits at the tops of the posts and overhangs each by one unit.
  o.push_back(curve({{p.x - 5, p.y - 9}, {p.x + 5, p.y - 9}}, g, 0.4, 0.9, 0.8));
}

void camp(Strokes& o, Point p, Random& g) {
  const int tents = countOf(rr(g, 1, 3));
  for (int t = 0; t < tents; ++t) {
    const double cx = p.x + jit(g, 12);
    const double cy = p.y + jit(g, 7);
    const double half = rr(g, 4, 7);
    const double h = half * rr(g, 0.8, 1.2);
    o.push_back(curve({{cx - half, cy}, {cx, cy - h}, {cx + half, cy}}, g, 0.6, 1.1, 0.85, true));
  }
  const double fx = rr(g, -8, 8);
  const double fy = rr(g, 2, 7);
  const Point fire = offset(p, fx, fy);
  scribble(o, fire, 2.2, g, 1, 0.7, 0.6);
  for (int k = 0; k < 3; ++k) {
    const double so = rr(g, 0.16, 0.3);
    // The three smoke lines start at 1.5 left of the fire, on it and 1.5 right, and rise from 2 to
    // 19 above it.
    const double sx = fire.x - 1.5 + 1.5 * k;
    o.push_back(curve({{sx, fire.y - 2}, {sx + 2, fire.y - 8}, {sx - 1, fire.y - 13}, {sx + 1.5, fire.y - 19}}, g, 0.9,
                      0.5, so));
  }
}

void rockForm(Strokes& o, Point p, Random& g) {
  const int rocks = countOf(rr(g, 2, 5));
  for (int k = 0; k < rocks; ++k) {
    const double cx = p.x + jit(g, 16);
    const double cy = p.y + jit(g, 9);
    const int corners = countOf(rr(g, 5, 8));
    const double r = rr(g, 4, 12);
    const double ratio = rr(g, 0.5, 1.1);
    Points poly;
    for (int i = 0; i < corners; ++i) {
      // Corners are taken in order of angle and merely pulled in or out, so the outline goes once
      // round the centre without doubling back.
      const double a = 2 * kPi * i / corners;
      const double fx = rr(g, 0.7, 1.1);
      const double fy = rr(g, 0.6, 1);
      poly.push_back({cx + ostmere::cos(a) * r * fx, cy + ostmere::sin(a) * r * fy * ratio});
    }
    o.push_back(curve(poly, g, 0.7, 1.1, 0.8, true));
    for (int s = 0; s < 3; ++s) {
      // Hatch lines sit at -0.3, 0.05 and 0.4 of the rock's scaled height from its centre, all on
      // the right side. With r 10 and ratio 0.5 that is -1.5, 0.25 and 2.
      const double y = cy - r * ratio * 0.3 + s * 0.35 * r * ratio;
      o.push_back(curve({{cx + 0.15 * r, y}, {cx + 0.6 * r, y + 0.2 * r * ratio}}, g, 0.3, 0.45, 0.3));
    }
  }
}

void stream(Strokes& o, Point p, Random& g) {
  double heading = rr(g, 0, 2 * kPi);
  Points pts{p};
  for (int k = 0; k < 9; ++k) {
    // The turn is added to the previous heading, so the stream meanders smoothly; a fresh heading
    // at each step would make it jump about.
    heading += rr(g, -0.5, 0.5);
    const double sx = rr(g, 8, 16);
    const double sy = rr(g, 5, 10);
    pts.push_back({pts.back().x + ostmere::cos(heading) * sx, pts.back().y + ostmere::sin(heading) * sy});
  }
  o.push_back(curve(pts, g, 1.1, 1, 0.6));
  // The second line is the same course moved by 1.6 both ways and drawn thinner and fainter, so it
  // must be built from the finished points.
  Points shadow;
  for (const Point& q : pts) shadow.push_back({q.x + 1.6, q.y + 1.6});
  o.push_back(curve(shadow, g, 1.1, 0.5, 0.28));
}

void animalTrace(Strokes& o, Point p, Random& g) {
  const int n = countOf(rr(g, 7, 13));
  const double h = rr(g, 0, 2 * kPi);
  const double ux = ostmere::cos(h), uy = ostmere::sin(h) * 0.6;
  double t = 0;
  for (int k = 0; k < n; ++k) {
    const double side = k % 2 ? -1.4 : 1.4;
    // Marks alternate 1.4 to either side of the line of travel, using (-uy, ux) as the sideways
    // direction, while t carries the distance walked so far.
    const Point at{p.x + ux * t - uy * side, p.y + uy * t + ux * side};
    const double dx = rr(g, 0.6, 1.4);
    const double dy = rr(g, 0.4, 1);
    const double op = rr(g, 0.3, 0.55);
    o.push_back(tick(at, {dx, dy}, 0.7, op));
    t += rr(g, 3.5, 5.5);
  }
}

void lostPath(Strokes& o, Point p, Random& g) {
  Points pts{p};
  // Starting at zero sends the path toward growing x; six turns of at most 0.4 can swing it by 2.4
  // radians in all.
  double heading = 0;
  for (int k = 0; k < 6; ++k) {
    heading += rr(g, -0.4, 0.4);
    const double sx = rr(g, 10, 22);
    const double sy = rr(g, 6, 14);
    pts.push_back({pts.back().x + ostmere::cos(heading) * sx, pts.back().y + ostmere::sin(heading) * sy});
  }
  detail::append(o, dashedPath(pts, g));
}

void oddThing(Strokes& o, Point p, Random& g) {
  // The cap keeps the index at 5 even if the draw were to reach 1. A draw of 0.5 gives 3, the
  // struck circle; 5 is handled by the default branch.
  const int variant = std::min(5, static_cast<int>(std::floor(6 * g())));
  switch (variant) {
    case 0: {  // a doorway standing alone
      const double half = rr(g, 3, 5);
      const double h = half * rr(g, 2, 2.8);
      o.push_back(
          curve({{p.x - half, p.y}, {p.x - half, p.y - h}, {p.x + half, p.y - h}, {p.x + half, p.y}}, g, 0.3, 1, 0.85));
      break;
    }
    case 1: {  // a ring of short posts
      const int n = countOf(rr(g, 6, 11));
      const double r = rr(g, 6, 12);
      for (int i = 0; i < n; ++i) {
        const Point at = detail::polar(p, 2 * kPi * i / n, r, 0.55);
        o.push_back(tick(at, {0, -rr(g, 2, 4)}, 0.8, 0.75));
      }
      break;
    }
    case 2: {  // a stack of lines narrowing upward
      const int n = countOf(rr(g, 4, 7));
      for (int k = 0; k < n; ++k) {
        // Each line is 0.6 shorter per side and 2.2 higher than the one below, so the seventh
        // still has a half-width of 3.4.
        const double half = 7 - 0.6 * k, y = p.y - 2.2 * k;
        o.push_back(curve({{p.x - half, y}, {p.x + half, y}}, g, 0.3, 0.8, 0.75));
      }
      break;
    }
    case 3: {  // a circle struck through
      const double r = rr(g, 5, 10);
      scribble(o, p, r, g, 1, 0.8, 0.75);
      o.push_back(curve({{p.x - 1.2 * r, p.y + 1.2 * r}, {p.x + 1.2 * r, p.y - 1.2 * r}}, g, 0.3, 0.8, 0.75));
      break;
    }
    case 4: {  // a cup with an upright
      const double w = rr(g, 6, 10);
      o.push_back(curve(
          {{p.x - w / 2, p.y - w * 0.6}, {p.x - w * 0.3, p.y}, {p.x + w * 0.3, p.y}, {p.x + w / 2, p.y - w * 0.6}}, g,
          0.3, 0.9, 0.8));
      o.push_back(curve({{p.x, p.y}, {p.x, p.y - 1.6 * w}}, g, 0.3, 0.8, 0.8));
      break;
    }
    default: {  // two hooked posts
      for (const double side : {-1.0, 1.0}) {
        // Multiplying by side mirrors the post and its hook, so both hooks turn outward.
        const double dx = side * rr(g, 4, 7);
        o.push_back(curve({{p.x + dx, p.y},
                           {p.x + dx, p.y - 10},
                           {p.x + dx + 2.4 * side, p.y - 11.5},
                           {p.x + dx + 3 * side, p.y - 9}},
                          g, 0.3, 0.9, 0.8));
      }
      break;
    }
  }
}

void fieldWall(Strokes& o, Point p, Random& g) {
  const double len = rr(g, 34, 70);
  const double a = rr(g, 0, kPi);
  const double ex = ostmere::cos(a) * 0.5 * len, ey = ostmere::sin(a) * 0.5 * len * 0.6;
  // Shifting the middle point bends the wall; its two ends stay opposite each other about p.
  const double mx = jit(g, 6);
  const double my = jit(g, 4);
  const Points wall = resample({{p.x - ex, p.y - ey}, {p.x + mx, p.y + my}, {p.x + ex, p.y + ey}}, 6);
  for (std::size_t i = 0; i + 1 < wall.size(); ++i) {
    // Skipped segments leave gaps, but each segment still uses this draw, and a drawn one lets
    // curve take g as well.
    if (g() < 0.18) continue;
    o.push_back(curve({wall[i], wall[i + 1]}, g, 0.6, 0.9, 0.5));
  }
  if (wall.size() > 2) {
    // Picks a point that is not an end: with 10 points, a draw of 0.5 gives 5, and the cap gives
    // at most 8. The size test above keeps the unsigned subtraction from wrapping.
    const std::size_t inner =
        1 + std::min(wall.size() - 3, static_cast<std::size_t>(std::floor(g() * static_cast<double>(wall.size() - 2))));
    o.push_back(straight({wall[inner], {wall[inner].x, wall[inner].y - 4}}, 0.9, 0.8));
  }
}

void shrine(Strokes& o, Point p, Random& g) {
  const double h = rr(g, 9, 15);
  const double half = 0.42 * h;
  o.push_back(curve({p, {p.x, p.y - h}}, g, 0.3, 1, 0.9));
  o.push_back(curve({{p.x - half, p.y - h}, {p.x, p.y - 1.7 * h}, {p.x + half, p.y - h}}, g, 0.3, 1, 0.9, true));
  // The ring lies inside the gable, which runs from h to 1.7 h above the ground, and its radius is
  // tied to the gable's half-width so it scales along.
  scribble(o, {p.x, p.y - 1.25 * h}, 0.32 * half, g, 1, 0.6, 0.6);
  for (int k = 0; k < 3; ++k) o.push_back(tick({p.x - 3 + 3 * k, p.y + 1.5}, {rr(g, 0.8, 1.6), 0}, 0.6, 0.55));
}

void stilts(Strokes& o, Point p, Random& g) {
  // One height serves both the legs and the house, so the house rests on their tops; separate
  // draws would leave it floating or sunk.
  const double h = rr(g, 6, 11);
  for (int k = 0; k < 4; ++k) {
    const double x = p.x - 8 + 5.5 * k;
    o.push_back(curve({{x, p.y}, {x, p.y - h}}, g, 0.3, 0.8, 0.8));
  }
  put(o, houseGlyph(p.x, p.y - h, rr(g, 5, 7), g));
  for (const double side : {-1.0, 1.0}) {
    const double len = rr(g, 10, 20);
    o.push_back(curve({{p.x + side * 4, p.y + 1.5}, {p.x + side * (4 + len), p.y + 1.5}}, g, 0.5, 0.5, 0.4));
  }
  const double len = rr(g, 10, 20);
  o.push_back(curve({{p.x - len / 2, p.y + 4}, {p.x + len / 2, p.y + 4}}, g, 0.5, 0.5, 0.3));
}

void jetty(Strokes& o, Point p, Random& g) {
  const double a = rr(g, 0, 2 * kPi);
  const double len = rr(g, 18, 38);
  const Point end{p.x + ostmere::cos(a) * len, p.y + ostmere::sin(a) * len * 0.6};
  o.push_back(curve({p, end}, g, 0.9, 1.3, 0.9));
  const int piles = countOf(rr(g, 4, 8));
  for (int k = 0; k < piles; ++k) {
    // The half step puts each pile mid-way in its share of the deck: four piles stand at 0.125,
    // 0.375, 0.625 and 0.875, so none is at an end.
    const Point at = lerpPoint(p, end, (k + 0.5) / piles);
    const double dx = jit(g, 1);
    const double dy = rr(g, 2, 5);
    o.push_back(tick(at, {dx, dy}, 0.7, 0.7));
  }
}

void cairnRow(Strokes& o, Point p, Random& g) {
  const int n = countOf(rr(g, 3, 6));
  const double h = rr(g, 0, 2 * kPi);
  Point at = p;
  for (int k = 0; k < n; ++k) {
    // The first cairn stands at p and takes no step draw; the others go on from the last one along
    // a single heading, so the row is straight with uneven gaps.
    if (k) {
      const double step = rr(g, 16, 30);
      at = {at.x + ostmere::cos(h) * step, at.y + ostmere::sin(h) * step * 0.7};
    }
    const int stones = countOf(rr(g, 2, 4));
    double half = rr(g, 2, 3.6), y = at.y;
    for (int s = 0; s < stones; ++s) {
      o.push_back(curve({{at.x - half, y}, {at.x, y - 1.1 * half}, {at.x + half, y}}, g, 0.4, 0.8, 0.8, true));
      // The next stone starts at the peak of this one and is 0.84 as wide: a half-width of 3 lifts
      // y by 3.3 and leaves 2.52.
      y -= 1.1 * half;
      half *= 0.84;
    }
  }
}

// Names are matched against the same strings as in kinds() and offered(), so a new feature needs
// an entry in all three; a name missing here would draw nothing yet still reserve its ground.
void drawKind(Strokes& o, std::string_view kind, Point p, Random& g) {
  if (kind == "hamlet")
    hamlet(o, p, g);
  else if (kind == "farmstead")
    farmstead(o, p, g);
  else if (kind == "copse")
    copse(o, p, g);
  else if (kind == "loneTree")
    loneTree(o, p, g);
  else if (kind == "ruinPair")
    ruinPair(o, p, g);
  else if (kind == "watchtower")
    watchtower(o, p, g);
  else if (kind == "stilts")
    stilts(o, p, g);
  else if (kind == "standingStones")
    standingStones(o, p, g);
  else if (kind == "cairnRow")
    cairnRow(o, p, g);
  else if (kind == "fieldWall")
    fieldWall(o, p, g);
  else if (kind == "well")
    well(o, p, g);
  else if (kind == "camp")
    camp(o, p, g);
  else if (kind == "rockForm")
    rockForm(o, p, g);
  else if (kind == "stream")
    stream(o, p, g);
  else if (kind == "animalTrace")
    animalTrace(o, p, g);
  else if (kind == "lostPath")
    lostPath(o, p, g);
  else if (kind == "oddThing")
    oddThing(o, p, g);
  else if (kind == "shrine")
    shrine(o, p, g);
  else if (kind == "jetty")
    jetty(o, p, g);
}

}  // namespace

// Tries random points and keeps those that pass the terrain, spacing and budget tests. One shared
// generator picks places and kinds, so adding or moving a draw in this loop changes every later
// feature.
void scatterCountryside(DetailWorld& world, DetailOut& out, double density) {
  Random g = keyed("countryside");
  const int budget = countOf(2600 * density);
  int spent = 0;
  CellHash placed(300);
  // The attempt limit ends the loop when the ground is too full or too restricted to spend the
  // budget. A budget of zero or less places nothing.
  for (int attempt = 0; attempt < 26000 && spent < budget; ++attempt) {
    const double x = rr(g, 60, 5828);
    const double y = rr(g, 60, 3780);
    const Point p{x, y};
    if (!world.land(p)) continue;
    const double seat = world.seatDistance(p);
    if (inVoid(p) || seat < 220 || world.roads.near(p, 30) || ridgeHeight(p) > 0.55) continue;
    // Remoteness runs from 0 at 200 from the seat to 1 at 1100 and beyond, so 650 gives 0.5.
    const double t = std::clamp((seat - 200) / 900, 0.0, 1.0);
    // Spacing widens with remoteness and narrows with field density: t 0.5 and density 0.5 give
    // 181 times 1.025, about 186.
    const double r = (86 + 190 * t) * (1.5 - 0.95 * fieldDensity(p));
    if (placed.crowded(p, r)) continue;
    const auto& list = offered(countrysideBiome(p, world.coast, world.influences));
    if (list.empty()) continue;
    // The cap keeps the index inside the list should the draw reach 1; a list of five and a draw
    // of 0.5 pick index 2. The list must not be empty, as size minus one would wrap.
    std::string_view kind =
        list[std::min(list.size() - 1, static_cast<std::size_t>(std::floor(g() * static_cast<double>(list.size()))))];
    // Lived-in kinds must pass two tests. A draw above the site's score turns them into a ruin, or
    // an odd thing when very remote; those that pass may still become ruins, with a threshold of
    // 0.6 at t 0.8. The second draw is taken only after the first test passes.
    if (kind == "hamlet" || kind == "farmstead" || kind == "stilts") {
      const double score = settlementScore(p, world.coast.coastDistance(p), riverDistance(p));
      if (g() > score)
        kind = t > 0.7 ? "oddThing" : "ruinPair";
      else if (g() < 0.75 * t)
        kind = "ruinPair";
    }
    // Looked up after any substitution, so that cost and layer belong to the kind really drawn.
    const Kind& k = kindOf(kind);
    // An estimate may overshoot by 8 percent: a budget of 2600 admits up to 2808. Going on instead
    // of stopping lets a cheaper kind fill what is left.
    if (spent + k.cost > 1.08 * budget) continue;
    // Each feature draws from its own generator, keyed by rounded place and kind, so its strokes
    // do not use up the shared sequence. Their number still affects later choices through the
    // budget.
    Random kg = keyed("cs-" + roundKey(x) + "-" + roundKey(y) + "-" + std::string(kind));
    Strokes strokes;
    drawKind(strokes, kind, p, kg);
    spent += static_cast<int>(strokes.size());
    detail::append(k.near ? out.near : out.mid, strokes);
    // Ground is reserved once a feature is placed; points rejected earlier leave no mark and do
    // not push others away.
    placed.add(p, r);
  }
}

}  // namespace ostmere::plate
