// Settlements, sites and side roads: villages beside the roads, workings on the crests, clearings in
// the woods, crossings, milestones, signposts, jetties, mills, falls and a few lone scenes. Every
// placed thing is a site; the site order is behaviour (later rules read the list).
// Draws happen in statement order; a braced point list draws left to right.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "plate/detail.hpp"

namespace ostmere::plate {

using detail::countOf;
using detail::curve;
using detail::filled;
using detail::jit;
using detail::kPi;
using detail::rr;
using detail::straight;
using detail::stroked;
using detail::tick;

// Decides where the plate's sites stand, draws them, and links some of them to the roads.
// buildRoadNetwork comes first; placeSites then walks roads, ranges, woods, lakes and rivers in a
// fixed sequence, testing spots through a Placer that keeps a registry of taken ground. Single
// sites are drawn at once, while compositions such as farms are queued and built in two batches.
// Both kinds end up in world.sites, which later steps and drawSideRoads read, so reordering steps
// changes the result. Generators are keyed by name and counter, which keeps one feature's draws
// from shifting another's.
double DetailWorld::seatDistance(Point p) const {
  double best = std::numeric_limits<double>::infinity();
  for (const Point& s : seats) best = std::min(best, dist(p, s));
  return best;
}

// Turns the realm links into routes and keeps two forms of each: the route itself for measuring
// and drawing, and samples 44 apart collected in one point set for the whole network.
RoadNetwork buildRoadNetwork() {
  RoadNetwork net;
  for (const RealmLink& link : realmLinks()) {
    const auto a = findSeat(link.from), b = findSeat(link.to);
    // A link whose seat cannot be found is left out, so routes can be shorter than the list of
    // links and its indices need not match theirs.
    if (!a || !b) continue;
    // Each road has a generator keyed by its own link, so adding or removing a link leaves the
    // shape of the other roads alone.
    Random g = keyed(link.key());
    net.routes.push_back(roadRoute(*a, *b, g));
    for (const Point& p : resample(net.routes.back(), 44)) net.samples.add(p);
  }
  return net;
}

namespace {

using Strokes = std::vector<Stroke>;

// Gives the point t along dir and side across it. With dir = {1, 0}, a positive side goes to
// larger y, lower on the page. dir is not normalised here, so callers passing a flattened
// direction get flattened distances as well.
Point along(Point p, Point dir, double t, double side = 0) { return {p.x + dir.x * t - dir.y * side, p.y + dir.y * t + dir.x * side}; }
void put(Strokes& out, const Glyph& g) { detail::append(out, g.paths); }
// The generator makes the rough circle first, and one width and one opacity are then given to all
// the resulting strokes.
void scribble(Strokes& out, Point c, double r, Random& g, int passes, double w, double o) {
  detail::addAll(out, scribbleCircle(c.x, c.y, r, g, passes), w, o);
}
// A closed quadrilateral of width w and height h standing on p, leaning by lean.
Stroke box(Point p, double w, double h, double lean, Random& g, double j, double sw, double so) {
  return curve({{p.x - w / 2, p.y}, {p.x - w / 2 + lean, p.y - h}, {p.x + w / 2 + lean, p.y - h}, {p.x + w / 2, p.y}}, g, j, sw, so, true);
}

// --- site drawers --------------------------------------------------------------------------------

void milestone(Strokes& o, Point p, Random& g) {
  const double h = rr(g, 4.5, 6.5);
  o.push_back(curve({{p.x - 1.6, p.y}, {p.x - 1.6, p.y - h}, {p.x + 1.6, p.y - h}, {p.x + 1.6, p.y}}, g, 0.3, 0.9, 0.85));
  o.push_back(straight({{p.x - 2.2, p.y - h}, {p.x + 2.2, p.y - h - 0.6}}, 0.8, 0.8));
  o.push_back(straight({{p.x - 3, p.y + 0.4}, {p.x + 3, p.y + 0.4}}, 0.5, 0.5));
}

void signpost(Strokes& o, Point p, Random& g) {
  o.push_back(curve({p, {p.x, p.y - 15}}, g, 0.3, 1, 0.9));
  // The number of boards is settled before any board length, so the coin is the first draw after
  // the post.
  const int boards = g() < 0.5 ? 1 : 2;
  for (int b = 0; b < boards; ++b) {
    const double side = b == 0 ? 1 : -1, y = p.y - 13 + 4 * b;
    const double len = rr(g, 7, 10);
    o.push_back(curve({{p.x, y}, {p.x + side * len, y}, {p.x + side * (len + 2.2), y + 1.3}, {p.x + side * len, y + 2.6}, {p.x, y + 2.6}},
                      g, 0.3, 0.8, 0.85));
  }
}

void cart(Strokes& o, Point p, Random& g) {
  const double tilt = jit(g, 1.6);
  o.push_back(curve({{p.x - 5, p.y - 3}, {p.x - 5, p.y - 7 + tilt}, {p.x + 5, p.y - 7 - tilt}, {p.x + 5, p.y - 3}}, g, 0.3, 0.9, 0.85, true));
  scribble(o, {p.x - 3, p.y - 1.5}, 1.8, g, 1, 0.7, 0.8);
  scribble(o, {p.x + 3, p.y - 1.5}, 1.8, g, 1, 0.7, 0.8);
  o.push_back(curve({{p.x + 5, p.y - 4}, {p.x + 11, p.y - 1}}, g, 0.3, 0.7, 0.7));
}

void shrine(Strokes& o, Point p, Random& g) {
  const double h = rr(g, 8, 12);
  o.push_back(curve({p, {p.x, p.y - h}}, g, 0.3, 1, 0.9));
  o.push_back(curve({{p.x - 3.2, p.y - h}, {p.x - 3.2, p.y - h - 4}, {p.x, p.y - h - 7}, {p.x + 3.2, p.y - h - 4}, {p.x + 3.2, p.y - h}},
                    g, 0.3, 0.9, 0.9, true));
  scribble(o, {p.x, p.y - h - 3.2}, 1.2, g, 1, 0.6, 0.6);
}

void stoneRing(Strokes& o, Point p, Random& g) {
  const int n = countOf(rr(g, 7, 11));
  const double r = rr(g, 7, 12);
  // Stones are placed in angle order round p with the vertical radius at 0.55 of the horizontal,
  // so the circle reads as lying on the ground.
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    const Point s = detail::polar(p, a, r, 0.55);
    const double h = rr(g, 2, 3.6);
    o.push_back(curve({{s.x - 1, s.y}, {s.x - 0.8, s.y - h}, {s.x + 0.9, s.y - h}, {s.x + 1.1, s.y}}, g, 0.25, 0.8, 0.8, true));
  }
}

void markedTree(Strokes& o, Point p, Random& g) {
  put(o, deadTreeGlyph(p.x, p.y, rr(g, 12, 18), g));
  o.push_back(straight({{p.x - 2.4, p.y - 6}, {p.x + 2.4, p.y - 6}, {p.x + 2.4, p.y - 9}, {p.x - 2.4, p.y - 9}}, 0.6, 0.8, true));
  o.push_back(filled("M " + formatCoord(p.x - 0.4) + " " + formatCoord(p.y - 7.9) + " l 0.8 0 l 0 0.8 l -0.8 0 Z", 0.9));
}

void graves(Strokes& o, Point p, Random& g) {
  const int n = countOf(rr(g, 4, 8));
  for (int i = 0; i < n; ++i) {
    const double x = p.x - 7.5 + 5 * (i % 4), y = p.y - 2 + 5 * (i / 4);
    const double h = rr(g, 2.4, 3.8);
    o.push_back(curve({{x - 1, y}, {x - 1, y - h}, {x, y - h - 1}, {x + 1, y - h}, {x + 1, y}}, g, 0.2, 0.7, 0.8));
  }
  const double bottom = p.y + 5 * ((n - 1) / 4) + 1;
  o.push_back(curve({{p.x - 11, bottom}, {p.x - 11, p.y - 8}, {p.x + 10, p.y - 8}, {p.x + 10, bottom}}, g, 0.5, 0.8, 0.6));
}

void loneChimney(Strokes& o, Point p, Random& g) {
  o.push_back(curve({{p.x - 1.8, p.y}, {p.x - 1.6, p.y - 14}, {p.x + 1.6, p.y - 14}, {p.x + 1.8, p.y}}, g, 0.3, 1.1, 0.9));
  // The outline begins at the chimney's right side, goes round the right and bottom, and ends at
  // the upper left, so no wall line crosses the chimney itself.
  const Points house = resample({{p.x + 1.8, p.y - 7}, {p.x + 14, p.y - 7}, {p.x + 14, p.y}, {p.x - 10, p.y}, {p.x - 10, p.y - 7}}, 5);
  for (std::size_t i = 0; i + 1 < house.size(); i += 2) o.push_back(curve({house[i], house[i + 1]}, g, 0.4, 0.7, 0.5));
}

void strangeAnimal(Strokes& o, Point p, Random& g) {
  const Points body = blobOutline(p.x, p.y - 5, 4.5, g, {12, 0.3, 0.6});
  o.push_back(stroked(smoothPath(body, true), 0.9, 0.85));
  for (const double dx : {-3.0, -1.2, 1.4, 3.2}) o.push_back(curve({{p.x + dx, p.y - 3}, {p.x + dx + 0.3, p.y}}, g, 0.2, 0.7, 0.8));
  o.push_back(curve({{p.x + 4, p.y - 6}, {p.x + 7, p.y - 11}, {p.x + 8, p.y - 16}, {p.x + 10, p.y - 16.5}}, g, 0.4, 0.8, 0.85));
}

void monolith(Strokes& o, Point p, Random& g) {
  const double h = rr(g, 18, 30), w = h * 0.22;
  // The two top corners differ by 1.2, which gives the stone a slanting head.
  o.push_back(curve({{p.x - w / 2, p.y}, {p.x - w / 2 + 0.6, p.y - h}, {p.x + w / 2, p.y - h - 1.2}, {p.x + w / 2, p.y}}, g, 0.4, 1.3, 0.95));
  for (int i = 0; i < 3; ++i) {
    const double y = p.y - h * rr(g, 0.25, 0.85);
    o.push_back(curve({{p.x - w / 2 + 0.8, y}, {p.x + w * rr(g, -0.1, 0.3), y + 1.2}}, g, 0.3, 0.45, 0.45));
  }
  o.push_back(straight({{p.x - w, p.y}, {p.x + w, p.y}}, 0.6, 0.6));
}

void halfBuriedStatue(Strokes& o, Point p, Random& g) {
  o.push_back(curve({{p.x - 12, p.y}, {p.x - 9, p.y - 5}, {p.x - 4, p.y - 6}}, g, 0.4, 1, 0.85));
  o.push_back(curve({{p.x - 4, p.y}, {p.x - 4.5, p.y - 8}, {p.x, p.y - 12}, {p.x + 4.5, p.y - 8}, {p.x + 4, p.y}}, g, 0.4, 1.1, 0.9));
  o.push_back(tick({p.x - 1.8, p.y - 7.5}, {0.8, 0}, 0.9, 0.9));
  o.push_back(tick({p.x + 1.2, p.y - 7.5}, {0.8, 0}, 0.9, 0.9));
  o.push_back(curve({{p.x - 15, p.y + 0.5}, {p.x + 9, p.y + 0.5}}, g, 0.6, 0.6, 0.5));
}

void pond(Strokes& o, Point p, Random& g) {
  const double r = rr(g, 7, 13);
  o.push_back(stroked(smoothPath(blobOutline(p.x, p.y, r, g, {16, 0.2, 0.55}), true), 0.9, 0.75));
  for (int i = 0; i < 4; ++i) {
    const double x = p.x + r * rr(g, -1, 1);
    // Lean is taken before the reed's height, and that order is part of the picture.
    const double lean = jit(g, 1.5);
    o.push_back(tick({x, p.y - 0.5 * r}, {lean, -rr(g, 3, 6)}, 0.5, 0.5));
  }
}

void mine(Strokes& o, Point p, Random& g) {
  o.push_back(filled(smoothPath({{p.x - 3.5, p.y}, {p.x - 3.5, p.y - 5}, {p.x, p.y - 7}, {p.x + 3.5, p.y - 5}, {p.x + 3.5, p.y}}, true), 0.9));
  o.push_back(curve({{p.x - 5, p.y}, {p.x - 5, p.y - 8}}, g, 0.2, 1, 0.9));
  o.push_back(curve({{p.x + 5, p.y}, {p.x + 5, p.y - 8}}, g, 0.2, 1, 0.9));
  o.push_back(curve({{p.x - 6.5, p.y - 8}, {p.x + 6.5, p.y - 8.4}}, g, 0.2, 1.1, 0.9));
  for (int k = 1; k <= 5; ++k) {
    const double y = p.y + 3 * k, half = 3 + 0.3 * k;
    o.push_back(straight({{p.x - half, y}, {p.x + half, y}}, 0.6, 0.55));
  }
}

void fieldWall(Strokes& o, Point p, Random& g) {
  const double a = rr(g, 0, kPi);
  // The angle covers half a turn, which is enough for a line drawn to both sides of p.
  const Point dir{ostmere::cos(a), ostmere::sin(a) * 0.6};
  const double gap = rr(g, -8, 8);
  o.push_back(curve({along(p, dir, -26), along(p, dir, gap - 3)}, g, 0.6, 0.9, 0.55));
  o.push_back(curve({along(p, dir, gap + 3), along(p, dir, 26)}, g, 0.6, 0.9, 0.55));
  for (const double t : {gap - 3, gap + 3}) o.push_back(tick(along(p, dir, t), {0, -4}, 0.9, 0.8));
}

// A bridge lies across the river along the road's direction.
void bridge(Strokes& o, Point p, Point dir, double span, Random& g) {
  for (const double side : {-3.0, 3.0}) {
    Points parapet;
    for (int k = 0; k <= 6; ++k) {
      const double t = span * (k / 6.0 - 0.5);
      // The sine term is zero at k = 0 and 6 and one at k = 3, so the deck is 6 wide at its ends
      // and 12 across the middle.
      parapet.push_back(along(p, dir, t, side - 6 * ostmere::sin(kPi * k / 6) * (side < 0 ? 1 : -1) * 0.5));
    }
    o.push_back(curve(parapet, g, 0.4, 1.1, 0.9));
  }
  for (double t = -span / 2 + 3.5; t < span / 2; t += 7) o.push_back(straight({along(p, dir, t, -2.5), along(p, dir, t, 2.5)}, 0.5, 0.55));
  for (const double t : {-0.2 * span, 0.2 * span})
    o.push_back(curve({along(p, dir, t - 1.5, 3.5), along(p, dir, t, 6.5), along(p, dir, t + 1.5, 3.5)}, g, 0.3, 0.7, 0.7));
}

void collapsedBridge(Strokes& o, Point p, Point dir, double span, Random& g) {
  for (const double s : {-1.0, 1.0}) {
    // Drawn once for each half, so the two broken ends can stop at different distances from the
    // middle.
    const double inner = s * span * rr(g, 0.08, 0.2);
    o.push_back(curve({along(p, dir, s * span / 2, -2.5), along(p, dir, inner, -2.5 + jit(g, 1.5))}, g, 0.5, 1.1, 0.85));
    o.push_back(curve({along(p, dir, s * span / 2, 2.5), along(p, dir, inner, 2.5 + jit(g, 1.5))}, g, 0.5, 1.1, 0.85));
  }
  for (int i = 0; i < 4; ++i) {
    const double t = jit(g, span * 0.15);
    const double off = jit(g, 6);
    const Point at = along(p, dir, t, off);
    scribble(o, at, rr(g, 0.8, 1.6), g, 1, 0.6, 0.6);
  }
}

void ford(Strokes& o, Point p, Point dir, Random& g) {
  for (int k = 0; k < 5; ++k) {
    // The stones sit 4.5 apart along the road's direction, with a little sideways jitter that
    // keeps them from forming a ruler-straight line.
    const Point at = along(p, dir, 4.5 * (k - 2), jit(g, 1.2));
    scribble(o, at, rr(g, 1.1, 1.8), g, 1, 0.7, 0.75);
  }
}

void jetty(Strokes& o, Point p, Point dir, Random& g) {
  const double len = rr(g, 14, 22);
  o.push_back(curve({along(p, dir, 0, -1.8), along(p, dir, len, -1.8)}, g, 0.4, 0.9, 0.85));
  o.push_back(curve({along(p, dir, 0, 1.8), along(p, dir, len, 1.8)}, g, 0.4, 0.9, 0.85));
  for (int k = 1; k <= 3; ++k) o.push_back(straight({along(p, dir, len * k / 3.5, -2.4), along(p, dir, len * k / 3.5, 2.4)}, 0.6, 0.7));
  // The boat lies beside the outer part of the jetty, 6 to the side where the rail is at 1.8.
  const Point boat = along(p, dir, len * 0.7, 6);
  o.push_back(curve({{boat.x - 5, boat.y - 1}, {boat.x, boat.y + 1.8}, {boat.x + 5, boat.y - 1}}, g, 0.3, 0.9, 0.85));
  o.push_back(straight({{boat.x - 4.4, boat.y - 1}, {boat.x + 4.4, boat.y - 1}}, 0.6, 0.7));
}

void mill(Strokes& o, Point p, Random& g) {
  put(o, houseGlyph(p.x, p.y, rr(g, 6, 8), g));
  const Point hub{p.x + 8, p.y - 3};
  scribble(o, hub, 4.5, g, 1, 0.9, 0.85);
  for (int k = 0; k < 6; ++k) o.push_back(straight({hub, detail::polar(hub, kPi * k / 3, 4.5)}, 0.5, 0.7));
  o.push_back(curve({{p.x + 3, p.y + 3}, {p.x + 10, p.y + 2}, {p.x + 20, p.y + 4}}, g, 0.6, 0.6, 0.5));
}

void clearingRing(Strokes& o, Point p, double r, int trees, Random& g, double squash) {
  for (int i = 0; i < trees; ++i) {
    // Trees come at equal angles; squash shrinks the vertical radius alone, so a ring of radius 20
    // at 0.62 is 12.4 high above and below p.
    const Point at = detail::polar(p, 2 * kPi * i / trees, r, squash);
    const double size = rr(g, 7, 11);
    if (g() < 0.5)
      put(o, coniferGlyph(at.x, at.y, size, g));
    else
      put(o, broadleafGlyph(at.x, at.y, size, g));
  }
}

void charcoalBurn(Strokes& o, Point p, Random& g) {
  const double r = rr(g, 6, 9);
  o.push_back(curve({{p.x - r, p.y}, {p.x - 0.5 * r, p.y - 0.6 * r}, {p.x + 0.5 * r, p.y - 0.6 * r}, {p.x + r, p.y}}, g, 0.6, 1, 0.85));
  scribble(o, {p.x, p.y - 0.3 * r}, 0.4 * r, g, 2, 0.5, 0.45);
  for (int i = 0; i < 5; ++i) {
    // The ash marks are scattered wider than the mound, up to a scale of 1.4 r, and slightly below
    // its base line.
    const Point at{p.x + jit(g, 1.4 * r), p.y + rr(g, 0.5, 3)};
    o.push_back(tick(at, {rr(g, 0.6, 1.4), 0}, 0.6, 0.35));
  }
  o.push_back(curve({{p.x, p.y - 0.6 * r}, {p.x + 1.5, p.y - r - 4}, {p.x - 1, p.y - r - 9}}, g, 0.6, 0.5, 0.3));
}

void caveMouth(Strokes& o, Point p, Random& g) {
  const double w = rr(g, 5, 8);
  o.push_back(filled(smoothPath({{p.x - w, p.y}, {p.x - w * 0.8, p.y - w}, {p.x, p.y - 1.3 * w}, {p.x + w * 0.8, p.y - w}, {p.x + w, p.y}}, true), 0.92));
  o.push_back(curve({{p.x - 1.6 * w, p.y + 0.5}, {p.x - w * 1.1, p.y - 1.2 * w}, {p.x, p.y - 1.7 * w}, {p.x + 1.1 * w, p.y - 1.2 * w}, {p.x + 1.6 * w, p.y + 0.5}},
                    g, 0.5, 1, 0.8));
  for (int i = 0; i < 4; ++i) {
    const double x = p.x + jit(g, w);
    o.push_back(tick({x, p.y - 1.5 * w}, {0, -rr(g, 2, 4)}, 0.5, 0.5));
  }
}

void quarry(Strokes& o, Point p, Random& g) {
  for (int k = 0; k < 4; ++k) {
    const double r = 8 + 5 * k;
    o.push_back(curve(detail::arc({p.x, p.y}, r, 0.55 * r, kPi * 1.05, kPi * 1.95, 7), g, 0.5, 0.9 - 0.1 * k, 0.8));
  }
  for (int i = 0; i < 4; ++i) {
    const Point at{p.x + jit(g, 14), p.y + rr(g, -2, 4)};
    o.push_back(curve({at, {at.x, at.y - 2.4}, {at.x + 3, at.y - 2.4}, {at.x + 3, at.y}}, g, 0.2, 0.7, 0.75, true));
  }
}

void cairn(Strokes& o, Point p, double half, int stones, Random& g) {
  double y = p.y;
  for (int s = 0; s < stones; ++s) {
    o.push_back(curve({{p.x - half, y}, {p.x, y - 1.1 * half}, {p.x + half, y}}, g, 0.4, 0.8, 0.8, true));
    y -= 1.1 * half;
    half *= 0.84;
  }
}

void cairnRowToward(Strokes& o, Point p, Point toward, Random& g) {
  const int n = countOf(rr(g, 4, 7)) + 1;
  // Normalised from p to the target, so the step of 7 below is a real distance between cairns.
  const Point dir = unitOf(p, toward);
  for (int k = 0; k < n; ++k) {
    const int stones = countOf(rr(g, 2, 3));
    cairn(o, along(p, dir, 7 * k), rr(g, 1.6, 2.6), stones, g);
  }
}

void waterfall(Strokes& o, Point p, Point dir, Random& g) {
  o.push_back(curve({along(p, dir, 0, -7), along(p, dir, 0, 7)}, g, 0.4, 1.2, 0.9));
  for (int k = 0; k < 9; ++k) {
    const double s = -6 + 1.5 * k;
    const double len = rr(g, 6, 11);
    o.push_back(curve({along(p, dir, 0.5, s), along(p, dir, len, s + jit(g, 0.8))}, g, 0.3, 0.5, 0.55));
  }
  // The pool's centre is 14 along dir from the lip and its nominal radius is 8, so the longer
  // threads of water run into it.
  o.push_back(stroked(smoothPath(blobOutline(p.x + dir.x * 14, p.y + dir.y * 14, 8, g, {14, 0.2, 0.5}), true), 0.7, 0.55));
}

void swallowedRuin(Strokes& o, Point p, Random& g) {
  const double w = rr(g, 22, 32), h = rr(g, 10, 16);
  const Points walls = resample({{p.x - w / 2, p.y}, {p.x - w / 2, p.y - h}, {p.x + w / 2, p.y - h}, {p.x + w / 2, p.y}}, 4);
  for (std::size_t i = 0; i + 1 < walls.size(); ++i)
    if (g() > 0.25) o.push_back(curve({walls[i], walls[i + 1]}, g, 0.4, 1.1, 0.85));
  for (int t = 0; t < 4; ++t) {
    const double x = p.x - w / 2 + w * (t + 0.5) / 4 + jit(g, 3);
    // The trunk feet lie between the wall's base and 0.9 of its height, and the trees are added
    // after the wall so they come later in the stroke list.
    const double y = p.y - h * rr(g, 0, 0.9);
    put(o, broadleafGlyph(x, y, rr(g, 11, 17), g));
  }
}

void footprints(Strokes& o, Point p, Random& g) {
  const int n = countOf(rr(g, 6, 12));
  const double a = rr(g, 0, 2 * kPi);
  const Point dir{ostmere::cos(a), ostmere::sin(a) * 0.6};
  for (int k = 0; k < n; ++k) {
    const Point at = along(p, dir, 4.2 * k, (k % 2 ? 1.3 : -1.3));
    o.push_back(filled(smoothPath(blobOutline(at.x, at.y, 1.1, g, {8, 0.2, 0.6}), true), 0.8));
  }
}

void camp(Strokes& o, Point p, Random& g) {
  for (int t = 0; t < 2; ++t) {
    // The second tent stands 9 to the right and 2 higher on the page, which sets it behind the
    // first.
    const Point at{p.x + 9 * t - 4, p.y - 2 * t};
    const double half = rr(g, 3.5, 5.5);
    o.push_back(curve({{at.x - half, at.y}, {at.x, at.y - 1.1 * half}, {at.x + half, at.y}}, g, 0.4, 1, 0.85, true));
  }
  scribble(o, {p.x + 2, p.y + 4}, 1.8, g, 1, 0.7, 0.6);
}

// Adds exactly four strokes: the outline and three furrows. abandonedHolding counts on that number
// when it fades a plot, so a change here must be matched there.
void plot(Strokes& o, Point p, Random& g) {
  const double w = rr(g, 14, 24), h = rr(g, 8, 13), skew = jit(g, 4);
  o.push_back(curve({{p.x - w / 2, p.y}, {p.x - w / 2 + skew, p.y - h}, {p.x + w / 2 + skew, p.y - h}, {p.x + w / 2, p.y}}, g, 0.7, 0.7, 0.4, true));
  for (int k = 1; k < 4; ++k) {
    const double f = k / 4.0;
    // Each furrow shifts by skew * f, the same lean the sides have at that height, and is held 1.5
    // in from each edge. With skew = 4 the middle furrow moves by 2.
    o.push_back(straight({{p.x - w / 2 + skew * f + 1.5, p.y - h * f}, {p.x + w / 2 + skew * f - 1.5, p.y - h * f}}, 0.4, 0.24));
  }
}

void fence(Strokes& o, Point a, Point b, Random& g) {
  // Posts are spaced 6 apart along the line, so a longer fence gets more of them; the rail is one
  // stroke from end to end, 2.2 above the ground and below the tops of the 3-high posts.
  const Points posts = resample({a, b}, 6);
  for (const Point& q : posts) o.push_back(tick(q, {0, -3}, 0.6, 0.6));
  o.push_back(curve({{a.x, a.y - 2.2}, {b.x, b.y - 2.2}}, g, 0.3, 0.5, 0.5));
}

void well(Strokes& o, Point p, Random& g) {
  scribble(o, p, 3, g, 2, 0.9, 0.85);
  o.push_back(straight({{p.x - 3.5, p.y - 1}, {p.x - 3.5, p.y - 8}, {p.x + 3.5, p.y - 8}, {p.x + 3.5, p.y - 1}}, 0.8, 0.8));
}

void boat(Strokes& o, Point p, Random& g) {
  o.push_back(curve({{p.x - 6, p.y - 1.5}, {p.x, p.y + 1.5}, {p.x + 6, p.y - 1.5}}, g, 0.3, 1, 0.85));
  o.push_back(straight({{p.x - 5.4, p.y - 1.5}, {p.x + 5.4, p.y - 1.5}}, 0.6, 0.7));
}

void marker(Strokes& o, Point p, double lean, Random& g) {
  o.push_back(curve({p, {p.x + lean * 6, p.y - 6}}, g, 0.2, 0.7, 0.75));
  // The staff shifts by lean for each unit of height, so lean * 4.4 puts the bar's centre on it at
  // 4.4 up. A lean of 0.5 moves the tip by 3 and the bar by 2.2.
  o.push_back(straight({{p.x + lean * 4.4 - 1.6, p.y - 4.4}, {p.x + lean * 4.4 + 1.6, p.y - 4.4}}, 0.6, 0.7));
}

// A site's own picture by kind; dir orients the crossings, jetties and falls.
void drawSite(Strokes& o, std::string_view kind, Point p, Random& g, Point dir = {1, 0}, double span = 28) {
  // Kinds used for composition parts, such as house or camp, have no entry here; their strokes
  // come from the composition functions. A name that matches nothing leaves both o and g as they
  // were.
  if (kind == "milestone") milestone(o, p, g);
  else if (kind == "signpost") signpost(o, p, g);
  else if (kind == "cart") cart(o, p, g);
  else if (kind == "wayside-shrine" || kind == "shrine" || kind == "grove-shrine") shrine(o, p, g);
  else if (kind == "stone-ring") stoneRing(o, p, g);
  else if (kind == "marked-tree") markedTree(o, p, g);
  else if (kind == "graves") graves(o, p, g);
  else if (kind == "lone-chimney") loneChimney(o, p, g);
  else if (kind == "strange-animal") strangeAnimal(o, p, g);
  else if (kind == "monolith") monolith(o, p, g);
  else if (kind == "half-buried-statue") halfBuriedStatue(o, p, g);
  else if (kind == "pond") pond(o, p, g);
  else if (kind == "mine") mine(o, p, g);
  else if (kind == "field-wall") fieldWall(o, p, g);
  else if (kind == "collapsed-bridge") collapsedBridge(o, p, dir, span, g);
  else if (kind == "ford") ford(o, p, dir, g);
  else if (kind == "bridge") bridge(o, p, dir, span, g);
  else if (kind == "jetty") jetty(o, p, dir, g);
  else if (kind == "mill") mill(o, p, g);
  else if (kind == "clearing") clearingRing(o, p, rr(g, 16, 26), 14, g, 0.62);
  else if (kind == "charcoal-burn") charcoalBurn(o, p, g);
  else if (kind == "cave-mouth") caveMouth(o, p, g);
  else if (kind == "quarry") quarry(o, p, g);
  else if (kind == "waterfall") waterfall(o, p, dir, g);
  else if (kind == "watchtower") put(o, towerGlyph(p.x, p.y, rr(g, 13, 18), g));
  else if (kind == "swallowed-ruin") swallowedRuin(o, p, g);
  else if (kind == "footprints") footprints(o, p, g);
}

// --- compositions --------------------------------------------------------------------------------

struct Composition {
  // Must be one of the names build knows; any other leaves the result empty and runQueue passes
  // over it.
  std::string kind;
  Point at;
  // Key of the generator used when the composition is built, so its picture does not depend on its
  // place in the queue.
  std::string seed;
  // Where the path should lead. settlement and farm read it and fall back to a point of their own
  // when it is unset.
  std::optional<Point> toward;
  std::optional<Point> dir;  // downhill or along, as a unit direction
};

// Collects one composition before it reaches the plate: strokes for the middle and near layers,
// and the named points that become sites. Keeping them together lets runQueue discard an empty
// result without leaving traces.
struct Built {
  Strokes mid, near;
  // The order of this list is the order in which the points enter world.sites, and so the order in
  // which later rules meet them.
  std::vector<std::pair<std::string, Point>> parts;
  // Records a name and a point without drawing anything, so a part may stand for something that is
  // already on the plate.
  void part(std::string kind, Point p) { parts.emplace_back(std::move(kind), p); }
};

// Strings houses along a random axis, alternating sides, then places the well, two plots, a fence,
// perhaps a cart, and a dashed path through the whole row. Everything is measured in t along the
// axis, starting from the first house at zero.
void settlement(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  const double a = rr(g, 0, kPi);
  const Point axis{ostmere::cos(a), ostmere::sin(a) * 0.6};
  const int houses = countOf(rr(g, 2, 4));
  double t = 0;
  std::vector<double> stations;
  for (int i = 0; i < houses; ++i) {
    const double side = i % 2 ? -1 : 1;
    const double off = rr(g, 5, 10);
    const Point at = along(p, axis, t, side * off);
    put(b.mid, houseGlyph(at.x, at.y, rr(g, 5, 7), g));
    b.part("house", at);
    stations.push_back(t);
    // The step is skipped after the last house, so t ends as that house's station. The well, fence
    // and path below rely on it as the length of the row.
    if (i + 1 < houses) t += rr(g, 16, 26);
  }
  // Half of t is the middle of the row: with steps of 20 and 24, t is 44 and the well stands at
  // 22.
  const double middle = t / 2;
  const Point w = along(p, axis, middle, 4);
  well(b.near, w, g);
  b.part("well", w);
  for (const double side : {1.0, -1.0}) {
    const double off = rr(g, 20, 34);
    const Point at = along(p, axis, middle + jit(g, 10), side * off);
    plot(b.near, at, g);
    b.part("plot", at);
  }
  // The fence overshoots the first and last house by 6 and keeps to side -16, beyond the houses,
  // whose offset is at most 10.
  const Point f0 = along(p, axis, -6, -16), f1 = along(p, axis, t + 6, -16);
  fence(b.near, f0, f1, g);
  b.part("fence", lerpPoint(f0, f1, 0.5));
  if (g() < 0.7) {
    const Point at = along(p, axis, rr(g, 26, 38), 6);
    cart(b.near, at, g);
    b.part("cart", at);
  }
  // Without a target the path goes on to 70 past the last house, which continues the line it has
  // already followed to t + 34.
  const Point end = c.toward ? *c.toward : along(p, axis, t + 70);
  detail::append(b.near, dashedPath({along(p, axis, -34), along(p, axis, t + 34), end}, g));
}

// Sets a farmhouse at the centre and the barn, plots, fence, cart and path round it. The barn's
// offset is drawn early because the fence length and the cart's place depend on it.
void farm(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  put(b.mid, houseGlyph(p.x, p.y, rr(g, 6, 8), g));
  b.part("farmhouse", p);
  const double bx = rr(g, 16, 26);
  const double by = rr(g, -6, 8);
  const Point barn{p.x + bx, p.y + by};
  b.mid.push_back(box(barn, 12, 7, 0, g, 0.4, 1, 0.9));
  // The roof overhangs the 12-wide barn by 1 on each side, starts at the wall height of 7 and
  // peaks at 12.
  b.mid.push_back(curve({{barn.x - 7, barn.y - 7}, {barn.x, barn.y - 12}, {barn.x + 7, barn.y - 7}}, g, 0.4, 1.1, 0.9));
  b.part("barn", barn);
  const int plots = countOf(rr(g, 2, 4));
  const double base = rr(g, 0, 2 * kPi);
  for (int k = 0; k < plots; ++k) {
    const double dx = rr(g, 34, 58);
    const double dy = rr(g, 22, 40);
    // Plots fan out 1.1 radians apart from a random start. Four of them span 3.3 radians, so they
    // never come round to the first.
    const double a = base + 1.1 * k;
    // Horizontal and vertical reach are drawn separately, 34 to 58 and 22 to 40, so the fields
    // spread wider than they are deep.
    const Point at{p.x + ostmere::cos(a) * dx, p.y + ostmere::sin(a) * dy};
    plot(b.near, at, g);
    b.part("plot", at);
  }
  const Point f0{p.x - 14, p.y + 8}, f1{p.x + bx + 10, p.y + 10};
  fence(b.near, f0, f1, g);
  b.part("fence", lerpPoint(f0, f1, 0.5));
  if (g() < 0.6) {
    const Point at = lerpPoint(p, barn, 0.5);
    cart(b.near, {at.x, at.y + 4}, g);
    b.part("cart", {at.x, at.y + 4});
  }
  Point end;
  if (c.toward) {
    end = *c.toward;
  } else {
    // This draw happens just for a farm without a target. It is the last number taken before the
    // path, so the parts above look the same either way.
    const double lx = rr(g, -80, 80);
    end = {p.x + lx, p.y + 80};
  }
  detail::append(b.near, dashedPath({{p.x, p.y + 3}, lerpPoint(p, end, 0.5), end}, g));
}

// Builds an entrance with a spoil fan below it, a broken gear, a camp and a path between camp and
// entrance. The entrance is recorded as adit, one of the kinds drawSideRoads links to a road.
void mining(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  Point down;
  // A given direction saves the draw in the other branch, so the same seed yields a different
  // mine, gear and camp with and without dir.
  if (c.dir) {
    down = *c.dir;
  } else {
    const double a = rr(g, 0, 2 * kPi);
    down = {ostmere::cos(a), ostmere::sin(a)};
  }
  mine(b.near, p, g);
  b.part("adit", p);
  const Point fanEnd = along(p, down, 30);
  // The five lines share a start 4 from the entrance and end 30 out at side offsets -8, -4, 0, 4
  // and 8, which opens the fan.
  for (int k = -2; k <= 2; ++k) b.near.push_back(curve({along(p, down, 4), along(p, down, 30, 4.0 * k)}, g, 0.8, 0.5, 0.4));
  b.part("spoil", fanEnd);
  const double gx = rr(g, -20, -8);
  const double gy = rr(g, 4, 14);
  const Point gear{p.x + gx, p.y + gy};
  scribble(b.near, gear, 3, g, 1, 0.8, 0.75);
  // Five teeth 1.1 apart cover 4.4 of the 6.28 radians, leaving a toothless stretch. The polar
  // call round the origin turns each angle into an outward vector 1.6 long for the tick.
  for (int k = 0; k < 5; ++k) b.near.push_back(tick(detail::polar(gear, 1.1 * k, 3), detail::polar({0, 0}, 1.1 * k, 1.6), 0.6, 0.7));
  b.part("broken-gear", gear);
  // The camp goes to the lower left, at least 22 across and 18 down, which keeps it clear of the
  // entrance and the gear's nearer range.
  const double cx = rr(g, -40, -22);
  const double cy = rr(g, 18, 34);
  const Point campAt{p.x + cx, p.y + cy};
  camp(b.near, campAt, g);
  b.part("camp", campAt);
  if (g() < 0.6) {
    cart(b.near, {campAt.x + 12, campAt.y + 2}, g);
    b.part("cart", {campAt.x + 12, campAt.y + 2});
  }
  detail::append(b.near, dashedPath({campAt, lerpPoint(campAt, p, 0.5), {p.x, p.y + 2}}, g));
}

// Rings a glade with sixteen trees, puts a shrine or a stone circle in the middle, and scatters
// smaller finds inside. All points use the ring's 0.62 squash, so fractions of r compare directly
// with the trees.
void forestClearing(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  const double r = rr(g, 26, 40);
  clearingRing(b.mid, p, r, 16, g, 0.62);
  b.part("clearing", p);
  // Either branch records a second part at p beside the clearing itself. The shrine kind can later
  // receive a side road; stone-ring cannot.
  if (g() < 0.5) {
    shrine(b.near, p, g);
    b.part("shrine", p);
  } else {
    stoneRing(b.near, p, g);
    b.part("stone-ring", p);
  }
  const double ma = rr(g, 0, 2 * kPi);
  const Point rim = detail::polar(p, ma, r, 0.62);
  markedTree(b.near, rim, g);
  b.part("marked-tree", rim);
  const double fa = rr(g, 0, 2 * kPi);
  const Point trunk = detail::polar(p, fa, 0.5 * r, 0.62);
  b.near.push_back(curve({{trunk.x - 7, trunk.y}, {trunk.x + 7, trunk.y - 2}}, g, 0.5, 1.2, 0.8));
  b.near.push_back(curve({{trunk.x - 7, trunk.y + 2}, {trunk.x + 7, trunk.y}}, g, 0.5, 0.6, 0.5));
  b.part("fallen-trunk", trunk);
  // The coin is drawn whether or not the blind appears, but its angle is not, so the path's angle
  // below depends on the outcome.
  if (g() < 0.4) {
    const double ba = rr(g, 0, 2 * kPi);
    const Point blind = detail::polar(p, ba, 0.8 * r, 0.62);
    b.near.push_back(curve({{blind.x - 4, blind.y}, {blind.x - 3, blind.y - 9}, {blind.x + 3, blind.y - 9}, {blind.x + 4, blind.y}}, g, 0.4, 0.8, 0.8));
    b.near.push_back(tick({blind.x - 4, blind.y - 6}, {8, 0}, 0.7, 0.7));
    b.part("hunting-blind", blind);
  }
  const double pa = rr(g, 0, 2 * kPi);
  // The path comes in from 2.4 r and stops at 0.9 r, just inside the tree ring, without reaching
  // the middle.
  detail::append(b.near, dashedPath({detail::polar(p, pa, 2.4 * r, 0.62), detail::polar(p, pa, 0.9 * r, 0.62)}, g));
}

void riverCrossing(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  // With no direction given the layout runs level: the cottage then stands 22 to the right of the
  // boat and 12 higher on the page.
  const Point dir = c.dir ? *c.dir : Point{1, 0};
  boat(b.near, p, g);
  b.part("boat", p);
  const Point cottage = along(p, dir, 22, -12);
  put(b.mid, houseGlyph(cottage.x, cottage.y, rr(g, 5, 7), g));
  b.part("cottage", cottage);
  const Point pondAt{cottage.x + 16, cottage.y + 6};
  pond(b.near, pondAt, g);
  b.part("pond", pondAt);
  detail::append(b.near, dashedPath({{cottage.x, cottage.y + 2}, lerpPoint(cottage, p, 0.5), {p.x, p.y - 2}}, g));
}

void crossroads(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  // The signpost is recorded but not drawn, because this composition is queued at the spot of a
  // signpost that placeSites has already drawn. The shrine, graves and milestone are added round
  // it.
  b.part("signpost", p);
  const Point s{p.x - 16, p.y + 6};
  shrine(b.near, s, g);
  b.part("shrine", s);
  const Point gr{p.x - 34, p.y + 14};
  graves(b.near, gr, g);
  b.part("graves", gr);
  const Point ms{p.x + 14, p.y + 8};
  milestone(b.near, ms, g);
  b.part("milestone", ms);
}

// Adds what lies below an existing tower: a camp 26 lower on the page and a path up to the foot.
// The tower itself is neither drawn nor recorded again.
void watch(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  const Point campAt{p.x + rr(g, -14, 14), p.y + 26};
  camp(b.near, campAt, g);
  b.part("camp", campAt);
  detail::append(b.near, dashedPath({campAt, lerpPoint(campAt, p, 0.5), {p.x, p.y + 2}}, g));
  b.part("watch-path", lerpPoint(campAt, p, 0.5));
}

void battleSite(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  monolith(b.mid, p, g);
  b.part("monument", p);
  const Point gr{p.x + 22, p.y + 10};
  graves(b.near, gr, g);
  b.part("graves", gr);
  // One lean is drawn for the whole field and shared by the fourteen markers, so they tilt the
  // same way.
  const double lean = rr(g, -0.5, 0.5);
  for (int i = 0; i < 14; ++i) {
    const double mx = jit(g, 44);
    const double my = jit(g, 26);
    marker(b.near, {p.x + mx, p.y + my}, lean, g);
  }
  b.part("battlefield", {p.x, p.y + 20});
}

// Scatters twelve charred stumps and ten longer, fainter ground lines round p, with a dead tree at
// the centre. It records a single part, so the scattered marks reserve no ground one by one.
void burntGround(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  for (int i = 0; i < 12; ++i) {
    const double x = p.x + jit(g, 40);
    const double y = p.y + jit(g, 22);
    const double h = rr(g, 3, 7);
    b.near.push_back(curve({{x, y}, {x + jit(g, 1), y - h}}, g, 0.3, 1.2, 0.8));
  }
  for (int i = 0; i < 10; ++i) {
    const double x = p.x + jit(g, 44);
    const double y = p.y + jit(g, 24);
    const double len = rr(g, 8, 18);
    b.near.push_back(curve({{x, y}, {x + len, y + jit(g, 2)}}, g, 0.8, 0.7, 0.3));
  }
  put(b.mid, deadTreeGlyph(p.x, p.y, rr(g, 16, 24), g));
  b.part("burnt-ground", p);
}

// Combines a ruin, a chimney, two faded fields, a fence with gaps and a path that leads off at
// random. The ruin part is what can earn the place a side road.
void abandonedHolding(Built& b, const Composition& c, Random& g) {
  const Point p = c.at;
  put(b.mid, ruinGlyph(p.x, p.y, rr(g, 7, 10), g));
  b.part("ruin", p);
  const Point ch{p.x + 14, p.y + 2};
  loneChimney(b.near, ch, g);
  b.part("chimney", ch);
  for (const double side : {-1.0, 1.0}) {
    const Point at{p.x + side * 30, p.y + 18};
    plot(b.near, at, g);
    // Starts at the first of the four strokes plot has just added, so the fade covers the field
    // alone. A wrong count would leave part of it dark or touch the strokes before it.
    fade(b.near, b.near.size() - 4, 0.6);
    b.part("old-plot", at);
  }
  const Point f0{p.x - 20, p.y + 8}, f1{p.x + 24, p.y + 10};
  const Points posts = resample({f0, f1}, 6);
  // About four posts in ten are missing, and no rail is drawn, which sets this fence apart from
  // the kept one in fence.
  for (std::size_t i = 0; i < posts.size(); ++i)
    if (g() < 0.6) b.near.push_back(tick(posts[i], {jit(g, 0.8), -3}, 0.6, 0.5));
  b.part("fence", lerpPoint(f0, f1, 0.5));
  const double a = rr(g, 0, 2 * kPi);
  const double d = rr(g, 40, 90);
  detail::append(b.near, dashedPath({{p.x, p.y + 3}, {p.x + ostmere::cos(a) * d, p.y + 3 + ostmere::sin(a) * d}}, g));
}

// Picks the composer by name, as drawSite does for single marks. An unknown name leaves b
// untouched.
void build(Built& b, const Composition& c, Random& g) {
  if (c.kind == "settlement") settlement(b, c, g);
  else if (c.kind == "farm") farm(b, c, g);
  else if (c.kind == "mining") mining(b, c, g);
  else if (c.kind == "forest-clearing") forestClearing(b, c, g);
  else if (c.kind == "river-crossing") riverCrossing(b, c, g);
  else if (c.kind == "crossroads") crossroads(b, c, g);
  else if (c.kind == "watch") watch(b, c, g);
  else if (c.kind == "battle-site") battleSite(b, c, g);
  else if (c.kind == "burnt-ground") burntGround(b, c, g);
  else if (c.kind == "abandoned-holding") abandonedHolding(b, c, g);
}

// --- placement -----------------------------------------------------------------------------------

class Placer {
 public:
  // Holds references to the world and the output, so both must outlive the Placer; what it adds
  // appears in them at once.
  Placer(DetailWorld& world, DetailOut& out) : world_(world), out_(out) {}
  // Tells whether a spot is free: not crowded at radius r, at least 190 from each seat, outside
  // the void and on land. It reserves nothing, so a caller that goes ahead must follow with place
  // or drawAndPlace.
  bool canPlace(Point p, double r = 70) const {
    if (registry_.crowded(p, r)) return false;
    for (const Point& s : world_.seats)
      if (dist(p, s) < 190) return false;
    return !inVoid(p) && world_.land(p);
  }
  // Does the bookkeeping for one finished site: reserves radius r, lists the site and appends its
  // strokes to the chosen layer. It makes no check of its own, which lets a caller stack a second
  // site on a spot it has just taken.
  void place(std::string kind, Point p, bool near, const Strokes& strokes, double r) {
    registry_.add(p, r);
    world_.sites.push_back({std::move(kind), p, near});
    detail::append(near ? out_.near : out_.mid, strokes);
  }
  // Draws a site kind with g at p and places it.
  void drawAndPlace(const std::string& kind, Point p, bool near, double r, Random& g, Point dir = {1, 0}, double span = 28) {
    Strokes s;
    // The strokes go to a local list first, because the layer they belong to is chosen by near
    // inside place.
    drawSite(s, kind, p, g, dir, span);
    place(kind, p, near, s, r);
  }
  // Stores the composition without reserving ground. Candidates queued in one batch are therefore
  // tested against what is already placed, not against one another.
  void queue(Composition c) { queue_.push_back(std::move(c)); }
  void runQueue() {
    for (const Composition& c : queue_) {
      // A fresh generator for each entry, so one composition cannot disturb the next.
      Random g = keyed(c.seed);
      Built b;
      build(b, c, g);
      if (b.mid.empty() && b.near.empty()) continue;
      detail::append(out_.mid, b.mid);
      detail::append(out_.near, b.near);
      for (auto& [kind, at] : b.parts) {
        // Each part takes a radius of 60 and is listed as a near site, even when its strokes went
        // to the middle layer.
        registry_.add(at, 60);
        world_.sites.push_back({kind, at, true});
      }
      // The centre is reserved once more at 150, which keeps later sites off the gaps between the
      // parts as well.
      registry_.add(c.at, 150);
    }
    // The queue is run twice by placeSites; without the clear, the first batch would be built and
    // listed again.
    queue_.clear();
  }

 private:
  DetailWorld& world_;
  DetailOut& out_;
  CellHash registry_{300};
  std::vector<Composition> queue_;
};

// Turns a fraction of a list into an index: 10 entries at 0.62 give 6. The minimum holds a
// fraction of 1 to the last entry. count must be at least 1, since count - 1 wraps round at zero.
std::size_t indexAt(std::size_t count, double fraction) {
  return std::min(count - 1, static_cast<std::size_t>(std::floor(static_cast<double>(count) * fraction)));
}

}  // namespace

// Fills the plate in numbered steps, each testing against the ground the earlier ones took, so
// early steps get first choice. world.roads, world.seats and the land test must be ready before it
// is called. density affects the spacing of milestones and the number of strays.
void placeSites(DetailWorld& world, DetailOut& out, double density) {
  Placer at(world, out);
  std::vector<Points> roads, rivers9;
  // Roads and rivers are resampled 9 apart, so the steps below can treat a number of samples as a
  // distance: 14 samples are about 126.
  for (const Points& r : world.roads.routes) roads.push_back(resample(r, 9));
  for (const River& r : ostmere::rivers()) rivers9.push_back(resample(r.points, 9));
  struct Round {
    Point centre;
    double r;
  };
  std::vector<Round> woods, lakes;
  // The ellipse is reduced to a circle with the mean radius: rx = 300 and ry = 200 give 250. Steps
  // that want a flatter shape apply their own factors.
  for (const Forest& f : forests()) woods.push_back({f.centre, (f.rx + f.ry) / 2});
  for (const Water& w : waters())
    if (w.kind != "marsh") lakes.push_back({w.centre, (w.rx + w.ry) / 2});

  // 1. Villages beside the roads.
  int village = 0;
  for (const Points& road : roads) {
    if (road.empty()) continue;
    // Two tries for each road, at 30 and 62 percent of its length, with the village set 70 to 120
    // to the left or right.
    for (const double fraction : {0.3, 0.62}) {
      const Point s = road[indexAt(road.size(), fraction)];
      Random g = keyed("village-" + std::to_string(village));
      const double side = g() < 0.5 ? 1 : -1;
      const double dx = rr(g, 70, 120) * side;
      const double dy = rr(g, -70, 70);
      const Point candidate{s.x + dx, s.y + dy};
      if (!at.canPlace(candidate, 230)) continue;
      const std::string kind = g() < 0.55 ? "settlement" : "farm";
      // The road point s goes along as the target, so the village's path leads back to the road it
      // was placed beside.
      at.queue({kind, candidate, "village-" + std::to_string(village), s, std::nullopt});
      // Counted for accepted villages alone, so after a refusal the next candidate reuses the same
      // key, though at another point.
      ++village;
    }
  }
  // 2. Digs on the crests.
  int dig = 0;
  for (const Range& range : ranges()) {
    const Points crest = resample(range.spine, 330);
    for (std::size_t k = 1; k < crest.size(); k += 2) {
      const Point n = normalOf(crest[k - 1], crest[k]);
      // Every second crest point is used, and the side flips each time: k = 1, 3, 5 give k / 2 =
      // 0, 1, 2 and so sides 1, -1, 1.
      const double side = (k / 2) % 2 == 0 ? 1 : -1;
      const Point candidate{crest[k].x + 196 * n.x * side, crest[k].y + 196 * n.y * side};
      if (!at.canPlace(candidate, 250)) continue;
      // The direction passed is the one that led away from the crest, so the spoil fan runs on
      // outwards from the ridge.
      at.queue({"mining", candidate, "dig-" + std::to_string(dig), std::nullopt, Point{n.x * side, n.y * side}});
      ++dig;
    }
  }
  // 3. Glades.
  int glade = 0;
  for (const Round& w : woods) {
    Random g = keyed("glade-" + std::to_string(glade));
    const double a = rr(g, 0, 2 * kPi);
    // The factors 0.62 and 0.46 keep the glade well inside the wood and follow a flattened ring
    // round its centre.
    const Point candidate{w.centre.x + 0.62 * w.r * ostmere::cos(a), w.centre.y + 0.46 * w.r * ostmere::sin(a)};
    if (!at.canPlace(candidate, 220)) continue;
    at.queue({"forest-clearing", candidate, "glade-" + std::to_string(glade), std::nullopt, std::nullopt});
    ++glade;
  }
  // 4.
  at.runQueue();
  // 5. Crossings: one per road and river at most.
  int crossing = 0;
  for (const Points& road : roads)
    for (const Points& river : rivers9) {
      // Squared distances order the pairs as the distances do.
      double best = 26 * 26;
      std::size_t bi = 0, bj = 0;
      bool found = false;
      // The road index starts at 1 because the crossing's direction is taken from the sample
      // before the one found.
      for (std::size_t i = 1; i < road.size(); ++i)
        for (std::size_t j = 0; j < river.size(); ++j) {
          const double dx = road[i].x - river[j].x, dy = road[i].y - river[j].y;
          const double d = dx * dx + dy * dy;
          if (d < best) {
            best = d;
            bi = i;
            bj = j;
            found = true;
          }
        }
      if (!found) continue;
      const Point p = lerpPoint(road[bi], river[bj], 0.5);
      if (!at.canPlace(p, 120)) continue;
      Random g = keyed("crossing-" + std::to_string(crossing) + "-" + roundKey(p.x));
      const double d = g();
      // The span is drawn before the kind is decided, so a ford uses up the same number as a
      // bridge although it does not need it.
      const double span = rr(g, 22, 34);
      const Point dir = unitOf(road[bi - 1], road[bi]);
      // The thresholds give about 24 percent collapsed bridges, 20 percent fords and 56 percent
      // whole bridges.
      if (d < 0.24)
        at.drawAndPlace("collapsed-bridge", p, false, 120, g, dir, span);
      else if (d < 0.44)
        at.drawAndPlace("ford", p, true, 100, g, dir, span);
      else
        at.drawAndPlace("bridge", p, false, 120, g, dir, span);
      ++crossing;
    }
  // 6. Milestones and wayside.
  for (std::size_t r = 0; r < roads.size(); ++r) {
    const Points& road = roads[r];
    Random g = keyed("road-" + std::to_string(r));
    const std::size_t n = road.size();
    if (n < 2) continue;
    // Step between milestones in samples, never below 14. With density 1 and 300 samples it is 300
    // / 3 = 100; a higher density divides by more and shortens the step.
    const auto m = static_cast<std::size_t>(std::max(14, countOf(static_cast<double>(n) / (2 + countOf(density)))));
    for (std::size_t k = m; k + 2 < n; k += m) {
      const Point u = unitOf(road[k - 1], road[k]);
      // Moves 11 at right angles to the road. For a road running right, u is {1, 0} and the stone
      // lands 11 higher on the page.
      const Point p{road[k].x + 11 * u.y, road[k].y - 11 * u.x};
      if (at.canPlace(p, 40)) at.drawAndPlace("milestone", p, true, 40, g);
    }
    for (int t = 0; t < 3; ++t) {
      const Point s = road[indexAt(n, rr(g, 0.18, 0.86))];
      const double off = rr(g, 16, 34);
      const double side = g() < 0.5 ? -1 : 1;
      const double dy = rr(g, -24, 24);
      const Point p{s.x + side * off, s.y + dy};
      if (!at.canPlace(p, 70)) continue;
      // Drawn after the place test, so a refused spot takes one number fewer and the remaining
      // tries on this road shift accordingly.
      const double d = g();
      // The shares are 30 percent carts, 30 percent shrines, 22 percent graves and 18 percent
      // chimneys. Step 16 looks for the last two.
      const char* kind = d < 0.3 ? "cart" : d < 0.6 ? "wayside-shrine" : d < 0.82 ? "graves" : "lone-chimney";
      at.drawAndPlace(kind, p, true, 70, g);
    }
  }
  // 7. Signposts where road ends meet.
  struct End {
    Point at;
    std::size_t road;
    // Tells the walk below to start from the back of the road, so that it moves inwards from
    // either end.
    bool reversed;
  };
  std::vector<End> ends;
  for (std::size_t r = 0; r < roads.size(); ++r) {
    if (roads[r].empty()) continue;
    ends.push_back({roads[r].front(), r, false});
    ends.push_back({roads[r].back(), r, true});
  }
  std::vector<Point> junctions;
  for (std::size_t i = 0; i < ends.size(); ++i)
    for (std::size_t j = i + 1; j < ends.size(); ++j) {
      if (dist(ends[i].at, ends[j].at) >= 40) continue;
      // Several roads meeting at one place produce many pairs; a junction within 60 of a known one
      // is dropped, which leaves one signpost attempt for each meeting point.
      const bool taken = std::any_of(junctions.begin(), junctions.end(), [&](Point q) { return dist(q, ends[i].at) < 60; });
      if (taken) continue;
      // Noted before the post is known to fit, so a junction that fails below is not tried again
      // through another road.
      junctions.push_back(ends[i].at);
      const Points& road = roads[ends[i].road];
      // Hides the parameter out inside this loop. Drawing here goes through at, so the outer name
      // is not needed.
      std::optional<Point> out;
      for (std::size_t k = 0; k < road.size(); ++k) {
        const Point s = road[ends[i].reversed ? road.size() - 1 - k : k];
        // Takes the first sample more than 230 from the junction. If that junction is a seat, this
        // lies beyond the 190 that canPlace keeps free. A road that never gets so far yields no
        // post.
        if (dist(s, ends[i].at) > 230) {
          out = s;
          break;
        }
      }
      if (!out) continue;
      const Point p{out->x + 15, out->y + 11};
      if (!at.canPlace(p, 90)) continue;
      Random g = keyed("sign-" + roundKey(p.x));
      at.drawAndPlace("signpost", p, true, 90, g);
    }
  // 8. Jetties on the lakes.
  for (std::size_t l = 0; l < lakes.size(); ++l) {
    Random g = keyed("lake-" + std::to_string(l));
    // Up to eight angles are tried for each lake, and the break after the first success keeps it
    // to one jetty.
    for (int t = 0; t < 8; ++t) {
      const double a = rr(g, 0, 2 * kPi);
      const Point p = detail::polar(lakes[l].centre, a, 1.16 * lakes[l].r);
      if (!at.canPlace(p, 90)) continue;
      // Adding half a turn points the jetty from the spot at 1.16 radii back towards the lake's
      // centre.
      at.drawAndPlace("jetty", p, true, 90, g, {ostmere::cos(a + kPi), ostmere::sin(a + kPi)});
      break;
    }
  }
  // 9. Mills.
  for (std::size_t r = 0; r < rivers9.size(); ++r) {
    Random g = keyed("river-" + std::to_string(r));
    const Points& river = rivers9[r];
    const Point s = river[indexAt(river.size(), rr(g, 0.35, 0.8))];
    const double dx = rr(g, 10, 18);
    const double dy = rr(g, -12, 12);
    // The mill goes 10 to 18 to the right of the river sample, whichever way the river runs.
    const Point p{s.x + dx, s.y + dy};
    if (at.canPlace(p, 120)) at.drawAndPlace("mill", p, false, 120, g);
  }
  // 10. Woods: a clearing, a charcoal burn, a marked tree.
  for (std::size_t f = 0; f < woods.size(); ++f) {
    Random g = keyed("wood-" + std::to_string(f));
    const Round& w = woods[f];
    const double a = rr(g, 0, 2 * kPi);
    const double d = w.r * rr(g, 0.25, 0.6);
    const Point p{w.centre.x + ostmere::cos(a) * d, w.centre.y + ostmere::sin(a) * d * 0.7};
    if (at.canPlace(p, 150)) {
      at.drawAndPlace("clearing", p, false, 150, g);
      const std::string kind = g() < 0.5 ? "stone-ring" : "grove-shrine";
      // No place test here: the clearing has just reserved this same point, and the ring or shrine
      // is meant to stand in its middle.
      at.drawAndPlace(kind, p, true, 40, g);
    }
    const double b = rr(g, 0, 2 * kPi);
    const Point burn{w.centre.x + 0.82 * w.r * ostmere::cos(b), w.centre.y + 0.58 * w.r * ostmere::sin(b)};
    if (at.canPlace(burn, 110)) at.drawAndPlace("charcoal-burn", burn, true, 110, g);
    const double c = rr(g, 0, 2 * kPi);
    // Just past the nominal edge at 1.04 radii across, while the charcoal burn above stays inside
    // at 0.82.
    const Point tree{w.centre.x + 1.04 * w.r * ostmere::cos(c), w.centre.y + 0.72 * w.r * ostmere::sin(c)};
    if (at.canPlace(tree, 90)) at.drawAndPlace("marked-tree", tree, true, 90, g);
  }
  // 11. Crest sites.
  for (std::size_t c = 0; c < ranges().size(); ++c) {
    Random g = keyed("crest-" + std::to_string(c));
    const Points crest = resample(ranges()[c].spine, 90);
    for (std::size_t k = 1; k + 1 < crest.size(); k += 3) {
      const Point n = normalOf(crest[k - 1], crest[k]);
      // Sites come at k = 1, 4, 7 and so on, and (k - 1) / 3 counts them, so neighbours fall on
      // opposite sides of the crest.
      const double side = ((k - 1) / 3) % 2 == 0 ? 1 : -1;
      const Point p{crest[k].x + 150 * n.x * side, crest[k].y + 150 * n.y * side};
      if (!at.canPlace(p, 180)) continue;
      const double d = g();
      if (d < 0.4) {
        at.drawAndPlace("cave-mouth", p, true, 150, g);
      } else if (d < 0.66) {
        at.drawAndPlace("quarry", p, false, 150, g);
      } else {
        Strokes s;
        // The target is on the same side but 22 from the crest, so the row climbs towards the
        // ridge from 150 out. It is drawn directly because drawSite has no kind for it.
        cairnRowToward(s, p, {crest[k].x + 22 * n.x * side, crest[k].y + 22 * n.y * side}, g);
        at.place("cairn-row", p, true, s, 150);
      }
    }
  }
  // 12. Waterfalls where a river drops most.
  int fall = 0;
  for (const Points& river : rivers9) {
    // Nine is the smallest size for which the loop below runs: k = 4 satisfies 4 + 5 <= 9. Shorter
    // rivers would leave bk at 0 and make bk - 4 wrap round.
    if (river.size() < 9) continue;
    // Below any possible drop, so a wholly level river still gets a valid bk of at least 4.
    double best = -1;
    std::size_t bk = 0;
    for (std::size_t k = 4; k + 5 <= river.size(); ++k) {
      // Compares heights four samples apart, about 36 along the river. The absolute value makes
      // the order in which the points are listed irrelevant to the size of the drop.
      const double drop = std::fabs(ridgeHeight(river[k - 4]) - ridgeHeight(river[k]));
      if (drop > best) {
        best = drop;
        bk = k;
      }
    }
    const Point p = river[bk];
    if (!at.canPlace(p, 130)) continue;
    Random g = keyed("fall-" + std::to_string(fall));
    at.drawAndPlace("waterfall", p, false, 130, g, unitOf(river[bk - 4], river[bk]));
    ++fall;
  }
  // 13. Mines.
  for (std::size_t c = 0; c < ranges().size(); ++c) {
    Random g = keyed("mine-" + std::to_string(c));
    const Points crest = resample(ranges()[c].spine, 130);
    for (std::size_t k = 2; k + 2 < crest.size(); k += 5) {
      const Point n = normalOf(crest[k - 1], crest[k]);
      // k runs 2, 7, 12, so (k - 2) / 5 is 0, 1, 2 and the mines alternate sides, 230 away from
      // the crest.
      const double side = ((k - 2) / 5) % 2 == 0 ? 1 : -1;
      const Point p{crest[k].x + 230 * n.x * side, crest[k].y + 230 * n.y * side};
      if (at.canPlace(p, 150)) at.drawAndPlace("mine", p, true, 150, g);
    }
  }
  // 14. Watchtowers looking toward the nearest realm.
  int tower = 0;
  for (const Range& range : ranges())
    for (const Point& s : resample(range.spine, 210)) {
      const Point p{s.x + 190, s.y + 140};
      if (!at.canPlace(p, 200)) continue;
      Random g = keyed("tower-" + std::to_string(tower));
      Strokes strokes;
      drawSite(strokes, "watchtower", p, g);
      const Point* nearest = nullptr;
      for (const Point& seat : world.seats)
        if (!nearest || dist(p, seat) < dist(p, *nearest)) nearest = &seat;
      if (nearest) {
        const Point u = unitOf(p, *nearest);
        for (int k = 0; k < 6; ++k) {
          // Six dashes of 4.5 with gaps of 4.5 form the line of sight: the first starts 16 from
          // the tower and the last ends at 16 + 45 + 4.5 = 65.5.
          const double t = 16 + 9 * k;
          strokes.push_back(curve({along(p, u, t), along(p, u, t + 4.5)}, g, 0.3, 0.5, 0.4));
        }
      }
      // Tower and dashes are placed together as one site, so the line of sight reserves no ground
      // of its own.
      at.place("watchtower", p, false, strokes, 200);
      ++tower;
    }
  // 15. Ruins swallowed by the woods.
  for (std::size_t f = 0; f < woods.size(); ++f) {
    Random g = keyed("swallowed-" + std::to_string(f));
    const double a = rr(g, 0, 2 * kPi);
    const Point p{woods[f].centre.x + 0.5 * woods[f].r * ostmere::cos(a), woods[f].centre.y + 0.4 * woods[f].r * ostmere::sin(a)};
    if (!at.canPlace(p, 190)) continue;
    at.drawAndPlace("swallowed-ruin", p, false, 190, g);
    // The path goes straight to the near layer while the ruin is in the middle one. It starts
    // outwards along the same angle a, so it comes from the side away from the wood's centre.
    detail::append(out.near, dashedPath({{p.x + 90 * ostmere::cos(a), p.y + 70 * ostmere::sin(a)}, p}, g));
  }
  // 16. Worked land round graves and lone chimneys.
  int worked = 0;
  // The count is fixed before the loop because the loop adds sites; walls and ponds placed here
  // are not visited.
  const std::size_t sofar = world.sites.size();
  for (std::size_t i = 0; i < sofar; ++i) {
    // A copy, not a reference: placing a wall or pond appends to world.sites, which may move its
    // storage and would leave a reference dangling.
    const Site s = world.sites[i];
    if (s.kind != "graves" && s.kind != "lone-chimney") continue;
    Random g = keyed("worked-" + std::to_string(worked));
    ++worked;
    const double a = rr(g, 0, 2 * kPi);
    const Point wall{s.at.x + 150 * ostmere::cos(a), s.at.y + 116 * ostmere::sin(a)};
    if (at.canPlace(wall, 70)) at.drawAndPlace("field-wall", wall, true, 70, g);
    // 0.7 of a half turn is 126 degrees, so wall and pond end up on clearly different sides of the
    // graves or chimney.
    const double b = a + 0.7 * kPi;
    const Point water{s.at.x + 168 * ostmere::cos(b), s.at.y + 128 * ostmere::sin(b)};
    // The height limit keeps ponds off the upper slopes; the wall has no such condition.
    if (at.canPlace(water, 70) && ridgeHeight(water) < 0.45) at.drawAndPlace("pond", water, true, 70, g);
  }
  // 17. More compositions round crossings, signposts and towers.
  int bank = 0, fork = 0, watchCount = 0;
  // The three loops below read the list as it stands after step 16. Queuing adds no sites, so the
  // new compositions show up in world.sites after the next run.
  const std::vector<Site> placed = world.sites;
  const Point alongDir{ostmere::cos(0.4), ostmere::sin(0.4)};
  for (const Site& s : placed) {
    if (s.kind != "bridge" && s.kind != "ford") continue;
    const Point p{s.at.x + 40, s.at.y + 30};
    if (!at.canPlace(p, 170)) continue;
    at.queue({"river-crossing", p, "bank-" + std::to_string(bank++), std::nullopt, alongDir});
  }
  for (const Site& s : placed)
    if (s.kind == "signpost") at.queue({"crossroads", s.at, "fork-" + std::to_string(fork++), std::nullopt, std::nullopt});
  for (const Site& s : placed)
    if (s.kind == "watchtower") at.queue({"watch", s.at, "watch-" + std::to_string(watchCount++), std::nullopt, std::nullopt});
  // 18. Lone compositions.
  {
    Random g = keyed("lone-compositions");
    int oneoff = 0;
    // The repeated name asks for two abandoned holdings. Each entry gets up to 900 random points
    // and is dropped without notice if none has 420 of clear ground.
    for (const char* kind : {"battle-site", "burnt-ground", "abandoned-holding", "abandoned-holding"})
      for (int t = 0; t < 900; ++t) {
        const double x = rr(g, 400, 5400);
        const double y = rr(g, 400, 3400);
        if (!at.canPlace({x, y}, 420)) continue;
        at.queue({kind, {x, y}, "oneoff-" + std::to_string(oneoff++), std::nullopt, std::nullopt});
        break;
      }
  }
  // 19.
  at.runQueue();
  // 20. Strays.
  {
    Random g = keyed("strays");
    // Density below 0.5 counts as 0.5, so the target does not fall under that of 19; density 1
    // asks for 38.
    const int target = countOf(38 * std::max(0.5, density));
    static const char* const kinds[] = {"footprints", "strange-animal", "monolith", "half-buried-statue", "stone-ring", "marked-tree"};
    int placedCount = 0;
    // The limit on tries ends the loop on a crowded plate, where fewer strays than the target may
    // be placed.
    for (int t = 0; t < 5200 && placedCount < target; ++t) {
      const double x = rr(g, 140, 4460);
      const double y = rr(g, 140, 2860);
      if (!at.canPlace({x, y}, 260)) continue;
      // The minimum covers a draw of exactly 1, which would otherwise index one past the six
      // kinds.
      const int k = std::min(5, static_cast<int>(std::floor(6 * g())));
      // Each stray has a generator keyed by its position, so the length of its drawing does not
      // change where the following ones are tried.
      Random sg = keyed("stray-" + roundKey(x) + "-" + roundKey(y));
      at.drawAndPlace(kinds[k], {x, y}, true, 260, sg);
      ++placedCount;
    }
  }
}

// Adds spurs from the network to sites of six kinds, and must run after placeSites has filled the
// list. Many sites get none: distance, a coin and the land test each rule some out.
void drawSideRoads(DetailWorld& world, DetailOut& out) {
  const std::vector<Site> sites = world.sites;
  for (const Site& s : sites) {
    if (s.kind != "adit" && s.kind != "quarry" && s.kind != "shrine" && s.kind != "ruin" && s.kind != "graves" && s.kind != "cave-mouth")
      continue;
    // Keyed by kind and rounded position, so a site's spur does not depend on how many sites come
    // before it.
    Random g = keyed("spur-" + s.kind + "-" + roundKey(s.at.x) + "-" + roundKey(s.at.y));
    const Point* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const Points& route : world.roads.routes)
      for (const Point& v : route) {
        const double d = dist(v, s.at);
        // The strict comparison keeps the first of equally near vertices. The pointer leads into
        // world.roads, which this loop leaves unchanged.
        if (d < best) {
          best = d;
          nearest = &v;
        }
      }
    if (!nearest || best < 60 || best > 620) continue;
    if (g() < 0.42) continue;
    const bool abandoned = g() < 0.2;
    // An abandoned spur covers 35 to 70 percent of the way and ends in open ground; the other kind
    // goes all the way.
    const double reach = abandoned ? rr(g, 0.35, 0.7) : 1;
    // About one segment for each 90 of distance, but at least three, so a short spur still has
    // inner points that can bend.
    const int count = std::max(3, countOf(best / 90));
    Points pts;
    for (int k = 0; k <= count; ++k) {
      const double f = static_cast<double>(k) / count * reach;
      const Point base = lerpPoint(*nearest, s.at, f);
      const double bend = ostmere::sin(kPi * f);
      const double jx = jit(g, 26 * bend);
      const double jy = jit(g, 20 * bend);
      pts.push_back({base.x + jx, base.y + jy});
    }
    // One point off land cancels the whole spur, so no road is drawn with a gap at the water.
    if (!std::all_of(pts.begin(), pts.end(), [&](Point p) { return world.land(p); })) continue;
    // An abandoned spur skips the second draw; the others become a track 35 percent of the time.
    const char* roadClass = abandoned ? "abandoned" : (g() < 0.35 ? "track" : "secondary");
    // The strokes have a generator of their own, keyed by the spur's first point, so the number of
    // bends drawn from g does not affect their texture.
    Random dg = keyed("spur-draw-" + roundKey(pts.front().x) + "-" + roundKey(pts.front().y));
    detail::append(out.mid, roadStrokes(pts, roadClass, dg));
  }
}

}  // namespace ostmere::plate
