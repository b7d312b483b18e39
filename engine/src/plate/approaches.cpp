// Each realm's approach: a surround of small glyphs round its seat, thinning and fading outward, laid out
// and drawn as the realm's environment record says.
// Draws happen in statement order; a braced point list draws left to right.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include "plate/detail.hpp"

namespace ostmere::plate {

// The drawing kit shared by the plate's stages.
using namespace detail;

namespace {

using Strokes = std::vector<Stroke>;
using Drawer = void (*)(Strokes&, Point, double, Random&);

// Like most of these drawers, it stands on p and rises by subtracting from y. All its sizes are
// multiples of s, so the caller's scale resizes the whole glyph.
void crag(Strokes& o, Point p, double s, Random& g) {
  const double h = s * rr(g, 0.7, 1.3);
  const double w = 1.6 * s;
  o.push_back(curve({{p.x - w, p.y}, {p.x - 0.3 * w, p.y - h}, {p.x + 0.2 * w, p.y - 0.8 * h}, {p.x + w, p.y}}, g, 0.4,
                    0.9, 0.8));
  o.push_back(curve({{p.x - 0.1 * w, p.y - 0.8 * h}, {p.x + 0.4 * w, p.y - 0.1 * h}}, g, 0.3, 0.5, 0.45));
}
void wall(Strokes& o, Point p, double s, Random& g) {
  const double w = s * rr(g, 1.6, 3);
  const double h = s * rr(g, 0.9, 1.6);
  o.push_back(curve({{p.x - w / 2, p.y}, {p.x - w / 2, p.y - h}, {p.x + w / 2, p.y - h}, {p.x + w / 2, p.y}}, g, 0.3,
                    0.9, 0.85));
  for (int k = 1; k <= 3; ++k) {
    // Quarter points 1 to 3 keep the ticks off the wall's two ends; each hangs from the top edge
    // for 0.3 of the height.
    const double x = p.x - w / 2 + w * k / 4;
    o.push_back(tick({x, p.y - h}, {0, 0.3 * h}, 0.5, 0.6));
  }
}
void ringScribbles(Strokes& o, Point p, double s, Random& g) {
  const int n = countOf(rr(g, 2, 4));
  for (int k = 1; k <= n; ++k) scribble(o, p, 0.6 * s * k, g, 1, 0.6, 0.6);
}
void chords(Strokes& o, Point p, double s, Random& g) {
  const int n = countOf(rr(g, 3, 6));
  for (int k = 0; k < n; ++k) {
    const double a = rr(g, 0, 2 * kPi);
    // The second end is 0.8 to 2.4 radians on from the first, so a chord never shrinks to a point
    // and never reaches the full diameter.
    const double b = a + rr(g, 0.8, 2.4);
    o.push_back(straight({detail::polar(p, a, s, 0.6), detail::polar(p, b, s, 0.6)}, 0.6, 0.6));
  }
}
void mound(Strokes& o, Point p, double s, Random& g) {
  const double w = s * rr(g, 2.4, 4);
  const double h = s * rr(g, 0.6, 1.1);
  o.push_back(curve({{p.x - w / 2, p.y}, {p.x - w / 4, p.y - 0.85 * h}, {p.x + w / 6, p.y - h}, {p.x + w / 2, p.y}}, g,
                    0.5, 0.9, 0.8));
  o.push_back(curve({{p.x + w / 8, p.y - 0.7 * h}, {p.x + w / 3, p.y - 0.2 * h}}, g, 0.3, 0.5, 0.4));
}
void hedge(Strokes& o, Point p, double s, Random& g) {
  const double len = s * rr(g, 3, 6);
  o.push_back(curve({{p.x - len / 2, p.y}, {p.x, p.y - 0.3 * s}, {p.x + len / 2, p.y}}, g, 0.5, 0.9, 0.8));
  // Ticks are spaced by size, not by count, so a longer hedge gets more: with len = 4 s they run
  // from -1.75 s to 1.75 s, eight in all. The sine lifts each by up to 0.3 s to follow the bowed
  // line.
  for (double t = -len / 2 + 0.25 * s; t < len / 2; t += 0.5 * s) {
    const double f = (t + len / 2) / len;
    const double y = p.y - 0.3 * s * ostmere::sin(kPi * f);
    o.push_back(tick({p.x + t, y}, {0.3 * s, -0.35 * s}, 0.5, 0.6));
  }
}
void crystalPeak(Strokes& o, Point p, double s, Random& g) {
  const double h = 0.6 * s, w = 0.35 * s;
  const std::string d = smoothPath({{p.x - w, p.y}, {p.x, p.y - h}, {p.x + w, p.y}}, true);
  o.push_back(filled(d, 0.5));
  o.push_back(curve({{p.x - w, p.y}, {p.x, p.y - h}, {p.x + w, p.y}}, g, 0.2, 0.8, 0.9, true));
}
void wallRemnant(Strokes& o, Point p, double s, Random& g) {
  o.push_back(curve({{p.x - 3 * s, p.y}, {p.x, p.y - 0.2 * s}, {p.x + 3 * s, p.y + 0.1 * s}}, g, 0.6, 0.9, 0.7));
}
void slants(Strokes& o, Point p, double s, Random& g) {
  // The cosine and sine of 0.6 radians, a unit vector, so all eight slants are parallel and
  // exactly 0.8 s long.
  const Point u{0.8253356149096783, 0.5646424733950354};
  for (int k = 0; k < 8; ++k) {
    const double x = p.x + rr(g, -s, s);
    const double y = p.y + rr(g, -0.5 * s, 0.5 * s);
    o.push_back(straight({{x, y}, {x + u.x * 0.8 * s, y + u.y * 0.8 * s}}, 0.6, 0.6));
  }
}
void bogRing(Strokes& o, Point p, double s, Random& g) {
  const double rx = s * rr(g, 1.2, 2.2);
  const double ry = s * rr(g, 0.6, 1.1);
  Points ring;
  for (int i = 0; i < 12; ++i) {
    const double a = 2 * kPi * i / 12;
    // One factor scales both axes, so each point moves in or out along its own ray and the ring
    // cannot cross itself.
    const double k = 1 + jit(g, 0.08);
    ring.push_back({p.x + ostmere::cos(a) * rx * k, p.y + ostmere::sin(a) * ry * k});
  }
  o.push_back(curve(ring, g, 0.4, 0.8, 0.7, true));
  for (int k = -1; k <= 1; ++k)
    o.push_back(straight({{p.x - 0.5 * rx, p.y + 0.35 * ry * k}, {p.x + 0.5 * rx, p.y + 0.35 * ry * k}}, 0.5, 0.45));
}
void bentTrail(Strokes& o, Point p, double s, Random& g) {
  Point at = p;
  double heading = rr(g, 0, 2 * kPi);
  for (int k = 0; k < 5; ++k) {
    // Only the first heading is random. The turns are fixed by k (none at k = 0, about 0.85
    // radians at k = 1), so trails share one pattern of bends, set at different angles.
    heading += 0.9 * ostmere::sin(1.9 * k);
    const Point next{at.x + ostmere::cos(heading) * 2 * s, at.y + ostmere::sin(heading) * 1.4 * s};
    o.push_back(curve({at, next}, g, 0.4, 0.7, std::max(0.05, 0.7 - 0.06 * k)));
    at = next;
  }
}
void driftLine(Strokes& o, Point p, double s, Random& g) {
  for (int k = 0; k < 9; ++k) {
    const double x = p.x - 3 * s + 6 * s * k / 8;
    o.push_back(tick({x, p.y + jit(g, 0.2 * s)}, {0.3 * s, 0}, 0.6, 0.6));
  }
}
void post(Strokes& o, Point p, double s, Random& g) {
  o.push_back(curve({p, {p.x, p.y - 1.6 * s}}, g, 0.2, 0.9, 0.85));
}
void canalPiece(Strokes& o, Point p, double s, Random& g) {
  const double len = s * rr(g, 4, 8);
  o.push_back(curve({{p.x - len / 2, p.y}, {p.x + len / 2, p.y}}, g, 0.3, 0.8, 0.75));
  // The second bank is a fixed 2 units below the first, whatever the size of the glyph.
  o.push_back(curve({{p.x - len / 2, p.y + 2}, {p.x + len / 2, p.y + 2}}, g, 0.3, 0.6, 0.6));
}
void deadTree(Strokes& o, Point p, double s, Random& g) { put(o, deadTreeGlyph(p.x, p.y, s, g)); }
void broadleaf(Strokes& o, Point p, double s, Random& g) { put(o, broadleafGlyph(p.x, p.y, s, g)); }
void conifer(Strokes& o, Point p, double s, Random& g) { put(o, coniferGlyph(p.x, p.y, s, g)); }

// The approach glyphs by the names the environment table gives them.
Drawer approachGlyph(std::string_view name) {
  static const std::map<std::string_view, Drawer> byName{
      {"crag", crag},
      {"wall", wall},
      {"ring-scribbles", ringScribbles},
      {"chords", chords},
      {"mound", mound},
      {"hedge", hedge},
      {"crystal-peak", crystalPeak},
      {"wall-remnant", wallRemnant},
      {"slants", slants},
      {"bog-ring", bogRing},
      {"dead-tree", deadTree},
      {"broadleaf", broadleaf},
      {"conifer", conifer},
      {"bent-trail", bentTrail},
      {"drift-line", driftLine},
      {"post", post},
      {"canal", canalPiece},
  };
  // An unknown name gives null, and approachScatter leaves that entry out of the realm's set.
  const auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

// A drawer of the set at a multiple of the item's size.
struct SetGlyph {
  Drawer draw;
  double scale;
};

// The realm's own record (never the stand-in an unknown slug reads), or null.
const RealmEnvironment* ownEnvironment(std::string_view slug, const std::vector<RealmEnvironment>& table) {
  // The pointer returned refers into the caller's table, so it holds only while that vector is
  // left unchanged.
  for (const RealmEnvironment& e : table)
    if (e.slug == slug) return &e;
  return nullptr;
}

}  // namespace

void approachScatter(DetailWorld& world, DetailOut& out, double density, const std::vector<RealmEnvironment>& table,
                     const std::vector<PlateRealm>& realms) {
  // The number of places tried for each realm, not the number drawn, as some are rejected below.
  // Density 1 gives 34, and anything under 0.5 still gives 17.
  const int items = countOf(34 * std::max(0.5, density));
  for (const PlateRealm& realm : realms) {
    const RealmEnvironment* own = ownEnvironment(realm.slug, table);
    if (!own) continue;
    std::vector<SetGlyph> set;
    for (const RealmEnvironment::ApproachGlyph& a : own->approachGlyphs)
      if (const Drawer draw = approachGlyph(a.glyph)) set.push_back({draw, a.scale});
    if (set.empty()) continue;
    const Point seat = seatOf(realm.slug);
    const RealmEnvironment& env = *own;
    const std::string& layout = env.approachLayout;
    // Each realm has its own generator keyed by its slug, so adding, removing or reordering realms
    // does not disturb the others.
    Random g = keyed("approach-" + realm.slug);
    // The inner and outer reach of the surround: an influence of 100 spreads glyphs from 105 to
    // 240 units from the seat, before the vertical flattening.
    const double d = 1.05 * env.influence, c = 2.4 * env.influence;
    struct Centre {
      double angle, fraction, radius;
    };
    // Both sets are rolled whichever layout is used, so the item loop always starts from the same
    // point in the stream.
    std::vector<Centre> thickets, rings;
    for (int i = 0; i < 7; ++i) {
      const double a = rr(g, 0, 2 * kPi);
      const double f = std::sqrt(rr(g, 0.05, 1));
      thickets.push_back({a, f, 0});
    }
    for (int i = 0; i < 6; ++i) {
      const double a = rr(g, 0, 2 * kPi);
      const double f = std::sqrt(rr(g, 0.08, 1));
      const double r = rr(g, 54, 96);
      rings.push_back({a, f, r});
    }
    for (int item = 0; item < items; ++item) {
      const double a = rr(g, 0, 2 * kPi);
      // The square root pushes items outwards, where there is more ground to cover: a draw of 0.25
      // becomes 0.5.
      double f = std::sqrt(g());
      const double h = g();
      const double v = g();
      Point u{ostmere::cos(a), ostmere::sin(a)};  // the item's direction from the seat
      if (layout == "rings") {
        // h chooses one of the six rings, for instance 0.5 gives index 3; the min guards the top
        // end of the range.
        const Centre& ring = rings[std::min<std::size_t>(5, static_cast<std::size_t>(std::floor(6 * h)))];
        const double reach = d + (c - d) * ring.fraction;
        const Point centre{seat.x + ostmere::cos(ring.angle) * reach, seat.y + 0.78 * ostmere::sin(ring.angle) * reach};
        const double b = 2 * kPi * g();
        const double rr2 = ring.radius * (0.88 + 0.24 * v);
        const Point point{centre.x + ostmere::cos(b) * rr2, centre.y + 0.78 * ostmere::sin(b) * rr2};
        // Dividing by 0.78 undoes the vertical flattening, so the direction and f recovered here
        // lead back to the same point in the shared step below. Only a point outside the clamped
        // range is moved.
        const double dx = point.x - seat.x, dy = (point.y - seat.y) / 0.78;
        double len = std::sqrt(dx * dx + dy * dy);
        // A point exactly on the seat has no direction; u then becomes zero and the item stays at
        // the seat.
        if (len == 0) len = 1;
        u = {dx / len, dy / len};
        f = std::clamp((len - d) / (c - d), 0.04, 1.0);
      } else if (layout == "thicket") {
        const Centre& t = thickets[std::min<std::size_t>(6, static_cast<std::size_t>(std::floor(7 * h)))];
        // Items spread up to 0.45 radians either side of the thicket's angle, and up to 0.13
        // either side of its fraction.
        const double ta = t.angle + (v - 0.5) * 0.9;
        u = {ostmere::cos(ta), ostmere::sin(ta)};
        const double k = g();
        f = std::clamp(t.fraction + (k - 0.5) * 0.26, 0.04, 1.0);
      }
      const double reach = d + (c - d) * f;
      const Point p{seat.x + u.x * reach, seat.y + 0.78 * u.y * reach};
      // Rejected items skip the size and glyph draws that follow, so a change to land, void or
      // roads also shifts the later items of that realm.
      if (!world.land(p) || inVoid(p) || world.roads.near(p, 26)) continue;
      // Both size and fade follow w, which falls to 0.45 at the outer edge: sizes of 5 to 9 become
      // 2.25 to 4.05 there, and the fade factor about 0.7.
      const double w = 1 - 0.55 * f;
      double size = rr(g, 5, 9) * w;
      // h also chose the ring, and 6 * 0.88 is 5.28, so the enlarged glyphs all belong to the last
      // ring.
      if (layout == "rings" && h > 0.88) size *= 2.4;
      const SetGlyph& glyph =
          set[std::min(set.size() - 1, static_cast<std::size_t>(std::floor(g() * static_cast<double>(set.size()))))];
      // The glyph gets its own generator, keyed by slug and rounded position, so a drawer can use
      // more or fewer draws without moving the rest of the layout.
      Random ig = keyed("ap-" + realm.slug + "-" + roundKey(p.x) + "-" + roundKey(p.y));
      Strokes strokes;
      glyph.draw(strokes, p, glyph.scale * size, ig);
      fade(strokes, 0, 0.45 + 0.55 * w);
      detail::append(f < 0.55 ? out.mid : out.near, strokes);
    }
  }
}

}  // namespace ostmere::plate
