// The eleven fixed curiosities: a house with no door, a road that ends, an empty circle and the rest, each
// drawn at its own point with the generator of its id.
// Draws happen in statement order; a braced point list draws left to right.
#include <string>
#include <string_view>

#include "plate/detail.hpp"

namespace ostmere::plate {

// The drawing kit shared by the plate's stages.
using namespace detail;

namespace {

using Strokes = std::vector<Stroke>;

// The id does two jobs: it seeds the generator and picks the branch in drawCuriosity, so renaming
// one means changing both places and may alter the drawing. near chooses between the near and mid
// lists.
struct Curiosity {
  const char* id;
  Point at;
  bool near;
};
const std::vector<Curiosity>& curiosities() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::vector<Curiosity> table{
      {"an-house-no-door", {1510, 2278}, true},   {"an-road-ends", {2893, 2893}, false},
      {"an-empty-circle", {4378, 1510}, false},   {"an-leaning-tower", {1024, 1203}, false},
      {"an-footprint", {3968, 2578}, false},      {"an-stair-down", {1997, 753}, true},
      {"an-throne-open", {5069, 3277}, true},     {"an-well-stars", {550, 3226}, true},
      {"an-wrong-field", {3046, 973}, true},      {"an-hole", {5361, 1946}, true},
      {"an-door-open-ground", {5190, 701}, true},
  };
  return table;
}

// The branches use offsets from p, with y growing downwards, so minus y is up. An id that matches
// no branch adds nothing.
void drawCuriosity(Strokes& o, std::string_view id, Point p, Random& g) {
  const double x = p.x, y = p.y;
  if (id == "an-house-no-door") {
    o.push_back(curve({{x - 6.5, y}, {x - 6.5, y - 9}, {x + 6.5, y - 9}, {x + 6.5, y}}, g, 0.3, 1.1, 0.95));
    o.push_back(curve({{x - 8, y - 9}, {x, y - 15}, {x + 8, y - 9}}, g, 0.3, 1.2, 1));
    o.push_back(straight({{x + 3, y - 12}, {x + 3, y - 16}, {x + 5, y - 16}, {x + 5, y - 10.5}}, 0.8, 0.9));
    o.push_back(curve({{x + 4, y - 17}, {x + 6, y - 21}, {x + 3, y - 25}, {x + 6, y - 29}}, g, 0.6, 0.5, 0.4));
    // Two windows 2.5 square are the only openings in the front wall, and the dashed path below
    // stops 9 short of its foot.
    o.push_back(straight({{x - 4.5, y - 6}, {x - 2, y - 6}, {x - 2, y - 3.5}, {x - 4.5, y - 3.5}}, 0.6, 0.8, true));
    o.push_back(straight({{x + 2, y - 6}, {x + 4.5, y - 6}, {x + 4.5, y - 3.5}, {x + 2, y - 3.5}}, 0.6, 0.8, true));
    detail::append(o, dashedPath({{x - 6, y + 40}, {x - 3, y + 22}, {x, y + 9}}, g));
  } else if (id == "an-road-ends") {
    // The last point is 6 left of the tree that stands at p, so the road runs up to the trunk and
    // no further.
    detail::append(o, dashedPath({{x - 96, y + 10}, {x - 48, y - 4}, {x - 6, y}}, g));
    put(o, broadleafGlyph(x, y, 22, g));
  } else if (id == "an-empty-circle") {
    scribble(o, p, 30, g, 2, 0.9, 0.8);
    for (int i = 0; i < 40; ++i) {
      const double a = rr(g, 0, 2 * kPi);
      // Ticks start at 36, outside the ring of radius 30, which leaves the inside of the circle
      // bare.
      const double r = rr(g, 36, 60);
      const Point at = detail::polar(p, a, r);
      o.push_back(tick(at, {jit(g, 1.5), -rr(g, 2.5, 5)}, 0.55, 0.55));
    }
  } else if (id == "an-leaning-tower") {
    // Added to the top of both walls and to the cap but not to the foot, so the walls stay
    // parallel while the ground line stays put. The left wall runs from x - 5 to x - 13.84.
    const double lean = -8.84;
    o.push_back(curve({{x - 5, y}, {x - 5 + lean, y - 34}}, g, 0.3, 1.2, 0.95));
    o.push_back(curve({{x + 5, y}, {x + 5 + lean, y - 34}}, g, 0.3, 1.2, 0.95));
    o.push_back(curve({{x - 7 + lean, y - 34}, {x + lean, y - 42}, {x + 7 + lean, y - 34}}, g, 0.3, 1.2, 1, true));
    o.push_back(curve({{x - 14, y + 0.5}, {x + 14, y}}, g, 0.5, 1, 0.7));
  } else if (id == "an-footprint") {
    o.push_back(stroked(smoothPath({{x - 9, y},
                                    {x - 12, y - 14},
                                    {x - 8, y - 30},
                                    {x, y - 34},
                                    {x + 9, y - 28},
                                    {x + 9, y - 12},
                                    {x + 5, y + 2},
                                    {x - 3, y + 6}},
                                   true),
                        1.2, 0.85));
    for (int t = 0; t < 4; ++t) {
      // Toes step 6 across from x - 9 to x + 9, with the middle two raised by 2. Their radii
      // shrink from 2.2 to 1.6.
      const Point toe{x - 9 + 6 * t, y - 39 - (t == 1 || t == 2 ? 2 : 0)};
      scribble(o, toe, 2.2 - 0.2 * t, g, 1, 0.9, 0.85);
    }
  } else if (id == "an-stair-down") {
    o.push_back(curve({{x - 10, y - 4}, {x - 6, y + 22}}, g, 0.3, 1, 0.9));
    o.push_back(curve({{x + 10, y - 4}, {x + 6, y + 22}}, g, 0.3, 1, 0.9));
    for (int k = 0; k < 7; ++k) {
      // f runs from 0 to 6/7, so the treads narrow as they descend, from a half width of 10 to
      // about 6.6. The last lies near y + 16.6, above the filled opening that starts at y + 20.
      const double f = k / 7.0, half = 10 - 4 * f, sy = y - 4 + 24 * f;
      o.push_back(straight({{x - half, sy}, {x + half, sy}}, 0.7, 0.85));
    }
    o.push_back(filled(smoothPath({{x - 6, y + 20}, {x + 6, y + 20}, {x + 6, y + 24}, {x - 6, y + 24}}, true), 0.9));
  } else if (id == "an-throne-open") {
    // Three steps, each 3 higher and 2 shorter at either end, have half widths 12, 10 and 8; the
    // seat line then sits at y - 9, one more rise up.
    for (int k = 0; k < 3; ++k)
      o.push_back(straight({{x - 12 + 2 * k, y - 3 * k}, {x + 12 - 2 * k, y - 3 * k}}, 0.9, 0.85));
    o.push_back(curve({{x - 5, y - 9}, {x - 5, y - 26}, {x + 5, y - 26}, {x + 5, y - 9}}, g, 0.3, 1.1, 0.95));
    o.push_back(curve({{x - 7, y - 9}, {x - 7, y - 15}, {x + 7, y - 15}, {x + 7, y - 9}}, g, 0.3, 1, 0.9));
    o.push_back(straight({{x - 9, y - 9}, {x + 9, y - 9}}, 1, 0.9));
  } else if (id == "an-well-stars") {
    scribble(o, p, 6.5, g, 2, 1, 0.9);
    for (int k = 0; k < 26; ++k) {
      const double a = 2 * kPi * k / 26;
      // The spokes run from 1.2 to 5.6, inside the rim of 6.5, and shade the shaft while leaving
      // its centre open. They take no draws.
      o.push_back(straight({detail::polar(p, a, 1.2), detail::polar(p, a, 5.6)}, 0.3, 0.35));
    }
    for (int k = 0; k < 9; ++k) {
      const double a = rr(g, 0, 2 * kPi);
      const double r = rr(g, 1, 5);
      const Point s = detail::polar(p, a, r);
      // The text continues from the end of the level bar at s.x + 0.8: the relative move goes to
      // s.x, s.y - 0.8, and the upright then falls 1.6, so the two bars cross at s.
      o.push_back(stroked(pathOf("l", {s.x - 0.8, s.y}, {1.6, 0}) + " m -0.8 -0.8 l 0 1.6", 0.4, 0.8));
    }
  } else if (id == "an-wrong-field") {
    o.push_back(
        curve({{x - 22, y + 13}, {x - 22, y - 13}, {x + 22, y - 13}, {x + 22, y + 13}}, g, 0.5, 0.8, 0.6, true));
    for (int k = 1; k < 7; ++k) {
      // Running k from 1 to 6 over sevenths puts the rows between the top and bottom edges. They
      // fill the left half only, leaving the right for the fan.
      const double fy = y - 13 + 26 * k / 7.0;
      o.push_back(straight({{x - 20, fy}, {x - 2, fy - 3}}, 0.45, 0.4));
    }
    for (int k = 0; k < 7; ++k) {
      // The angle -kPi / 2 points straight up, and k = 3 takes it exactly; the others spread 0.22
      // apart to 0.66 radians either side. The middle ray ends at y - 12, just under the top edge.
      const double a = -kPi / 2 + (k - 3) * 0.22;
      o.push_back(
          straight({{x + 11, y + 12}, {x + 11 + ostmere::cos(a) * 24, y + 12 + ostmere::sin(a) * 24}}, 0.45, 0.4));
    }
  } else if (id == "an-hole") {
    o.push_back(filled(smoothPath(blobOutline(x, y, 7.2, g, {16, 0.12, 0.6}), true), 0.95));
    scribble(o, p, 9, g, 1, 0.9, 0.8);
    for (int i = 0; i < 14; ++i) {
      const double a = rr(g, 0, 2 * kPi);
      const double r = rr(g, 12, 22);
      // The 0.6 matches the last value in the blob's options, so the grass ticks follow the same
      // flattening as the hole.
      const Point at = detail::polar(p, a, r, 0.6);
      o.push_back(tick(at, {jit(g, 1.2), -rr(g, 2, 4)}, 0.5, 0.55));
    }
  } else if (id == "an-door-open-ground") {
    o.push_back(curve({{x - 5, y}, {x - 5, y - 16}, {x + 5, y - 16}, {x + 5, y}}, g, 0.3, 1.2, 0.95));
    // This leaf shares the right jamb from y to y - 16 and swings out to x + 11, so the door
    // stands open.
    o.push_back(curve({{x + 5, y}, {x + 11, y - 2}, {x + 11, y - 17}, {x + 5, y - 16}}, g, 0.3, 0.9, 0.85));
    o.push_back(straight({{x - 10, y + 0.5}, {x + 14, y + 0.5}}, 0.7, 0.6));
  }
}

}  // namespace

// A fresh generator per row means that adding, removing or reordering rows leaves the other
// drawings unchanged. The order still decides how strokes stack in a list and how curiosityPoints
// is filled.
void drawCuriosities(DetailWorld& world, DetailOut& out) {
  for (const Curiosity& c : curiosities()) {
    Random g = keyed(c.id);
    Strokes strokes;
    drawCuriosity(strokes, c.id, c.at, g);
    // Strokes are gathered first and then appended together, so drawCuriosity need not know which
    // list they go to.
    detail::append(c.near ? out.near : out.mid, strokes);
    world.curiosityPoints.push_back(c.at);
  }
}

}  // namespace ostmere::plate
