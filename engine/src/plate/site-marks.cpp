// The site marks: milestones, signposts, carts, shrines, stone rings, graves, chimneys, strays, ponds,
// mines, walls, crossings, jetties, mills, clearings, burns, caves, quarries, cairns, falls and ruins, each
// a small picture drawn at a point with its own generator.
// Draws happen in statement order; a braced point list draws left to right.
#include <string>

#include "plate/sites.hpp"

namespace ostmere::plate::sites {

// The drawing kit shared by the plate's stages.
using namespace detail;

namespace {

void signpost(Strokes& o, Point p, Random& g) {
  o.push_back(curve({p, {p.x, p.y - 15}}, g, 0.3, 1, 0.9));
  const int boards = g() < 0.5 ? 1 : 2;
  for (int b = 0; b < boards; ++b) {
    const double side = b == 0 ? 1 : -1, y = p.y - 13 + 4 * b;
    const double len = rr(g, 7, 10);
    o.push_back(curve({{p.x, y},
                       {p.x + side * len, y},
                       {p.x + side * (len + 2.2), y + 1.3},
                       {p.x + side * len, y + 2.6},
                       {p.x, y + 2.6}},
                      g, 0.3, 0.8, 0.85));
  }
}

void strangeAnimal(Strokes& o, Point p, Random& g) {
  const Points body = blobOutline(p.x, p.y - 5, 4.5, g, {12, 0.3, 0.6});
  o.push_back(stroked(smoothPath(body, true), 0.9, 0.85));
  for (const double dx : {-3.0, -1.2, 1.4, 3.2})
    o.push_back(curve({{p.x + dx, p.y - 3}, {p.x + dx + 0.3, p.y}}, g, 0.2, 0.7, 0.8));
  o.push_back(
      curve({{p.x + 4, p.y - 6}, {p.x + 7, p.y - 11}, {p.x + 8, p.y - 16}, {p.x + 10, p.y - 16.5}}, g, 0.4, 0.8, 0.85));
}

void halfBuriedStatue(Strokes& o, Point p, Random& g) {
  o.push_back(curve({{p.x - 12, p.y}, {p.x - 9, p.y - 5}, {p.x - 4, p.y - 6}}, g, 0.4, 1, 0.85));
  o.push_back(curve({{p.x - 4, p.y}, {p.x - 4.5, p.y - 8}, {p.x, p.y - 12}, {p.x + 4.5, p.y - 8}, {p.x + 4, p.y}}, g,
                    0.4, 1.1, 0.9));
  o.push_back(tick({p.x - 1.8, p.y - 7.5}, {0.8, 0}, 0.9, 0.9));
  o.push_back(tick({p.x + 1.2, p.y - 7.5}, {0.8, 0}, 0.9, 0.9));
  o.push_back(curve({{p.x - 15, p.y + 0.5}, {p.x + 9, p.y + 0.5}}, g, 0.6, 0.6, 0.5));
}

void fieldWall(Strokes& o, Point p, Random& g) {
  const double a = rr(g, 0, kPi);
  // Scaling the vertical part by 0.6 flattens the wall as if seen at a slant, so dir is shorter
  // than a unit vector unless the wall runs level. Its full reach of 52 shrinks to 31.2 when it
  // runs straight down the page.
  const Point dir{ostmere::cos(a), ostmere::sin(a) * 0.6};
  // The opening is 6 wide and its centre stays within 8 of p, so the shorter piece of wall still
  // has at least 15 of its 26 units.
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
      parapet.push_back(along(p, dir, t, side - 6 * ostmere::sin(kPi * k / 6) * (side < 0 ? 1 : -1) * 0.5));
    }
    o.push_back(curve(parapet, g, 0.4, 1.1, 0.9));
  }
  for (double t = -span / 2 + 3.5; t < span / 2; t += 7)
    o.push_back(straight({along(p, dir, t, -2.5), along(p, dir, t, 2.5)}, 0.5, 0.55));
  for (const double t : {-0.2 * span, 0.2 * span})
    o.push_back(
        curve({along(p, dir, t - 1.5, 3.5), along(p, dir, t, 6.5), along(p, dir, t + 1.5, 3.5)}, g, 0.3, 0.7, 0.7));
}

void collapsedBridge(Strokes& o, Point p, Point dir, double span, Random& g) {
  for (const double s : {-1.0, 1.0}) {
    const double inner = s * span * rr(g, 0.08, 0.2);
    o.push_back(
        curve({along(p, dir, s * span / 2, -2.5), along(p, dir, inner, -2.5 + jit(g, 1.5))}, g, 0.5, 1.1, 0.85));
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
    // Five stones at -9, -4.5, 0, 4.5 and 9 along dir centre the ford on p.
    const Point at = along(p, dir, 4.5 * (k - 2), jit(g, 1.2));
    scribble(o, at, rr(g, 1.1, 1.8), g, 1, 0.7, 0.75);
  }
}

void jetty(Strokes& o, Point p, Point dir, Random& g) {
  const double len = rr(g, 14, 22);
  o.push_back(curve({along(p, dir, 0, -1.8), along(p, dir, len, -1.8)}, g, 0.4, 0.9, 0.85));
  o.push_back(curve({along(p, dir, 0, 1.8), along(p, dir, len, 1.8)}, g, 0.4, 0.9, 0.85));
  for (int k = 1; k <= 3; ++k)
    o.push_back(straight({along(p, dir, len * k / 3.5, -2.4), along(p, dir, len * k / 3.5, 2.4)}, 0.6, 0.7));
  const Point boat = along(p, dir, len * 0.7, 6);
  o.push_back(curve({{boat.x - 5, boat.y - 1}, {boat.x, boat.y + 1.8}, {boat.x + 5, boat.y - 1}}, g, 0.3, 0.9, 0.85));
  o.push_back(straight({{boat.x - 4.4, boat.y - 1}, {boat.x + 4.4, boat.y - 1}}, 0.6, 0.7));
}

void mill(Strokes& o, Point p, Random& g) {
  put(o, houseGlyph(p.x, p.y, rr(g, 6, 8), g));
  const Point hub{p.x + 8, p.y - 3};
  scribble(o, hub, 4.5, g, 1, 0.9, 0.85);
  // Six spokes a sixth of a turn apart reach exactly the 4.5 radius of the wheel scribbled round
  // the same hub.
  for (int k = 0; k < 6; ++k) o.push_back(straight({hub, detail::polar(hub, kPi * k / 3, 4.5)}, 0.5, 0.7));
  o.push_back(curve({{p.x + 3, p.y + 3}, {p.x + 10, p.y + 2}, {p.x + 20, p.y + 4}}, g, 0.6, 0.6, 0.5));
}

void charcoalBurn(Strokes& o, Point p, Random& g) {
  const double r = rr(g, 6, 9);
  o.push_back(curve({{p.x - r, p.y}, {p.x - 0.5 * r, p.y - 0.6 * r}, {p.x + 0.5 * r, p.y - 0.6 * r}, {p.x + r, p.y}}, g,
                    0.6, 1, 0.85));
  scribble(o, {p.x, p.y - 0.3 * r}, 0.4 * r, g, 2, 0.5, 0.45);
  for (int i = 0; i < 5; ++i) {
    const Point at{p.x + jit(g, 1.4 * r), p.y + rr(g, 0.5, 3)};
    o.push_back(tick(at, {rr(g, 0.6, 1.4), 0}, 0.6, 0.35));
  }
  o.push_back(curve({{p.x, p.y - 0.6 * r}, {p.x + 1.5, p.y - r - 4}, {p.x - 1, p.y - r - 9}}, g, 0.6, 0.5, 0.3));
}

void caveMouth(Strokes& o, Point p, Random& g) {
  const double w = rr(g, 5, 8);
  o.push_back(filled(
      smoothPath(
          {{p.x - w, p.y}, {p.x - w * 0.8, p.y - w}, {p.x, p.y - 1.3 * w}, {p.x + w * 0.8, p.y - w}, {p.x + w, p.y}},
          true),
      0.92));
  o.push_back(curve({{p.x - 1.6 * w, p.y + 0.5},
                     {p.x - w * 1.1, p.y - 1.2 * w},
                     {p.x, p.y - 1.7 * w},
                     {p.x + 1.1 * w, p.y - 1.2 * w},
                     {p.x + 1.6 * w, p.y + 0.5}},
                    g, 0.5, 1, 0.8));
  for (int i = 0; i < 4; ++i) {
    const double x = p.x + jit(g, w);
    o.push_back(tick({x, p.y - 1.5 * w}, {0, -rr(g, 2, 4)}, 0.5, 0.5));
  }
}

void quarry(Strokes& o, Point p, Random& g) {
  for (int k = 0; k < 4; ++k) {
    // The benches have radii 8, 13, 18 and 23, and their lines thin from 0.9 to 0.6 as they widen.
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
    // Raise y before shrinking half: the next stone must rest on the tip of this one. With half =
    // 2 the first tip is 2.2 up, and the second stone, with half 1.68, ends about 4.05 up.
    y -= 1.1 * half;
    half *= 0.84;
  }
}

void waterfall(Strokes& o, Point p, Point dir, Random& g) {
  o.push_back(curve({along(p, dir, 0, -7), along(p, dir, 0, 7)}, g, 0.4, 1.2, 0.9));
  for (int k = 0; k < 9; ++k) {
    const double s = -6 + 1.5 * k;
    const double len = rr(g, 6, 11);
    o.push_back(curve({along(p, dir, 0.5, s), along(p, dir, len, s + jit(g, 0.8))}, g, 0.3, 0.5, 0.55));
  }
  o.push_back(
      stroked(smoothPath(blobOutline(p.x + dir.x * 14, p.y + dir.y * 14, 8, g, {14, 0.2, 0.5}), true), 0.7, 0.55));
}

void swallowedRuin(Strokes& o, Point p, Random& g) {
  const double w = rr(g, 22, 32), h = rr(g, 10, 16);
  const Points walls =
      resample({{p.x - w / 2, p.y}, {p.x - w / 2, p.y - h}, {p.x + w / 2, p.y - h}, {p.x + w / 2, p.y}}, 4);
  for (std::size_t i = 0; i + 1 < walls.size(); ++i)
    if (g() > 0.25) o.push_back(curve({walls[i], walls[i + 1]}, g, 0.4, 1.1, 0.85));
  for (int t = 0; t < 4; ++t) {
    const double x = p.x - w / 2 + w * (t + 0.5) / 4 + jit(g, 3);
    const double y = p.y - h * rr(g, 0, 0.9);
    put(o, broadleafGlyph(x, y, rr(g, 11, 17), g));
  }
}

void footprints(Strokes& o, Point p, Random& g) {
  const int n = countOf(rr(g, 6, 12));
  const double a = rr(g, 0, 2 * kPi);
  const Point dir{ostmere::cos(a), ostmere::sin(a) * 0.6};
  for (int k = 0; k < n; ++k) {
    // Prints alternate 1.3 to either side of the line, one every 4.2 along it. The trail starts at
    // p instead of being centred there, so a twelfth print would lie 46.2 steps of dir away.
    const Point at = along(p, dir, 4.2 * k, (k % 2 ? 1.3 : -1.3));
    o.push_back(filled(smoothPath(blobOutline(at.x, at.y, 1.1, g, {8, 0.2, 0.6}), true), 0.8));
  }
}

}  // namespace

void milestone(Strokes& o, Point p, Random& g) {
  const double h = rr(g, 4.5, 6.5);
  o.push_back(
      curve({{p.x - 1.6, p.y}, {p.x - 1.6, p.y - h}, {p.x + 1.6, p.y - h}, {p.x + 1.6, p.y}}, g, 0.3, 0.9, 0.85));
  o.push_back(straight({{p.x - 2.2, p.y - h}, {p.x + 2.2, p.y - h - 0.6}}, 0.8, 0.8));
  o.push_back(straight({{p.x - 3, p.y + 0.4}, {p.x + 3, p.y + 0.4}}, 0.5, 0.5));
}

void cart(Strokes& o, Point p, Random& g) {
  const double tilt = jit(g, 1.6);
  o.push_back(curve({{p.x - 5, p.y - 3}, {p.x - 5, p.y - 7 + tilt}, {p.x + 5, p.y - 7 - tilt}, {p.x + 5, p.y - 3}}, g,
                    0.3, 0.9, 0.85, true));
  scribble(o, {p.x - 3, p.y - 1.5}, 1.8, g, 1, 0.7, 0.8);
  scribble(o, {p.x + 3, p.y - 1.5}, 1.8, g, 1, 0.7, 0.8);
  o.push_back(curve({{p.x + 5, p.y - 4}, {p.x + 11, p.y - 1}}, g, 0.3, 0.7, 0.7));
}

void shrine(Strokes& o, Point p, Random& g) {
  const double h = rr(g, 8, 12);
  o.push_back(curve({p, {p.x, p.y - h}}, g, 0.3, 1, 0.9));
  o.push_back(curve({{p.x - 3.2, p.y - h},
                     {p.x - 3.2, p.y - h - 4},
                     {p.x, p.y - h - 7},
                     {p.x + 3.2, p.y - h - 4},
                     {p.x + 3.2, p.y - h}},
                    g, 0.3, 0.9, 0.9, true));
  scribble(o, {p.x, p.y - h - 3.2}, 1.2, g, 1, 0.6, 0.6);
}

void stoneRing(Strokes& o, Point p, Random& g) {
  const int n = countOf(rr(g, 7, 11));
  const double r = rr(g, 7, 12);
  for (int i = 0; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    const Point s = detail::polar(p, a, r, 0.55);
    const double h = rr(g, 2, 3.6);
    o.push_back(
        curve({{s.x - 1, s.y}, {s.x - 0.8, s.y - h}, {s.x + 0.9, s.y - h}, {s.x + 1.1, s.y}}, g, 0.25, 0.8, 0.8, true));
  }
}

void markedTree(Strokes& o, Point p, Random& g) {
  put(o, deadTreeGlyph(p.x, p.y, rr(g, 12, 18), g));
  o.push_back(straight({{p.x - 2.4, p.y - 6}, {p.x + 2.4, p.y - 6}, {p.x + 2.4, p.y - 9}, {p.x - 2.4, p.y - 9}}, 0.6,
                       0.8, true));
  o.push_back(
      filled("M " + formatCoord(p.x - 0.4) + " " + formatCoord(p.y - 7.9) + " l 0.8 0 l 0 0.8 l -0.8 0 Z", 0.9));
}

void graves(Strokes& o, Point p, Random& g) {
  const int n = countOf(rr(g, 4, 8));
  for (int i = 0; i < n; ++i) {
    const double x = p.x - 7.5 + 5 * (i % 4), y = p.y - 2 + 5 * (i / 4);
    const double h = rr(g, 2.4, 3.8);
    o.push_back(curve({{x - 1, y}, {x - 1, y - h}, {x, y - h - 1}, {x + 1, y - h}, {x + 1, y}}, g, 0.2, 0.7, 0.8));
  }
  const double bottom = p.y + 5 * ((n - 1) / 4) + 1;
  o.push_back(
      curve({{p.x - 11, bottom}, {p.x - 11, p.y - 8}, {p.x + 10, p.y - 8}, {p.x + 10, bottom}}, g, 0.5, 0.8, 0.6));
}

void loneChimney(Strokes& o, Point p, Random& g) {
  o.push_back(
      curve({{p.x - 1.8, p.y}, {p.x - 1.6, p.y - 14}, {p.x + 1.6, p.y - 14}, {p.x + 1.8, p.y}}, g, 0.3, 1.1, 0.9));
  const Points house =
      resample({{p.x + 1.8, p.y - 7}, {p.x + 14, p.y - 7}, {p.x + 14, p.y}, {p.x - 10, p.y}, {p.x - 10, p.y - 7}}, 5);
  for (std::size_t i = 0; i + 1 < house.size(); i += 2) o.push_back(curve({house[i], house[i + 1]}, g, 0.4, 0.7, 0.5));
}

void monolith(Strokes& o, Point p, Random& g) {
  const double h = rr(g, 18, 30), w = h * 0.22;
  o.push_back(
      curve({{p.x - w / 2, p.y}, {p.x - w / 2 + 0.6, p.y - h}, {p.x + w / 2, p.y - h - 1.2}, {p.x + w / 2, p.y}}, g,
            0.4, 1.3, 0.95));
  for (int i = 0; i < 3; ++i) {
    const double y = p.y - h * rr(g, 0.25, 0.85);
    o.push_back(curve({{p.x - w / 2 + 0.8, y}, {p.x + w * rr(g, -0.1, 0.3), y + 1.2}}, g, 0.3, 0.45, 0.45));
  }
  o.push_back(straight({{p.x - w, p.y}, {p.x + w, p.y}}, 0.6, 0.6));
}

void pond(Strokes& o, Point p, Random& g) {
  const double r = rr(g, 7, 13);
  o.push_back(stroked(smoothPath(blobOutline(p.x, p.y, r, g, {16, 0.2, 0.55}), true), 0.9, 0.75));
  for (int i = 0; i < 4; ++i) {
    const double x = p.x + r * rr(g, -1, 1);
    const double lean = jit(g, 1.5);
    o.push_back(tick({x, p.y - 0.5 * r}, {lean, -rr(g, 3, 6)}, 0.5, 0.5));
  }
}

void mine(Strokes& o, Point p, Random& g) {
  o.push_back(filled(
      smoothPath({{p.x - 3.5, p.y}, {p.x - 3.5, p.y - 5}, {p.x, p.y - 7}, {p.x + 3.5, p.y - 5}, {p.x + 3.5, p.y}},
                 true),
      0.9));
  o.push_back(curve({{p.x - 5, p.y}, {p.x - 5, p.y - 8}}, g, 0.2, 1, 0.9));
  o.push_back(curve({{p.x + 5, p.y}, {p.x + 5, p.y - 8}}, g, 0.2, 1, 0.9));
  o.push_back(curve({{p.x - 6.5, p.y - 8}, {p.x + 6.5, p.y - 8.4}}, g, 0.2, 1.1, 0.9));
  for (int k = 1; k <= 5; ++k) {
    const double y = p.y + 3 * k, half = 3 + 0.3 * k;
    o.push_back(straight({{p.x - half, y}, {p.x + half, y}}, 0.6, 0.55));
  }
}

void clearingRing(Strokes& o, Point p, double r, int trees, Random& g, double squash) {
  for (int i = 0; i < trees; ++i) {
    const Point at = detail::polar(p, 2 * kPi * i / trees, r, squash);
    // Size is drawn before the coin that picks the tree, so both branches use g from the same
    // point; how far it then advances depends on the glyph.
    const double size = rr(g, 7, 11);
    if (g() < 0.5)
      put(o, coniferGlyph(at.x, at.y, size, g));
    else
      put(o, broadleafGlyph(at.x, at.y, size, g));
  }
}

void cairnRowToward(Strokes& o, Point p, Point toward, Random& g) {
  const int n = countOf(rr(g, 4, 7)) + 1;
  // The target sets the direction alone. The row starts at p and its length comes from n, so it
  // does not stop at or reach for toward.
  const Point dir = unitOf(p, toward);
  for (int k = 0; k < n; ++k) {
    // The stone count has its own statement because the half width is drawn inside the call below;
    // this keeps the count first in the sequence.
    const int stones = countOf(rr(g, 2, 3));
    cairn(o, along(p, dir, 7 * k), rr(g, 1.6, 2.6), stones, g);
  }
}

void drawSite(Strokes& o, std::string_view kind, Point p, Random& g, Point dir, double span) {
  if (kind == "milestone")
    milestone(o, p, g);
  else if (kind == "signpost")
    signpost(o, p, g);
  else if (kind == "cart")
    cart(o, p, g);
  else if (kind == "wayside-shrine" || kind == "shrine" || kind == "grove-shrine")
    shrine(o, p, g);
  else if (kind == "stone-ring")
    stoneRing(o, p, g);
  else if (kind == "marked-tree")
    markedTree(o, p, g);
  else if (kind == "graves")
    graves(o, p, g);
  else if (kind == "lone-chimney")
    loneChimney(o, p, g);
  else if (kind == "strange-animal")
    strangeAnimal(o, p, g);
  else if (kind == "monolith")
    monolith(o, p, g);
  else if (kind == "half-buried-statue")
    halfBuriedStatue(o, p, g);
  else if (kind == "pond")
    pond(o, p, g);
  else if (kind == "mine")
    mine(o, p, g);
  else if (kind == "field-wall")
    fieldWall(o, p, g);
  else if (kind == "collapsed-bridge")
    collapsedBridge(o, p, dir, span, g);
  else if (kind == "ford")
    ford(o, p, dir, g);
  else if (kind == "bridge")
    bridge(o, p, dir, span, g);
  else if (kind == "jetty")
    jetty(o, p, dir, g);
  else if (kind == "mill")
    mill(o, p, g);
  else if (kind == "clearing")
    clearingRing(o, p, rr(g, 16, 26), 14, g, 0.62);
  else if (kind == "charcoal-burn")
    charcoalBurn(o, p, g);
  else if (kind == "cave-mouth")
    caveMouth(o, p, g);
  else if (kind == "quarry")
    quarry(o, p, g);
  else if (kind == "waterfall")
    waterfall(o, p, dir, g);
  else if (kind == "watchtower")
    put(o, towerGlyph(p.x, p.y, rr(g, 13, 18), g));
  else if (kind == "swallowed-ruin")
    swallowedRuin(o, p, g);
  else if (kind == "footprints")
    footprints(o, p, g);
}

}  // namespace ostmere::plate::sites
