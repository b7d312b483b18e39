// Each realm's own region, drawn round its seat in the style its environment record names. The
// components and counts are fixed; the drawings are illustrations of them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "plate/stages.hpp"

namespace ostmere::plate {

// The drawing kit shared by the plate's stages.
using namespace detail;

namespace {

// Every draw is taken in its own statement: the order in which a call's arguments are evaluated
// differs between compilers, and the native and WebAssembly plates must be identical.
struct Region {
  // The region appends here and never clears it. Order within a layer carries meaning, since
  // several drawers push an occluder just before the outline that shares its corners.
  Layers& out;
  // Held by reference, so the drawers and these helpers advance one stream. Adding, dropping or
  // reordering a single draw changes what is drawn after it.
  Random& g;
  Point seat;
  double X() const { return seat.x; }
  double Y() const { return seat.y; }
  // The floor of 1 keeps a sparse plate from losing a feature altogether. A count of 1 is
  // therefore a real case, and code that spaces items by dividing by count - 1 has to handle it.
  int count(double k) const { return std::max(1, countOf(k * out.density)); }
  // A point in the ellipse of half-axes (rx, ry) round the seat, denser toward the middle.
  Point within(double rx, double ry, Point centre) {
    const double a = rr(g, 0, 2 * kPi);
    // The square root balances the growth of area with radius. Draws below 0.25 give f below 0.5,
    // and that inner ellipse holds a quarter of the whole area, so evenly spread draws give evenly
    // spread points.
    const double f = std::sqrt(g());
    return {centre.x + ostmere::cos(a) * f * rx, centre.y + ostmere::sin(a) * f * ry};
  }
  Point within(double rx, double ry) { return within(rx, ry, seat); }
  Point at(double dx, double dy) const { return {seat.x + dx, seat.y + dy}; }
  void far(Stroke s) { out.far.push_back(std::move(s)); }
  void mid(Stroke s) { out.mid.push_back(std::move(s)); }
  void far(const Glyph& glyph) { put(out.far, glyph); }
  void mid(const Glyph& glyph) { put(out.mid, glyph); }
  // count mountains along the polyline, spaced over its samples at 40.
  void range(const Points& spine, int n, double scale) {
    const Points samples = resample(spine, 40);
    if (samples.empty()) return;
    for (int i = 0; i < n; ++i) {
      // A lone mountain goes to the middle of the spine, which also avoids dividing by zero.
      // Otherwise f runs from 0 to 1 inclusive.
      const double f = n == 1 ? 0.5 : static_cast<double>(i) / (n - 1);
      // With 5 mountains over 9 samples, f * 8 gives 0, 2, 4, 6 and 8, so both ends of the spine
      // are used. When there are more mountains than samples some share a sample, and the jitter
      // below parts them.
      const Point s = samples[static_cast<std::size_t>(countOf(f * static_cast<double>(samples.size() - 1)))];
      // Declarators in one declaration are initialised left to right, so x is drawn before y on
      // any compiler. Splitting or merging such lines is harmless; swapping the two is not.
      const double x = s.x + jit(g, 12), y = s.y + jit(g, 8);
      const double w = rr(g, 46, 96) * scale, h = rr(g, 26, 54) * scale;
      far(mountainGlyph(x, y, w, h, g));
    }
  }
  void hamlet(Point centre, double radius, int n, double scale) {
    for (const Glyph& house : hamletCluster(centre, radius, n, g, scale)) mid(house);
  }
  // Short strokes hanging from an edge: rain-wear under a wall or a cliff.
  void drips(const Points& edge, int n, double lo, double hi) {
    const Points samples = resample(edge, 4);
    // size() is unsigned, so on an empty list size() - 1 below would wrap to a huge index.
    if (samples.empty()) return;
    for (int i = 0; i < n; ++i) {
      // Picks a sample at random: with 50 samples a draw of 0.99 gives 49.5, floored to 49. The
      // min holds the index in range should the product ever reach the size itself.
      const Point s = samples[std::min(
          samples.size() - 1, static_cast<std::size_t>(std::floor(g() * static_cast<double>(samples.size()))))];
      const double len = rr(g, lo, hi);
      const double lean = jit(g, 0.8), o = rr(g, 0.35, 0.7);
      // y grows downward, so the stroke starts 1.5 under the edge and runs len further down.
      far(curve({{s.x, s.y + 1.5}, {s.x + lean, s.y + 1.5 + len}}, g, 0.3, 0.6, o));
    }
  }
};

void ruinedWood(Region& r) {
  // Plain literals such as this 18 ignore the density; of this drawer's pieces, the hamlet alone
  // has its number scaled through count.
  for (int i = 0; i < 18; ++i) {
    const Point p = r.within(155, 92);
    r.far(deadTreeGlyph(p.x, p.y, rr(r.g, 10, 20), r.g));
  }
  for (int i = 0; i < 5; ++i) {
    const Point p = r.within(120, 66);
    r.far(ruinGlyph(p.x, p.y, rr(r.g, 7, 12), r.g));
  }
  for (int i = 0; i < 34; ++i) {
    // Fallen leaves: short slanted dashes.
    const Point p = r.within(170, 100);
    const double a = rr(r.g, -0.9, 0.9), len = rr(r.g, 2.5, 5);
    r.far(tick(p, {ostmere::cos(a) * len, ostmere::sin(a) * len}, 0.6, rr(r.g, 0.3, 0.55)));
  }
  r.hamlet(r.at(-80, 46), 40, r.count(6), 0.95);
}

void citadel(Region& r) {
  // The mountains go into the far layer first, so the towers and wall come after them there.
  r.range({r.at(-260, -46), r.at(36, -88), r.at(290, -34)}, r.count(7), 0.9);
  // Nine towers, tallest in the middle, standing on the wall line.
  for (int i = 0; i < 9; ++i) {
    const double f = i / 8.0;
    // u is 1 for the middle tower and 0.25 for the two at the ends. Heights thus run from 48.5 to
    // 92 and half-widths from 8.25 to 12.
    const double u = 1 - 1.5 * std::fabs(f - 0.5);
    // 210 * f - 105 is the tower's offset from the seat, so base follows the same formula as the
    // wall's y further down. Change one without the other and the towers leave the wall line.
    const double x = r.X() - 105 + 210 * f, base = r.Y() + 22 + 0.06 * std::fabs(210 * f - 105);
    const double height = 34 + 58 * u, half = 7 + 5 * u, top = base - height;
    // The closed shape has the same corners as the outline pushed next, and must precede it. The
    // outline itself is left open at the foot, where the wall line passes.
    r.far(occluder(detail::straightPath({{x - half, base}, {x - half, top}, {x + half, top}, {x + half, base}}, true)));
    r.far(curve({{x - half, base}, {x - half, top}, {x + half, top}, {x + half, base}}, r.g, 0.4, 1.1, 0.92));
    r.far(curve({{x - half - 1.5, top}, {x + jit(r.g, 0.8), top - half * 1.6}, {x + half + 1.5, top}}, r.g, 0.35, 1.1,
                0.95));
    // This holds for i from 2 to 6, since u is 0.625 at i = 2 but 0.4375 at i = 1. The five middle
    // towers get the crossed strokes.
    if (u > 0.5) {
      const double y = top + height * 0.32;
      r.far(curve({{x - half, y}, {x + half, y}}, r.g, 0.3, 0.6, 0.6));
      r.far(curve({{x, y - 5}, {x, y + 5}}, r.g, 0.3, 0.6, 0.6));
    }
  }
  // The curtain wall, sagging away from its middle, with its drips and its parapet.
  Points wall, crest;
  // Steps of 28 are exact in a double, so the loop does reach 140 and the wall has 11 points,
  // symmetrical about the seat.
  for (double dx = -140; dx <= 140; dx += 28) {
    const double y = r.Y() + 22 + 0.06 * std::fabs(dx);
    wall.push_back({r.X() + dx, y});
    crest.push_back({r.X() + dx, y - 12});
  }
  r.far(curve(wall, r.g, 0.6, 1.4, 0.9));
  r.far(curve(crest, r.g, 0.6, 1.0, 0.8));
  r.drips(wall, 16, 3, 9);
  std::string parapet;
  for (double dx = -132; dx <= 132; dx += 12) {
    const double y = r.Y() - 4 + 0.06 * std::fabs(dx);
    // Each M starts a new subpath, so 23 separate teeth, 6 wide and 6 apart, travel as one stroke.
    // Only the first goes without the leading space.
    parapet += parapet.empty() ? "M " : " M ";
    appendPoint(parapet, {r.X() + dx, y});
    parapet += " L ";
    appendPoint(parapet, {r.X() + dx, y - 4});
    parapet += " L ";
    appendPoint(parapet, {r.X() + dx + 6, y - 4});
    parapet += " L ";
    appendPoint(parapet, {r.X() + dx + 6, y});
  }
  Stroke p;
  p.d = std::move(parapet);
  p.w = 0.7;
  p.o = 0.7;
  r.far(std::move(p));
  // The gate: a dark arch 18 wide and 21 high in the wall.
  const double gx = r.X(), gy = r.Y() + 22;
  std::string arch = "M ";
  appendPoint(arch, {gx - 9, gy});
  arch += " L ";
  appendPoint(arch, {gx - 9, gy - 12});
  arch += " Q ";
  // The control point sits higher than the arch. A quadratic's midpoint takes a quarter of each
  // end and half of the control: 12/4 + 30/2 + 12/4 = 21, the height wanted.
  appendPoint(arch, {gx, gy - 30});
  arch += " ";
  appendPoint(arch, {gx + 9, gy - 12});
  arch += " L ";
  appendPoint(arch, {gx + 9, gy});
  arch += " Z";
  r.far(filled(std::move(arch), 0.9));
  r.hamlet(r.at(-48, 112), 62, r.count(12), 0.85);
}

void caveMassif(Region& r) {
  r.range({r.at(-230, -34), r.at(0, -82), r.at(230, -24)}, r.count(8), 1.15);
  Points cliff;
  for (int i = 0; i <= 12; ++i) {
    const double f = i / 12.0;
    // Both draws sit inside a braced list, whose elements C++ evaluates left to right, so x is
    // drawn before y. The same two draws as ordinary call arguments would have no fixed order.
    cliff.push_back({r.X() - 220 + 450 * f + jit(r.g, 4), r.Y() + 28 + 14 * f + jit(r.g, 5)});
  }
  r.far(curve(cliff, r.g, 0.8, 1.4, 0.9));
  // The drips hang from the already jittered points, so they follow this cliff and not its ideal
  // slope.
  r.drips(cliff, 30, 4, 14);
  for (int i = 0; i < 3; ++i) {
    const double half = rr(r.g, 15, 27);
    const double x = r.X() + (i - 1) * 70 + jit(r.g, 16), y = r.Y() + 32 + jit(r.g, 4);
    std::string mouth = "M ";
    appendPoint(mouth, {x - half, y});
    mouth += " Q ";
    appendPoint(mouth, {x - half * 0.9, y - half * 1.3});
    mouth += " ";
    appendPoint(mouth, {x, y - half * 1.25});
    mouth += " Q ";
    appendPoint(mouth, {x + half * 0.9, y - half * 1.3});
    mouth += " ";
    appendPoint(mouth, {x + half, y});
    mouth += " Z";
    r.far(filled(std::move(mouth), 0.88));
  }
  const int spires = r.count(16);
  for (int i = 0; i < spires; ++i) {
    const Point p = r.within(200, 84, r.at(0, 86));
    // half and lean scale with h, which must be drawn first. A spire 20 high has a half-width of
    // 2.8 to 4.8 and a lean drawn with 2.4.
    const double h = rr(r.g, 9, 30), half = h * rr(r.g, 0.14, 0.24), lean = jit(r.g, h * 0.12);
    r.mid(curve({{p.x - half, p.y}, {p.x + lean, p.y - h}, {p.x + half, p.y}}, r.g, 0.25, 0.8, 0.85));
    // A fainter line from the same tip to just right of the foot's centre, splitting the spire
    // into two faces.
    r.mid(curve({{p.x + lean, p.y - h}, {p.x + half * 0.2, p.y}}, r.g, 0.2, 0.45, 0.5));
  }
}

void frozenColonnade(Region& r) {
  const double base = r.Y() + 14;
  for (int i = 0; i < 11; ++i) {
    const double x = r.X() - 96 + 192 * i / 10.0;
    // The two outcomes take different numbers of draws, so changing 0.42 alters more than the
    // share of broken columns: later pieces shift as well.
    const bool broken = r.g() < 0.42;
    const double h = broken ? rr(r.g, 9, 20) : rr(r.g, 28, 38);
    r.far(occluder(detail::straightPath({{x - 4, base}, {x - 4, base - h}, {x + 4, base - h}, {x + 4, base}}, true)));
    r.far(curve({{x - 4, base}, {x - 4, base - h}}, r.g, 0.3, 1.0, 0.9));
    r.far(curve({{x + 4, base}, {x + 4, base - h}}, r.g, 0.3, 1.0, 0.9));
    if (broken) {
      // The uneven break takes two draws in one call; the braced list fixes their order.
      r.far(curve({{x - 4, base - h},
                   {x - 1, base - h - rr(r.g, 1, 4)},
                   {x + 1.5, base - h + 1},
                   {x + 4, base - h - rr(r.g, 0, 3)}},
                  r.g, 0.3, 0.8, 0.85));
    } else {
      r.far(curve({{x - 7, base - h}, {x + 7, base - h}}, r.g, 0.3, 1.2, 0.95));
      r.far(curve({{x - 5.5, base - h + 2.5}, {x + 5.5, base - h + 2.5}}, r.g, 0.3, 0.7, 0.7));
    }
  }
  // The architrave that fell, lying across the ground in front.
  const double ax = r.X() + rr(r.g, 10, 50), ay = base + 16;
  const double tilt = rr(r.g, -0.18, 0.18);
  Points slab;
  // Corners of an 88 by 8 slab measured from its own centre, listed in order round the edge so
  // that the closed outline does not cross itself.
  for (const Point q : {Point{-44, -4}, Point{44, -4}, Point{44, 4}, Point{-44, 4}})
    slab.push_back(tilted({ax, ay}, q.x, q.y, tilt));
  r.far(curve(slab, r.g, 0.4, 1.0, 0.85, true));
  for (int i = 0; i < 9; ++i) {
    const double x = r.X() + rr(r.g, -110, 110), y = base + rr(r.g, 6, 40);
    const double len = rr(r.g, 14, 40), drift = jit(r.g, 1.2), o = rr(r.g, 0.25, 0.45);
    r.far(curve({{x, y}, {x + len, y + drift}}, r.g, 0.6, 0.5, o));
  }
  r.hamlet(r.at(110, 62), 46, r.count(7), 1.05);
}

void marsh(Region& r) {
  for (int i = 0; i < 7; ++i) {
    const Point c = r.within(160, 90);
    BlobOptions b;
    b.points = 14;
    b.roughness = 0.34;
    b.squash = 0.42;
    const Points pool = blobOutline(c.x, c.y, rr(r.g, 12, 30), r.g, b);
    Stroke s;
    s.d = smoothPath(pool, true);
    s.w = 0.9;
    s.o = 0.75;
    r.far(std::move(s));
    // Takes every other outline point, starting with the first, and hangs a short tick below it.
    for (std::size_t k = 0; k < pool.size(); k += 2) {
      const Point p = pool[k];
      const double dx = jit(r.g, 1.5), dy = rr(r.g, 1.5, 3.5);
      r.far(tick({p.x, p.y + 1}, {dx, dy}, 0.5, 0.45));
    }
  }
  for (int i = 0; i < 16; ++i) {
    const Point c = r.within(175, 100);
    for (int k = 0; k < 5; ++k) {
      // The five blades fan out: before jitter the lean runs from -2.6 to 2.6 as k goes from 0 to
      // 4, while the feet stand 1.4 apart.
      const double lean = (k - 2) * 1.3 + jit(r.g, 0.6);
      const double rise = rr(r.g, 6, 12), o = rr(r.g, 0.45, 0.75);
      r.far(tick({c.x + (k - 2) * 1.4, c.y}, {lean, -rise}, 0.6, o));
    }
  }
  for (int i = 0; i < 9; ++i) {
    const Point c = r.within(150, 85);
    r.far(curve({{c.x, c.y}, {c.x + jit(r.g, 1.5), c.y - rr(r.g, 8, 14)}}, r.g, 0.3, 1.2, 0.85));
  }
  const int trees = r.count(10);
  for (int i = 0; i < trees; ++i) {
    const Point p = r.within(190, 112);
    r.mid(deadTreeGlyph(p.x, p.y, rr(r.g, 8, 15), r.g));
  }
}

void warpedTrails(Region& r) {
  for (int t = 0; t < 5; ++t) {
    Point p{r.X() + jit(r.g, 60), r.Y() + jit(r.g, 36)};
    double heading = rr(r.g, 0, 2 * kPi);
    Points trail{p};
    for (int s = 0; s < 14; ++s) {
      // Turns add up from step to step, so the trail wanders instead of scattering round one
      // direction. The step is 14 across but 10 down, which flattens the trail.
      heading += rr(r.g, -1.1, 1.1);
      p = {p.x + ostmere::cos(heading) * 14, p.y + ostmere::sin(heading) * 10};
      trail.push_back(p);
    }
    const Points samples = resample(trail, 5);
    // Draws one interval in three, leaving gaps between dashes. Writing the test as i + 1 < size()
    // also stays correct for an empty list, where size() - 1 would wrap.
    for (std::size_t i = 0; i + 1 < samples.size(); i += 3) {
      if (r.g() < 0.2) continue;
      r.far(curve({samples[i], samples[i + 1]}, r.g, 0.5, 0.7, rr(r.g, 0.4, 0.7)));
    }
  }
  for (int i = 0; i < 16; ++i) {
    const Point p = r.within(170, 100);
    const double size = rr(r.g, 10, 17);
    r.far(coniferGlyph(p.x, p.y, size, r.g));
    if (r.g() < 0.3) {
      // A faint double, as if the tree were seen twice.
      const double dx = rr(r.g, 3, 6), dy = rr(r.g, 1, 3);
      // Same size, but drawn from a later point in the stream, so the double need not match the
      // first tree stroke for stroke.
      Glyph ghost = coniferGlyph(p.x + dx, p.y - dy, size, r.g);
      for (Stroke& s : ghost.paths) s.o = 0.3;
      r.far(ghost);
    }
  }
  r.hamlet(r.at(68, 76), 34, r.count(5), 0.85);
}

void driftIsles(Region& r) {
  const int isles = r.count(6);
  for (int i = 0; i < isles; ++i) {
    const Point c = r.within(210, 110);
    BlobOptions b;
    b.points = 16;
    b.roughness = 0.3;
    b.squash = rr(r.g, 0.4, 0.62);
    const double radius = rr(r.g, 14, 34);
    // Kept in a variable because the occluder and the visible stroke need the same shape. A second
    // blobOutline call would take fresh draws and the two would disagree.
    const std::string outline = smoothPath(blobOutline(c.x, c.y, radius, r.g, b), true);
    r.far(occluder(outline));
    Stroke s;
    s.d = outline;
    s.w = 1.2;
    s.o = 0.9;
    r.far(std::move(s));
    // One house plus the floored draw: 0.2 gives 1, 0.5 gives 2 and 0.9 gives 3.
    const int houses = 1 + static_cast<int>(std::floor(r.g() * 3));
    for (int h = 0; h < houses; ++h) {
      // Offsets scale with the radius to keep houses near the isle's middle; for a radius of 20
      // they are drawn with 9 across and 2.4 down.
      const double dx = jit(r.g, radius * 0.45), dy = jit(r.g, radius * 0.12), n = rr(r.g, 4, 6);
      r.far(houseGlyph(c.x + dx, c.y + dy, n, r.g));
    }
    if (r.g() < 0.45) {
      const double dx = jit(r.g, radius * 0.3), n = rr(r.g, 4, 6);
      r.far(towerGlyph(c.x + dx, c.y - 1, n, r.g));
    }
  }
  for (int i = 0; i < 14; ++i) {
    const Point c = r.within(240, 130);
    const double len = rr(r.g, 18, 44);
    const double swell = rr(r.g, 1.5, 3.5), o = rr(r.g, 0.25, 0.45);
    r.far(curve({{c.x - len / 2, c.y}, {c.x, c.y - swell}, {c.x + len / 2, c.y}}, r.g, 0.5, 0.6, o));
  }
}

void brokenGrid(Region& r) {
  const double left = r.X() - 102, top = r.Y() - 52;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 6; ++col) {
      if (r.g() < 0.3) continue;
      // Cells are 28 by 20 on a pitch of 34 by 26, leaving gaps of 6. The full grid of 204 by 104
      // is centred on the seat.
      const double x0 = left + col * 34 + 3, y0 = top + row * 26 + 3, x1 = x0 + 28, y1 = y0 + 20;
      // Ruled, not swept: the grid is the one hard-edged thing on the plate.
      r.far(detail::line({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, r.g, 0.5, 0.9, 0.8, true));
      if (r.g() < 0.35) r.far(detail::line({{x0, y0}, {x1, y1}}, r.g, 0.4, 0.6, 0.6));
    }
  }
  for (int i = 0; i < 4; ++i) {
    const Point c = r.within(150, 90);
    const double radius = rr(r.g, 7, 15);
    Stroke ring;
    ring.d = smoothPath(detail::arc(c, radius, radius, 0, 2 * kPi, 17), true);
    ring.w = 0.9;
    ring.o = 0.85;
    r.far(std::move(ring));
    for (int k = 0; k < 3; ++k) {
      // The second angle lies 1.2 to 2.8 past the first, less than half a turn, so the chord is
      // never tiny and never runs through the centre.
      const double a = rr(r.g, 0, 2 * kPi), b = a + rr(r.g, 1.2, 2.8);
      r.far(curve({detail::polar(c, a, radius), detail::polar(c, b, radius)}, r.g, 0.3, 0.6, 0.65));
    }
  }
}

void ashCones(Region& r) {
  r.range({r.at(-300, 68), r.at(0, 22), r.at(300, 80)}, r.count(8), 1.2);
  const int cones = r.count(5);
  for (int i = 0; i < cones; ++i) {
    // A single cone stands in the middle and the division by zero is avoided. Five cones sit at
    // -120, -60, 0, 60 and 120 before jitter.
    const double f = cones == 1 ? 0.5 : static_cast<double>(i) / (cones - 1);
    const double x = r.X() - 120 + 240 * f + jit(r.g, 10), y = r.Y() + 30 + jit(r.g, 14);
    const double w = rr(r.g, 40, 78), h = w * rr(r.g, 0.42, 0.6), crater = w * 0.12;
    r.far(occluder(
        detail::straightPath({{x - w / 2, y}, {x - crater, y - h}, {x + crater, y - h}, {x + w / 2, y}}, true)));
    // A straight flank would be 0.291 of w from the centre at 0.55 of the height. Passing at 0.26
    // pulls it inward, which gives the slope its hollow curve.
    r.far(curve({{x - w / 2, y}, {x - w * 0.26, y - h * 0.55}, {x - crater, y - h}}, r.g, 0.5, 1.3, 0.92));
    r.far(curve({{x + crater, y - h}, {x + w * 0.26, y - h * 0.55}, {x + w / 2, y}}, r.g, 0.5, 1.2, 0.88));
    r.far(curve({{x - crater, y - h}, {x, y - h + 2.4}, {x + crater, y - h}}, r.g, 0.3, 0.8, 0.8));
    for (int k = 0; k < 5; ++k) {
      // Flank strokes running down from the rim.
      const double t = rr(r.g, 0.15, 0.85);
      // The same t places both ends, across the narrow rim and across the wide foot, so strokes
      // fan out. At t = 0.5 the stroke falls straight down; at 0.15 it goes from -0.084 w to -0.35
      // w.
      const double sx = x - crater + 2 * crater * t;
      const double ex = x - w / 2 + w * t;
      r.far(curve({{sx, y - h + 2}, {ex, y - h * rr(r.g, 0.1, 0.4)}}, r.g, 0.4, 0.5, 0.45));
    }
    for (int k = 0; k < 12; ++k) {
      const double dx = jit(r.g, w * 0.8), dy = -h - rr(r.g, 2, 22);
      r.far(tick({x + dx, y + dy}, {0.8, 0}, 0.9, rr(r.g, 0.3, 0.6)));
    }
  }
}

void canalCity(Region& r) {
  std::vector<double> canals;
  for (int c = 0; c < 3; ++c) {
    const double y = r.Y() - 52 + 52 * c;
    // Remembered because the buildings and the bridges below are placed against these heights.
    canals.push_back(y);
    for (const double offset : {0.0, 5.0}) {
      Points line;
      for (int i = 0; i <= 10; ++i) line.push_back({r.X() - 150 + 30 * i, y + offset});
      r.far(curve(line, r.g, 0.6, 0.9, 0.8));
    }
  }
  for (int i = 0; i < 26; ++i) {
    const double dx = rr(r.g, -150, 150);
    // Picks one of the three canals, with the min keeping the index at 2 or less.
    const double canal = canals[static_cast<std::size_t>(std::min(2.0, std::floor(r.g() * 3)))];
    const double y = canal - rr(r.g, 3, 16);
    // Closeness to the centre: 1 at the seat, about 0.12 at the far ends. It raises both the
    // chance of a tower, from about 0.30 to 0.65, and the tower's size by up to 5.
    const double d = std::max(0.0, 1 - std::fabs(dx) / 170);
    if (r.g() < 0.25 + 0.4 * d)
      r.far(towerGlyph(r.X() + dx, y, rr(r.g, 6, 9) + 5 * d, r.g));
    else
      r.far(houseGlyph(r.X() + dx, y, rr(r.g, 4, 7), r.g));
  }
  for (int b = 0; b < 3; ++b) {
    const double x = r.X() + rr(r.g, -120, 120), y = canals[static_cast<std::size_t>(b)];
    // Spans y - 2 to y + 7, across both bank lines at y and y + 5, and goes in before the bridge's
    // own two arcs.
    r.far(occluder(detail::straightPath({{x - 8, y - 2}, {x + 8, y - 2}, {x + 8, y + 7}, {x - 8, y + 7}}, true)));
    r.far(curve({{x - 9, y - 1}, {x, y - 5}, {x + 9, y - 1}}, r.g, 0.3, 1.0, 0.9));
    r.far(curve({{x - 9, y + 6}, {x, y + 2}, {x + 9, y + 6}}, r.g, 0.3, 0.8, 0.8));
  }
}

void grove(Region& r) {
  r.far(sameTreeRing(r.X(), r.Y(), 15, r.g));
  const int trees = r.count(20);
  for (int i = 0; i < trees; ++i) {
    const double a = rr(r.g, 0, 2 * kPi), d = rr(r.g, 70, 170), size = rr(r.g, 9, 13);
    // Every tree of the grove is the same tree.
    Random same = seededRandom(4242);
    // The generator is built anew from one seed on each pass, so the trees get identical draws and
    // differ in size and place alone. Declared outside the loop, it would run on and the trees
    // would differ.
    r.mid(coniferGlyph(r.X() + ostmere::cos(a) * d, r.Y() + ostmere::sin(a) * d * 0.6, size, same));
  }
  for (int k = 0; k < 3; ++k) {
    const double a = 2 * kPi * k / 3 + jit(r.g, 0.5);
    Points path;
    for (int s = 0; s <= 6; ++s) {
      // The path runs outward from 60 to 240 while its angle turns by 0.08 a step, giving a slight
      // bend. The 0.6 on y matches the flattening of the trees' ring.
      const double d = 60 + 30 * s;
      path.push_back({r.X() + ostmere::cos(a + 0.08 * s) * d + jit(r.g, 5),
                      r.Y() + ostmere::sin(a + 0.08 * s) * d * 0.6 + jit(r.g, 4)});
    }
    put(r.out.far, dashedPath(path, r.g));
  }
}

void growthRings(Region& r) {
  for (int k = 0; k < 4; ++k) {
    BlobOptions b;
    b.points = 26;
    b.roughness = 0.14;
    b.squash = 0.62;
    Points ring = blobOutline(r.X(), r.Y(), 34 + 30 * k, r.g, b);
    // Repeating the first point lets the segment loop cross the closing gap. It needs a non-empty
    // outline, as front() on an empty list is undefined.
    ring.push_back(ring.front());
    for (std::size_t i = 0; i + 1 < ring.size(); i += 3) r.far(curve({ring[i], ring[i + 1]}, r.g, 0.5, 0.8, 0.6));
    const int trees = 4 + 3 * k;
    for (int t = 0; t < trees; ++t) {
      // size() - 1 leaves out the repeated last point, which would otherwise give the first point
      // twice the chance of a tree.
      const Point p = ring[static_cast<std::size_t>(std::floor(r.g() * static_cast<double>(ring.size() - 1)))];
      if (k == 0)
        r.far(deadTreeGlyph(p.x, p.y, rr(r.g, 5, 9), r.g));
      else
        r.far(broadleafGlyph(p.x, p.y, rr(r.g, 9, 15), r.g));
    }
  }
  for (int t = 0; t < 7; ++t) {
    const Point p = r.within(22, 13);
    r.far(deadTreeGlyph(p.x, p.y, rr(r.g, 5, 9), r.g));
  }
  for (int t = 0; t < 3; ++t) {
    const double x = r.X() + jit(r.g, 150), y = r.Y() + rr(r.g, -22, 60);
    r.mid(youngTreeLandmark(x, y, rr(r.g, 13, 19), r.g));
  }
}

void hedgeCountry(Region& r) {
  for (int k = 0; k < 7; ++k) {
    const double y = r.Y() - 80 + 160 * k / 6.0;
    // Drawn once per hedge, so the whole row shifts sideways together; the y jitter below is taken
    // afresh for each point.
    const double start = r.X() - 120 + jit(r.g, 20);
    Points hedge;
    for (int i = 0; i <= 8; ++i) hedge.push_back({start + 30 * i, y + jit(r.g, 5)});
    r.far(curve(hedge, r.g, 0.8, 1.1, 0.75));
    const Points samples = resample(hedge, 7);
    for (std::size_t i = 0; i < samples.size(); ++i) {
      // Skipped samples take no further draws, so this threshold also affects the rest of the
      // stream.
      if (r.g() < 0.35) continue;
      const Point p = samples[i];
      const double dx = jit(r.g, 2.5), rise = rr(r.g, 2, 4.5);
      r.far(tick(p, {dx, -rise}, 0.55, 0.6));
    }
  }
  for (int h = 0; h < 4; ++h) {
    const Point p = r.within(110, 70);
    r.far(houseGlyph(p.x, p.y, rr(r.g, 5, 7), r.g));
  }
  r.hamlet(r.at(34, 12), 44, r.count(6), 0.9);
}

}  // namespace

// The same slug gives the same stream wherever the seat lies, so moving a seat does not reseed its
// region.
void drawRegion(std::string_view style, std::string_view slug, Point seat, Layers& out) {
  using Drawer = void (*)(Region&);
  // Built on the first call and then reused. The keys are views of string literals, which live as
  // long as the program, so none can dangle.
  static const std::map<std::string_view, Drawer> styles{
      {"ruined-wood", ruinedWood},
      {"citadel", citadel},
      {"cave-massif", caveMassif},
      {"frozen-colonnade", frozenColonnade},
      {"marsh", marsh},
      {"warped-trails", warpedTrails},
      {"drift-isles", driftIsles},
      {"broken-grid", brokenGrid},
      {"ash-cones", ashCones},
      {"canal-city", canalCity},
      {"grove", grove},
      {"growth-rings", growthRings},
      {"hedge-country", hedgeCountry},
  };
  Random g = keyed("region-" + std::string(slug));
  // Borrows the layers and the local generator, so it must not outlive this call. The initialisers
  // follow the order of the members.
  Region region{out, g, seat};
  const auto it = styles.find(style);
  // A style this engine does not know is drawn as the default record's style.
  (it == styles.end() ? warpedTrails : it->second)(region);
}

}  // namespace ostmere::plate
