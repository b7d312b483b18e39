// The ground seen close up: the fine detail of the near layer (tufts, stones, signs of the weather), the
// micro marks (sigils round the portals, prints from the curiosities, marks round every site, ripples,
// verges and the ground texture by class) and the dotted realm borders.
// Draws happen in statement order; a braced point list draws left to right.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "plate/detail.hpp"

namespace ostmere::plate {

// The drawing kit shared by the plate's stages.
using namespace detail;

namespace {

using Strokes = std::vector<Stroke>;

// The small straight mark of the micro layer, its end moved by jit(0.4).
void mark(Strokes& o, Point a, Point b, Random& g, double w = 0.35, double op = 0.42) {
  // The x offset is drawn before the y offset, each in its own statement, and the start point
  // stays exact. Nearly every micro mark passes through here, so one more draw would shift
  // whatever the same generator draws next.
  const double ex = jit(g, 0.4);
  const double ey = jit(g, 0.4);
  o.push_back(straight({a, {b.x + ex, b.y + ey}}, w, op));
}
// Three blades from one root; y grows downward, so they rise by subtracting, the middle one
// highest.
void tuft(Strokes& o, Point p, Random& g) {
  mark(o, p, {p.x - 1.2, p.y - 2.6}, g);
  mark(o, p, {p.x + 0.2, p.y - 3.2}, g);
  mark(o, p, {p.x + 1.4, p.y - 2.4}, g);
}
void cross(Strokes& o, Point p, Random& g) {
  mark(o, {p.x - 1.6, p.y}, {p.x + 1.6, p.y}, g);
  mark(o, {p.x, p.y - 1.6}, {p.x, p.y + 1.6}, g);
}
// Each line lies 1.4 lower and is shorter at both ends: half-widths 3, 2.2 and 1.4.
void ripples(Strokes& o, Point p, Random& g) {
  for (int k = 0; k < 3; ++k) mark(o, {p.x - 3 + k * 0.8, p.y + 1.4 * k}, {p.x + 3 - k * 0.8, p.y + 1.4 * k}, g);
}
// The ring's corners share one factor k for x and y, so each moves along its own ray and the
// corners keep their order round the centre. The factor 0.7 flattens the stone. With the default
// six points the corners stand 60 degrees apart; points must be above zero for there to be a ring.
void pebble(Strokes& o, Point p, double r, Random& g, int points = 6) {
  Points ring;
  for (int i = 0; i < points; ++i) {
    const double a = 2 * kPi * i / points;
    const double k = 1 + jit(g, 0.2);
    ring.push_back({p.x + ostmere::cos(a) * r * k, p.y + ostmere::sin(a) * r * k * 0.7});
  }
  o.push_back(stroked(detail::straightPath(ring, true), 0.35, 0.42));
}
// n upright strokes, 1.6 apart, running right from p; zero or less draws nothing.
void row(Strokes& o, Point p, int n, Random& g) {
  for (int k = 0; k < n; ++k) mark(o, {p.x + 1.6 * k, p.y}, {p.x + 1.6 * k, p.y - 2.4}, g);
}
// Four prints along the heading, stepping 0.8 to alternate sides of the line. With heading 0 the
// first lies at (p.x, p.y - 0.8) and the second 2.2 to 3 further right at p.y + 0.8. The small
// rectangles themselves stay square to the plate and do not turn with the heading.
void prints(Strokes& o, Point p, double heading, Random& g) {
  const double ux = ostmere::cos(heading), uy = ostmere::sin(heading);
  double t = 0;
  for (int k = 0; k < 4; ++k) {
    const double side = k % 2 ? 0.8 : -0.8;
    const Point at{p.x + ux * t - uy * side, p.y + uy * t + ux * side};
    // Advances after the point is taken, so the first print has no forward offset.
    t += rr(g, 2.2, 3);
    o.push_back(filled(pathOf("l", at, {0.7, 0}) + " l 0 0.9 l -0.7 0 Z", 0.5));
  }
}

// A point in a box, not a disc: r = 20 reaches 20 to each side but 14 up or down. The x offset is
// drawn first.
Point spot(Point c, double r, Random& g) {
  const double dx = rr(g, -r, r);
  const double dy = rr(g, -0.7 * r, 0.7 * r);
  return {c.x + dx, c.y + dy};
}

// The names must match the kinds that the placement rules store in world.sites. A kind without a
// branch, such as "signpost" or "pond", gets the single cross at the end, so a misspelt name shows
// no error.
void siteMarks(Strokes& o, const PlateSite& s, Random& g) {
  const std::string& k = s.kind;
  if (k == "milestone") {
    tuft(o, spot(s.at, 6, g), g);
    tuft(o, spot(s.at, 6, g), g);
  } else if (k == "graves" || k == "lone-chimney") {
    const Point a = spot(s.at, 20, g);
    const Point b = spot(s.at, 20, g);
    // A short fence: posts about every 6 units between two random spots, 2.6 high, then two rails
    // at heights 0.9 and 2 over the same line.
    const Points posts = resample({a, b}, 6);
    for (const Point& q : posts) mark(o, q, {q.x, q.y - 2.6}, g);
    mark(o, {a.x, a.y - 0.9}, {b.x, b.y - 0.9}, g);
    mark(o, {a.x, a.y - 2}, {b.x, b.y - 2}, g);
    tuft(o, spot(s.at, 24, g), g);
  } else if (k == "bridge" || k == "collapsed-bridge" || k == "ford" || k == "jetty" || k == "mill") {
    ripples(o, spot(s.at, 14, g), g);
    ripples(o, spot(s.at, 18, g), g);
  } else if (k == "cave-mouth" || k == "quarry") {
    for (const double r : {12.0, 16.0}) {
      // Position and size are drawn in statements of their own, before the corners that pebble
      // draws, which fixes the order of the draws.
      const Point at = spot(s.at, r, g);
      const double size = rr(g, 0.8, 1.4);
      pebble(o, at, size, g);
    }
    const Point r = spot(s.at, 14, g);
    // A draw of 0.6 gives 2 + floor(2.4) = 4 strokes. The spot is drawn before the count.
    row(o, r, 2 + static_cast<int>(std::floor(4 * g())), g);
  } else if (k == "stone-ring" || k == "cairn-row" || k == "monolith") {
    const Point r = spot(s.at, 12, g);
    row(o, r, 3 + static_cast<int>(std::floor(5 * g())), g);
    cross(o, spot(s.at, 18, g), g);
  } else if (k == "marked-tree" || k == "clearing" || k == "charcoal-burn") {
    const Point p = spot(s.at, 20, g);
    prints(o, p, rr(g, 0, 2 * kPi), g);
  } else {
    cross(o, spot(s.at, 16, g), g);
  }
}

// Three level lines, each 0.8 times as wide as the one above: a first half-width of 5 is followed
// by 4 and 3.2.
void wetMarks(Strokes& o, Point p, Random& g) {
  double half = rr(g, 3, 9);
  for (int k = 0; k < 3; ++k) {
    mark(o, {p.x - half, p.y + 1.6 * k}, {p.x + half, p.y + 1.6 * k}, g);
    half *= 0.8;
  }
}

void reedMarks(Strokes& o, Point p, Random& g) {
  const int n = 3 + static_cast<int>(std::floor(4 * g()));
  for (int k = 0; k < n; ++k) {
    const double h = rr(g, 4, 9);
    const double lean = rr(g, -1.6, 1.6);
    const Point base{p.x + 1.4 * k, p.y};
    mark(o, base, {base.x + lean, base.y - h}, g);
    // Every second stem gets a bent tip, falling to the right from the planned top. The stem's own
    // end was moved by mark, so the two may miss each other slightly.
    if (k % 2 == 0) mark(o, {base.x + lean, base.y - h}, {base.x + lean + 1.4, base.y - h + 1.2}, g);
  }
}

void shoreMarks(Strokes& o, Point p, Random& g) {
  // Dashes 1.6 long at a pitch of 3, leaving gaps of about 1.4.
  for (int k = 0; k < 5; ++k) mark(o, {p.x + 3 * k, p.y}, {p.x + 3 * k + 1.6, p.y}, g);
}

void screeMarks(Strokes& o, Point p, Random& g) {
  // Away from the nearest spine vertex of the nearest range.
  const Range* nearest = nullptr;
  // Starting from infinity lets the first range win any finite comparison. nearest is used without
  // a test below, so ranges() must hold at least one range.
  double best = std::numeric_limits<double>::infinity();
  for (const Range& r : ranges()) {
    const double d = polylineDistance(p, r.spine);
    if (d < best) {
      best = d;
      nearest = &r;
    }
  }
  Point from = p;
  double vbest = std::numeric_limits<double>::infinity();
  for (const Point& v : nearest->spine)
    if (dist(v, p) < vbest) {
      vbest = dist(v, p);
      from = v;
    }
  // Points from the spine vertex toward p, so the strokes run away from the crest.
  const Point u = unitOf(from, p);
  const int n = 3 + static_cast<int>(std::floor(4 * g()));
  for (int k = 0; k < n; ++k) {
    const double len = rr(g, 1.2, 2.8);
    // Starts are 2.2 apart from 3 left of p, with every second one 1.5 lower: x offsets -3, -0.8,
    // 1.4 and so on.
    const Point a{p.x + 2.2 * k - 3, p.y + (k % 2) * 1.5};
    mark(o, a, {a.x + u.x * len, a.y + u.y * len}, g);
  }
}

// One long crack through p, tilted by up to 0.5 radians, with two short ones dropping from it.
// With half = 10 they leave it 4 before and 3 beyond the middle.
void rockMarks(Strokes& o, Point p, Random& g) {
  const double half = rr(g, 5, 12);
  const double a = rr(g, -0.5, 0.5);
  const Point u{ostmere::cos(a), ostmere::sin(a)};
  mark(o, {p.x - u.x * half, p.y - u.y * half}, {p.x + u.x * half, p.y + u.y * half}, g);
  for (const double t : {-0.4, 0.3}) {
    const Point q{p.x + u.x * half * t, p.y + u.y * half * t};
    mark(o, q, {q.x + 0.4, q.y + 2}, g);
  }
}

void woodFloorMarks(Strokes& o, Point p, Random& g) {
  // A draw under 0.22 gives one long, nearly level stroke; otherwise four short ticks follow,
  // alternately one unit lower.
  if (g() < 0.22) {
    const double len = rr(g, 7, 16);
    mark(o, p, {p.x + len, p.y + jit(g, 2)}, g);
  } else {
    for (int k = 0; k < 4; ++k) mark(o, {p.x + 2.5 * k, p.y + (k % 2)}, {p.x + 2.5 * k + 1.4, p.y + (k % 2) - 0.8}, g);
  }
}

void tilledMarks(Strokes& o, Point p, Random& g) {
  const int n = 3 + static_cast<int>(std::floor(3 * g()));
  const double len = rr(g, 8, 18);
  const double gap = rr(g, 2.4, 3.6);
  // Hashes the 260-unit square round p to 0..7, so marks in one square share a direction and read
  // as one field. For p = (600, 300) the squares are 2 and 1, giving 62 + 17 = 79 and 79 % 8 = 7.
  // Adding 8 and taking the remainder again keeps negative sums in range.
  const long block =
      ((31 * static_cast<long>(std::floor(p.x / 260)) + 17 * static_cast<long>(std::floor(p.y / 260))) % 8 + 8) % 8;
  // Eight steps of a sixteenth of a turn cover half a turn, which is every direction a furrow can
  // have, as a line reversed looks the same.
  const double a = static_cast<double>(block) * kPi / 8;
  const Point u{ostmere::cos(a), ostmere::sin(a)};
  for (int k = 0; k < n; ++k) {
    // Moves the furrow's centre across its direction by gap, so the furrows run parallel.
    const Point c{p.x - u.y * gap * k, p.y + u.x * gap * k};
    mark(o, {c.x - u.x * len / 2, c.y - u.y * len / 2}, {c.x + u.x * len / 2, c.y + u.y * len / 2}, g);
  }
}

void heathMarks(Strokes& o, Point p, Random& g) {
  const int n = 2 + static_cast<int>(std::floor(2 * g()));
  for (int k = 0; k < n; ++k) {
    // The radius is drawn before the circle takes its own draws from g.
    const double r = rr(g, 1.4, 2.6);
    detail::addAll(o, scribbleCircle(p.x + 4 * k, p.y + (k % 2) * 2, r, g, 1), 0.35, 0.42);
  }
}

void dryMarks(Strokes& o, Point p, Random& g) {
  const int n = 2 + static_cast<int>(std::floor(3 * g()));
  Point at = p;
  for (int k = 0; k < n; ++k) {
    const double dx = rr(g, 2, 5);
    const double dy = jit(g, 2.5);
    // The chain goes on from the planned point, not from the end that mark has moved, so small
    // breaks show at the joints. As dx is at least 2, the crack runs rightward.
    const Point next{at.x + dx, at.y + dy};
    mark(o, at, next, g);
    at = next;
  }
}

void burntMarks(Strokes& o, Point p, Random& g) {
  const int n = 2 + static_cast<int>(std::floor(3 * g()));
  for (int k = 0; k < n; ++k) {
    const double h = rr(g, 2, 5);
    mark(o, {p.x + 2 * k, p.y}, {p.x + 2 * k, p.y - h}, g);
  }
}

void pastureMarks(Strokes& o, Point p, Random& g) {
  if (g() < 0.78) {
    const int blades = 2 + static_cast<int>(std::floor(3 * g()));
    for (int k = 0; k < blades; ++k) {
      const double h = rr(g, 1.6, 3.2);
      // Blades lean outward from the middle of the tuft: with three, the leans are -0.9, -0.3 and
      // 0.3. Dividing by 2.0 keeps the half that integer division would lose.
      mark(o, {p.x + 0.8 * k, p.y}, {p.x + 0.8 * k + (k - blades / 2.0) * 0.6, p.y - h}, g);
    }
  } else {
    pebble(o, p, rr(g, 0.8, 1.8), g);
  }
}

using MarkDrawer = void (*)(Strokes& o, Point p, Random& g);

// The marks of each ground class by name; any other class is pasture.
constexpr std::pair<std::string_view, MarkDrawer> kDrawers[] = {{"wet", wetMarks},       {"reed", reedMarks},
                                                                {"shore", shoreMarks},   {"scree", screeMarks},
                                                                {"rock", rockMarks},     {"wood-floor", woodFloorMarks},
                                                                {"tilled", tilledMarks}, {"heath", heathMarks},
                                                                {"dry", dryMarks},       {"burnt", burntMarks}};

// Ground classes of the texture grid and their marks.
void groundMarks(Strokes& o, std::string_view cls, Point p, Random& g) {
  // The names must equal those that groundClass returns; one that matches no row is drawn as
  // pasture without a warning.
  for (const auto& [name, draw] : kDrawers)
    if (cls == name) return draw(o, p, g);
  pastureMarks(o, p, g);
}

}  // namespace

// Scatters by trial: density 1 means 2600 attempts, not 2600 figures, and a point in the sea,
// water or a void is dropped without a replacement. One generator runs through the whole loop, so
// changing the draws of any branch moves every later figure.
void fineDetail(DetailWorld& world, DetailOut& out, double density) {
  Random g = keyed("fine-detail");
  const int attempts = countOf(2600 * density);
  Strokes& o = out.near;
  for (int i = 0; i < attempts; ++i) {
    const double x = rr(g, 80, 5808);
    const double y = rr(g, 80, 3760);
    const Point p{x, y};
    if (!world.coast.onLand(p) || waterAt(p) || inVoid(p)) continue;
    // One draw picks the figure, and branches with a second condition pass failures down the
    // chain. With s = 0.3 a dense forest gets tufts, while open ground falls to the stones below.
    // With s = 0.75 a ridge of 0.3 or less falls to the low arcs at s < 0.85.
    const double s = g();
    const double ridge = ridgeHeight(p);
    const auto forest = forestAt(p);
    const double forestDensity = forest ? forest->density : 0;
    if (forestDensity > 0.3 && s < 0.4) {
      const int n = countOf(rr(g, 2, 6));
      for (int k = 0; k < n; ++k) {
        const double tx = x + jit(g, 12);
        const double ty = y + jit(g, 8);
        const double lx = jit(g, 3);
        const double ly = -rr(g, 2, 5);
        const double op = rr(g, 0.3, 0.6);
        o.push_back(tick({tx, ty}, {lx, ly}, 0.5, op));
      }
    } else if (s < 0.52) {
      const int n = countOf(rr(g, 1, 4));
      for (int k = 0; k < n; ++k) {
        // Each random value is drawn in its own statement, ahead of those that curve takes from g.
        const double px = x + jit(g, 14);
        const double py = y + jit(g, 9);
        const double z = rr(g, 2, 5);
        o.push_back(
            curve({{px - z / 2, py}, {px, py - z / 2}, {px + z / 2, py}, {px, py + z / 3}}, g, 0.3, 0.8, 0.7, true));
      }
    } else if (s < 0.62) {
      const double half = rr(g, 3, 6);
      o.push_back(curve({{x - half, y}, {x, y - 0.7 * half}, {x + half, y}}, g, 0.3, 0.7, 0.6));
      const int n = countOf(rr(g, 2, 4));
      for (int k = 0; k < n; ++k) {
        // Places the uprights at the middles of n equal parts: half = 4 and n = 2 give offsets of
        // -2 and 2.
        const double tx = x - half + 2 * half * (k + 0.5) / n;
        o.push_back(tick({tx, y - 0.3 * half}, {0, 0.8 * half}, 0.45, 0.45));
      }
      if (g() < 0.5) o.push_back(tick({x + half, y}, {1.6, -1.2}, 0.45, 0.45));
    } else if (s < 0.7) {
      const double arm = rr(g, 4, 8);
      o.push_back(straight({{x - arm, y}, {x + arm, y}}, 0.7, 0.55));
      o.push_back(straight({{x, y - arm}, {x, y + arm}}, 0.7, 0.55));
      scribble(o, p, 1.5 * arm, g, 1, 0.5, 0.3);
    } else if (s < 0.78 && ridge > 0.3) {
      for (int k = 0; k < 8; ++k) {
        const double tx = x + jit(g, 18);
        const double ty = y + jit(g, 12);
        const double lx = rr(g, 1, 3);
        o.push_back(tick({tx, ty}, {lx, 0.5 * lx}, 0.5, 0.45));
      }
    } else if (s < 0.85) {
      const int n = countOf(rr(g, 2, 5));
      for (int k = 0; k < n; ++k) {
        const double i2 = rr(g, 2, 4);
        const double bx = x + jit(g, 26);
        const double by = y + jit(g, 16);
        const double op = rr(g, 0.4, 0.7);
        // A shallow arc from bx - i2 to bx + i2. The control point stands 0.8 * i2 up and a
        // quadratic curve reaches half of that, so i2 = 3 gives a width of 6 and a rise of 1.2.
        o.push_back(stroked(pathOf("q", {bx - i2, by}, {i2, -0.8 * i2, 2 * i2, 0}), 0.6, op));
      }
    } else if (s < 0.92) {
      const double z = rr(g, 4, 9);
      // A draw of 0.6 gives sign 2, the three uprights. The cap keeps the value at 3 even if g()
      // returned 1.
      const int sign = std::min(3, static_cast<int>(std::floor(4 * g())));
      if (sign == 0) {
        scribble(o, p, z / 2, g, 1, 0.6, 0.6);
        o.push_back(straight({{x - z / 2, y + z / 2 + 1.5}, {x + z / 2, y + z / 2 + 1.5}}, 0.6, 0.6));
      } else if (sign == 1) {
        o.push_back(straight({{x - z / 2, y}, {x, y - z / 2}, {x + z / 2, y}}, 0.6, 0.6));
      } else if (sign == 2) {
        for (int k = -1; k <= 1; ++k) o.push_back(straight({{x + k * z / 3, y}, {x + k * z / 3, y - z / 2}}, 0.6, 0.6));
      } else {
        o.push_back(straight({{x - z / 2, y - z / 2}, {x + z / 2, y + z / 2}}, 0.6, 0.6));
        o.push_back(straight({{x + z / 2, y - z / 2}, {x - z / 2, y + z / 2}}, 0.6, 0.6));
      }
    } else if (world.coast.coastDistance(p) < 180) {
      for (int k = 0; k < 6; ++k) {
        const double tx = x + jit(g, 22);
        const double ty = y + jit(g, 10);
        const double lx = rr(g, 2, 4);
        o.push_back(tick({tx, ty}, {lx, 0}, 0.5, 0.4));
      }
    }
  }
}

namespace {

// Sigils round the portals.
void portalSigils(Strokes& o, const std::vector<Point>& portals) {
  for (std::size_t i = 0; i < portals.size(); ++i) {
    // One generator per portal index, so a portal added at the end leaves the earlier sigils
    // unchanged, while one inserted in front renumbers those after it.
    Random g = keyed("sigil-" + std::to_string(i));
    const double r0 = rr(g, 26, 40);
    const double a = rr(g, 0, 2 * kPi);
    const Point c = detail::polar(portals[i], a, r0);
    const double r = rr(g, 3.4, 5);
    detail::addAll(o, scribbleCircle(c.x, c.y, r, g, 1), 0.45, 0.5);
    const int spokes = 3 + static_cast<int>(std::floor(3 * g()));
    for (int k = 0; k < spokes; ++k) {
      // Spokes stand at equal angles outside the circle: for r = 4 they run from 4 to 6.
      const double sa = 2 * kPi * k / spokes;
      mark(o, detail::polar(c, sa, r), detail::polar(c, sa, 1.5 * r), g);
    }
    const double cx = jit(g, 14);
    const double cy = jit(g, 10);
    cross(o, {c.x + cx, c.y + cy}, g);
  }
}

// Prints leading from the curiosities.
void curiosityPrints(Strokes& o, const DetailWorld& world) {
  for (std::size_t i = 0; i < world.curiosityPoints.size(); ++i) {
    Random g = keyed("prints-" + std::to_string(i));
    // The same angle sets both the start, on an oval of 30 by 22 round the curiosity, and the
    // heading, so the prints lead outward.
    const double n = rr(g, 0, 2 * kPi);
    const Point c = world.curiosityPoints[i];
    prints(o, {c.x + 30 * ostmere::cos(n), c.y + 22 * ostmere::sin(n)}, n, g);
  }
}

// Marks round every site; the answer files the farmed sites, whose neighbourhood the ground texture tills.
CellHash marksRoundSites(Strokes& o, const DetailWorld& world) {
  CellHash tilled(300);
  for (std::size_t i = 0; i < world.sites.size(); ++i) {
    const PlateSite& s = world.sites[i];
    // Filed here for groundTexture, which asks whether a point has one of these close by.
    if (s.kind == "plot" || s.kind == "farmhouse" || s.kind == "barn") tilled.add(s.at);
    // Keyed by the site's place in the list, so a change in the order of placement changes the
    // marks round every site that moves.
    Random g = keyed("micro-site-" + std::to_string(i));
    siteMarks(o, s, g);
  }
  return tilled;
}

// Ripples along the rivers.
void riverRipples(Strokes& o) {
  for (std::size_t i = 0; i < rivers().size(); ++i) {
    Random g = keyed("micro-river-" + std::to_string(i));
    const Points pts = resample(rivers()[i].points, 70);
    // Begins at 1 because the direction comes from the previous point.
    for (std::size_t k = 1; k < pts.size(); ++k) {
      // Draws once for every point, so a draw of 0.45 or more leaves that stretch bare.
      if (g() >= 0.45) continue;
      const Point u = unitOf(pts[k - 1], pts[k]);
      for (int r = 0; r < 3; ++r) {
        // Three dashes, 5 apart along the river and 3 to one side of it. For a river running right
        // they start at x + 0, 5 and 10, at y + 3, each 3 long.
        const Point a{pts[k].x + u.x * 5 * r - u.y * 3, pts[k].y + u.y * 5 * r + u.x * 3};
        mark(o, a, {a.x + u.x * 3, a.y + u.y * 3}, g);
      }
    }
  }
}

// Grass on the road verges.
void vergeGrass(Strokes& o, const DetailWorld& world) {
  for (std::size_t i = 0; i < world.roads.routes.size(); ++i) {
    Random g = keyed("micro-road-" + std::to_string(i));
    const Points pts = resample(world.roads.routes[i], 26);
    for (std::size_t k = 1; k < pts.size(); ++k) {
      // Both sides use the one normal, multiplied by -1 and then 1, and each side makes its own
      // draw.
      const Point n = normalOf(pts[k - 1], pts[k]);
      for (const double side : {-1.0, 1.0})
        if (g() < 0.6) tuft(o, {pts[k].x + n.x * 7 * side, pts[k].y + n.y * 7 * side}, g);
    }
  }
}

// The ground class a texture mark at p takes: water's edge, the ranges' slopes, forest floor, tilled land
// near the farms, the open lands by kind, the coast's margin, or pasture.
std::string_view groundClass(Point p, const CellHash& tilled) {
  const double river = riverDistance(p);
  const double ridge = ridgeHeight(p);
  const auto forest = forestAt(p);
  const OpenLand* open = openLandAt(p);
  // The first test that holds decides, so the order is a ranking: a point 50 from a river with a
  // ridge height of 0.8 is reed, not rock. Moving a test changes the class wherever two overlap.
  // The shore test goes by the plate's edges, not by distance to the coast.
  if (river < 34) return "wet";
  if (river < 90) return "reed";
  if (ridge > 0.74) return "rock";
  if (ridge > 0.56) return "scree";
  if (forest && forest->density > 0.3) return "wood-floor";
  if (tilled.crowded(p, 210)) return "tilled";
  if (open && open->kind == "ash") return "burnt";
  if (open && open->kind == "arid") return "dry";
  if (open && (open->kind == "heath" || open->kind == "downs")) return "heath";
  if (p.x < 240 || p.x > 5648 || p.y < 240 || p.y > 3600) return "shore";
  return "pasture";
}

// Ground texture: each 46-unit cell draws from its own generator.
void groundTexture(Strokes& o, const DetailWorld& world, const CellHash& tilled, double density) {
  const int columns = static_cast<int>(std::ceil(plateWidth / 46)),
            rows = static_cast<int>(std::ceil(plateHeight / 46));
  for (int e = 0; e < rows; ++e)
    for (int a = 0; a < columns; ++a) {
      // Multiplies as unsigned, where overflow wraps by definition; in signed arithmetic it would
      // be undefined. Column 1 of row 0 gets the seed 73856093. As each cell has its own seed,
      // skipping one or giving it more marks changes no other cell.
      const auto ha = static_cast<std::int32_t>(static_cast<std::uint32_t>(73856093u * static_cast<std::uint32_t>(a)));
      const auto he = static_cast<std::int32_t>(static_cast<std::uint32_t>(19349663u * static_cast<std::uint32_t>(e)));
      Random g = seededRandom(static_cast<std::uint32_t>(ha ^ he));
      // Staying 4 units inside the cell keeps points of neighbouring cells at least 8 apart.
      const double x = 46 * a + rr(g, 4, 42);
      const double y = 46 * e + rr(g, 4, 42);
      const Point p{x, y};
      if (x < 60 || y < 60 || x > plateWidth - 60 || y > plateHeight - 60) continue;
      const double fd = fieldDensity(p);
      if (fd < 0.38) continue;
      // Turns the field density into a chance: at fd = 0.69 and density 1 it is 0.31 / 0.62, or
      // one half. A product of 1 or more keeps practically every point.
      if (g() > (fd - 0.38) / 0.62 * density) continue;
      if (inVoid(p) || world.roads.near(p, 12) || waterAt(p) || !world.coast.onLand(p)) continue;
      groundMarks(o, groundClass(p, tilled), p, g);
    }
}

}  // namespace

// Density thins only the ground texture; the other marks are drawn in full even at zero. The site
// marks must come before the texture, because they produce the farm sites it tills by.
void microMarks(DetailWorld& world, DetailOut& out, double density, const std::vector<Point>& portals) {
  Strokes& o = out.micro;
  portalSigils(o, portals);
  curiosityPrints(o, world);
  const CellHash tilled = marksRoundSites(o, world);
  riverRipples(o);
  vergeGrass(o, world);
  if (density > 0) groundTexture(o, world, tilled, density);
}

void realmBorders(const std::vector<Territory>& territories, std::vector<Stroke>& mid) {
  for (const Territory& t : territories) {
    Random g = keyed(t.slug + "-border");
    Points ring = t.hit;
    // Repeats the first point at the end so that the dots also cross the closing side. An empty
    // outline has no front() to take, stays empty and draws nothing.
    if (!ring.empty()) ring.push_back(ring.front());
    const Points pts = resample(ring, 18);
    // Draws every second stretch of about 18 units and leaves the next as the gap: points 0-1,
    // 2-3, 4-5. Writing i + 1 < size avoids the unsigned wrap that size - 1 would give on an empty
    // list.
    for (std::size_t i = 0; i + 1 < pts.size(); i += 2) mid.push_back(curve({pts[i], pts[i + 1]}, g, 0.9, 0.7, 0.2));
  }
}

}  // namespace ostmere::plate
